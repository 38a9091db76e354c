// The HTML page, RTF, page-picture and metafile exports as a user meets
// them: the render tool writes every sample in each, lists every file, and
// programs people use read them back (tidy and Python's HTML parser for the
// pages, LibreOffice for RTF and metafiles, ImageMagick and gifsicle for the
// pictures). Without the programs the tests skip locally and fail where
// LUM_REQUIRE_VALIDATORS=1 (CI).
#include "e2e_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

// One reader's result: the exit code, with -1 when the process crashed, and everything it wrote to
// standard output and standard error, decoded as UTF-8.
struct TReaderRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program, waits up to 300000 ms (five minutes) for it, then collects both streams; an
// empty workingDir leaves the process in the test's own current folder.
TReaderRun Read(const QString& program, const QStringList& arguments, const QString& workingDir = {})
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    process.waitForFinished(300000);
    TReaderRun run;
    // A crash has no meaningful exit code, so it is mapped to -1, which never equals the 0 that
    // most callers demand.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Each tool is looked up on PATH; the result is empty when all are found, otherwise one message
// naming every missing one, e.g. with only tidy absent: "readers not installed (tidy);
// scripts/install-deps installs them".
QString Missing(std::initializer_list<const char*> tools)
{
    QStringList missing;
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("readers not installed (%1); scripts/install-deps installs them").arg(missing.join(", "));
}

// Wrapped in do/while(false) so the macro is one statement after an if. FAIL and GTEST_SKIP return
// from the enclosing function, so it must stand in a test body before any work. Only the exact
// value "1" turns a missing reader into a failure; any other value, or none, skips.
#define REQUIRE_TOOLS(...)                                                                                             \
    do {                                                                                                               \
        const QString missing = Missing({__VA_ARGS__});                                                                \
        if (!missing.isEmpty()) {                                                                                      \
            if (qEnvironmentVariable("LUM_REQUIRE_VALIDATORS") == "1")                                                 \
                FAIL() << missing.toStdString();                                                                       \
            GTEST_SKIP() << missing.toStdString();                                                                     \
        }                                                                                                              \
    } while (false)

// The tool's arguments for one sample: the report path, then the LumenoDemo connection bound to
// the sample database, so every run reads the same data.
QStringList SampleArgs(const QString& sample)
{
    return {SamplePath(sample), QStringLiteral("--db"), QStringLiteral("LumenoDemo=") + SampleDatabase()};
}

// Every DIV closed and every IMG file present, as Python's parser sees the page.
const char* const kHtmlCheck = R"(
import sys, os
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.depth = 0; self.missing = []
    def handle_starttag(self, tag, attrs):
        if tag == 'div': self.depth += 1
        if tag == 'img':
            src = dict(attrs).get('src', '')
            if not os.path.exists(os.path.join(os.path.dirname(sys.argv[1]), src)): self.missing.append(src)
    def handle_endtag(self, tag):
        if tag == 'div': self.depth -= 1
p = P(); p.feed(open(sys.argv[1], encoding='ascii').read())
print('depth', p.depth, 'missing', len(p.missing), *p.missing)
)";

// Both readers run on every page file; EXPECT rather than ASSERT lets one bad page report its
// faults without stopping the check of the rest.
void ExpectHtmlValid(const QString& file)
{
    // Puts the file name on every failure raised below, since one test checks many files.
    SCOPED_TRACE(file.toStdString());
    // tidy -q -e prints only errors and warnings, on standard error.
    const TReaderRun tidy = Read(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), file});
    // 0: clean, 1: warnings only, 2: errors.
    EXPECT_LT(tidy.exitCode, 2) << tidy.err.toStdString();
    // The exit code alone is not relied on: any "Error:" line in tidy's report also fails the
    // page.
    EXPECT_FALSE(tidy.err.contains(QLatin1String("Error:"))) << tidy.err.toStdString();
    // The script is passed with -c and the page becomes sys.argv[1]; it reads the page as ASCII,
    // so a non-ASCII byte raises in Python, nothing is printed, and the comparison below fails.
    const TReaderRun parse = Read(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(kHtmlCheck), file});
    // "depth 0" means every opened div was closed; "missing 0" means each img src resolved against
    // the page's own folder, so the ImageDir subfolder must really hold the pictures.
    EXPECT_EQ(parse.out.trimmed(), "depth 0 missing 0") << parse.err.toStdString();
}

