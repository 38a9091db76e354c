/*
 * Builds and clears the shared environment for the document tests, and supplies builders for
 * forms, modules and reports plus byte helpers for file headers. SetUp starts the core and
 * installs a scripted UI inside a TUiScope. TearDown frees the application and clears the report
 * directory while that scope is still installed, and drops the scope last.
 */
#include "document_fixture.h"

#include "document/load_save.h"
#include "document/report_file.h"
#include "framework/system/ui_services.h"
#include "startup/start_up.h"

#include <QFile>

namespace lum::test {

TQReport* NewReport(TLumReportForm* form, const QString& title)
{
    auto* report = new TQReport(form);
    // Construction makes the form the owner, and this separate call also makes it the parent.
    report->SetParent(form);
    report->SetReportTitle(title);
    return report;
}

void DocumentTest::SetUp()
{
    // A failure here ends SetUp before anything is built around a folder that was never created.
    ASSERT_TRUE(dir_.isValid());
    StartUpCore();
    auto ui = std::make_unique<TScriptedUiServices>();
    // ui_ is a plain pointer that tests use to script answers. The TUiScope created next takes
    // ownership, so ui_ stays valid only while scope_ lives.
    ui_ = ui.get();
    scope_ = std::make_unique<TUiScope>(std::move(ui));
}

void DocumentTest::TearDown()
{
    // The application is freed while the scripted UI is still installed. The scope is reset last.
    FreeApplication();
    SetReportDirectory(QString());
    scope_.reset();
}

QString DocumentTest::CopyFixture(const QString& fixture, const QString& as) const
{
    const QString target = Path(as.isEmpty() ? fixture : as);
    // QFile::copy does not overwrite an existing file, so a file left under the same name is
    // removed first.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(FixturePath(fixture), target)) << fixture.toStdString();
    // Owner read and write are granted so the copy can be changed or replaced even when the
    // fixture itself is read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

TLumReportForm* DocumentTest::NewForm(const QString& name)
{
    auto* form = new TLumReportForm(Application());
    if (!name.isEmpty())
        form->SetName(name);
    return form;
}

TLumDataModule* DocumentTest::NewModule(const QString& name, const QString& fileName)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(name);
    module->SetFileName(fileName);
    return module;
}

QByteArray BinaryString(const QByteArray& bytes)
{
    QByteArray out;
    // The length is written low byte first: a 300-byte payload gives 0x2C, then 0x01.
    out.append(static_cast<char>(bytes.size() & 0xFF));
    out.append(static_cast<char>(bytes.size() >> 8));
    return out + bytes;
}

QByteArray TextLine(const QByteArray& bytes)
{
    return bytes + QByteArray("\x0A\x0D", 2);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, so a missing file compares equal to an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only returns from this helper, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace lum::test
