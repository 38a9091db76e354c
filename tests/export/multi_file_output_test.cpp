// Every filter that writes one file per page, over old pages of an earlier
// run: a link to the database at page 2, a full disk at page 2, a FIFO at a
// page name and a kill during the run each leave every old file as it was,
// the failures say why, and a good run replaces the whole set.
#include "engine/pages/printer.h"
#include "export/ks_export_settings.h"
#include "export/ks_html_filter.h"
#include "export/ks_image_filters.h"
#include "export/ks_metafile_filters.h"
#include "framework/core/atomic_file.h"
#include "framework/graphics/canvas.h"
#include "framework/system/scripted_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace lum {
namespace {

// Pages drawn in SetUp and written by Run. OldPages and ExpectOldPages walk pages 1 to kPages, and
// the tests that leave only page entries compare the folder's entry count against it.
constexpr int kPages = 3;

// One row per filter under test. name becomes the test-name suffix once its spaces are removed,
// extension is the suffix of every page file, and make builds the filter for a given output path.
struct Filter {
    const char* name;
    const char* extension;
    std::function<std::unique_ptr<TQRExportFilter>(const QString&)> make;
};

// Adapts a filter class whose constructor takes the output file name to the factory signature held
// in Filter::make, so the table can name each class once.
template <class T>
std::unique_ptr<TQRExportFilter> Make(const QString& fileName)
{
    return std::make_unique<T>(fileName);
}

// Each of the six rows runs every test of the suite once. "HTML pages" becomes the suffix
// "HTMLpages".
const Filter kFilters[] = {
    {"HTML pages", "htm", Make<TKsQRHTMLFilter>}, {"GIF", "gif", Make<TKsQRGIFFilter>},
    {"JPEG", "jpg", Make<TKsQRJPEGFilter>},       {"BMP", "bmp", Make<TKsQRBMPFilter>},
    {"EMF", "emf", Make<TKsQREMFFilter>},         {"WMF", "wmf", Make<TKsQRWMFFilter>},
};

class MultiFileOutput : public ::testing::TestWithParam<Filter> {
protected:
    // Builds a three-page metafile document on printer_ for the filters to read. Page 0 is red and
    // pages 1 and 2 are blue, and the rectangle widens by 10 per page (100, 110 and 120 wide). It
    // then saves the global HTML settings into html_ and replaces them with defaults, so no test
    // sees settings left by another.
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // temporary folder.
        ASSERT_TRUE(dir_.isValid());
        printer_.SetDestination(qrdMetafile);
        printer_.BeginDoc();
        for (int page = 0; page < kPages; ++page) {
            printer_.NewPage();
            TCanvas& canvas = *printer_.Canvas();
            canvas.Brush()->SetColor(page == 0 ? clRed : clBlue);
            canvas.Brush()->SetStyle(bsSolid);
            canvas.FillRect(Rect(10, 10, 110 + page * 10, 60));
        }
        printer_.EndDoc();
        // Copy the current global HTML settings before they are overwritten on the next lines;
        // TearDown puts them back from html_.
        html_.Assign(KsQRExportSettings()->HTML());
        const TKsQRHTMLSettings defaults;
        KsQRExportSettings()->HTML()->Assign(&defaults);
    }
    void TearDown() override { KsQRExportSettings()->HTML()->Assign(&html_); }

