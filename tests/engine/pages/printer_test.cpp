// The report printer: coordinates, the job's states and notices, stored
// pages with their saved-report file, and printing with a page range.
#include "engine/pages/printer.h"
#include "framework/core/scoped_override.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"
#include "tests/engine/pages/image_sheet_printer.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::TImageSheetBackend;
using test::TImageSheetPrinter;

// A printer that keeps every printed sheet as a picture, so a test can see
// which pages reached it.
class TSheetPrinter : public TPrinterDevice {
public:
    // The resolution is square (dpi by dpi). The margins are in millimetres and become the
    // unprintable border.
    explicit TSheetPrinter(int dpi, QMarginsF margins = {}) : dpi_(dpi), margins_(margins) {}
    QString Name() const override { return QStringLiteral("Sheets"); }
    QSize Resolution() const override { return {dpi_, dpi_}; }
    std::vector<int> SupportedPaperCodes() const override { return {1, 5, 9, 11, kPaperCodeUser}; }
    std::vector<TPrinterBin> Bins() const override { return {{kBinUpper, "Upper"}, {kBinAuto, "Auto"}}; }
    int DefaultBin() const override { return kBinAuto; }
    bool SupportsDuplex() const override { return true; }
    bool SupportsCopies() const override { return true; }

    // Each job start clears the sheets and adds one picture per sheet. jobs counts the starts,
    // aborts counts DoAbort calls, and lastTitle keeps the most recent job title.
    std::vector<QPicture> sheets;
    int jobs = 0;
    int aborts = 0;
    QString lastTitle;

protected:
    QMarginsF UnprintableMargins() const override { return margins_; }
    // Each job starts a fresh list of sheets and hands the report a painter already open on the
    // first one.
    QPainter* DoBeginDoc(const QString& title) override
    {
        ++jobs;
        lastTitle = title;
        sheets.clear();
        return StartSheet();
    }
    void DoNewPage() override
    {
        // A QPainter can paint on only one device at a time, so the current sheet is ended before
        // the next picture is begun.
        painter_.end();
        StartSheet();
    }
    void DoEndDoc() override { painter_.end(); }
    void DoAbort() override
    {
        painter_.end();
        ++aborts;
    }

private:
    // Appends an empty picture, begins the single shared painter on it and returns that painter.
    QPainter* StartSheet()
    {
        sheets.emplace_back();
        painter_.begin(&sheets.back());
        return &painter_;
    }
    int dpi_;
    QMarginsF margins_;
    QPainter painter_;
};

class TSheetBackend : public TPrinterBackend {
public:
    // count sets how many printers the backend reports. With 0 the name list is empty and
    // DefaultIndex is -1.
    TSheetBackend(int dpi, QMarginsF margins = {}, int count = 1) : dpi_(dpi), margins_(margins), count_(count) {}
    QStringList PrinterNames() const override
    {
        // The count changes inside a const method, which is why lookups is mutable.
        ++lookups;
        QStringList names;
        for (int i = 0; i < count_; ++i)
            names << QStringLiteral("Sheets %1").arg(i);
        return names;
    }
    int DefaultIndex() const override { return count_ > 0 ? 0 : -1; }
    // The index is ignored: every printer is a TSheetPrinter with the same resolution and margins.
    std::unique_ptr<TPrinterDevice> CreateDevice(int) const override
    {
        return std::make_unique<TSheetPrinter>(dpi_, margins_);
    }
    // How often the printers were asked for (a system's list is slow to get).
    mutable int lookups = 0;

private:
    int dpi_;
    QMarginsF margins_;
    int count_;
};

// Records the notices a printer posts.
class TNoticeLog : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only TQRMessageEvent is recorded as a message and value pair and marked handled. Every
        // other event goes to QObject.
        if (auto* m = dynamic_cast<TQRMessageEvent*>(e)) {
            notices.push_back({m->Message(), m->Value()});
            return true;
        }
        return QObject::event(e);
    }
    std::vector<std::pair<int, int>> notices;
    // Returns the values of one message kind, in the order they arrived.
    std::vector<int> Values(int message) const
    {
        std::vector<int> v;
        for (auto [m, value] : notices)
            if (m == message)
                v.push_back(value);
        return v;
    }
};

