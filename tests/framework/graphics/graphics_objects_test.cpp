/*
 * Checks TFont, TPen, TBrush, the colour helpers and MulDiv against fixed expected values. Font
 * size and height are converted through a pixels-per-inch setting and kept consistent when a font
 * is assigned to one with another resolution. Properties are also read and written by name through
 * the published-property functions that streams use. Change notification fires only when a value
 * really changes.
 */
#include "framework/graphics/graphics_objects.h"

#include "framework/core/properties.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(Font, SizeAndHeightConvertThroughTheResolution)
{
    // Each expected height is minus size*ppi/72 rounded to the nearest integer: 8 pt at 96 ppi is
    // 10.67, so -11; 9 pt at 600 ppi is exactly 75, so -75.
    struct Case {
        int ppi;
        int size;
        int height;
    } cases[] = {
        {96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {72, 10, -10}, {300, 10, -42}, {600, 9, -75},
    };
    for (const Case& c : cases) {
        TFont f;
        f.SetPixelsPerInch(c.ppi);
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height) << c.ppi << " ppi, " << c.size << " pt";
        // Converting back must land on the same point size; 8 pt at 96 ppi comes back from 11 px
        // as 8.25, which rounds to 8.
        EXPECT_EQ(f.Size(), c.size) << c.ppi << " ppi";
    }
}

TEST(Font, AssignBetweenResolutionsKeepsThePointSize)
{
    TFont screen;
    screen.SetSize(10);
    screen.SetName("Times New Roman");
    screen.SetStyle({fsBold, fsUnderline});
    TFont printer;
    printer.SetPixelsPerInch(600);
    // Assign converts by point size, not by pixel height: 10 pt at 600 ppi is 83.33, so the height
    // is -83.
    printer.Assign(&screen);
    EXPECT_EQ(printer.Size(), 10);
    EXPECT_EQ(printer.Height(), -83);
    EXPECT_EQ(printer.Name(), "Times New Roman");
    EXPECT_TRUE(printer.Style() == (TFontStyles{fsBold, fsUnderline}));
}

TEST(Font, OnChangeFiresOnlyForRealChanges)
{
    TFont f;
    int changes = 0;
    f.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    // Each setter is given the value the font already has, so none of these may count as a change.
    f.SetName(f.Name());
    f.SetHeight(f.Height());
    f.SetColor(f.Color());
    EXPECT_EQ(changes, 0);
    f.SetName("Courier New");
    f.SetSize(20);
    f.SetStyle({fsItalic});
    f.SetColor(clRed);
    f.SetEscapement(900);
    // Five setters with new values give exactly five notifications, one each.
    EXPECT_EQ(changes, 5);
}

TEST(Font, PublishesItsPropertiesForStreams)
{
    TFont f;
    SetStrProp(&f, "Name", "Courier New");
    SetOrdProp(&f, "Height", -20);
    SetSetProp(&f, "Style", "[fsBold,fsStrikeOut]");
    SetOrdProp(&f, "Color", clNavy);
    EXPECT_EQ(f.Name(), "Courier New");
    EXPECT_EQ(f.Height(), -20);
    EXPECT_TRUE(f.Style() == (TFontStyles{fsBold, fsStrikeOut}));
    EXPECT_EQ(GetEnumProp(&f, "Pitch"), "fpDefault");
    EXPECT_EQ(f.Color(), clNavy);
    const TPropInfo* size = GetPropInfo(&f, "Size");
    ASSERT_NE(size, nullptr);
    // Size is published, but IsStoredProp reports it as not stored.
    EXPECT_FALSE(IsStoredProp(&f, *size));
}

TEST(PenAndBrush, PublishedDefaultsAndRules)
{
    TPen pen;
    EXPECT_EQ(GetEnumProp(&pen, "Style"), "psSolid");
    EXPECT_EQ(GetEnumProp(&pen, "Mode"), "pmCopy");
    EXPECT_EQ(GetOrdProp(&pen, "Width"), 1);
    pen.SetWidth(-3);
    // A negative width is clamped to 0.
    EXPECT_EQ(pen.Width(), 0);
    SetEnumProp(&pen, "Style", "psInsideFrame");
    EXPECT_EQ(pen.Style(), psInsideFrame);

    TBrush brush;
    brush.SetStyle(bsClear);
    brush.SetColor(clYellow);
    // Setting a colour on a clear brush also switches its style to solid.
    EXPECT_EQ(brush.Style(), bsSolid) << "a colour on a clear brush makes it solid";
    SetEnumProp(&brush, "Style", "bsDiagCross");
    EXPECT_EQ(brush.Style(), bsDiagCross);
}

TEST(Colors, SystemColoursResolveToFixedValues)
{
    struct Case {
        TColor color;
        TColor rgb;
    } cases[] = {
        {clRed, 0x0000FF},        {clWindow, 0xFFFFFF},   {clWindowText, 0x000000}, {clBtnFace, 0xC0C0C0},
        {clHighlight, 0x800000},  {clInfoBk, 0xE1FFFF},   {SystemColor(200), clBlack},
        {0x02123456, 0x123456},   {clNone, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
}

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    struct Case {
        int a, b, c, result;
    } cases[] = {{13, 72, 96, 10}, {-13, 72, 96, -10}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {5, 5, 0, 0}, {INT32_MAX, 4, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
}  // namespace lum
