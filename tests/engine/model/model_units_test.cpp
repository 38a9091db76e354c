// Units, paper, locale defaults and frames of the report model.
#include "engine/model/frame.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/model/report_helpers.h"
#include "framework/core/scoped_override.h"
#include "framework/graphics/painter_canvas.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lum {
namespace {

using test::ModelTest;

// One row of the conversion table: the unit, the axis, the device dpi, the zoom percent, a native
// length in tenths of a millimetre and its expected value in that unit.
struct ConversionCase {
    TQRUnit unit;
    bool horizontal;
    int resolution;
    int zoom;
    double native;
    double expected;
};

// Characters at font size 10: a cell is 8/2.54 mm wide and 14.53/2.54 mm high.
const ConversionCase kConversions[] = {
    {TQRUnit::MM, true, 96, 100, 100, 10},
    {TQRUnit::MM, false, 96, 100, 2970, 297},
    {TQRUnit::Inches, true, 96, 100, 254, 1},
    {TQRUnit::Inches, false, 96, 100, 127, 0.5},
    {TQRUnit::Pixels, true, 96, 100, 254, 96},
    {TQRUnit::Pixels, false, 300, 100, 254, 300},
    {TQRUnit::Pixels, true, 96, 200, 254, 192},
    {TQRUnit::Pixels, false, 96, 50, 508, 96},
    {TQRUnit::Characters, true, 96, 100, 100, 100 / (8 / 2.54) / 10},
    {TQRUnit::Characters, false, 96, 100, 100, 100 / (14.53 / 2.54) / 10},
    {TQRUnit::Native, true, 96, 100, 123.25, 123.25},
    {TQRUnit::Native, false, 300, 150, -7, -7},
};

// Every row is checked in both directions to 1e-9. For example, Pixels with 508 native at 96 dpi
// and zoom 50 is 2 in × 96 × 0.5 = 96 px, and Native returns its input unchanged at any resolution
// or zoom, even a negative one.
TEST_F(ModelTest, UnitsConvertBothWaysForEveryUnit)
{
    // The Characters rows depend on the report font, so the size must be 10 before the loop: 100
    // native is 10 mm, divided by an 8/2.54 mm cell gives 3.175 characters.
    report_->Font()->SetSize(10);
    for (const ConversionCase& c : kConversions) {
        TQRBandSize size;
        size.SetParentReport(report_);
        size.SetResolution(c.resolution);
        size.SetZoom(c.zoom);
        // Builds a failure label from the unit's enum name, the axis, the dpi and the zoom.
        const std::string what = GetEnumName(LumTypeInfo(static_cast<TQRUnit*>(nullptr)), int(c.unit)).toStdString() +
                                 (c.horizontal ? " across" : " down") + " at " + std::to_string(c.resolution) +
                                 " dpi, zoom " + std::to_string(c.zoom);
        EXPECT_NEAR(size.FromNative(c.unit, c.horizontal, c.native), c.expected, 1e-9) << what;
        EXPECT_NEAR(size.ToNative(c.unit, c.horizontal, c.expected), c.native, 1e-9) << what;
    }
}

// At size 20 a cell counts as 4/2.54 mm wide, so 10 mm gives 6.35 characters; with height 0 the
// result falls back to 3.175, the size-10 value.
TEST_F(ModelTest, CharactersFollowTheReportFontAndTakeSizeZeroAsTen)
{
    TQRBandSize size;
    size.SetParentReport(report_);
    report_->Font()->SetSize(20);
    EXPECT_NEAR(size.FromNative(TQRUnit::Characters, true, 100), 100 / (4 / 2.54) / 10, 1e-9);
    report_->Font()->SetHeight(0);
    EXPECT_NEAR(size.FromNative(TQRUnit::Characters, true, 100), 3.175, 1e-9);
}

// The page stores native values, so a margin written as 1 in stays 254 native and reads back as
// 25.4 once the unit is millimetres; the default metric page is A4, 210 mm wide.
TEST_F(ModelTest, PageReadsAndWritesInTheReportUnit)
{
    TQRPage* page = report_->Page();
    report_->SetUnits(TQRUnit::Inches);
    page->SetLeftMargin(1);
    EXPECT_DOUBLE_EQ(page->Native(TQRPage::kLeftMargin), 254);
    report_->SetUnits(TQRUnit::MM);
    EXPECT_DOUBLE_EQ(page->LeftMargin(), 25.4);
    EXPECT_DOUBLE_EQ(page->Width(), 210);
}

struct PaperCase {
    TQRPaperSize size;
    TPrinterOrientation orientation;
    double widthMM;
    double lengthMM;
};

// Each row gives the expected width and length in millimetres for a paper size and orientation.
const PaperCase kPapers[] = {
    {TQRPaperSize::A4, poPortrait, 210, 297},
    {TQRPaperSize::A4, poLandscape, 297, 210},
    {TQRPaperSize::Letter, poPortrait, 215.9, 279.4},
    {TQRPaperSize::Letter, poLandscape, 279.4, 215.9},
    {TQRPaperSize::Ledger, poPortrait, 431.8, 279.4},
    {TQRPaperSize::Env9, poLandscape, 225.4, 98.43},
    {TQRPaperSize::ESheet, poPortrait, 100, 100},
    {TQRPaperSize::A3, poLandscape, 420, 297},
};

// Each row sets its own orientation before its paper size, so no row depends on the one before.
TEST_F(ModelTest, PaperSizesFillWidthAndLengthInBothOrientations)
{
    TQRPage* page = report_->Page();
    for (const PaperCase& c : kPapers) {
        page->SetOrientation(c.orientation);
        page->SetPaperSize(c.size);
        EXPECT_EQ(page->PaperSize(), c.size);
        EXPECT_NEAR(page->Width(), c.widthMM, 1e-9) << PaperSizeName(c.size).toStdString();
        EXPECT_NEAR(page->Length(), c.lengthMM, 1e-9) << PaperSizeName(c.size).toStdString();
    }
}

// Turning an already chosen table size swaps width and length, and turning it back restores them.
TEST_F(ModelTest, TurningThePageSwapsATableSizeBackAndForth)
{
    TQRPage* page = report_->Page();
    page->SetPaperSize(TQRPaperSize::A4);
    page->SetOrientation(poLandscape);
    EXPECT_DOUBLE_EQ(page->Width(), 297);
    EXPECT_DOUBLE_EQ(page->Length(), 210);
    page->SetOrientation(poPortrait);
    EXPECT_DOUBLE_EQ(page->Width(), 210);
    EXPECT_DOUBLE_EQ(page->Length(), 297);
}

// A named size ignores SetWidth and SetLength, so A5 stays 148 by 210.
TEST_F(ModelTest, OnlyACustomPaperTakesWidthAndLength)
{
    TQRPage* page = report_->Page();
    page->SetPaperSize(TQRPaperSize::A5);
    page->SetWidth(100);
    page->SetLength(120);
    EXPECT_DOUBLE_EQ(page->Width(), 148);
    EXPECT_DOUBLE_EQ(page->Length(), 210);

    page->SetPaperSize(TQRPaperSize::Custom);
    // Switching to Custom keeps the current A5 width until a new one is set.
    EXPECT_DOUBLE_EQ(page->Width(), 148);  // Custom only stores the value
    page->SetWidth(100);
    page->SetLength(120);
    EXPECT_DOUBLE_EQ(page->Width(), 100);
    EXPECT_DOUBLE_EQ(page->Length(), 120);
    // The report's pixels follow the page.
    EXPECT_EQ(report_->Width(), RoundClamped(1000 * 96 / 254.0));
    EXPECT_EQ(report_->Height(), RoundClamped(1200 * 96 / 254.0));
}

// For Custom paper, pixel bounds are turned back into native values: 480 px × 254 / 96 = 1270 and
// 960 px gives 2540. For A4 the page stays at 210 mm.
TEST_F(ModelTest, ACustomReportResizedInPixelsWritesItsPageBack)
{
    TQRPage* page = report_->Page();
    page->SetPaperSize(TQRPaperSize::Custom);
    report_->SetBounds(0, 0, 480, 960);
    EXPECT_NEAR(page->Native(TQRPage::kWidth), 1270, 1e-9);
    EXPECT_NEAR(page->Native(TQRPage::kLength), 2540, 1e-9);
    page->SetPaperSize(TQRPaperSize::A4);
    report_->SetBounds(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(page->Width(), 210);
}

// Values below one are refused, so the last accepted count of 3 remains.
TEST_F(ModelTest, ColumnsBelowOneAreIgnored)
{
    TQRPage* page = report_->Page();
    page->SetColumns(3);
    page->SetColumns(0);
    page->SetColumns(-2);
    EXPECT_EQ(page->Columns(), 3);
}

// Names are returned exactly as stored, and values outside the named sizes give an empty string.
TEST(ModelPaper, DisplayTextsAreKeptVerbatim)
{
    EXPECT_EQ(PaperSizeName(TQRPaperSize::Default), QStringLiteral("Default size"));
    EXPECT_EQ(PaperSizeName(TQRPaperSize::Executive), QStringLiteral("Executive7 1/2 x 10 in"));
    EXPECT_EQ(PaperSizeName(TQRPaperSize::Env12), QStringLiteral("Envelope #12 4 \u00BE x 11"));
    EXPECT_EQ(PaperSizeName(TQRPaperSize::Custom), QStringLiteral("Custom Size"));
    EXPECT_EQ(PaperSizeName(static_cast<TQRPaperSize>(28)), QString());
    EXPECT_EQ(PaperSizeName(static_cast<TQRPaperSize>(-1)), QString());
}

struct LocaleCase {
    bool imperial;
    TQRUnit units;
    TQRPaperSize paper;
    double marginNative;
};

// As a plain test without the fixture, it installs its own printer-paper hook that returns no
// paper, so only the locale decides.
TEST(ModelLocale, ANewPageTakesTheLocaleDefaults)
{
    TScopedOverride paper(QRPrinterPaper(), [] { return std::optional<TQRPaperSize>(); });
    // Metric gives millimetres, A4 and 10 mm margins (100 native); imperial gives inches, Letter
    // and half-inch margins (127 native).
    const LocaleCase cases[] = {
        {false, TQRUnit::MM, TQRPaperSize::A4, 100},
        {true, TQRUnit::Inches, TQRPaperSize::Letter, 127},
    };
    for (const LocaleCase& c : cases) {
        SetQRImperialLocale(c.imperial);
        TOwned<TQReport> report(new TQReport(nullptr));
        TQRPage* page = report->Page();
        EXPECT_EQ(report->Units(), c.units);
        EXPECT_EQ(page->PaperSize(), c.paper);
        for (int i : {TQRPage::kTopMargin, TQRPage::kBottomMargin, TQRPage::kLeftMargin, TQRPage::kRightMargin})
            EXPECT_DOUBLE_EQ(page->Native(i), c.marginNative) << (c.imperial ? "US" : "metric") << " margin " << i;
        EXPECT_EQ(page->Columns(), 1);
        EXPECT_TRUE(page->Ruler());
        EXPECT_EQ(page->PrintOrder(), TQRPrintOrder::ColByCol);
    }
    // The printer's paper wins over the locale's; units and margins stay.
    TScopedOverride a5(QRPrinterPaper(), [] { return std::optional<TQRPaperSize>(TQRPaperSize::A5); });
    SetQRImperialLocale(true);
    TOwned<TQReport> report(new TQReport(nullptr));
    EXPECT_EQ(report->Page()->PaperSize(), TQRPaperSize::A5);
    EXPECT_EQ(report->Units(), TQRUnit::Inches);
    EXPECT_DOUBLE_EQ(report->Page()->Native(TQRPage::kLeftMargin), 127);
    // The locale setting is global, so it is reset to metric for the tests that follow.
    SetQRImperialLocale(false);
}

// One frame-thickness case: a line width in points, the device scale in pixels per native unit,
// and the expected pixel count.
struct ThicknessCase {
    int width;     // points
    double ppn;    // device pixels per tenth of a millimetre
    int expected;  // pixels
};

// 1 pt is 254/72 tenths of a millimetre.
const ThicknessCase kThickness[] = {
    {1, 96 / 254.0, 1},     // 1.33 px on the screen
    {2, 96 / 254.0, 3},     // 2.67
    {1, 600 / 254.0, 8},    // 8.33 at 600 dpi
    {3, 300 / 254.0, 12},   // 12.5, ties to even
    {1, 36 / 254.0, 1},     // 0.5 rounds to 0, forced to 1
    {0, 600 / 254.0, 0},    // width 0 is not forced
    {-1, 600 / 254.0, 1},   // -1 is one pixel at any resolution
    {-1, 96 / 254.0, 1},
    {-2, 600 / 254.0, 0},   // below -1 draws nothing
};

// A width of 2 pt at 96 dpi is 2 × 96 / 72 = 2.67 px, which rounds to 3.
TEST(ModelFrame, ThicknessAtSeveralResolutions)
{
    for (const ThicknessCase& c : kThickness) {
        TQRFrame frame;
        frame.SetWidth(c.width);
        EXPECT_EQ(frame.Thickness(c.ppn), c.expected) << "width " << c.width << " at " << c.ppn * 254 << " dpi";
    }
}

// A 2 pt frame is 3 px at 96 dpi and is drawn inside Rect(10, 10, 30, 30): the top side covers
// rows 10 to 12, and the right side covers columns 27 to 29, just inside the right edge at 30.
TEST(ModelFrame, DrawsOnlyTheRequestedSidesInsideTheRectangle)
{
    TImageCanvas canvas(40, 40);
    TQRFrame frame;
    frame.SetColor(clRed);
    frame.SetWidth(2);  // 3 px at 96 dpi
    EXPECT_FALSE(frame.AnyFrame());
    frame.SetDrawTop(true);
    frame.SetDrawRight(true);
    EXPECT_TRUE(frame.AnyFrame());
    frame.PaintIt(canvas, Rect(10, 10, 30, 30), 96 / 254.0, 96 / 254.0);
    const QImage image = canvas.Image();
    auto isRed = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); };
    EXPECT_TRUE(isRed(15, 10));
    EXPECT_TRUE(isRed(15, 12));
    EXPECT_FALSE(isRed(15, 13));
    EXPECT_TRUE(isRed(29, 20));
    EXPECT_TRUE(isRed(27, 20));
    EXPECT_FALSE(isRed(26, 20));
    EXPECT_FALSE(isRed(10, 20));   // no left side
    EXPECT_FALSE(isRed(15, 29));   // no bottom side
    EXPECT_FALSE(isRed(9, 10));    // nothing outside
    // After painting, the canvas brush is left clear.
    EXPECT_EQ(canvas.Brush()->Style(), bsClear);
}

// Any existing items are dropped, and the list then holds the 16 standard sizes in ascending
// order.
TEST(ModelUtils, FontSizesReplaceTheItems)
{
    TStringList items;
    items.Add(QStringLiteral("old"));
    FillQRFontSizes(items);
    EXPECT_EQ(items.CommaText(), QStringLiteral("8,9,10,11,12,14,16,18,20,22,24,26,28,36,48,72"));
}

}  // namespace
}  // namespace lum