// Every page draws a bar as wide as its number times 10 pixels: the width of
// what a sheet shows tells which page it was.
void DrawPage(TCanvas& canvas, int pageNumber)
{
    canvas.Brush()->SetColor(clBlack);
    // The bar runs from x = 10 to x = 10 + 10n. For page 3 that is 10 to 40, a width of 30.
    canvas.FillRect(TRect{10, 10, 10 + pageNumber * 10, 30});
}

class QRPrinterTest : public ::testing::Test {
protected:
    // The fallback prints to PDF files in the temporary directory. Tests that never call UseSheets
    // therefore print there.
    void SetUp() override { printers_.SetFallback(std::make_unique<TPdfPrinterBackend>(dir_.filePath("printed"))); }
    void UseSheets(int dpi = 300, QMarginsF margins = {})
    {
        printers_.SetBackend(std::make_unique<TSheetBackend>(dpi, margins));
    }
    // The cast holds only while the current printer comes from a TSheetBackend.
    TSheetPrinter& Sheets() { return dynamic_cast<TSheetPrinter&>(printers_.Printer()); }
    // A finished store of count pages, each with its numbered bar.
    void Run(TQRPrinter& p, int count)
    {
        p.BeginDoc();
        for (int i = 1; i <= count; ++i) {
            // NewPage comes before the drawing of each page, so page i gets a bar i times 10 wide.
            p.NewPage();
            DrawPage(*p.Canvas(), i);
        }
        p.EndDoc();
    }
    // Stored pages are stretched over the sheet: scale is sheet pixels per page pixel.
    static std::vector<int> SheetPages(const TSheetPrinter& s, double scale = 1)
    {
        std::vector<int> pages;
        for (const QPicture& sheet : s.sheets)
            pages.push_back(static_cast<int>(std::lround(sheet.boundingRect().width() / (10 * scale))));
        return pages;
    }
    // Device pixels across the sheet per pixel across the stored page.
    double StretchOf(const TQRPrinter& p) { return double(Sheets().PageSize().width()) / p.GetPage(1)->Width(); }
    QTemporaryDir dir_;
    TPrinters printers_;
};

// At 254 pixels per inch one pixel is one tenth of a millimetre, so XSize and YPos just round.
// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
TEST_F(QRPrinterTest, ConvertsTenthsOfAMillimetreWithTiesToEven)
{
    const int keep = ScreenPixelsPerInch();
    SetScreenPixelsPerInch(254);  // one pixel per tenth of a millimetre
    TQRPrinter p(&printers_);
    struct Case {
        double value;
        int expected;
    } cases[] = {{0, 0}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {100.4, 100}, {100.6, 101}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.XSize(c.value), c.expected) << c.value;
        EXPECT_EQ(p.YPos(c.value), c.expected) << c.value;
    }
    // The screen resolution is restored first. Then 1e12 tenths, which is too large for an int,
    // must throw ERangeError.
    SetScreenPixelsPerInch(keep);
    EXPECT_THROW(p.XSize(1e12), ERangeError);
}

TEST_F(QRPrinterTest, PrinterPositionsAreMeasuredFromTheUnprintableBorder)
{
    // With the destination set to the printer, BeginDoc takes its resolution and borders: 600 dpi
    // is 600/254 pixels per tenth.
    UseSheets(600, QMarginsF(5, 4, 5, 4));  // millimetres: 50 and 40 tenths
    TQRPrinter p(&printers_);
    p.SetDestination(qrdPrinter);
    p.BeginDoc();
    EXPECT_DOUBLE_EQ(p.XFactor(), 600 / 254.0);
    EXPECT_EQ(p.LeftWaste(), 50);
    EXPECT_EQ(p.TopWaste(), 40);
    struct Case {
        double at;
        int x;
        int y;
    } cases[] = {{50, 0, 24}, {40, -24, 0}, {254, 482, 506}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.XPos(c.at), c.x) << c.at;
        EXPECT_EQ(p.YPos(c.at), c.y) << c.at;
    }
    EXPECT_EQ(p.XSize(254), 600);
    // Abort closes the job that BeginDoc opened on the sheet printer.
    p.Abort();
}

