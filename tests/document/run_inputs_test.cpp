// An output is never one of the files a report's run reads: the report, the
// modules it links (and theirs) and the databases of its data sets. The
// preview's Save asks through the report's printer, the render tool
// directly; both get the same answer.
#include "document/data_module.h"
#include "document/report_run.h"
#include "document/run_inputs.h"
#include "engine/generate/report_jobs.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/data/table.h"
#include "tests/document/support/run_test_support.h"

#include <QFile>

#include <unistd.h>

namespace lum {
namespace {

// What a design form lends a run: its file and the module it names.
class THostForm : public TLumReportForm, public TRunFormHost {
public:
    explicit THostForm(TComponent* owner) : TLumReportForm(owner) {}
    void IncLockCount() override {}
    void DecLockCount() override {}
    void OpenDataSets() override {}
    void CloseDataSets() override {}
    void ClearParams() override {}
    QString ReportFileName() const override { return file; }
    TLumDataModule* NamedDataModule() const override { return named; }
    QString file;
    TLumDataModule* named = nullptr;
};

class RunInputsTest : public test::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        MakeDatabase({QStringLiteral("Alfa")});
        for (const char* name : {"list.LMT", "shared.LMD", "named.LMD", "other.LMD"})
            ASSERT_TRUE(Touch(Path(QString::fromLatin1(name))));
    }
    static bool Touch(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    }
    TLumDataModule* Module(const char* name, const char* file)
    {
        auto* module = new TLumDataModule(Application());
        module->SetName(QString::fromLatin1(name));
        module->SetFileName(Path(QString::fromLatin1(file)));
        return module;
    }
};

TEST_F(RunInputsTest, EveryFileTheRunReadsIsRefusedAndOthersAreNot)
{
    // The report form links one module, which links a second; the form names a third.
    TLumDataModule* shared = Module("dmShared", "shared.LMD");
    TLumDataModule* other = Module("dmOther", "other.LMD");
    auto* otherLink = new TLumDataModuleLink(shared);
    otherLink->SetDataModule(other);
    auto* otherTable = new TTable(other);
    otherTable->SetDatabaseName(Path(QStringLiteral("other.db")));
    ASSERT_TRUE(Touch(Path(QStringLiteral("other.db"))));
    TLumDataModule* named = Module("dmNamed", "named.LMD");

    auto* form = new THostForm(Application());
    form->file = Path(QStringLiteral("list.LMT"));
    form->named = named;
    auto* table = new TTable(form);
    table->SetDatabaseName(dbPath_);
    auto* report = new TQReport(form);
    report->SetParent(form);
    auto* link = new TLumDataModuleLink(form);
    link->SetDataModule(shared);
    ASSERT_EQ(::link(QFile::encodeName(dbPath_).constData(), QFile::encodeName(Path("hard.db")).constData()), 0);

    struct Case {
        const char* output;
        const char* refusal;  // what the message says the output is; null: allowed
    };
    const Case cases[] = {
        {"list.LMT", "is the report"},
        {"shared.LMD", "is its data module"},
        {"other.LMD", "is its data module"},
        {"named.LMD", "is its data module"},
        {"other.db", "is its database"},
        {"hard.db", "is its database"},
        {"list.HTM", nullptr},
        {"new.LMD", nullptr},
    };
    ASSERT_TRUE(QROutputCheck());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const QString output = Path(QString::fromLatin1(c.output));
        const QString refusal = QROutputCheck()(report, output);
        const QString direct = OutputIsInputRefusal(output, RunInputs(form, form->file, named));
        EXPECT_EQ(refusal, direct) << "one check for both roads";
        if (c.refusal) {
            EXPECT_TRUE(refusal.startsWith(output + u' ' + QString::fromLatin1(c.refusal) + QStringLiteral(" (")))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.endsWith(QStringLiteral("); the run does not write over what it reads")));
        } else {
            EXPECT_EQ(refusal, QString());
        }
    }
    // The form's own table reads this database.
    EXPECT_TRUE(QROutputCheck()(report, dbPath_).contains(QStringLiteral("is its database")));
    form->Free();
    for (TLumDataModule* m : {shared, other, named})
        m->Free();
}

TEST_F(RunInputsTest, TheReportsPrinterAsksTheCheck)
{
    TLumReportForm* form = NewCustomerForm();
    QString refusal = QStringLiteral("not asked");
    TScopedOverride<TQRPreviewInterface> preview(QRPreviewInterface(),
                                                 [&](TQRPrinter& printer) { refusal = printer.CheckOutput(dbPath_); });
    RunFormReport(form, FindFormReport(form), true);
    EXPECT_TRUE(refusal.startsWith(dbPath_ + QStringLiteral(" is its database"))) << refusal.toStdString();
    form->Free();
}

}  // namespace
}  // namespace lum
