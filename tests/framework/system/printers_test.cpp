/*
 * Tests the mapping between numeric paper codes and page sizes, a PDF printer device that writes
 * each print job to a new file, and the printer list that picks devices from a back end or a
 * fallback. The PDF tests run a whole job from BeginDoc through Canvas drawing and NewPage to
 * EndDoc or Abort, then check the resulting file name, and with the pdfinfo tool its page count
 * and page size. A fake back end hands out PDF devices under given names, so the list's selection
 * and default rules are tested without real printers.
 */
#include "framework/system/paper_sizes.h"
#include "framework/core/atomic_file.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace lum {
namespace {

// One paper code, the size it must map to in millimetres, and the code that size maps back to.
struct PaperCase {
    int code;
    double widthMm;
    double lengthMm;
    int backCode;  // the code the page size maps back to
};

class PaperCodes : public ::testing::TestWithParam<PaperCase> {};

// Dimensions may differ by up to a millimetre, because sizes given in inches are stored in whole
// or rounded units.
TEST_P(PaperCodes, MapToPageSizesOfTheTableAndBack)
{
    const PaperCase& c = GetParam();
    const QPageSize size = PageSizeOfPaperCode(c.code);
    ASSERT_TRUE(size.isValid());
    const QSizeF mm = size.size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), c.widthMm, 1.0);
    EXPECT_NEAR(mm.height(), c.lengthMm, 1.0);
    EXPECT_EQ(PaperCodeOfPageSize(size), c.backCode);
}

// Codes 2, 10 and 17 map to the same sizes as 1, 9 and 3 and map back to those lower codes. Code
// 18 has the same millimetres as code 1 yet maps back to itself, so the reverse mapping is not by
// dimensions alone.
INSTANTIATE_TEST_SUITE_P(
    Table, PaperCodes,
    ::testing::Values(PaperCase{1, 215.9, 279.4, 1}, PaperCase{2, 215.9, 279.4, 1}, PaperCase{3, 279.4, 431.8, 3},
                      PaperCase{4, 431.8, 279.4, 4}, PaperCase{5, 215.9, 355.6, 5}, PaperCase{6, 139.7, 215.9, 6},
                      PaperCase{7, 190.5, 254, 7}, PaperCase{8, 297, 420, 8}, PaperCase{9, 210, 297, 9},
                      PaperCase{10, 210, 297, 9}, PaperCase{11, 148, 210, 11}, PaperCase{12, 250, 354, 12},
                      PaperCase{13, 182, 257, 13}, PaperCase{14, 215.9, 330.2, 14}, PaperCase{15, 215, 275, 15},
                      PaperCase{16, 254, 355.6, 16}, PaperCase{17, 279.4, 431.8, 3}, PaperCase{18, 215.9, 279.4, 18},
                      PaperCase{19, 98.43, 225.4, 19}, PaperCase{20, 104.8, 241.3, 20},
                      PaperCase{21, 114.3, 263.5, 21}, PaperCase{22, 120.7, 279.4, 22},
                      PaperCase{23, 127, 292.1, 23}, PaperCase{24, 431.8, 558.8, 24}, PaperCase{25, 558.8, 863.6, 25},
                      PaperCase{26, 863.6, 1117.6, 26}),
    [](const ::testing::TestParamInfo<PaperCase>& testInfo) { return "Code" + std::to_string(testInfo.param.code); });

// Codes outside the table give an invalid page size, an invalid size maps to kPaperCodeNone, and a
// valid size with no code maps to kPaperCodeUser.
TEST(PaperCodesTest, CodesWithoutAPageSize)
{
    for (int code : {0, 27, 255, 256, -1})
        EXPECT_FALSE(PageSizeOfPaperCode(code).isValid()) << code;
    EXPECT_EQ(PaperCodeOfPageSize(QPageSize()), kPaperCodeNone);
    EXPECT_EQ(PaperCodeOfPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter)), kPaperCodeUser);
    // A size given by its dimensions (landscape too) still finds its code.
    EXPECT_EQ(PaperCodeOfPageSize(QPageSize(QSizeF(297, 210), QPageSize::Millimeter, {}, QPageSize::ExactMatch)), 9);
}