TEST_F(QRPrinterTest, PaperSizeInTenthsAndAsThePageIsSeen)
{
    TQRPrinter p(&printers_);
    // Width and length are the paper itself in tenths. In landscape only the visible pair swaps.
    // Env9, 98.43 mm, gives 984.3 tenths and rounds to 984.
    struct Case {
        TQRPaperSize size;
        TPrinterOrientation orientation;
        int width, length, visibleWidth, visibleLength;
    } cases[] = {
        {TQRPaperSize::A4, poPortrait, 2100, 2970, 2100, 2970},
        {TQRPaperSize::A4, poLandscape, 2100, 2970, 2970, 2100},
        {TQRPaperSize::Letter, poPortrait, 2159, 2794, 2159, 2794},
        {TQRPaperSize::Env9, poPortrait, 984, 2254, 984, 2254},  // 98.43 mm
    };
    for (const Case& c : cases) {
        p.SetPaperSize(c.size);
        p.SetOrientation(c.orientation);
        EXPECT_EQ(p.GetPaperWidth(), c.width);
        EXPECT_EQ(p.GetPaperLength(), c.length);
        EXPECT_EQ(p.VisibleWidth(), c.visibleWidth);
        EXPECT_EQ(p.VisibleLength(), c.visibleLength);
    }
}

TEST_F(QRPrinterTest, JobStepsOutOfOrderAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(TQRPrinter&)> prepare;
        std::function<void(TQRPrinter&)> step;
        const char* message;
    } cases[] = {
        {"a second BeginDoc", [](TQRPrinter& p) { p.BeginDoc(); }, [](TQRPrinter& p) { p.BeginDoc(); },
         "QRPrinter not ready"},
        {"BeginDoc after the run",
         [](TQRPrinter& p) {
             p.BeginDoc();
             p.EndDoc();
         },
         [](TQRPrinter& p) { p.BeginDoc(); }, "QRPrinter not ready"},
        {"NewPage before BeginDoc", [](TQRPrinter&) {}, [](TQRPrinter& p) { p.NewPage(); }, "Illegal call to NewPage"},
        {"NewPage after EndDoc",
         [](TQRPrinter& p) {
             p.BeginDoc();
             p.NewPage();
             p.EndDoc();
         },
         [](TQRPrinter& p) { p.NewPage(); }, "Illegal call to NewPage"},
        {"NewPage after Abort",
         [](TQRPrinter& p) {
             p.BeginDoc();
             p.Abort();
         },
         [](TQRPrinter& p) { p.NewPage(); }, "Illegal call to NewPage"},
    };
    // Each case gets a new printer. If the step does not throw EQRError, control reaches
    // ADD_FAILURE.
    for (const Case& c : cases) {
        TQRPrinter p(&printers_);
        c.prepare(p);
        try {
            c.step(p);
            ADD_FAILURE() << c.what;
        } catch (const EQRError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message)) << c.what;
        }
    }
}

