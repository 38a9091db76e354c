// Barcode geometry: the bar widths chosen for the width (with and without
// quiet zones, scaled above the widest pair), the leading margins, the
// Interleaved 2 of 5 bearer bars, POSTNET and FIM pitch and heights at
// 96, 300 and 600 dpi, and the EAN module with its background and digits.
#include "engine/printables/barcode_layout.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

struct TWidthCase {
    TBarCodeType type;
    const char* text;
    int width;
    bool clearZone;
    bool coded;
    int wide;
    int narrow;
    int leading;  // pixels before the first bar
};

const TWidthCase kWidthCases[] = {
    // Code 39 "12" at 100: (3, 1) needs 16 + 16 * 4 = 80.
    {Code39, "12", 100, true, true, 3, 1, 18},
    // "123456" needs 13 * 6 + 44 = 122.
    {Code39, "123456", 100, true, false, 0, 0, 0},
    {Code39, "123456", 122, true, true, 2, 1, 9},
    // Without the quiet zone (3, 1) fits 70; with it nothing does: (2, 1).
    {Code39, "12", 70, false, true, 3, 1, 3},
    {Code39, "12", 70, true, true, 2, 1, 9},
    // The widest pair fits: scaled by k = (W - 171) div ((n + 2) * 145),
    // never below 3.
    {Code39, "12", 2000, true, true, 24, 9, 729},
    {Code39, "12", 5000, true, true, 64, 24, 1776},
    // Interleaved 2 of 5 "123" codes 0123: (3, 1) with quiet 20 needs 64.
    {Interleaved2Of5, "123", 100, true, true, 3, 1, 28},
    {Interleaved2Of5, "123", 43, true, false, 0, 0, 0},
    {Interleaved2Of5, "12x", 400, true, false, 0, 0, 0},
    // (5, 2) with quiet 21 needs 42 + 16 + 64 = 122.
    {Interleaved2Of5, "1234", 122, true, true, 5, 2, 22},
    // Fourteen digits at 400: (8, 3) needs 437, (6, 2) 310.
    {ITF14, "123456789012", 400, true, true, 6, 2, 66},
    {ITF14, "12345678901", 400, true, false, 0, 0, 0},
};

TEST(BarcodeLayout, ChoosesBarWidthsAndMarginsForTheWidth)
{
    for (const TWidthCase& c : kWidthCases) {
        const TBarcodeLayout l =
            QRBarcodeLayout(c.type, QString::fromLatin1(c.text), Rect(0, 0, c.width, 30), 96, 96, c.clearZone);
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        EXPECT_EQ(l.coded, c.coded);
        if (!c.coded) {
            EXPECT_TRUE(l.bars.empty());
            continue;
        }
        EXPECT_EQ(l.wide, c.wide);
        EXPECT_EQ(l.narrow, c.narrow);
        EXPECT_EQ(l.leading, c.leading);
        ASSERT_FALSE(l.bars.empty());
        EXPECT_EQ(l.bars.front().Left, c.leading);
        // Every bar is one of the two widths (bearer bars aside) and inside.
        for (const TRect& bar : l.bars) {
            EXPECT_GE(bar.Left, 0);
            EXPECT_LE(bar.Right, c.width);
        }
    }
}

TEST(BarcodeLayout, Code39BarsAreNarrowOrWideAndFullHeight)
{
    const TBarcodeLayout l = QRBarcodeLayout(Code39, QStringLiteral("12"), Rect(10, 5, 110, 25), 96, 96, true);
    ASSERT_EQ(l.bars.size(), 20u);                   // five bars in each of four characters
    EXPECT_EQ(l.bars.front(), Rect(28, 5, 29, 25));  // the start's first bar is narrow, 18 in
    // 64 coded pixels (the stop's gap included) end at 10 + 18 + 64; the
    // trailing 17 spaces leave the last pixel of the 100 blank.
    EXPECT_EQ(l.bars.back().Right, 10 + 18 + 63);
    for (const TRect& bar : l.bars) {
        EXPECT_TRUE(bar.Width() == 1 || bar.Width() == 3) << bar.Left;
        EXPECT_EQ(bar.Height(), 20);
    }
    ASSERT_TRUE(l.background);
    EXPECT_EQ(*l.background, Rect(10, 5, 110, 25));
}

TEST(BarcodeLayout, Interleaved2Of5DrawsBearerBarsOverTheCodedPart)
{
    const TBarcodeLayout l = QRBarcodeLayout(Interleaved2Of5, QStringLiteral("123"), Rect(0, 0, 100, 30), 96, 96, true);
    ASSERT_GE(l.bars.size(), 2u);
    // (2 * 3 + 3) * 4 + 8 = 44 long from the end of the 28-pixel margin,
    // two narrow high along both edges.
    EXPECT_EQ(l.bars[l.bars.size() - 2], Rect(28, 0, 72, 2));
    EXPECT_EQ(l.bars.back(), Rect(28, 28, 72, 30));
}

struct TDeviceCase {
    int dpi;
    int postnetPitch, postnetBar, postnetFull, postnetHalf;
    int fimPitch, fimHeight;
};

const TDeviceCase kDeviceCases[] = {
    {96, 4, 2, 12, 5, 3, 60},
    {300, 14, 7, 38, 15, 9, 188},
    {600, 27, 13, 75, 30, 19, 375},
};

