/*
 * Checks drawing on TImageCanvas and measuring on TMeasureCanvas. It covers which pixels fills,
 * outlines and frames touch, text background, clipping with its save and restore, font resolution
 * and metrics, paths, rotated text, stretch modes and XOR pens. Results are read back from the
 * canvas image, mostly with InkInside over a rectangle or with the local At for one pixel.
 */
#include "framework/graphics/canvas.h"
#include "framework/graphics/painter_canvas.h"

#include "tests/framework/graphics/graphics_test_support.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace lum {
namespace {

using test::InkInside;

// Drops the alpha byte so that results compare as 0xRRGGBB.
QRgb At(TImageCanvas& c, int x, int y)
{
    return c.Image().pixel(x, y) & 0xFFFFFF;
}

TEST(Canvas, FillRectLeavesTheRightAndBottomEdgeOut)
{
    TImageCanvas c(20, 20);
    c.Brush()->SetColor(clBlack);
    c.FillRect(Rect(2, 3, 8, 9));
    const QImage img = c.Image();
    // Rect(2, 3, 8, 9) is 6 by 6, so 36 pixels; the second count shows nothing spills outside it.
    EXPECT_EQ(InkInside(img, Rect(2, 3, 8, 9)), 36);
    EXPECT_EQ(InkInside(img, Rect(0, 0, 20, 20)), 36);
}

TEST(Canvas, RectangleOutlineCoversLeftThroughRightMinusOne)
{
    TImageCanvas c(20, 20);
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(2, 2, 10, 10);
    EXPECT_EQ(At(c, 2, 2), 0u);
    EXPECT_EQ(At(c, 9, 9), 0u);
    EXPECT_EQ(At(c, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(At(c, 5, 5), 0xFFFFFFu) << "a clear brush leaves the inside";
    // An outline from 2 to 9 on each side covers 4 * 8 - 4 = 28 pixels.
    EXPECT_EQ(InkInside(c.Image(), Rect(0, 0, 20, 20)), 28);
}

TEST(Canvas, FrameRectDrawsOnePixelInTheBrushColour)
{
    TImageCanvas c(20, 20);
    c.Brush()->SetColor(clRed);
    c.FrameRect(Rect(4, 4, 14, 10));
    EXPECT_EQ(At(c, 4, 4), 0xFF0000u);
    EXPECT_EQ(At(c, 13, 9), 0xFF0000u);
    EXPECT_EQ(At(c, 8, 7), 0xFFFFFFu);
    // The frame spans x 4..13 and y 4..9: two rows of 10 and two columns of 4 between them.
    EXPECT_EQ(InkInside(c.Image(), Rect(0, 0, 20, 20)), 2 * 10 + 2 * 4);
}

TEST(Canvas, TextBackgroundFollowsTheBrush)
{
    struct Case {
        TBrushStyle style;
        bool background;
    } cases[] = {{bsSolid, true}, {bsClear, false}};
    for (const Case& k : cases) {
        TImageCanvas c(200, 40);
        c.Brush()->SetColor(clYellow);
        c.Brush()->SetStyle(k.style);
        c.Font()->SetSize(12);
        c.TextOut(5, 5, "Hi");
        // The top-left corner of the text cell lies above the glyphs.
        EXPECT_EQ(At(c, 5, 5) == 0xFFFF00u, k.background) << k.style;
        // TextOut leaves the pen just after the text, at the same y.
        EXPECT_EQ(c.PenPos(), (TPoint{5 + c.TextWidth("Hi"), 5}));
    }
}

TEST(Canvas, TextRectClipsToTheRectangle)
{
    TImageCanvas c(200, 40);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetSize(14);
    c.TextRect(Rect(10, 0, 30, 40), 10, 5, "WWWWWWWW");
    const QImage img = c.Image();
    EXPECT_GT(InkInside(img, Rect(10, 0, 30, 40)), 0);
    // The text starts at x = 10 but is cut at the rectangle's right edge, x = 30.
    EXPECT_EQ(InkInside(img, Rect(30, 0, 200, 40)), 0);
}

TEST(Canvas, ClipIsSavedAndRestored)
{
    TImageCanvas c(40, 40);
    c.Brush()->SetColor(clBlack);
    const int level = c.SaveDC();
    c.IntersectClipRect(Rect(0, 0, 10, 10));
    ASSERT_TRUE(c.ClipRegion().has_value());
    EXPECT_EQ(*c.ClipRegion(), Rect(0, 0, 10, 10));
    c.FillRect(Rect(0, 0, 40, 40));
    // Only the 10 by 10 clip is filled.
    EXPECT_EQ(InkInside(c.Image(), Rect(0, 0, 40, 40)), 100);
    c.RestoreDC(level);
    EXPECT_FALSE(c.ClipRegion().has_value());
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 40, 40));
    c.FillRect(Rect(20, 20, 30, 30));
    // After RestoreDC the whole 10 by 10 fill lands, adding 100 pixels.
    EXPECT_EQ(InkInside(c.Image(), Rect(0, 0, 40, 40)), 200);
    c.RestoreDC(5);  // never saved: nothing happens
    EXPECT_FALSE(c.ClipRegion().has_value());
}

TEST(Canvas, ClassicFacesResolveToMetricCompatibleFamilies)
{
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"}, {"ariel", "Liberation Sans"}};
    for (const Case& c : cases) {
        TFont f;
        f.SetName(c.face);
        // 'ariel' differs from Arial in case and one letter, yet resolves to the same family.
        EXPECT_EQ(QFontInfo(MakeQFont(f)).family(), c.family) << c.face;
    }
}

TEST(Canvas, TextIsMeasuredAtTheDeviceResolution)
{
    TMeasureCanvas screen(96, 96);
    TMeasureCanvas printer(600, 600);
    screen.Font()->SetSize(10);
    printer.Font()->SetSize(10);
    const QString text = "The quick brown fox jumps over the lazy dog";
    const int ws = screen.TextWidth(text);
    const int wp = printer.TextWidth(text);
    EXPECT_GT(ws, 200);
    // Font heights are whole device pixels: 10 pt is 13 px at 96 dpi, 83 px at 600 dpi.
    EXPECT_EQ(screen.Font()->Height(), -13);
    EXPECT_EQ(printer.Font()->Height(), -83);
    EXPECT_NEAR(wp, ws * 83.0 / 13.0, 0.01 * wp);
    EXPECT_NEAR(printer.TextHeight("A"), screen.TextHeight("A") * 83.0 / 13.0, 7);
    EXPECT_EQ(screen.TextWidth(""), 0);

    TImageCanvas image(10, 10, 96);
    image.Font()->SetSize(10);
    EXPECT_EQ(image.TextWidth(text), ws) << "every device of one resolution measures alike";
}

TEST(Canvas, ArialKeepsItsStandardMetrics)
{
    // Metric-compatible fonts make reports lay out as they were designed.
    TMeasureCanvas c(96, 96);
    c.Font()->SetName("Arial");
    c.Font()->SetHeight(-100);
    EXPECT_NEAR(c.TextWidth("0123456789"), 556, 2);  // digits are 0.556 em
    c.Font()->SetName("Courier New");
    // Courier New is monospaced, so narrow and wide letters measure alike.
    EXPECT_EQ(c.TextWidth("iiiii"), c.TextWidth("WWWWW"));
}

TEST(Canvas, ScreenResolutionIsConfigurable)
{
    EXPECT_EQ(ScreenPixelsPerInch(), 96);
    SetScreenPixelsPerInch(120);
    QImage img(10, 10, QImage::Format_RGB32);
    {
        // The block destroys the canvas before the resolution is set back.
        TScreenCanvas c(&img);
        EXPECT_EQ(c.PixelsPerInchY(), 120);
        c.Font()->SetSize(12);
        // 12 pt at 120 dpi is 12 * 120 / 72 = 20 px.
        EXPECT_EQ(c.Font()->Height(), -20);
    }
    // Resets to 96 so that later tests see the default.
    SetScreenPixelsPerInch(96);
    EXPECT_THROW(SetScreenPixelsPerInch(0), EInvalidOperation);
}

TEST(Canvas, PathsFillTextOutlines)
{
    TImageCanvas c(120, 60);
    c.Font()->SetSize(28);
    c.Brush()->SetColor(clRed);
    c.Pen()->SetColor(clBlue);
    c.BeginPath();
    // Between BeginPath and EndPath, TextOut records the glyph outline instead of drawing it.
    c.TextOut(5, 5, "O");
    c.EndPath();
    EXPECT_EQ(InkInside(c.Image(), Rect(0, 0, 120, 60)), 0) << "a path draws nothing until stroked or filled";
    // The brush fills the outline red and the pen strokes it blue; afterwards the canvas is no
    // longer in a path.
    c.StrokeAndFillPath();
    const QImage img = c.Image();
    int red = 0;
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            red += p == 0xFF0000;
            blue += p == 0x0000FF;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_FALSE(c.InPath());
}

TEST(Canvas, RotatedTextRunsUpwardsAt90Degrees)
{
    TImageCanvas c(100, 200);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetSize(16);
    // Escapement 900 is 90 degrees, counted in tenths of a degree.
    c.Font()->SetEscapement(900);
    c.TextOut(40, 180, "Rotated");
    const QImage img = c.Image();
    // The text grows upwards from (40, 180) and lies to the right of x = 40.
    EXPECT_GT(InkInside(img, Rect(40, 80, 80, 180)), 50);
    EXPECT_EQ(InkInside(img, Rect(0, 0, 38, 200)), 0);
    EXPECT_EQ(InkInside(img, Rect(0, 182, 100, 200)), 0);
}

TEST(Canvas, StretchModesDifferForPhotographs)
{
    QImage checker(2, 1, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(0, 0, 0));
    checker.setPixel(1, 0, qRgb(255, 255, 255));
    TImageCanvas nearest(40, 10);
    nearest.StretchDIBits(Rect(0, 0, 40, 10), checker, smColorOnColor);
    TImageCanvas smooth(40, 10);
    smooth.StretchDIBits(Rect(0, 0, 40, 10), checker, smHalftone);
    // Nearest sampling maps x = 19 of 40 onto the first source pixel, black; halftone blends the
    // two into a grey.
    const QRgb mid = nearest.Image().pixel(19, 5) & 0xFFFFFF;
    EXPECT_EQ(mid, 0u);
    const int grey = qRed(smooth.Image().pixel(19, 5));
    EXPECT_GT(grey, 20);
    EXPECT_LT(grey, 235);
}

TEST(Canvas, PenModeXorInvertsTwiceToNothing)
{
    TImageCanvas c(20, 20);
    c.Brush()->SetColor(clGreen);
    c.FillRect(Rect(0, 0, 20, 20));
    const QImage before = c.Image();
    c.Pen()->SetMode(pmXor);
    c.Pen()->SetColor(clWhite);
    // XOR with white flips every colour bit on the line, and a second pass flips them back.
    c.MoveTo(0, 10);
    c.LineTo(20, 10);
    EXPECT_NE(c.Image().pixel(5, 10), before.pixel(5, 10));
    c.MoveTo(0, 10);
    c.LineTo(20, 10);
    EXPECT_EQ(test::DifferentPixels(c.Image(), before), 0);
}

}  // namespace
}  // namespace lum