// Status moves from Ready to Busy at BeginDoc and to Finished at EndDoc. Every page and every
// SetProgress posts one notice to the client.
TEST_F(QRPrinterTest, StoredPagesAnnounceThemselvesToTheClient)
{
    TNoticeLog client;
    TQRPrinter p(&printers_);
    p.SetClient(&client);
    EXPECT_EQ(p.Status(), mpReady);
    p.BeginDoc();
    EXPECT_EQ(p.Status(), mpBusy);
    for (int i = 1; i <= 3; ++i) {
        p.NewPage();
        EXPECT_EQ(p.PageNumber(), i);
        DrawPage(*p.Canvas(), i);
        p.SetProgress(i * 30);
    }
    EXPECT_TRUE(client.notices.empty());  // posted: they arrive when events are pumped
    p.EndDoc();
    QCoreApplication::sendPostedEvents(&client);
    EXPECT_EQ(p.Status(), mpFinished);
    EXPECT_EQ(p.PageCount(), 3);
    EXPECT_EQ(p.AvailablePages(), 3);
    EXPECT_EQ(client.Values(kQRPageAvailableMessage), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(client.Values(kQRProgressMessage), (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(p.Progress(), 90);
    EXPECT_EQ(p.PageList().PageCount(), 3);
}

// An empty run still finishes, but it posts no page notices and reports no pages.
TEST_F(QRPrinterTest, ARunWithoutPagesAnnouncesNone)
{
    TNoticeLog client;
    TQRPrinter p(&printers_);
    p.SetClient(&client);
    p.BeginDoc();
    p.EndDoc();
    QCoreApplication::sendPostedEvents(&client);
    EXPECT_TRUE(client.Values(kQRPageAvailableMessage).empty());
    EXPECT_EQ(p.AvailablePages(), 0);
    EXPECT_EQ(p.Status(), mpFinished);
}

// GetPage returns an owned copy of the page, and nullptr before anything is stored or for a number
// outside 1 to PageCount.
TEST_F(QRPrinterTest, GivesStoredPagesOnlyInRange)
{
    TQRPrinter p(&printers_);
    EXPECT_EQ(p.GetPage(1), nullptr);  // ready: nothing stored yet
    p.SetPaperSize(TQRPaperSize::A5);
    Run(p, 3);
    for (int n : {0, 4, -1})
        EXPECT_EQ(p.GetPage(n), nullptr) << n;
    std::unique_ptr<TMetafile> page = p.GetPage(2);
    ASSERT_NE(page, nullptr);
    // A5 is 1480 by 2100 tenths, converted at the screen resolution used for stored pages.
    EXPECT_EQ(page->Width(), p.XSize(1480));  // A5 at screen resolution
    EXPECT_EQ(page->Height(), p.YSize(2100));
    p.SetPageNumber(2);
    ASSERT_NE(p.Page(), nullptr);
    EXPECT_EQ(p.Page()->Data(), page->Data());
    EXPECT_EQ(p.PageNumber(), 2);
    // Page 7 does not exist among 3 pages, so the current page number stays at 2.
    p.SetPageNumber(7);
    EXPECT_EQ(p.PageNumber(), 2);
}

// After Abort the printer is Finished with two pages stored. The saved file's little-endian count
// at byte 8 must say 2.
TEST_F(QRPrinterTest, AbortKeepsThePagesAndRewritesTheCount)
{
    TQRPrinter p(&printers_);
    p.BeginDoc();
    for (int i = 1; i <= 2; ++i) {
        p.NewPage();
        DrawPage(*p.Canvas(), i);
    }
    p.Abort();
    EXPECT_EQ(p.Status(), mpFinished);
    const QString path = dir_.filePath("aborted.qrp");
    p.Save(path);
    const QByteArray file = test::ReadFileBytes(path);
    // At least 128 bytes are required before the count is read at byte 8.
    ASSERT_GE(file.size(), 128);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(file.constData() + 8), 2u);
    TQRPrinter loaded(&printers_);
    loaded.Load(path);
    EXPECT_EQ(loaded.PageCount(), 2);
    EXPECT_NE(loaded.GetPage(2), nullptr);
}

// Three pages of 800 text lines are too much to keep in memory, so the store moves to a temporary
// file. The file is deleted along with the printer at the end of the block.
TEST_F(QRPrinterTest, LargeStoreSpillsToATemporaryFileThatGoesWithThePrinter)
{
    QString temp;
    {
        TQRPrinter p(&printers_);
        p.BeginDoc();
        for (int i = 1; i <= 3; ++i) {
            p.NewPage();
            for (int line = 0; line < 800; ++line)
                p.Canvas()->TextOut(20, line, QStringLiteral("Line %1 of page %2").arg(line).arg(i));
        }
        p.EndDoc();
        ASSERT_FALSE(p.PageList().Stream()->InMemory());
        temp = p.PageList().Stream()->FileName();
        EXPECT_TRUE(QFile::exists(temp));
        // The pages are read out of order to show the file store can seek to any page.
        for (int n : {3, 1, 2})
            EXPECT_NE(p.GetPage(n), nullptr) << n;
    }
    EXPECT_FALSE(QFile::exists(temp));
}

// Compression changes only how pages are stored: each page must come back with the same bytes.
TEST_F(QRPrinterTest, CompressedStoreGivesTheSamePages)
{
    TQRPrinter plain(&printers_), packed(&printers_);
    packed.SetCompression(true);
    Run(plain, 3);
    Run(packed, 3);
    EXPECT_TRUE(packed.PageList().Compression());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(packed.GetPage(n)->Data(), plain.GetPage(n)->Data()) << n;
}

TEST_F(QRPrinterTest, SavesOnlyAFinishedRunAndLoadsItBack)
{
    TQRPrinter p(&printers_);
    const QString path = dir_.filePath("run.qrp");
    p.BeginDoc();
    p.NewPage();
    // During a busy run Save writes nothing.
    p.Save(path);
    EXPECT_FALSE(QFile::exists(path));
    p.EndDoc();
    p.Save(path);
    ASSERT_TRUE(QFile::exists(path));

    TQRPrinter loaded(&printers_);
    int setups = 0;
    // The handler would return true if it ran. PrinterSetup returning false therefore shows that
    // Load cleared it.
    loaded.OnPrintSetup = TEvent<bool(TObject*)>::FromFunction([&](TObject*) { return ++setups > 0; });
    loaded.Load(path);
    EXPECT_EQ(loaded.Status(), mpFinished);
    EXPECT_TRUE(loaded.ReportLoaded());
    EXPECT_EQ(loaded.PageCount(), 1);
    EXPECT_FALSE(loaded.OnPrintSetup.Assigned());
    EXPECT_FALSE(loaded.PrinterSetup());
    // Saving over the file it reads from.
    loaded.Save(path);
    EXPECT_EQ(loaded.GetPage(1)->Data(), p.GetPage(1)->Data());
}

TEST_F(QRPrinterTest, LoadGuessesThePaperFromTheFirstPage)
{
    struct Case {
        const char* what;
        TQRPaperSize size;
        TPrinterOrientation orientation;
        TQRPaperSize expectedSize;
        TPrinterOrientation expectedOrientation;
    } cases[] = {
        {"A4 upright", TQRPaperSize::A4, poPortrait, TQRPaperSize::A4, poPortrait},
        {"297 x 210 is A4 turned", TQRPaperSize::A4, poLandscape, TQRPaperSize::A4, poLandscape},
        {"Letter is Letter, not a later size of the same cut", TQRPaperSize::Letter, poPortrait, TQRPaperSize::Letter,
         poPortrait},
        {"A4 Small reads as A4, the first that fits", TQRPaperSize::A4Small, poPortrait, TQRPaperSize::A4, poPortrait},
        // 148 mm is 37 units of 4 mm, but 559 pixels measure 147.9 mm.
        {"A5 turned", TQRPaperSize::A5, poLandscape, TQRPaperSize::A5, poLandscape},
        {"Legal", TQRPaperSize::Legal, poPortrait, TQRPaperSize::Legal, poPortrait},
    };
    // The loading printer starts with B5, so the expected size can come only from the page size in
    // the file.
    for (const Case& c : cases) {
        TQRPrinter p(&printers_);
        p.SetPaperSize(c.size);
        p.SetOrientation(c.orientation);
        Run(p, 1);
        const QString path = dir_.filePath("paper.qrp");
        p.Save(path);
        TQRPrinter loaded(&printers_);
        loaded.SetPaperSize(TQRPaperSize::B5);
        loaded.Load(path);
        EXPECT_EQ(loaded.PaperSize(), c.expectedSize) << c.what;
        EXPECT_EQ(loaded.Orientation(), c.expectedOrientation) << c.what;
    }
}

TEST_F(QRPrinterTest, AFailedLoadKeepsThePagesItHad)
{
    TQRPrinter p(&printers_);
    Run(p, 2);
    const QString junk = dir_.filePath("junk.qrp");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, 'x'));
    f.close();
    // Three hundred bytes of 'x' must throw EReadError, and the two stored pages stay readable.
    EXPECT_THROW(p.Load(junk), EReadError);
    EXPECT_EQ(p.PageCount(), 2);
    EXPECT_FALSE(p.ReportLoaded());
    EXPECT_NE(p.GetPage(2), nullptr);
}

