// How shapes, pictures and rich text look on the design surface: each shape
// type's lines in the control's pixels, a picture stretched or centred and
// clipped, a data image's field name on its colour, rich text drawn by its
// child one pixel inside.
#include "engine/printables/images.h"
#include "engine/printables/rich_text.h"
#include "engine/printables/shapes.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/painter_canvas.h"

#include <gtest/gtest.h>

#include <QImage>

namespace lum {
namespace {

// Counts pixels that are exactly white; since Painted clears to grey first, a count of zero shows
// the control painted no white box behind its text.
int WhitePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 255);
    return n;
}

// A 40 x 30 canvas cleared to grey, painted by control.
QImage Painted(TControl& control, int width = 40, int height = 30)
{
    // The grey fill goes down before control.Paint, so any pixel the control leaves alone still
    // equals clGray, which the off-line checks compare against.
    TImageCanvas canvas(width, height);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clGray);
    canvas.FillRect(Rect(0, 0, width, height));
    control.Paint(canvas);
    return canvas.Image();
}

struct TShapePaintCase {
    TQRShapeType shape;
    QPoint onLine;   // a pixel the pen draws
    QPoint offLine;  // a pixel left grey
};

// Shapes with two edges appear twice so each edge is checked: top at y 0 and bottom at y 29 of a
// 30-high control, left at x 0 and right at x 39; the off-line pixel is mid-control or on the
// other pair of edges.
const TShapePaintCase kShapePaints[] = {
    {qrsVertLine, {20, 15}, {10, 15}},    {qrsHorLine, {20, 15}, {20, 5}},     {qrsTopAndBottom, {20, 0}, {20, 15}},
    {qrsTopAndBottom, {20, 29}, {0, 15}}, {qrsRightAndLeft, {0, 15}, {20, 0}}, {qrsRightAndLeft, {39, 15}, {20, 29}},
};

TEST(GraphicPrintablesPaint, EachShapeDrawsItsLinesInTheControlsPixels)
{
    for (const TShapePaintCase& c : kShapePaints) {
        // Only the pen colour is set, so a grey off-line pixel between the two edges also shows
        // that these shapes fill nothing inside.
        TQRShape shape(nullptr);
        shape.SetBounds(0, 0, 40, 30);
        shape.SetShape(c.shape);
        shape.Pen()->SetColor(clRed);
        const QImage image = Painted(shape);
        EXPECT_EQ(image.pixelColor(c.onLine), QColor(Qt::red)) << static_cast<int>(c.shape);
        EXPECT_EQ(image.pixelColor(c.offLine), ToQColor(clGray)) << static_cast<int>(c.shape);
    }
    // No shape is set here, so this checks the default one: pen on the edge at column 0, brush
    // filling the centre.
    TQRShape rectangle(nullptr);
    rectangle.SetBounds(0, 0, 40, 30);
    rectangle.Pen()->SetColor(clBlue);
    rectangle.Brush()->SetColor(clYellow);
    const QImage image = Painted(rectangle);
    EXPECT_EQ(image.pixelColor(0, 15), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::yellow));
}

TEST(GraphicPrintablesPaint, APictureIsStretchedOrCentredAndClipped)
{
    // An 8 x 4 blue picture; stretched over the 40 x 30 control it reaches (2, 2), which a centred
    // copy would leave grey.
    QImage blue(8, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    TBitmap bitmap;
    bitmap.SetImage(blue);
    TQRImage image(nullptr);
    image.SetBounds(0, 0, 40, 30);
    image.Picture()->SetGraphic(&bitmap);
    image.SetStretch(true);
    EXPECT_EQ(Painted(image).pixelColor(2, 2), QColor(Qt::blue));
    image.SetStretch(false);
    image.SetCenter(true);
    QImage centred = Painted(image);
    EXPECT_EQ(centred.pixelColor(20, 15), QColor(Qt::blue));  // 16..24 x 13..17
    EXPECT_EQ(centred.pixelColor(2, 2), ToQColor(clGray));
    // Larger than the control: what lies outside is not painted.
    QImage big(80, 60, QImage::Format_RGB32);
    big.fill(Qt::green);
    bitmap.SetImage(big);
    image.Picture()->SetGraphic(&bitmap);
    const QImage clipped = Painted(image, 60, 40);
    EXPECT_EQ(clipped.pixelColor(39, 29), QColor(Qt::green));
    EXPECT_EQ(clipped.pixelColor(45, 35), ToQColor(clGray));
}

TEST(GraphicPrintablesPaint, ADataImageShowsItsNameOnItsColour)
{
    TQRDBImage image(nullptr);
    image.SetName(QStringLiteral("Photo"));
    image.SetBounds(0, 0, 80, 40);
    image.SetColor(clAqua);
    const QImage painted = Painted(image, 80, 40);
    // (10, 35) lies below where the name is drawn, so it shows the control's own colour.
    EXPECT_EQ(painted.pixelColor(10, 35), QColor(Qt::cyan));
    // Pixels with grey level under 100 in columns 10 to 69 count as the name's glyphs.
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 10; x < 70; ++x)
            dark += qGray(painted.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << "the name in brackets";
    EXPECT_EQ(WhitePixels(painted), 0) << "the name is drawn without a box";
}

TEST(GraphicPrintablesPaint, RichTextIsDrawnByItsChild)
{
    TQRRichText text(nullptr);
    text.SetBounds(0, 0, 120, 40);
    text.SetRichColor(clYellow);
    text.Lines()->SetText(QStringLiteral("{\\rtf1 {\\b Bold} words}"));
    TQRRichEdit& child = *text.RichEdit();
    // The child is painted alone on a canvas of its own size, so the bottom-right pixel must come
    // from its RichColor fill.
    const QImage painted = Painted(child, child.Width(), child.Height());
    EXPECT_EQ(painted.pixelColor(child.Width() - 1, child.Height() - 1), QColor(Qt::yellow));
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            dark += qGray(painted.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << "the words";
    EXPECT_EQ(WhitePixels(painted), 0) << "the words are drawn without a box";
}

}  // namespace
}  // namespace lum