// LibreOffice converts a file to PDF with a private profile; the PDF's text.
QString OfficeText(const QString& file, const QString& folder)
{
    // The profile lives inside the test folder, so each conversion starts from a fresh profile and
    // is removed with the temporary directory.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/lo-profile");
    const TReaderRun convert = Read(QStringLiteral("soffice"),
                                    {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                     QStringLiteral("pdf"), QStringLiteral("--outdir"), folder + "/lo", file});
    // These EXPECTs record a failure but do not stop the helper, which still returns pdftotext's
    // output, empty when no PDF was made.
    EXPECT_EQ(convert.exitCode, 0) << convert.err.toStdString();
    // LibreOffice names its output after the input, e.g. customers0001.emf becomes
    // lo/customers0001.pdf.
    const QString pdf = folder + "/lo/" + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
    EXPECT_TRUE(QFileInfo::exists(pdf)) << convert.out.toStdString() << convert.err.toStdString();
    // The "-" output name makes pdftotext write the text to standard output.
    return Read(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out;
}

// Each test gets its own temporary folder, removed when the test ends, so outputs never collide
// across tests.
class RenderPages : public ::testing::Test {
protected:
    // A folder that could not be made stops the test before any run.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // ".htm" goes to the page export, not the engine's table filter that
    // comes first for that extension.
    TToolRun Export(const QString& sample, const QString& output, const QStringList& extra = {})
    {
        // --stats makes the tool report the page count on standard error, which Pages reads back.
        QStringList args = SampleArgs(sample)
            << QStringLiteral("--export") << output << extra << QStringLiteral("--stats");
        // Only an exact ".htm" ending adds the filter, so "_one.htm" outputs get it too while
        // ".rtf" or ".gif" keep the filter their extension picks.
        if (output.endsWith(QLatin1String(".htm")))
            args << QStringLiteral("--filter") << QStringLiteral("HTML Document");
        return RunTool(args);
    }
    // Takes the number after "pages " up to the next comma; e.g. "... pages 3, ..." gives 3.
    // Without --stats output the text is empty and the result is 0.
    static int Pages(const TToolRun& run)
    {
        return run.stdErr.section(QStringLiteral("pages "), 1).section(QLatin1Char(','), 0, 0).toInt();
    }
    QTemporaryDir dir_;
};

}  // namespace

// Every sample as HTML pages (pictures in a folder) and as one file: every
// file the tool lists passes tidy and the parser, one page file per page.
TEST_F(RenderPages, EverySampleIsValidHtmlInPagesAndInOneFile)
{
    REQUIRE_TOOLS("tidy", "python3");
    // An empty name gives the sample folder itself; each report there is exported.
    const QStringList samples = QDir(SamplePath(QString())).entryList({QStringLiteral("*.LMT")});
    ASSERT_FALSE(samples.isEmpty());
    for (const QString& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        const QString base = QFileInfo(sample).baseName();
        const QString pages = Path(base + QStringLiteral(".htm"));
        // ImageDir=img puts the pictures in a subfolder, which the Python check has to resolve
        // from the page's location.
        const TToolRun run =
            Export(sample, pages, {QStringLiteral("--export-option"), QStringLiteral("HTML.ImageDir=img")});
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        // The tool lists every written file on its own line of standard output.
        const QStringList listed = run.stdOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Page files carry a four-digit number before ".htm", e.g. customer_list0001.htm; the
        // pictures in img/ do not match, so they are excluded from the count.
        const QStringList pageFiles = listed.filter(QRegularExpression(QStringLiteral("\\d{4}\\.htm$")));
        EXPECT_EQ(pageFiles.size(), Pages(run));
        for (const QString& file : listed) {
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            // Only the pages go through tidy and the parser; pictures are checked just for
            // existence.
            if (file.endsWith(QLatin1String(".htm")))
                ExpectHtmlValid(file);
        }
        // The "_one" suffix keeps the single file apart from the numbered page files of the same
        // sample.
        const QString one = Path(base + QStringLiteral("_one.htm"));
        const TToolRun single =
            Export(sample, one, {QStringLiteral("--export-option"), QStringLiteral("HTML.SingleFile=True")});
        ASSERT_EQ(single.exitCode, 0) << single.stdErr.toStdString();
        ExpectHtmlValid(one);
    }
}