// A bound of 0 is open. A last page past the end is clamped, a first page past the end becomes the
// last page, and a backward range prints nothing.
TEST_F(QRPrinterTest, PrintsStoredPagesOfTheChosenRange)
{
    UseSheets();
    struct Case {
        const char* what;
        int first, last;
        std::vector<int> printed;
    } cases[] = {
        {"open bounds: every page", 0, 0, {1, 2, 3}},
        {"from page 2", 2, 0, {2, 3}},
        {"up to page 2", 0, 2, {1, 2}},
        {"page 2 alone", 2, 2, {2}},
        {"a last page beyond the end", 0, 9, {1, 2, 3}},
        {"a first page beyond the end is the last page", 5, 0, {3}},
        {"a range backward", 3, 1, {}},
    };
    for (const Case& c : cases) {
        TQRPrinter p(&printers_);
        Run(p, 3);
        p.SetFirstPage(c.first);
        p.SetLastPage(c.last);
        p.SetTitle(QStringLiteral("Range"));
        // A backward range may start no job. The sheets from the previous case are cleared so they
        // cannot be counted again.
        Sheets().sheets.clear();
        p.Print();
        EXPECT_EQ(SheetPages(Sheets(), StretchOf(p)), c.printed) << c.what;
        EXPECT_FALSE(Sheets().Printing()) << c.what;
    }
    EXPECT_EQ(Sheets().lastTitle, QStringLiteral("Range"));
}