// Each size adds every code that maps to it, so Letter gives 1 and 2 and A4 gives 9 and 10. The
// repeated A4 adds nothing more, the unknown size adds kPaperCodeUser, and the result is sorted
// ascending.
TEST(PaperCodesTest, ADeviceListOffersEveryCodeOfItsSizes)
{
    const std::vector<int> codes =
        PaperCodesOf({QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4),
                      QPageSize(QSizeF(123, 45), QPageSize::Millimeter)});
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 9, 10, kPaperCodeUser}));
}

class PdfPrinterTest : public ::testing::Test {
protected:
    // The out subfolder is never made by the fixture; the tests expect the device to write its
    // files there.
    QString Folder() const { return dir_.path() + QStringLiteral("/out"); }
    // Returns -1 when pdfinfo fails, takes over 30 seconds, or prints no "Pages:" line, so a
    // broken file never passes as having some number of pages.
    static int PdfPages(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {file});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return -1;
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Returns whatever pdfinfo printed, even on failure, so failing expectations can show it.
    static QString PdfInfo(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {file});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir_;
    // Declared after dir_ so that Folder() reads an already constructed temporary folder when the
    // device is built.
    TPdfPrinterDevice device_{Folder(), QStringLiteral("PDF file"), 300};
};

// The file must not exist before EndDoc; pdfinfo then shows two pages, the title and A4 as 595 x
// 842 points (210 and 297 mm at 72 points per inch, rounded).
TEST_F(PdfPrinterTest, ATwoPageJobIsAPdfOfTwoPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    ASSERT_TRUE(device_.SetPaperCode(9));
    device_.BeginDoc(QStringLiteral("Customer list"));
    ASSERT_NE(device_.Canvas(), nullptr);
    device_.Canvas()->drawText(100, 100, QStringLiteral("Page 1"));
    device_.NewPage();
    EXPECT_EQ(device_.PageNumber(), 2);
    device_.Canvas()->drawRect(100, 100, 500, 500);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/Customer list.pdf")));  // not before the end
    device_.EndDoc();
    EXPECT_EQ(device_.Canvas(), nullptr);

    const QString file = device_.LastOutputFile();
    EXPECT_EQ(file, Folder() + QStringLiteral("/Customer list.pdf"));
    EXPECT_EQ(PdfPages(file), 2);
    const QString info = PdfInfo(file);
    EXPECT_TRUE(info.contains(QStringLiteral("Customer list"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
}

// The title "a/b:c" has its path-breaking characters replaced by underscores. Later jobs get "
// (2)" and " (3)" rather than overwriting, and the list sorts "(2)" and "(3)" before "a_b_c.pdf"
// because a space sorts before a dot. A title of only dots falls back to "Report".
TEST_F(PdfPrinterTest, JobsNeverOverwriteEarlierFiles)
{
    for (int i = 0; i < 3; ++i) {
        device_.BeginDoc(QStringLiteral("a/b:c"));
        device_.EndDoc();
    }
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("a_b_c (2).pdf"), QStringLiteral("a_b_c (3).pdf"), QStringLiteral("a_b_c.pdf")}));
    device_.BeginDoc(QStringLiteral("..."));
    device_.EndDoc();
    EXPECT_EQ(device_.LastOutputFile(), Folder() + QStringLiteral("/Report.pdf"));
}

// Every finished job says where it went, to whoever listens at the time;
// an aborted job says nothing.
TEST_F(PdfPrinterTest, AFinishedJobTellsItsListenersWhichFileItWrote)
{
    // The listener hears only while it exists. An aborted job claims no name, so the next free
    // name after one finished "Orders" job is "Orders (2).pdf", and the job after the listener is
    // gone is still written, as Destination shows.
    QStringList heard;
    {
        const TPrintListener listener([&heard](const QString& notice) { heard << notice; });
        EXPECT_EQ(device_.OutputFileFor(QStringLiteral("Orders")), Folder() + QStringLiteral("/Orders.pdf"));
        device_.BeginDoc(QStringLiteral("Orders"));
        device_.EndDoc();
        device_.BeginDoc(QStringLiteral("Orders"));
        device_.Abort();
        EXPECT_EQ(device_.OutputFileFor(QStringLiteral("Orders")), Folder() + QStringLiteral("/Orders (2).pdf"));
    }
    device_.BeginDoc(QStringLiteral("Unheard"));
    device_.EndDoc();
    EXPECT_EQ(heard, QStringList{QStringLiteral("Printed to ") + Folder() + QStringLiteral("/Orders.pdf")});
    EXPECT_EQ(device_.Destination(), Folder() + QStringLiteral("/Unheard.pdf"));
}

