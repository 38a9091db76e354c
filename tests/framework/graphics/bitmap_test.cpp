/*
 * Checks the BMP and JPEG codecs and the TBitmap and TJPEGImage classes that hold their images.
 * BMP files written at each depth are read back field by field and pixel by pixel. Hand-built
 * headers from Header drive the top-down, run-length and corrupt-file cases. The JPEG tests cover
 * quality, baseline against progressive frames, corrupt input and assigning between the two image
 * classes. Every failed load must raise EInvalidGraphic and leave the object empty.
 */
#include "framework/graphics/bitmap.h"
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/jpeg_image.h"

#include "tests/framework/graphics/graphics_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

struct DepthCase {
    int bits;
    TPixelFormat format;
    int tolerance;  // 5-bit channels lose the low bits
};

class BmpDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BmpDepth, WritesAndReadsBackTheSamePixels)
{
    const DepthCase c = GetParam();
    const QImage source = test::Quadrants(13, 7);  // odd width exercises row padding
    const QByteArray file = EncodeBmp(source, c.bits);
    TByteReader r(file);
    // Skips the 'BM' signature; the next four bytes hold the file size.
    r.Skip(2);
    EXPECT_EQ(r.U32(), static_cast<uint32_t>(file.size()));
    // Offset 28 is the bits-per-pixel field: 14 bytes of file header, then 4 bytes each for header
    // size, width and height, and 2 for planes.
    r.Seek(28);
    // A 15-bit file records 16 in this field.
    EXPECT_EQ(r.U16(), c.bits == 15 ? 16 : c.bits);

    TBitmap bmp;
    bmp.LoadFromBytes(file);
    EXPECT_EQ(bmp.Width(), 13);
    EXPECT_EQ(bmp.Height(), 7);
    EXPECT_EQ(bmp.PixelFormat(), c.format);
    EXPECT_EQ(test::DifferentPixels(bmp.Image(), source, c.tolerance), 0);
    EXPECT_EQ(bmp.SaveToBytes(), file) << "a loaded bitmap saves at its own depth";
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BmpDepth,
                         ::testing::Values(DepthCase{4, pf4bit, 0}, DepthCase{8, pf8bit, 0},
                                           DepthCase{15, pf15bit, 8}, DepthCase{16, pf16bit, 8},
                                           DepthCase{24, pf24bit, 0}, DepthCase{32, pf32bit, 0}),
                         [](const auto& testInfo) { return std::to_string(testInfo.param.bits) + "bit"; });