TEST_F(QRPrinterTest, PrintsAStoredRangeThroughThePdfPrinter)
{
    TQRPrinter p(&printers_);
    ASSERT_TRUE(printers_.UsingFallback());
    Run(p, 3);
    p.SetFirstPage(2);
    p.SetLastPage(3);
    p.SetTitle(QStringLiteral("Three pages"));
    p.Print();
    // Counts the /Type /Page entries not followed by s, which leaves out the /Pages tree node. The
    // range 2 to 3 gives 2.
    auto& pdf = dynamic_cast<TPdfPrinterDevice&>(printers_.Printer());
    ASSERT_FALSE(pdf.LastOutputFile().isEmpty());
    const QByteArray bytes = test::ReadFileBytes(pdf.LastOutputFile());
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    const auto pages =
        QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")).globalMatch(QString::fromLatin1(bytes));
    int count = 0;
    for (auto it = pages; it.hasNext(); it.next())
        ++count;
    EXPECT_EQ(count, 2);
}

// The bar must land where the page puts it after stretching, at each resolution, and the sheet's
// bottom-right corner must stay white.
TEST_F(QRPrinterTest, PrintedSheetsKeepThePageScaleAtAnyResolution)
{
    for (int dpi : {96, 300, 600}) {
        printers_.SetBackend(std::make_unique<TImageSheetBackend>(dpi));
        TQRPrinter p(&printers_);
        Run(p, 2);
        p.Print();
        auto& device = dynamic_cast<TImageSheetPrinter&>(printers_.Printer());
        ASSERT_EQ(device.sheets.size(), 2u) << dpi;
        const QImage& sheet = device.sheets[1];
        const double stretch = double(sheet.width()) / p.GetPage(2)->Width();
        // Page 2's bar spans page pixels 10..30 across, 10..30 down.
        const int row = static_cast<int>(20 * stretch);
        int right = -1;
        for (int x = 0; x < sheet.width(); ++x)
            if (qGray(sheet.pixel(x, row)) < 128)
                right = x;
        // The darkest pixel furthest right should sit at page x = 30 after stretching. The
        // tolerance grows with the stretch because of pixel rounding.
        EXPECT_NEAR(right, 30 * stretch, 2 + stretch) << dpi << " dpi";
        EXPECT_EQ(qGray(sheet.pixel(sheet.width() - 1, sheet.height() - 1)), 255) << dpi << " dpi";
    }
}

