// Text printables printed straight onto a printer: a box fill the sheet
// already shows (the band's own colour) is left out, and every other fill
// is painted: where the box reaches past the band, in another colour, or
// over what was drawn before it.
#include "engine/printables/text_controls.h"
#include "framework/system/printers.h"
#include "tests/engine/pages/image_sheet_printer.h"
#include "tests/engine/printables/text_printables_test_support.h"

namespace lum::texttest {
namespace {

// Pixels of r on the sheet that have the colour.
int PixelsOf(const QImage& sheet, const TRect& r, QRgb colour)
{
    int count = 0;
    for (int y = std::max(0, r.Top); y < std::min(sheet.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(sheet.width(), r.Right); ++x)
            if ((sheet.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
    return count;
}

// Pixels of r that are dark: ink.
int InkOf(const QImage& sheet, const TRect& r)
{
    int count = 0;
    for (int y = std::max(0, r.Top); y < std::min(sheet.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(sheet.width(), r.Right); ++x)
            if (qGray(sheet.pixel(x, y)) < 100)
                ++count;
    return count;
}

TEST_F(TextRunTest, PrintedBoxFillsAreLeftOutOnlyWhereTheSheetShowsThemAlready)
{
    // One sheet pixel per tenth of a millimetre, as the screen here.
    TPrinters printers;
    printers.SetBackend(std::make_unique<test::TImageSheetBackend>(254));
    TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 60, false);
    title->SetColor(clYellow);
    auto label = [&](const QString& name, int left, int width, TColor colour, const QString& caption) {
        auto* l = Put<TQRLabel>(title, name, left, 10, width);
        l->SetColor(colour);
        l->SetCaption(caption);
        return l;
    };
    // Right-aligned at the band's left edge and autosized: its box reaches
    // into the margin, where the band's yellow is not.
    TQRLabel* overflowing = label(QStringLiteral("Overflowing"), 20, 10, clYellow, QStringLiteral("WWWWWWWW"));
    overflowing->SetAlignment(taRightJustify);
    overflowing->SetAutoSize(true);
    label(QStringLiteral("White"), 300, 80, clWhite, QStringLiteral("x"));
    label(QStringLiteral("Plain"), 500, 80, clYellow, QStringLiteral("plain"));
    // The second box lies on the first one's text and must cover it.
    label(QStringLiteral("Under"), 700, 100, clYellow, QStringLiteral("MMMM"));
    label(QStringLiteral("Over"), 700, 100, clYellow, QString());

    printer_ = std::make_unique<TQRPrinter>(&printers);
    printer_->SetDestination(qrdPrinter);
    Generate();
    auto& device = dynamic_cast<test::TImageSheetPrinter&>(printers.Printer());
    ASSERT_EQ(device.sheets.size(), 1u);
    const QImage& sheet = device.sheets[0];
    const int top = kTop + 10;
    const int bottom = kTop + 50;
    const QRgb yellow = qRgb(255, 255, 0);

    EXPECT_GT(PixelsOf(sheet, Rect(0, top, kLeft, bottom), yellow), 0) << "the box past the band is filled";
    EXPECT_GT(PixelsOf(sheet, Rect(kLeft + 300, top, kLeft + 380, bottom), qRgb(255, 255, 255)), 1000)
        << "a white box on a yellow band is filled";
    EXPECT_GT(InkOf(sheet, Rect(kLeft + 500, top, kLeft + 580, bottom)), 0) << "text prints either way";
    EXPECT_EQ(InkOf(sheet, Rect(kLeft + 700, top, kLeft + 800, bottom)), 0) << "a box covers the text under it";
    EXPECT_EQ(PixelsOf(sheet, Rect(kLeft + 700, top, kLeft + 800, bottom), yellow), 100 * 40);
}

}  // namespace
}  // namespace lum::texttest