TEST(Bmp, OneBitKeepsBlackAndWhite)
{
    QImage source(10, 3, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    // Near-black (20, 20, 20) must come out black at one bit per pixel.
    source.setPixel(9, 2, qRgb(20, 20, 20));
    TBitmap bmp;
    bmp.LoadFromBytes(EncodeBmp(source, 1));
    EXPECT_TRUE(bmp.Monochrome());
    EXPECT_EQ(bmp.Image().pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(bmp.Image().pixel(9, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(bmp.Image().pixel(5, 1) & 0xFFFFFF, 0xFFFFFFu);
}

// Builds the 14-byte file header and a 40-byte info header, 54 bytes in all, so offBits defaults
// to just after them. The file size, reserved words and the 20 trailing bytes (image size,
// resolutions and colour counts) stay zero.
QByteArray Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t offBits = 54)
{
    TByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(0);
    w.U32(0);
    w.U32(offBits);
    w.U32(40);
    w.I32(width);
    w.I32(height);
    w.U16(1);
    w.U16(bits);
    w.U32(compression);
    w.Zeros(20);
    return w.Bytes();
}

TEST(Bmp, TopDownRowsAreReadInOrder)
{
    // A negative height marks top-down rows; one 24-bit pixel takes 3 bytes and is padded to 4.
    QByteArray file = Header(1, -2, 24, 0);
    // Pixel bytes run blue, green, red, so 00 00 FF is red.
    file.append("\x00\x00\xFF\x00", 4);  // first row: red
    file.append("\xFF\x00\x00\x00", 4);  // second row: blue
    const QImage img = DecodeBmp(file);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(0, 1) & 0xFFFFFF, 0x0000FFu);
}

TEST(Bmp, RunLengthCodedRowsAreExpanded)
{
    // Compression 1 at 8 bits is run-length coding; the pixels start after two 4-byte palette
    // entries, at 54 + 8.
    QByteArray file = Header(4, 2, 8, 1, 54 + 8);
    file.append("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);  // colours 0 black, 1 white
    // Bottom row: 4 x colour 1; end of line; top row: 2 x 0, 2 x 1; end of bitmap.
    file.append("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x01", 10);
    const QImage img = DecodeBmp(file).convertToFormat(QImage::Format_RGB32);
    // Rows are stored bottom-up, so the first decoded row is y = 1.
    EXPECT_EQ(img.pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(3, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Bmp, CorruptFilesAreRefusedWithAClearError)
{
    const QByteArray good = EncodeBmp(test::Quadrants(), 24);
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not BM", QByteArray("XX") + good.mid(2)},
        {"truncated pixels", good.left(good.size() - 10)},
        {"truncated header", good.left(30)},
        {"zero width", Header(0, 5, 24, 0) + QByteArray(64, '\0')},
        {"huge", Header(60000, 60000, 24, 0) + QByteArray(64, '\0')},
        {"depth 7", Header(2, 2, 7, 0) + QByteArray(64, '\0')},
        {"bit fields at 24 bits", Header(2, 2, 24, 3) + QByteArray(64, '\0')},
        {"pixel offset past the end", Header(2, 2, 24, 0, 100000) + QByteArray(64, '\0')},
        {"pixel offset inside the header", Header(2, 2, 24, 0, 20) + QByteArray(64, '\0')},
        {"unknown header size", QByteArray("BM") + QByteArray(12, '\0') + QByteArray("\x07\x00\x00\x00", 4) +
                                    QByteArray(40, '\0')},
    };
    for (const Case& c : cases) {
        TBitmap bmp;
        EXPECT_THROW(bmp.LoadFromBytes(c.bytes), EInvalidGraphic) << c.what;
        // A failed load must not leave a half-read image behind.
        EXPECT_TRUE(bmp.Empty()) << c.what;
    }
}

TEST(Bitmap, StoredDataIsLengthThenFile)
{
    TBitmap bmp;
    bmp.SetImage(test::Quadrants());
    bmp.SetPixelFormat(pf24bit);
    const QByteArray data = bmp.WriteData();
    TByteReader r(data);
    // The first four bytes give the length of the BMP file that follows them.
    EXPECT_EQ(r.U32(), static_cast<uint32_t>(data.size() - 4));
    EXPECT_EQ(data.mid(4, 2), "BM");
    TBitmap back;
    back.ReadData(data);
    EXPECT_EQ(test::DifferentPixels(back.Image(), bmp.Image()), 0);
    // Data one byte shorter than its stated length must raise.
    EXPECT_THROW(back.ReadData(data.left(data.size() - 1)), EInvalidGraphic);
}

TEST(Bitmap, MonochromeReducesToTwoColours)
{
    TBitmap bmp;
    QImage grey(4, 1, QImage::Format_RGB32);
    grey.setPixel(0, 0, qRgb(10, 10, 10));
    grey.setPixel(1, 0, qRgb(100, 100, 100));
    grey.setPixel(2, 0, qRgb(160, 160, 160));
    grey.setPixel(3, 0, qRgb(250, 250, 250));
    bmp.SetImage(grey);
    bmp.SetMonochrome(true);
    const QImage img = bmp.Image().convertToFormat(QImage::Format_RGB32);
    // 10 and 100 go to black and 160 and 250 go to white, so the cut lies between 100 and 160.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(3, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Jpeg, EncodesWithQualityAndProgressiveAndDecodesBack)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    const QByteArray low = EncodeJpeg(photo, 10, false);
    const QByteArray high = EncodeJpeg(photo, 95, false);
    const QByteArray progressive = EncodeJpeg(photo, 95, true);
    EXPECT_LT(low.size(), high.size());
    // FF C0 starts a baseline frame and FF C2 a progressive one.
    EXPECT_TRUE(high.contains("\xFF\xC0")) << "baseline frame";
    EXPECT_FALSE(high.contains("\xFF\xC2"));
    EXPECT_TRUE(progressive.contains("\xFF\xC2")) << "progressive frame";
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(progressive);
    EXPECT_EQ(jpeg.Width(), 64);
    EXPECT_EQ(jpeg.Height(), 48);
    // Fewer than 30 pixels (1% of 3072) may differ by more than 12.
    EXPECT_LT(test::DifferentPixels(jpeg.Image(), photo, 12), 64 * 48 / 100);
}

TEST(Jpeg, CorruptDataIsAnErrorAndNeverEndsTheProcess)
{
    const QByteArray good = EncodeJpeg(test::Quadrants(32, 32), 80, false);
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"only the start marker", QByteArray("\xFF\xD8", 2)},
        {"garbage after the start marker", QByteArray("\xFF\xD8\x12\x34\x56\x78\x9A\xBC", 8)},
        {"header only", good.left(good.indexOf("\xFF\xDA"))},
        {"bad frame size", [&] { QByteArray b = good; b[b.indexOf("\xFF\xC0") + 5] = 0; b[b.indexOf("\xFF\xC0") + 6] = 0; return b; }()},
    };
    // 'header only' ends just before the FF DA scan marker. 'bad frame size' zeroes the bytes at
    // offsets 5 and 6 after FF C0, which hold the frame height.
    for (const Case& c : cases) {
        TJPEGImage jpeg;
        EXPECT_THROW(jpeg.LoadFromBytes(c.bytes), EInvalidGraphic) << c.what;
        EXPECT_TRUE(jpeg.Empty()) << c.what;
    }
}

TEST(Jpeg, BitmapAndJpegAssignBothWays)
{
    TBitmap bmp;
    QImage smooth(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            smooth.setPixel(x, y, qRgb(x * 16, 100, y * 16));
    bmp.SetImage(smooth);
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(100);
    jpeg.Assign(&bmp);
    EXPECT_EQ(jpeg.Width(), 16);
    TBitmap back;
    // Assigning back decodes the JPEG into a bitmap, and every pixel must stay within 12 of the
    // original.
    back.Assign(&jpeg);
    EXPECT_EQ(back.Width(), 16);
    EXPECT_EQ(test::DifferentPixels(back.Image(), bmp.Image(), 12), 0);
}

}  // namespace
}  // namespace lum