TEST_F(QRPrinterTest, CancelStopsPrintingAndThrowsTheJobAway)
{
    UseSheets();
    TQRPrinter p(&printers_);
    Run(p, 3);
    // The cancel is already set when Print starts: the device is aborted once, and only page 1 had
    // reached it.
    p.Cancel();
    p.Print();
    EXPECT_EQ(Sheets().aborts, 1);
    EXPECT_EQ(SheetPages(Sheets(), StretchOf(p)), (std::vector<int>{1}));
    EXPECT_FALSE(Sheets().Printing());
}

TEST_F(QRPrinterTest, PrintingAReportThatCanRunAgainAsksTheReport)
{
    UseSheets();
    TNoticeLog report;
    TQRPrinter p(&printers_);
    // With a master set, Print posts kQRPrintMessage to the master and starts no job on the
    // device.
    p.SetMaster(&report);
    Run(p, 2);
    p.Print();
    QCoreApplication::sendPostedEvents(&report);
    EXPECT_EQ(report.Values(kQRPrintMessage).size(), 1u);
    EXPECT_EQ(Sheets().jobs, 0);
    // Unlike the other notices, the preview-closed notice arrives without pumping events.
    p.ClosePreview();  // sent at once
    EXPECT_EQ(report.Values(kQRPreviewClosedMessage).size(), 1u);
}

TEST_F(QRPrinterTest, PrintingWithoutAPrinterFailsClearly)
{
    // The fallback now has no printers, and no backend was set.
    printers_.SetFallback(std::make_unique<TSheetBackend>(300, QMarginsF(), 0));
    TQRPrinter p(&printers_);
    EXPECT_FALSE(p.PrinterOK());
    Run(p, 1);  // stored pages need no printer
    EXPECT_THROW(p.Print(), EQRError);
    TQRPrinter direct(&printers_);
    direct.SetDestination(qrdPrinter);
    EXPECT_THROW(direct.BeginDoc(), EQRError);
    // With no printer, the font list is the screen's families.
    EXPECT_EQ(p.GetPrinterFonts(), QFontDatabase::families());  // the screen's fonts
}

// Pages 1 to 5 are generated straight to the printer. Only 3 and 4 are sent, yet every page is
// measured at the printer's resolution.
TEST_F(QRPrinterTest, PrinterDestinationSendsOnlyTheRangeAndLaysOutTheRestAlike)
{
    UseSheets(300);
    TQRPrinter p(&printers_);
    p.SetDestination(qrdPrinter);
    p.SetFirstPage(3);
    p.SetLastPage(4);
    int afterPrint = 0;
    p.OnAfterPrint = TNotifyEvent::FromFunction([&](TObject*) { ++afterPrint; });
    p.BeginDoc();
    for (int i = 1; i <= 5; ++i) {
        p.NewPage();
        // Every page, printed or not, is measured with the printer's resolution.
        EXPECT_EQ(p.Canvas()->PixelsPerInchX(), 300) << i;
        EXPECT_DOUBLE_EQ(p.XFactor(), 300 / 254.0) << i;
        // The job starts at page 3 and stays open through page 5, which lies outside the range,
        // until EndDoc.
        EXPECT_EQ(Sheets().Printing(), i >= 3) << i;
        DrawPage(*p.Canvas(), i);
    }
    p.EndDoc();
    // The pages were drawn at device resolution, so SheetPages uses its default scale of 1.
    EXPECT_EQ(SheetPages(Sheets()), (std::vector<int>{3, 4}));
    EXPECT_EQ(Sheets().jobs, 1);
    EXPECT_FALSE(Sheets().Printing());
    EXPECT_EQ(afterPrint, 1);
    EXPECT_EQ(p.GetPage(1), nullptr);  // nothing was stored
}