    QString Ext() const { return QString::fromLatin1(GetParam().extension); }
    // The name handed to the filter. The good-run test shows that only the numbered page files end
    // up in the folder, never this name itself.
    QString Output() const { return QDir(folder_).filePath(QStringLiteral("o.") + Ext()); }
    QString Page(int n) const
    {
        // Page number zero-padded to four digits before the extension: Page(2) for the GIF row is
        // "o0002.gif" in folder_.
        return QDir(folder_).filePath(QStringLiteral("o%1.").arg(n, 4, 10, QLatin1Char('0')) + Ext());
    }
    // The ASSERT inside only returns from Put itself. A file that cannot be opened fails the test
    // but does not stop it.
    void Put(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Get(const QString& path) const
    {
        QFile f(path);
        // An unreadable file reads as "<missing>", so a comparison against old contents fails with
        // readable text rather than an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Stands in for the output of an earlier run: page n holds "old page n", which ExpectOldPages
    // and the good-run test look for.
    void OldPages() const
    {
        for (int n = 1; n <= kPages; ++n)
            Put(Page(n), "old page " + QByteArray::number(n));
    }
    QStringList Entries() const
    {
        // Hidden entries are included so the dot-named leftover of a killed run is seen. System
        // entries are included so special files such as the FIFO are counted. Sorting by name
        // makes the list comparable.
        return QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }
    // The run as a report drives it; true when the filter finished well.
    bool Run() const
    {
        // Drives the filter in the order of the calls below: Start, an EndPage before any NewPage,
        // then NewPage, TextOut and EndPage for each page, and Finish. The answer is taken from
        // Failed after Finish.
        std::unique_ptr<TQRExportFilter> f = GetParam().make(Output());
        // Run is const, so printer_ is const here, while the filter takes a non-const printer
        // pointer.
        f->SetOriginalQRPrinter(const_cast<TQRPrinter*>(&printer_));
        TFont font;
        font.SetSize(10);
        f->Start(2100, 2970, &font);
        f->EndPage();
        for (int page = 1; page <= kPages; ++page) {
            f->NewPage();
            f->TextOut(100, 200, &font, clWhite, taLeftJustify, QStringLiteral("page %1").arg(page));
            f->EndPage();
        }
        f->Finish();
        return !f->Failed();
    }
    // A run that shows one error box; its text.
    QString FailingRun() const
    {
        // The scripted services answer the one expected message box with IDOK, so the failing run
        // does not wait on a user. TUiScope puts them in force until the scope ends.
        auto ui = std::make_unique<TScriptedUiServices>();
        ui->QueueMessageResult(IDOK);
        // Kept before the move, because ui is empty once TUiScope owns the services.
        TScriptedUiServices& script = *ui;
        TUiScope scope(std::move(ui));
        EXPECT_FALSE(Run());
        EXPECT_EQ(script.Messages().size(), 1);
        // With no message recorded, an empty string is returned instead of indexing an empty list,
        // and the caller's contains check then fails.
        return script.Messages().isEmpty() ? QString() : script.Messages()[0].text;
    }
    // except names the one page a test has replaced with a link or a FIFO, which therefore holds
    // no old text. The default 0 matches no page, so all pages are checked.
    void ExpectOldPages(int except = 0) const
    {
        for (int n = 1; n <= kPages; ++n)
            if (n != except) {
                EXPECT_EQ(Get(Page(n)), "old page " + QByteArray::number(n)) << "page " << n;
            }
    }

    // dir_ is declared before folder_, so it is built first and folder_ can take its path. The
    // kill test's child process overwrites folder_ with the parent's folder.
    QTemporaryDir dir_;
    QString folder_ = dir_.path();
    TQRPrinter printer_;
    // The global HTML settings from before the test, restored in TearDown.
    TKsQRHTMLSettings html_;
};

TEST_P(MultiFileOutput, AGoodRunReplacesEveryPage)
{
    // After a good run, no page may still start with "old page". The folder must hold exactly the
    // three page files, with no file at the output name and no leftover beside them.
    OldPages();
    ASSERT_TRUE(Run());
    for (int n = 1; n <= kPages; ++n)
        EXPECT_FALSE(Get(Page(n)).startsWith("old page")) << "page " << n;
    EXPECT_EQ(
        Entries(),
        (QStringList{QFileInfo(Page(1)).fileName(), QFileInfo(Page(2)).fileName(), QFileInfo(Page(3)).fileName()}));
}

TEST_P(MultiFileOutput, ALinkAtAPageNameIsNeverWrittenThrough)
{
    OldPages();
    // The link target is given relative, so it resolves inside folder_, next to the link.
    const QString database = QDir(folder_).filePath(QStringLiteral("lumeno_demo.db"));
    Put(database, "SQLite format 3");
    QFile::remove(Page(2));
    ASSERT_EQ(::symlink("lumeno_demo.db", QFile::encodeName(Page(2)).constData()), 0);
    // The run must fail and say why. The database behind the link must be untouched, and the link
    // must still be a link rather than a regular file written in its place.
    const QString message = FailingRun();
    EXPECT_TRUE(message.contains(QLatin1String("It is a symbolic link"))) << message.toStdString();
    EXPECT_EQ(Get(database), "SQLite format 3");
    EXPECT_TRUE(QFileInfo(Page(2)).isSymLink());
    ExpectOldPages(2);
    // Pages 1 and 3, the link at page 2, and the database.
    EXPECT_EQ(Entries().size(), kPages + 1);
}

TEST_P(MultiFileOutput, AFullDiskAtPageTwoKeepsEveryOldPage)
{
    OldPages();
    // The hook is applied only when the target is page 2. For every other target the lambda
    // returns 0 without calling it.
    const TFileFaultHook full = DiskFullAfter(0);
    const TFileFaultScope faults([&](TFileStep step, const QString& target, qint64 bytes) {
        return target == Page(2) ? full(step, target, bytes) : 0;
    });
    const QString message = FailingRun();
    EXPECT_TRUE(message.contains(QLatin1String("No space left on device"))) << message.toStdString();
    ExpectOldPages();
    // Only the three old pages remain, so the failed run left no partly written or temporary file
    // behind.
    EXPECT_EQ(Entries().size(), kPages);
}

TEST_P(MultiFileOutput, AFifoAtAPageNameIsRefusedWithoutWaitingOnIt)
{
    OldPages();
    QFile::remove(Page(3));
    // Opening a FIFO for writing blocks until a reader appears, so a filter that opened this path
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Page(3)).constData(), 0600), 0);
    const QString message = FailingRun();
    EXPECT_TRUE(message.contains(QLatin1String("It is not a regular file"))) << message.toStdString();
    struct stat st {};
    // lstat checks the entry itself, so a FIFO replaced by another file at the same name would
    // show up as a failure.
    ASSERT_EQ(::lstat(QFile::encodeName(Page(3)).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ExpectOldPages(3);
    // Pages 1 and 2 plus the FIFO at page 3.
    EXPECT_EQ(Entries().size(), kPages);
}

// A kill while page 2 is written leaves the old pages; the next run clears
// what the killed one left and writes its own set. The killed run is this
// test again in a process of its own, told its folder by the environment.
TEST_P(MultiFileOutput, AKillDuringTheRunKeepsEveryOldPage)
{
    // The variable is set only in the child process started below, and its presence selects the
    // child branch.
    const char* const kFolder = "LUM_KILLED_RUN_FOLDER";
    if (qEnvironmentVariableIsSet(kFolder)) {
        // folder_ is set before the hook is built, because the hook compares each target with
        // Page(2), which reads folder_.
        folder_ = qEnvironmentVariable(kFolder);
        const TFileFaultScope kill([this](TFileStep step, const QString& target, qint64) {
            // The child kills itself at the first write to page 2. If Run returns instead,
            // ADD_FAILURE ends the child normally, and the parent's CrashExit check then fails and
            // prints the child's output.
            if (step == TFileStep::Write && target == Page(2))
                ::raise(SIGKILL);
            return 0;
        });
        Run();
        ADD_FAILURE() << "the run was not killed at page 2";
        return;
    }
    // Parent branch: it lays down the old pages, then reruns this same test in a child process
    // that writes into the same folder.
    OldPages();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolder), folder_);
    child.setProcessEnvironment(env);
    // For a parameterized test, the suite name carries the instantiation prefix and the test name
    // carries the row suffix. The filter therefore selects exactly this instance, with the same
    // filter row, in the child.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    // -1 waits with no timeout.
    ASSERT_TRUE(child.waitForFinished(-1));
    // QProcess reports a process ended by a signal as CrashExit. A normal exit means the kill
    // never happened, and the child's gtest output is shown.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    ExpectOldPages();
    // The killed run must leave exactly one entry whose name starts with ".o.".
    const QStringList left = Entries().filter(QRegularExpression(QStringLiteral("^\\.o\\.")));
    ASSERT_EQ(left.size(), 1);
    // Both the access and modification times of that leftover are set to one fixed old time before
    // the next run. That run must succeed, replace page 2 and leave only the three pages, so the
    // leftover is gone.
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(QDir(folder_).filePath(left[0])).constData(), old), 0);
    ASSERT_TRUE(Run());
    EXPECT_FALSE(Get(Page(2)).startsWith("old page"));
    EXPECT_EQ(Entries().size(), kPages);
}

TEST_P(MultiFileOutput, ADeviceAsTheOutputGetsNoPagesBesideIt)
{
    // The output is a device. The run must fail, and the page names, which are derived from the
    // output name, must not be created beside it.
    std::unique_ptr<TQRExportFilter> f = GetParam().make(QStringLiteral("/dev/null"));
    auto ui = std::make_unique<TScriptedUiServices>();
    // One IDOK is queued for the error box the failing run is expected to show.
    ui->QueueMessageResult(IDOK);
    TUiScope scope(std::move(ui));
    f->SetOriginalQRPrinter(&printer_);
    TFont font;
    f->Start(2100, 2970, &font);
    f->EndPage();
    f->NewPage();
    f->EndPage();
    f->Finish();
    EXPECT_TRUE(f->Failed());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/null0001.") + Ext()));
}

// gtest names allow only letters, digits and underscores, so the spaces in a row name are removed.
INSTANTIATE_TEST_SUITE_P(EveryFilter, MultiFileOutput, ::testing::ValuesIn(kFilters),
                         [](const ::testing::TestParamInfo<Filter>& row) {
                             QString name = QString::fromLatin1(row.param.name);
                             name.remove(u' ');
                             return name.toStdString();
                         });

}  // namespace
}  // namespace lum