TEST(BarcodeLayout, PostnetAndFimScaleWithTheDevicesResolution)
{
    for (const TDeviceCase& c : kDeviceCases) {
        SCOPED_TRACE(c.dpi);
        const TRect r = Rect(0, 0, 40 * c.dpi / 10, c.dpi);
        const TBarcodeLayout p = QRBarcodeLayout(PostNet, QStringLiteral("10"), r, c.dpi, c.dpi, true);
        EXPECT_FALSE(p.coded);  // two digits are no POSTNET
        const TBarcodeLayout z = QRBarcodeLayout(PostnetZip, QStringLiteral("12345"), r, c.dpi, c.dpi, true);
        ASSERT_TRUE(z.coded);
        ASSERT_EQ(z.bars.size(), 32u);
        EXPECT_EQ(z.pitch, c.postnetPitch);
        for (size_t i = 0; i < z.bars.size(); ++i) {
            EXPECT_EQ(z.bars[i].Left, static_cast<int>(i) * c.postnetPitch);
            EXPECT_EQ(z.bars[i].Width(), c.postnetBar);
            EXPECT_EQ(z.bars[i].Bottom, r.Bottom);  // bottom-aligned
        }
        // Frame bar full, "1" = half half half full full.
        EXPECT_EQ(z.bars[0].Height(), c.postnetFull);
        EXPECT_EQ(z.bars[1].Height(), c.postnetHalf);
        EXPECT_EQ(z.bars[4].Height(), c.postnetFull);

        const TBarcodeLayout f = QRBarcodeLayout(FIMA, QString(), r, c.dpi, c.dpi, true);
        ASSERT_TRUE(f.coded);
        ASSERT_EQ(f.bars.size(), 5u);  // 110010011
        EXPECT_EQ(f.pitch, c.fimPitch);
        const int positions[] = {0, 1, 4, 7, 8};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(f.bars[i].Left, positions[i] * 2 * c.fimPitch);
            EXPECT_EQ(f.bars[i].Width(), c.fimPitch);
            EXPECT_EQ(f.bars[i].Height(), c.fimHeight);
        }
    }
}

struct TEanCase {
    TBarCodeType type;
    const char* text;
    int width;
    int module;  // 0: nothing is coded
    int barsLeft;
    size_t digits;
};

const TEanCase kEanCases[] = {
    {EAN13, "400638133393", 226, 2, 22, 13}, {EAN, "4006381333931", 339, 3, 33, 13},
    {EAN13, "400638133393", 112, 0, 0, 0},  // module 0
    {EAN8, "9638507", 81, 1, 7, 8},          {EAN8, "9638507", 80, 0, 0, 0},
    {EAN, "96385074", 162, 2, 14, 8},        {EAN13, "12345", 400, 0, 0, 0},  // neither length
    {EAN13, "40063813339x", 400, 0, 0, 0},
};

TEST(BarcodeLayout, EanModuleBackgroundBarsAndDigits)
{
    for (const TEanCase& c : kEanCases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        const int h = 80;
        const TBarcodeLayout l =
            QRBarcodeLayout(c.type, QString::fromLatin1(c.text), Rect(0, 0, c.width, h), 96, 96, true);
        EXPECT_EQ(l.coded, c.module > 0);
        if (!c.module)
            continue;
        const int m = c.module;
        const bool ean13 = c.digits == 13;
        EXPECT_EQ(l.module, m);
        ASSERT_TRUE(l.background);
        EXPECT_EQ(*l.background, Rect(0, 0, (ean13 ? 113 : 81) * m, h - m));
        ASSERT_FALSE(l.bars.empty());
        // The start guard's first bar, 5m longer than the data bars.
        EXPECT_EQ(l.bars.front(), Rect(c.barsLeft, 0, c.barsLeft + m, h - 7 * m));
        EXPECT_EQ(l.bars.back().Right, c.barsLeft + (ean13 ? 95 : 67) * m);
        int dataBars = 0;
        for (const TRect& bar : l.bars)
            dataBars += bar.Height() == h - 12 * m;
        EXPECT_EQ(dataBars, ean13 ? 24 : 16);  // two bars a digit
        ASSERT_EQ(l.digits.size(), c.digits);
        EXPECT_EQ(l.digitHeight, 14 * m);
        if (ean13) {
            EXPECT_EQ(l.digits.front().x, 5 * m);
        }
        // The first digit under the bars sits in the middle of its 7 modules.
        EXPECT_EQ(l.digits[ean13 ? 1 : 0].x, c.barsLeft + 3 * m + 7 * m / 2);
        EXPECT_EQ(l.digits.back().y, h - 14 * m);
    }
}

struct TDegenerateCase {
    TBarCodeType type;
    int width;
    int height;
    QString text;
    bool coded;
};

TEST(BarcodeLayout, DegenerateSizesAndTextsCodeNothingOrStayInRange)
{
    const TDegenerateCase cases[] = {
        {Code39, 0, 20, QStringLiteral("12"), false},
        {Code39, 1, 20, QStringLiteral("12"), false},
        {Code39, 100, 0, QStringLiteral("12"), false},
        {Code39, 100000, 20, QString(500, QLatin1Char('A')), true},
        {Code39, 100000, 20, QString(500, QLatin1Char(',')), false},
        {Interleaved2Of5, 1, 20, QStringLiteral("12"), false},
        {Interleaved2Of5, 100000, 20, QString(500, QLatin1Char('7')), true},
        {EAN13, 1, 20, QStringLiteral("400638133393"), false},
        // POSTNET and the marks have the sizes of the device, not the box's.
        {PostNet, 1, 1, QStringLiteral("12345"), true},
        {FIMC, 1, 1, QString(), true},
    };
    for (const TDegenerateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.width));
        const TBarcodeLayout l = QRBarcodeLayout(c.type, c.text, Rect(0, 0, c.width, c.height), 96, 96, true);
        EXPECT_EQ(l.coded, c.coded);
        EXPECT_EQ(l.bars.empty(), !c.coded);
        if (c.coded && c.width > 1) {
            for (const TRect& bar : l.bars)
                EXPECT_LE(bar.Right, c.width);
        }
    }
}

}  // namespace
}  // namespace lum