// Asking the system for its printers costs more than a page: a job asks
// as often for 20 pages as for 2, printed as it is generated or from the
// stored pages.
TEST_F(QRPrinterTest, APrintJobLooksThePrinterUpOncePerJob)
{
    auto owned = std::make_unique<TSheetBackend>(300);
    TSheetBackend& backend = *owned;
    printers_.SetBackend(std::move(owned));
    // For stored pages the run happens before counting starts, so only the lookups made by the
    // print job are counted.
    auto lookupsFor = [&](bool stored, int pages) {
        TQRPrinter p(&printers_);
        if (stored)
            Run(p, pages);
        else
            p.SetDestination(qrdPrinter);
        const int before = backend.lookups;
        if (stored) {
            p.Print();
        } else {
            Run(p, pages);
        }
        EXPECT_EQ(Sheets().sheets.size(), static_cast<size_t>(pages));
        return backend.lookups - before;
    };
    for (bool stored : {false, true})
        EXPECT_EQ(lookupsFor(stored, 20), lookupsFor(stored, 2)) << (stored ? "stored pages" : "printed as generated");
}

TEST_F(QRPrinterTest, ClosingThePreviewCancelsABusyRun)
{
    TQRPrinter p(&printers_);
    int afterPreview = 0;
    p.OnAfterPreview = TNotifyEvent::FromFunction([&](TObject*) { ++afterPreview; });
    // Closing a preview that was never shown, while the printer is ready, fires nothing.
    p.SetShowingPreview(false);
    EXPECT_EQ(afterPreview, 0);
    p.BeginDoc();
    // Showing and then closing the preview during a busy run cancels the run and fires
    // OnAfterPreview once.
    p.SetShowingPreview(true);
    p.SetShowingPreview(false);
    EXPECT_TRUE(p.Cancelled());
    EXPECT_EQ(afterPreview, 1);
}

TEST_F(QRPrinterTest, PreviewGoesToTheHandlerElseToThePreviewInterface)
{
    TQRPrinter p(&printers_);
    TQRPrinter* shown = nullptr;
    // For the rest of this test the preview interface records which printer it was handed.
    TScopedOverride preview(QRPreviewInterface(), [&](TQRPrinter& printer) { shown = &printer; });
    p.Preview();
    EXPECT_EQ(shown, &p);
    shown = nullptr;
    int handled = 0;
    // Once OnPreview is assigned it receives the printer as sender, and the preview interface is
    // not called.
    p.OnPreview = TNotifyEvent::FromFunction([&](TObject* sender) { handled += sender == &p; });
    p.Preview();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(shown, nullptr);
}

TEST_F(QRPrinterTest, SelectingAPrinterReadsItsSettings)
{
    printers_.SetBackend(std::make_unique<TSheetBackend>(300, QMarginsF(2, 3, 2, 3), 2));
    TQRPrinter p(&printers_);
    // The second of two printers is selected, and its border of 2 mm by 3 mm reads as 20 and 30
    // tenths.
    p.SetPrinterIndex(1);
    EXPECT_EQ(p.PrinterIndex(), 1);
    EXPECT_EQ(p.Settings().Device(), QStringLiteral("Sheets"));
    EXPECT_EQ(p.Settings().PixelsPerInchX(), 300);
    EXPECT_EQ(p.Settings().LeftOffset(), 20);
    EXPECT_EQ(p.Settings().TopOffset(), 30);
}

}  // namespace
}  // namespace lum
