// GIF pictures: our decoder against Qt's reader (the oracle) over files that
// ImageMagick wrote, the LZW code on its own, and broken files that load what
// is readable or nothing, never crash.
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/painter_canvas.h"

#include "tests/support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace lum {
namespace {

QByteArray Fixture(const char* name)
{
    const QByteArray bytes = test::ReadFileBytes(test::FixturePath(QLatin1String(name)));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

// Pixels compared as ARGB; a transparent pixel matches any transparent one.
::testing::AssertionResult SamePixels(const QImage& actualImage, const QImage& expectedImage)
{
    const QImage a = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expectedImage.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != e.size())
        return ::testing::AssertionFailure()
            << "size " << a.width() << "x" << a.height() << ", expected " << e.width() << "x" << e.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = e.pixel(x, y);
            if (p != q && !(qAlpha(p) == 0 && qAlpha(q) == 0))
                return ::testing::AssertionFailure()
                    << "pixel " << x << "," << y << " is " << std::hex << p << ", expected " << q;
        }
    return ::testing::AssertionSuccess();
}

struct TOracleCase {
    const char* fixture;
    bool transparent;
    bool interlaced;
};

class GifMatchesOracle : public ::testing::TestWithParam<TOracleCase> {};

TEST_P(GifMatchesOracle, DecodesToTheSamePixelsAsQtsReader)
{
    const TOracleCase& c = GetParam();
    const QByteArray bytes = Fixture(c.fixture);
    const QImage oracle = QImage::fromData(bytes, "GIF");
    ASSERT_FALSE(oracle.isNull()) << "Qt's reader refused " << c.fixture;
    const TGifFrame frame = DecodeGif(bytes);
    EXPECT_TRUE(frame.complete);
    EXPECT_EQ(frame.transparent, c.transparent);
    EXPECT_EQ(frame.interlaced, c.interlaced);
    EXPECT_TRUE(SamePixels(frame.image, oracle));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GifMatchesOracle,
                         ::testing::Values(TOracleCase{"gif_interlaced.gif", false, true},
                                           TOracleCase{"gif_transparent.gif", true, false},
                                           TOracleCase{"gif_full_code_table.gif", false, false},
                                           TOracleCase{"gif_two_colours.gif", false, false},
                                           TOracleCase{"gif_local_palette.gif", false, false},
                                           TOracleCase{"gif_frame_inside_screen.gif", false, false}),
                         [](const auto& testInfo) {
                             return QString::fromLatin1(testInfo.param.fixture).section('.', 0, 0).toStdString();
                         });

// The frame's own table wins over the global one (which holds the inverse).
TEST(GifDecode, TheFramesLocalPaletteWins)
{
    const QImage image = DecodeGif(Fixture("gif_local_palette.gif")).image;
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 8), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(10, 1), qRgb(0, 255, 0));
}

// A frame smaller than the logical screen is placed at its offset; the rest
// of the screen shows the background colour, as in Qt's reader.
TEST(GifDecode, FrameSitsAtItsOffsetOnTheBackground)
{
    QByteArray bytes = Fixture("gif_frame_inside_screen.gif");
    bytes[11] = 1;  // the background is the second colour (black), the frame red
    const TGifFrame frame = DecodeGif(bytes);
    ASSERT_EQ(frame.image.size(), QSize(20, 15));
    EXPECT_EQ(frame.image.pixel(4, 3), qRgb(0, 0, 0));
    EXPECT_EQ(frame.image.pixel(5, 3), qRgb(255, 0, 0));
    EXPECT_EQ(frame.image.pixel(14, 10), qRgb(255, 0, 0));
    EXPECT_EQ(frame.image.pixel(15, 10), qRgb(0, 0, 0));
    EXPECT_EQ(frame.image.pixel(14, 11), qRgb(0, 0, 0));
    EXPECT_TRUE(SamePixels(frame.image, QImage::fromData(bytes, "GIF")));
}

// A file cut inside its pixel data keeps the rows that arrived; the rest is
// transparent. The rows it has are those of the whole file.
TEST(GifDecode, ACutFileKeepsTheRowsThatArrived)
{
    const TGifFrame whole = DecodeGif(Fixture("gif_full_code_table.gif"));
    const TGifFrame cut = DecodeGif(Fixture("gif_cut_in_data.gif"));
    EXPECT_FALSE(cut.complete);
    ASSERT_EQ(cut.image.size(), whole.image.size());
    EXPECT_EQ(cut.image.pixel(0, 0), whole.image.pixel(0, 0));
    EXPECT_EQ(cut.image.pixel(119, 10), whole.image.pixel(119, 10));
    EXPECT_EQ(qAlpha(cut.image.pixel(119, 89)), 0);
}

struct TBadCase {
    const char* fixture;
    const char* why;
};

class GifRefused : public ::testing::TestWithParam<TBadCase> {};