// Hidden files are listed too, so no partly written file may remain after Abort.
TEST_F(PdfPrinterTest, AnAbortedJobLeavesNoFile)
{
    device_.BeginDoc(QStringLiteral("Aborted"));
    device_.Canvas()->drawLine(0, 0, 10, 10);
    device_.NewPage();
    device_.Abort();
    EXPECT_TRUE(device_.Aborted());
    EXPECT_FALSE(device_.Printing());
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(device_.LastOutputFile(), QString());
}

// A printed file cut short by a full disk is a broken PDF: the job fails
// with the reason and leaves no file.
TEST_F(PdfPrinterTest, AFullDiskFailsTheJobAndLeavesNoFile)
{
    // The fault scope makes writes fail once past the given amount; three pages of forty lines
    // push the output past it. The error message must end with the system's reason, and as with
    // Abort no file, hidden or not, may remain.
    TFileFaultScope full(DiskFullAfter(300));
    device_.BeginDoc(QStringLiteral("Full"));
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            device_.NewPage();
        for (int i = 0; i < 40; ++i)
            device_.Canvas()->drawText(100, 100 + i * 50, QStringLiteral("Line %1 of a page that does not fit").arg(i));
    }
    try {
        device_.EndDoc();
        ADD_FAILURE() << "the job claimed success";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("No space left on device"))) << e.what();
    }
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(device_.LastOutputFile(), QString());
}

// NewPage and EndDoc outside a job raise, and a second BeginDoc inside a job raises without
// replacing the running job's title.
TEST_F(PdfPrinterTest, JobCallsOutOfOrderRaise)
{
    EXPECT_THROW(device_.NewPage(), EPrinter);
    EXPECT_THROW(device_.EndDoc(), EPrinter);
    device_.BeginDoc(QStringLiteral("x"));
    EXPECT_THROW(device_.BeginDoc(QStringLiteral("y")), EPrinter);
    device_.EndDoc();
    EXPECT_EQ(device_.Title(), QStringLiteral("x"));
}

// A rejected setting keeps the old value: copies stay 1 and duplex stays off. Codes 0 and 27 are
// refused as in the paper table, while kPaperCodeUser is accepted. A user size needs positive,
// real dimensions, so a zero or NaN width is refused.
TEST_F(PdfPrinterTest, SettingsKeepOnlyWhatTheDeviceSupports)
{
    EXPECT_FALSE(device_.SetCopies(3));
    EXPECT_EQ(device_.Copies(), 1);
    EXPECT_FALSE(device_.SetCopies(0));
    EXPECT_FALSE(device_.SetDuplex(true));
    EXPECT_FALSE(device_.Duplex());
    EXPECT_FALSE(device_.SetBin(kBinManual));
    EXPECT_TRUE(device_.SetBin(kBinAuto));
    EXPECT_FALSE(device_.SetPaperCode(0));
    EXPECT_FALSE(device_.SetPaperCode(27));
    EXPECT_TRUE(device_.SetPaperCode(kPaperCodeUser));
    EXPECT_FALSE(device_.SetUserPaperSize({0, 100}));
    EXPECT_FALSE(device_.SetUserPaperSize({std::nan(""), 100}));
    EXPECT_TRUE(device_.SetUserPaperSize({100, 50}));
    EXPECT_EQ(device_.PaperSizeMillimetres(), QSizeF(100, 50));
}

// A4 at 300 dpi is 210 / 25.4 × 300 ≈ 2480 by 297 / 25.4 × 300 ≈ 3508 pixels; the page fills the
// whole sheet with no offset, and landscape swaps the two sides.
TEST_F(PdfPrinterTest, GeometryFollowsPaperOrientationAndResolution)
{
    ASSERT_TRUE(device_.SetPaperCode(9));  // A4 at 300 dpi
    EXPECT_EQ(device_.Resolution(), QSize(300, 300));
    EXPECT_EQ(device_.PhysicalSize(), QSize(2480, 3508));
    EXPECT_EQ(device_.PhysicalOffset(), QPoint(0, 0));
    EXPECT_EQ(device_.PageSize(), QSize(2480, 3508));
    device_.SetOrientation(poLandscape);
    EXPECT_EQ(device_.PhysicalSize(), QSize(3508, 2480));
    EXPECT_FALSE(device_.FontFamilies().isEmpty());
}

