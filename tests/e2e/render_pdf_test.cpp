// The PDF export as a user meets it: the render tool writes every sample as
// a PDF that independent readers accept (qpdf --check without a warning;
// poppler's pdfinfo, pdftotext, pdffonts and pdftoppm read it back), with
// the page count, paper, document information, words and fonts the report
// has. The readers come from Debian packages; without them the tests skip
// locally and fail where LUM_REQUIRE_VALIDATORS=1 (CI).
#include "e2e_support.h"

#include "export/ks_export_settings.h"
#include "export/ks_pdf_filter.h"
#include "framework/graphics/graphics_objects.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

// One reader's result: exit code, -1 after a crash, and both output streams as UTF-8.
struct TProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 120000 ms (two minutes); a crash maps to -1 so it never equals an expected 0.
TProgramRun RunReader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    TProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The readers the tests need, or a message naming those missing.
QString MissingValidators()
{
    // The readers every PDF test calls; one absent reader skips or fails the whole test through
    // REQUIRE_VALIDATORS.
    QStringList missing;
    for (const char* tool : {"qpdf", "pdfinfo", "pdftotext", "pdffonts", "pdfimages", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("PDF readers not installed (%1); scripts/install-deps installs qpdf and poppler-utils")
        .arg(missing.join(QStringLiteral(", ")));
}

// One statement through do/while(false); FAIL and GTEST_SKIP return from the test body, so it has
// to come first. Only LUM_REQUIRE_VALIDATORS=1 turns absent readers into a failure.
#define REQUIRE_VALIDATORS()                                                                                           \
    do {                                                                                                               \
        const QString missing = MissingValidators();                                                                   \
        if (!missing.isEmpty()) {                                                                                      \
            if (qEnvironmentVariable("LUM_REQUIRE_VALIDATORS") == "1")                                                 \
                FAIL() << missing.toStdString();                                                                       \
            GTEST_SKIP() << missing.toStdString();                                                                     \
        }                                                                                                              \
    } while (false)

// qpdf --check: 0 is clean, 3 means warnings, 2 errors.
void ExpectQpdfClean(const QString& pdf)
{
    const TProgramRun check = RunReader(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    // Requiring 0 rejects warnings (3) as well as errors (2).
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QLatin1String("No syntax or stream encoding errors"))) << check.out.toStdString();
    // Warnings are also searched for on standard error, where qpdf prints them.
    EXPECT_FALSE(check.err.contains(QLatin1String("WARNING"))) << check.err.toStdString();
}

// MultilineOption anchors ^ and $ at each line of pdfinfo's report, e.g. "Pages:          3" gives
// "3"; an absent field gives an empty string, which then fails its comparison.
QString InfoField(const QString& pdfinfo, const QString& field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(pdfinfo).captured(1).trimmed();
}

// Splits on runs of whitespace and drops empty pieces, so differences in spacing and line breaks
// vanish.
QStringList Words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QStringList SampleArgs(const char* sample)
{
    return {SamplePath(QLatin1String(sample)), QStringLiteral("--db"),
            QStringLiteral("LumenoDemo=") + SampleDatabase()};
}

// Each test writes into its own temporary folder, removed afterwards.
class RenderPdf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// The reporting printables put their pictures into the PDF: each stored
// picture and the rich text once, the photo printable once per employee
// (the database's own count), and every text comes out; the plain engine
// sample embeds none.
TEST_F(RenderPdf, TheExportShowcaseEmbedsItsPictures)
{
    REQUIRE_VALIDATORS();
    const QString pdf = Path(QStringLiteral("showcase.pdf"));
    const TToolRun run = RunTool(SampleArgs("export_showcase.LMT") << QStringLiteral("--export") << pdf);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    ExpectQpdfClean(pdf);
    // pdfimages -list prints two header lines, which mid(2) drops, leaving one line per embedded
    // image.
    const QStringList images = RunReader(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    // The photo count comes from the sample database itself, read-only, so the expectation follows
    // the data.
    const TProgramRun employees =
        RunReader(QStringLiteral("sqlite3"),
                  {QStringLiteral("-readonly"), SampleDatabase(), QStringLiteral("SELECT count(*) FROM employees")});
    ASSERT_EQ(employees.exitCode, 0) << employees.err.toStdString();
    // Three stored pictures plus the rich text plus one photo per employee; e.g. a table of 9 rows
    // expects 13 image lines.
    EXPECT_EQ(images.size(), 3 + 1 + employees.out.trimmed().toInt()) << images.join(QLatin1Char('\n')).toStdString();
    const QString text = RunReader(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out;
    for (const char* word : {"Export showcase", "qrsCircle", "Davolio"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word;

    const QString plain = Path(QStringLiteral("plain.pdf"));
    ASSERT_EQ(RunTool(SampleArgs("shapes_pictures.LMT") << QStringLiteral("--export") << plain).exitCode, 0);
    // Only the two header lines are left, so the plain sample embeds no image.
    EXPECT_EQ(RunReader(QStringLiteral("pdfimages"), {QStringLiteral("-list"), plain})
                  .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .size(),
              2);
}

TEST_F(RenderPdf, TheCustomerListReadsBackInEveryReader)
{
    REQUIRE_VALIDATORS();
    const QString pdf = Path(QStringLiteral("customers.pdf"));
    const TToolRun run = RunTool(SampleArgs("customer_list.LMT")
                                 << QStringLiteral("--export") << pdf << QStringLiteral("--export-option")
                                 << QStringLiteral("PDF.Author=Zoë (Sales\\QA)") << QStringLiteral("--stats"));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_EQ(run.stdOut.trimmed(), pdf) << "the tool lists the file it wrote";
    ExpectQpdfClean(pdf);

    const QString info = RunReader(QStringLiteral("pdfinfo"), {pdf}).out;
    // The page count the tool printed with --stats, e.g. "pages 3," gives "3".
    const QString pages = run.stdErr.section(QStringLiteral("pages "), 1).section(QLatin1Char(','), 0, 0);
    EXPECT_EQ(InfoField(info, QStringLiteral("Pages")), pages) << info.toStdString();
    // A4 in points: 210 mm and 297 mm at 72 points per inch.
    EXPECT_EQ(InfoField(info, QStringLiteral("Page size")), "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(InfoField(info, QStringLiteral("Title")), "Customer list");
    EXPECT_EQ(InfoField(info, QStringLiteral("Author")), QStringLiteral("Zoë (Sales\\QA)"));
    EXPECT_EQ(InfoField(info, QStringLiteral("Creator")), "QReport Lumeno");
    EXPECT_EQ(InfoField(info, QStringLiteral("PDF version")), "1.3");

    // The characters of the text export, in the same order (the text grid
    // runs a long name into the next column; the PDF keeps the blank), and
    // names outside code page 1252 come back unchanged.
    const QString txt = Path(QStringLiteral("customers.txt"));
    // The text export of the same report is the reference for the PDF's words.
    ASSERT_EQ(RunTool(SampleArgs("customer_list.LMT") << QStringLiteral("--export") << txt).exitCode, 0);
    QFile txtFile(txt);
    ASSERT_TRUE(txtFile.open(QIODevice::ReadOnly));
    const QString text =
        RunReader(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
    // Joining the words with nothing between them compares only the characters and their order,
    // ignoring every difference in whitespace.
    EXPECT_EQ(Words(text).join(QString()), Words(QString::fromUtf8(txtFile.readAll())).join(QString()));
    EXPECT_TRUE(text.contains(QStringLiteral("Łukasz Wiśniewski"))) << text.toStdString();

    const QString fonts = RunReader(QStringLiteral("pdffonts"), {pdf}).out;
    // The Latin text uses Arial as a simple TrueType font with WinAnsi encoding.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\nArial\\s+TrueType\\s+WinAnsi")).match(fonts).hasMatch())
        << fonts.toStdString();
    // Text outside that encoding uses an embedded subset (six capitals and "+") of LiberationSans
    // as a CID font with Identity-H, marked embedded, subset and with a Unicode map.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("\\n[A-Z]{6}\\+LiberationSans\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"))
                    .match(fonts)
                    .hasMatch())
        << fonts.toStdString();
    // pdfimages only has to read the file; the number of images is not checked here.
    EXPECT_EQ(RunReader(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).exitCode, 0);

    // The first page drawn by another renderer holds dark text on white.
    const TProgramRun ppm =
        RunReader(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, Path(QStringLiteral("page"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.err.toStdString();
    // The glob finds the PNG whatever page number pdftoppm appends to the prefix.
    const QStringList pngs = QDir(dir_.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(pngs.size(), 1);
    const QImage page(Path(pngs[0]));
    // 595.276 pt / 72 × 50 ≈ 413.4 and 841.89 pt / 72 × 50 ≈ 584.7; the tolerance of 1 covers
    // rounding.
    EXPECT_NEAR(page.width(), 413, 1);
    EXPECT_NEAR(page.height(), 585, 1);
    // Counts pixels darker than mid-gray; text needs more than 2000 of them on the page.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 2000) << "the page shows its texts";
    // A corner pixel near the edge shows the page background is pure white.
    EXPECT_EQ(qGray(page.pixel(2, 2)), 255);
}

// Every sample report becomes a PDF that qpdf finds clean, with one page
// per page of its saved report.
TEST_F(RenderPdf, EverySampleIsAValidPdf)
{
    REQUIRE_VALIDATORS();
    const QStringList samples = QDir(SamplePath(QString())).entryList({QStringLiteral("*.LMT")});
    ASSERT_FALSE(samples.isEmpty());
    for (const QString& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        const QString pdf = Path(QFileInfo(sample).baseName() + QStringLiteral(".pdf"));
        const TToolRun run =
            RunTool(SampleArgs(qPrintable(sample)) << QStringLiteral("--export") << pdf << QStringLiteral("--stats"));
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        // Each sample's PDF must be clean before its page count is compared.
        ExpectQpdfClean(pdf);
        const QString pages = run.stdErr.section(QStringLiteral("pages "), 1).section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(InfoField(RunReader(QStringLiteral("pdfinfo"), {pdf}).out, QStringLiteral("Pages")), pages);
    }
}

// What a report without pages and the other settings make is still a file
// every reader takes.
TEST_F(RenderPdf, AReportWithoutPagesAndPicturesInEachFormatAreValid)
{
    REQUIRE_VALIDATORS();
    const QString empty = Path(QStringLiteral("empty.pdf"));
    {
        // The filter is used directly, without the tool, and lives only in this block, so it goes
        // out of scope before qpdf reads the file.
        TKsQRPDFFilter filter(empty);
        TFont font;
        // Start, EndPage and Finish run in that order with nothing drawn, yielding a document that
        // holds no pages.
        filter.Start(2100, 2970, &font);
        filter.EndPage();
        filter.Finish();
        ASSERT_FALSE(filter.Failed());
    }
    // qpdf takes a document of no pages; poppler's readers refuse any such
    // document ("Invalid page count 0"), so they are not asked.
    ExpectQpdfClean(empty);

    // Each image format is set together with ExportImages=False; the output must be valid in every
    // combination.
    for (const char* format : {"ifJPG", "ifBMP", "ifGIF"}) {
        SCOPED_TRACE(format);
        const QString pdf = Path(QStringLiteral("options_%1.pdf").arg(QLatin1String(format)));
        const TToolRun run = RunTool(SampleArgs("customer_orders.LMT")
                                     << QStringLiteral("--export") << pdf << QStringLiteral("--export-option")
                                     << QStringLiteral("PDF.ExportImageFormat=%1").arg(QLatin1String(format))
                                     << QStringLiteral("--export-option") << QStringLiteral("PDF.ExportImages=False"));
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        ExpectQpdfClean(pdf);
    }
}

// Each bad option is a usage error, exit 2 with the usage text, and no PDF is left behind.
TEST_F(RenderPdf, BadExportOptionsAreUsageErrorsAndWriteNothing)
{
    struct Case {
        const char* option;
        const char* message;
    };
    const Case cases[] = {
        {"PDF.Nothing=1", "there is no setting \"Nothing\""},
        {"Nowhere.Author=x", "there is no setting group \"Nowhere\""},
        {"PDF.ExportImages=perhaps", "\"perhaps\" is none of False, True"},
        {"PDF.JPEGQuality=300", "\"300\" is not a whole number from 0 to 255"},
        {"PDF.ExportImageFormat=ifPNG", "\"ifPNG\" is none of ifGIF, ifJPG, ifBMP"},
        {"PDF=x", "\"PDF\" is not a value that can be set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const QString pdf = Path(QStringLiteral("bad.pdf"));
        const TToolRun run =
            RunTool(SampleArgs("customer_list.LMT") << QStringLiteral("--export") << pdf
                                                    << QStringLiteral("--export-option") << QLatin1String(c.option));
        EXPECT_EQ(run.exitCode, 2) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.contains(QLatin1String(c.message))) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.contains(QLatin1String("usage:")));
        // The same file name is used for every case, so this shows that no case left a file.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // Export options with --qrp instead of --export are a usage error too.
    const TToolRun qrp =
        RunTool(SampleArgs("customer_list.LMT") << QStringLiteral("--qrp") << Path(QStringLiteral("x.QRP"))
                                                << QStringLiteral("--export-option") << QStringLiteral("PDF.Author=x"));
    EXPECT_EQ(qrp.exitCode, 2);
    EXPECT_TRUE(qrp.stdErr.contains(QLatin1String("--export-option goes with --export only")));
}

// A file that cannot be created: the filter's message, a failed run, and
// nothing left under the name.
TEST_F(RenderPdf, AnOutputThatCannotBeCreatedFailsTheRun)
{
    // A folder named folder.pdf means a file of that name cannot be created.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.pdf"));
    for (const QString& out : {Path(QStringLiteral("missing/out.pdf")), Path(QStringLiteral("folder.pdf"))}) {
        SCOPED_TRACE(out.toStdString());
        const TToolRun run = RunTool(SampleArgs("customer_list.LMT") << QStringLiteral("--export") << out);
        EXPECT_EQ(run.exitCode, 1) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.contains(QLatin1String("File could not be created."))) << run.stdErr.toStdString();
        // Both the filter's own message and the tool's message naming the output have to appear.
        EXPECT_TRUE(run.stdErr.contains(out + QLatin1String(" could not be written"))) << run.stdErr.toStdString();
        // A failed run lists nothing, since it wrote no file.
        EXPECT_TRUE(run.stdOut.isEmpty());
    }
    // The run does not create the missing parent folder.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));
    // The folder standing at the output name is left as it was, not replaced or removed.
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder.pdf"))).isDir());
}

}  // namespace
}  // namespace lum::e2e