// HTML Document is the page export, HTML document the engine's table; both
// write "htm" and the exact name chooses.
TEST_F(RenderPages, TheExactFilterNameChoosesBetweenTheTwoHtmlFilters)
{
    const QString table = Path(QStringLiteral("table.htm"));
    const TToolRun run = RunTool(SampleArgs(QStringLiteral("customer_list.LMT"))
                                 << QStringLiteral("--export") << table << QStringLiteral("--filter")
                                 << QStringLiteral("HTML document"));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // The table filter writes exactly the name given, and lists only that.
    EXPECT_EQ(run.stdOut.trimmed(), table);
    const QString pages = Path(QStringLiteral("pages.htm"));
    const TToolRun paged = RunTool(SampleArgs(QStringLiteral("customer_list.LMT"))
                                   << QStringLiteral("--export") << pages << QStringLiteral("--filter")
                                   << QStringLiteral("HTML Document"));
    ASSERT_EQ(paged.exitCode, 0) << paged.stdErr.toStdString();
    // The page filter numbers its files from 0001 and lists them first.
    EXPECT_TRUE(paged.stdOut.startsWith(Path(QStringLiteral("pages0001.htm"))));
    // The bare name is never written by the page export, only the numbered pages.
    EXPECT_FALSE(QFileInfo::exists(pages));
}

TEST_F(RenderPages, TheCustomerListInRtfReadsBackInLibreOffice)
{
    REQUIRE_TOOLS("soffice", "pdftotext");
    const QString rtf = Path(QStringLiteral("customers.rtf"));
    const TToolRun run = Export(QStringLiteral("customer_list.LMT"), rtf);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // An RTF export writes one file under the exact name and lists only that.
    EXPECT_EQ(run.stdOut.trimmed(), rtf);
    const QString text = OfficeText(rtf, dir_.path());
    EXPECT_TRUE(text.contains(QLatin1String("Customer"))) << text.left(2000).toStdString();
    // A name with Polish letters has to survive the whole path from report to RTF to LibreOffice's
    // PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("Łukasz"))) << text.left(2000).toStdString();
}

// Every sample in RTF: LibreOffice reads each one.
TEST_F(RenderPages, EverySampleInRtfConverts)
{
    REQUIRE_TOOLS("soffice", "pdftotext");
    const QStringList samples = QDir(SamplePath(QString())).entryList({QStringLiteral("*.LMT")});
    for (const QString& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        const QString rtf = Path(QFileInfo(sample).baseName() + QStringLiteral(".rtf"));
        const TToolRun run = Export(sample, rtf);
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        // Any text at all shows LibreOffice opened the RTF as a document rather than failing or
        // producing an empty page.
        EXPECT_FALSE(OfficeText(rtf, dir_.path()).trimmed().isEmpty());
    }
}