// What cannot give a single pixel is refused with a message, and a picture
// stored with such bytes in a report loads as an empty picture.
TEST_P(GifRefused, RaisesInvalidGraphicAndStoresAsEmpty)
{
    const TBadCase& c = GetParam();
    const QByteArray bytes = c.fixture[0] == '=' ? QByteArray(c.fixture + 1) : Fixture(c.fixture);
    try {
        DecodeGif(bytes);
        FAIL() << "decoded " << c.fixture;
    } catch (const EInvalidGraphic& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(c.why))) << e.Message().toStdString();
    }
    TPicture picture;
    QByteArray stored;
    stored.append(char(9));
    stored.append("TGIFImage");
    stored.append(bytes);
    picture.SetStoredData(stored);
    EXPECT_TRUE(picture.Empty());
}

INSTANTIATE_TEST_SUITE_P(Files, GifRefused,
                         ::testing::Values(TBadCase{"gif_bad_code_size.gif", "LZW code size"},
                                           TBadCase{"gif_65535_square.gif", "too large"},
                                           TBadCase{"gif_no_frame.gif", "no frame"},
                                           TBadCase{"=GIF89a\x01", "screen descriptor"},
                                           TBadCase{"=GIF88a0000000", "signature"}),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// The LZW code alone: roots, the clear and end codes, a code that repeats
// the entry being defined (K w K w K), the growth to wider codes, and data
// that stops early.
TEST(LzwDecode, DecodesTheCodesOfAHandPackedStream)
{
    // Root bits 2: clear 4, end 5, first free entry 6, codes 3 bits wide
    // until entry 7 is made, then 4. Code 6 names the entry being made
    // (1 followed by its own first byte): 1 1.
    const std::vector<std::pair<int, int>> codes{{4, 3}, {1, 3}, {6, 3}, {2, 3}, {5, 4}};
    uint32_t acc = 0;
    int bits = 0;
    QByteArray data;
    for (const auto& [code, width] : codes) {
        acc |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        data.append(char(acc & 0xFF));
    data.append(char(0x3F));  // after the end code nothing more is read
    uint8_t out[16] = {};
    const size_t n = LzwDecode(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), 2, out, 16);
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 2);
}

TEST(LzwDecode, StopsAtACodeTheTableDoesNotHoldAndAtAFullOutput)
{
    // clear, 1, then 7 (two entries ahead of the next free one, 6).
    const uint8_t data[] = {uint8_t(4 | (1 << 3) | (7 << 6)), uint8_t(7 >> 2)};
    uint8_t out[4] = {};
    EXPECT_EQ(LzwDecode(data, sizeof data, 2, out, 4), 1u);
    EXPECT_EQ(LzwDecode(data, sizeof data, 2, out, 0), 0u);
    EXPECT_EQ(LzwDecode(data, sizeof data, 9, out, 4), 0u);
    EXPECT_EQ(LzwDecode(data, sizeof data, 0, out, 4), 0u);
}

// TGIFImage as a picture kind: found by signature and by extension, stored
// under its class name as the file itself, drawn as its first frame.
TEST(GifImage, LoadsThroughPictureAndStoresUnderItsClassName)
{
    const QByteArray bytes = Fixture("gif_transparent.gif");
    TPicture picture;
    picture.LoadFromBytes(bytes);
    auto* gif = dynamic_cast<TGIFImage*>(picture.Graphic());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(picture.Width(), 20);
    EXPECT_EQ(picture.Height(), 20);
    EXPECT_TRUE(gif->Transparent());
    ASSERT_NE(GraphicForExtension(QStringLiteral("GIF")), nullptr);
    EXPECT_STREQ(GraphicForExtension(QStringLiteral("gif"))->ClassName().toLatin1().constData(), "TGIFImage");

    const QByteArray stored = picture.StoredData();
    EXPECT_EQ(stored.mid(1, 9), QByteArray("TGIFImage"));
    EXPECT_EQ(stored.mid(10), bytes);
    TPicture again;
    again.SetStoredData(stored);
    ASSERT_NE(dynamic_cast<TGIFImage*>(again.Graphic()), nullptr);
    EXPECT_EQ(again.Graphic()->SaveToBytes(), bytes);

    TImageCanvas canvas(40, 40);
    canvas.StretchDraw(Rect(0, 0, 40, 40), gif);
    const QImage drawn = canvas.Image();
    EXPECT_EQ(drawn.pixel(20, 20), qRgb(0x20, 0xa0, 0x40));
    EXPECT_EQ(drawn.pixel(1, 1), qRgb(255, 255, 255));  // transparent: the white page shows
}

TEST(GifImage, ABadFileLeavesThePictureAsItWas)
{
    TGIFImage gif;
    gif.LoadFromBytes(Fixture("gif_two_colours.gif"));
    EXPECT_THROW(gif.LoadFromBytes(Fixture("gif_bad_code_size.gif")), EInvalidGraphic);
    EXPECT_EQ(gif.Width(), 24);
    EXPECT_EQ(gif.SaveToBytes(), Fixture("gif_two_colours.gif"));
}

}  // namespace
}  // namespace lum