TEST_F(PdfPrinterTest, ALandscapeJobHasLandscapePages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    ASSERT_TRUE(device_.SetPaperCode(9));
    device_.SetOrientation(poLandscape);
    device_.BeginDoc(QStringLiteral("wide"));
    device_.EndDoc();
    EXPECT_TRUE(PdfInfo(device_.LastOutputFile()).contains(QStringLiteral("842 x 595 pts")))
        << PdfInfo(device_.LastOutputFile()).toStdString();
}

// A back end with a fixed list, standing for CUPS.
class ListBackend : public TPrinterBackend {
public:
    // Each device is a PDF device named after its list entry, writing into folder_ at 600 dpi, so
    // selection can be checked by device name.
    ListBackend(QStringList names, int def, QString folder) : names_(std::move(names)), def_(def), folder_(std::move(folder)) {}
    QStringList PrinterNames() const override { return names_; }
    int DefaultIndex() const override { return def_; }
    std::unique_ptr<TPrinterDevice> CreateDevice(int index) const override
    {
        return std::make_unique<TPdfPrinterDevice>(folder_, names_[index], 600);
    }

private:
    QStringList names_;
    int def_;
    QString folder_;
};

class PrinterListTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    TPrinters printers_;
};

// An empty back end switches the list to the fallback, whose single PDF printer is selected at
// index 0.
TEST_F(PrinterListTest, WithoutPrintersThePdfPrinterIsOffered)
{
    printers_.SetBackend(std::make_unique<ListBackend>(QStringList{}, -1, dir_.path()));
    printers_.SetFallback(std::make_unique<TPdfPrinterBackend>(dir_.path() + QStringLiteral("/pdf")));
    EXPECT_TRUE(printers_.UsingFallback());
    EXPECT_EQ(printers_.Printers(), QStringList{QStringLiteral("PDF file")});
    EXPECT_EQ(printers_.PrinterIndex(), 0);
    EXPECT_EQ(printers_.Printer().Name(), QStringLiteral("PDF file"));
}

// The back end's default index 1 is selected at first, and -1 goes back to it. Indices past the
// end or below -1 raise ERangeError and keep the current selection.
TEST_F(PrinterListTest, MinusOneSelectsTheDefault)
{
    printers_.SetBackend(std::make_unique<ListBackend>(
        QStringList{QStringLiteral("Laser"), QStringLiteral("Office"), QStringLiteral("Label")}, 1, dir_.path()));
    EXPECT_FALSE(printers_.UsingFallback());
    EXPECT_EQ(printers_.PrinterIndex(), 1);
    printers_.SetPrinterIndex(2);
    EXPECT_EQ(printers_.Printer().Name(), QStringLiteral("Label"));
    printers_.SetPrinterIndex(-1);
    EXPECT_EQ(printers_.PrinterIndex(), 1);
    EXPECT_EQ(printers_.Printer().Name(), QStringLiteral("Office"));
    EXPECT_THROW(printers_.SetPrinterIndex(3), ERangeError);
    EXPECT_THROW(printers_.SetPrinterIndex(-2), ERangeError);
    EXPECT_EQ(printers_.Printer().Name(), QStringLiteral("Office"));
}

// Selecting a printer builds a new device, so settings made on the old one, like landscape, are
// not carried over.
TEST_F(PrinterListTest, SelectingAPrinterStartsFromFreshSettings)
{
    printers_.SetBackend(std::make_unique<ListBackend>(QStringList{QStringLiteral("A"), QStringLiteral("B")}, 0, dir_.path()));
    printers_.Printer().SetOrientation(poLandscape);
    EXPECT_EQ(printers_.Printer().Orientation(), poLandscape);  // the same device until a new selection
    printers_.SetPrinterIndex(1);
    EXPECT_EQ(printers_.Printer().Orientation(), poPortrait);
}

// With neither a back end nor a fallback the list is empty and asking for the printer raises
// instead of returning a device.
TEST_F(PrinterListTest, NoPrinterAtAllRaises)
{
    printers_.SetBackend(nullptr);
    printers_.SetFallback(nullptr);
    EXPECT_EQ(printers_.Count(), 0);
    EXPECT_THROW(printers_.Printer(), EPrinter);
}

}  // namespace
}  // namespace lum