// Every sample as GIF, JPEG and BMP pages of A4 at 96 dpi, read by identify
// (and gifsicle); progressive JPEG is interlaced.
TEST_F(RenderPages, EverySampleAsPagePictures)
{
    REQUIRE_TOOLS("identify", "gifsicle");
    struct Kind {
        const char* ext;
        const char* format;
    };
    // The second column is the format name identify's %m prints; plain BMP pages report as BMP3.
    const Kind kinds[] = {{"gif", "GIF"}, {"jpg", "JPEG"}, {"bmp", "BMP3"}};
    const QStringList samples = QDir(SamplePath(QString())).entryList({QStringLiteral("*.LMT")});
    for (const QString& sample : samples) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE((sample + QLatin1Char(' ') + QLatin1String(kind.ext)).toStdString());
            const QString output = Path(QFileInfo(sample).baseName() + QLatin1Char('.') + QLatin1String(kind.ext));
            const TToolRun run = Export(sample, output);
            ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
            const QStringList files = run.stdOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Picture exports write one file per report page and list each.
            EXPECT_EQ(files.size(), Pages(run));
            for (const QString& file : files) {
                const TReaderRun id =
                    Read(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h\\n"), file});
                // A4 at 96 dpi: 210 mm / 25.4 × 96 ≈ 793.7 rounds to 794 and 297 mm / 25.4 × 96 ≈
                // 1122.5 to 1123.
                EXPECT_EQ(id.out.trimmed(), QStringLiteral("%1 794 1123").arg(QLatin1String(kind.format)))
                    << id.err.toStdString();
                if (QLatin1String(kind.ext) == QLatin1String("gif")) {
                    const TReaderRun info = Read(QStringLiteral("gifsicle"), {QStringLiteral("--info"), file});
                    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
                    // Each GIF page must be one frame, not an animation.
                    EXPECT_TRUE(info.out.contains(QLatin1String("1 image"))) << info.out.toStdString();
                }
            }
        }
    }
    // The default JPEG export's first page is progressive0001.jpg, which identify inspects in
    // detail.
    const QString jpg = Path(QStringLiteral("progressive.jpg"));
    ASSERT_EQ(Export(QStringLiteral("customer_list.LMT"), jpg).exitCode, 0);
    const TReaderRun verbose =
        Read(QStringLiteral("identify"), {QStringLiteral("-verbose"), Path("progressive0001.jpg")});
    // identify reports a progressive JPEG as "Interlace: JPEG".
    EXPECT_TRUE(verbose.out.contains(QLatin1String("Interlace: JPEG"))) << verbose.out.left(500).toStdString();
}

// EMF and WMF pages: LibreOffice Draw turns them into PDF pages with the text.
TEST_F(RenderPages, MetafilePagesConvertWithTheirText)
{
    REQUIRE_TOOLS("soffice", "pdftotext");
    for (const char* ext : {"emf", "wmf"}) {
        SCOPED_TRACE(ext);
        const QString output = Path(QStringLiteral("customers.") + QLatin1String(ext));
        const TToolRun run = Export(QStringLiteral("customer_list.LMT"), output);
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        // The first page file is listed first and is the one handed to LibreOffice.
        const QString first = Path(QStringLiteral("customers0001.") + QLatin1String(ext));
        EXPECT_TRUE(run.stdOut.startsWith(first));
        const QString text = OfficeText(first, dir_.path());
        EXPECT_TRUE(text.contains(QLatin1String("Customer"))) << text.left(1000).toStdString();
    }
}

// An output folder that cannot be written fails the run and leaves nothing.
TEST_F(RenderPages, AnUnwritableFolderFailsAndLeavesNothing)
{
    for (const char* ext : {"htm", "rtf", "gif", "emf"}) {
        SCOPED_TRACE(ext);
        // The folder "missing" does not exist and the tool must not create it.
        const QString output = Path(QStringLiteral("missing/rep.") + QLatin1String(ext));
        const TToolRun run = Export(QStringLiteral("customer_list.LMT"), output);
        // Exit 1 is a failed run, as opposed to the usage errors the PDF tests expect as 2.
        EXPECT_EQ(run.exitCode, 1);
        // Which message appears depends on the filter, so either is accepted.
        EXPECT_TRUE(run.stdErr.contains(QLatin1String("could not be written")) ||
                    run.stdErr.contains(QLatin1String("could not be created")))
            << run.stdErr.toStdString();
        // The temporary folder holds nothing after each format: no partial output, no page file,
        // no "missing" folder.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }
}

}  // namespace lum::e2e
