#include "framework/core/scoped_override.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/graphics/picture_budget.h"

#include "tests/framework/graphics/graphics_test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

QByteArray PngOf(const QImage& image)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return b;
}

// The offset of the first marker of this kind (0xFF, kind), or -1.
qsizetype Marker(const QByteArray& jpeg, uint8_t kind)
{
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == kind)
            return i;
    return -1;
}

// Pictures decoded at one time share the budget: the one that does not fit
// decodes to nothing, is counted for one message, and fits once the others
// are freed. Every kind a report stores is held to it.
TEST(PictureBudget, APicturePastTheBudgetDecodesToNothingUntilRoomIsMade)
{
    const QImage picture = test::Quadrants(40, 30);  // 1200 pixels
    const struct Case {
        const char* kind;
        QByteArray bytes;
    } cases[] = {
        {"JPEG", EncodeJpeg(picture, 90, false)},
        {"GIF", EncodeGif(picture)},
        {"PNG", PngOf(picture)},
        {"BMP", EncodeBmp(picture, 24)},
    };
    for (const Case& c : cases) {
        const int64_t before = PicturePixelsHeld();
        TPictureBudgetScope budget(before + 2000);
        TakePictureBudgetMessage();
        auto first = std::make_unique<TPicture>();
        first->LoadFromBytes(c.bytes);
        EXPECT_EQ(PicturePixelsHeld(), before + 1200) << c.kind;
        TPicture copy;
        copy.Assign(first.get());
        EXPECT_EQ(PicturePixelsHeld(), before + 1200) << c.kind << ": a copy shares the pixels";

        TPicture second;
        EXPECT_THROW(second.LoadFromBytes(c.bytes), EPictureBudget) << c.kind;
        EXPECT_TRUE(second.Empty()) << c.kind;
        second.SetStoredData(first->StoredData());
        EXPECT_TRUE(second.Empty()) << c.kind << ": a stored picture past the budget prints empty";
        EXPECT_EQ(second.StoredData(), first->StoredData()) << c.kind << ": and keeps its data";
        EXPECT_EQ(TakePictureBudgetMessage(),
                  QStringLiteral("2 picture(s) print empty: the pictures decoded at one time may hold at most %1 "
                                 "pixels")
                      .arg(before + 2000))
            << c.kind;
        EXPECT_TRUE(TakePictureBudgetMessage().isEmpty()) << c.kind << ": told once";

        first.reset();
        copy.SetGraphic(static_cast<const TGraphic*>(nullptr));
        EXPECT_EQ(PicturePixelsHeld(), before) << c.kind << ": freed pictures give their pixels back";
        second.LoadFromBytes(c.bytes);
        EXPECT_EQ(second.Width(), 40) << c.kind;
    }
}

// Hostile pictures end early: a small file claiming a huge picture is
// refused before its pixels exist, a progressive JPEG of endless scans stops
// at the scan limit, and a decode the run cancels stops at its next step.
TEST(PictureBudget, HostileOrCancelledDecodesEndEarly)
{
    QByteArray huge = EncodeJpeg(test::Quadrants(16, 16), 90, false);
    const qsizetype sof = Marker(huge, 0xC0);
    ASSERT_GT(sof, 0);
    huge.replace(sof + 5, 4, QByteArray("\x1F\x40\x1F\x40", 4));  // 8000 x 8000

    const QByteArray progressive = EncodeJpeg(test::Quadrants(16, 16), 90, true);
    const qsizetype eoi = progressive.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(lastScan, 0);
    QByteArray endless = progressive.left(eoi);
    for (int i = 0; i < kMaxJpegScans + 10; ++i)
        endless += progressive.mid(lastScan, eoi - lastScan);
    endless += QByteArray("\xFF\xD9", 2);

    const int64_t before = PicturePixelsHeld();
    const struct Case {
        const char* what;
        QByteArray bytes;
        bool cancel;
        const char* reason;
    } cases[] = {
        {"a 8000 x 8000 JPEG of a few hundred bytes", huge, false, "too large (8000 x 8000 pixels)"},
        {"a progressive JPEG of endless scans", endless, false, "more than 1000 scans"},
        {"a decode the run cancels", progressive, true, "decoding cancelled"},
    };
    for (const Case& c : cases) {
        int asked = 0;
        TScopedOverride<TDecodeCancelled> cancel(PictureDecodeCancelled(), [&] {
            ++asked;
            return c.cancel;
        });
        try {
            DecodeJpeg(c.bytes);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.reason))) << c.what << ": " << e.what();
        }
        EXPECT_EQ(PicturePixelsHeld(), before) << c.what;
        if (c.cancel) {
            EXPECT_EQ(asked, 1) << c.what;
        }
    }
    // Without a cancel the same progressive file decodes, asking as it goes.
    int asked = 0;
    TScopedOverride<TDecodeCancelled> cancel(PictureDecodeCancelled(), [&] { return ++asked < 0; });
    EXPECT_EQ(DecodeJpeg(progressive).size(), QSize(16, 16));
    EXPECT_GT(asked, 1);
}

// A picture that cannot be decoded when drawn (past the budget) draws
// nothing instead of ending the run.
TEST(PictureBudget, AJpegPastTheBudgetWhenDrawnPrintsEmpty)
{
    TJPEGImage jpeg;
    jpeg.Compress(test::Quadrants(40, 30));  // keeps only the compressed bytes
    TPictureBudgetScope budget(PicturePixelsHeld() + 100);
    TakePictureBudgetMessage();
    TImageCanvas canvas(40, 30);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 40, 30));
    EXPECT_NO_THROW(jpeg.Draw(canvas, Rect(0, 0, 40, 30)));
    EXPECT_EQ(canvas.Image().pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_FALSE(TakePictureBudgetMessage().isEmpty());
}

}  // namespace
}  // namespace lum
