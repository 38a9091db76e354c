// The design look of a report painted offscreen.
#include "framework/controls/control_painter.h"
#include "framework/graphics/painter_canvas.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ModelTest;

class ModelPaintTest : public ModelTest {
protected:
    QImage Paint()
    {
        TImageCanvas canvas(report_->Width(), report_->Height());
        PaintControlTree(canvas, report_);
        return canvas.Image();
    }
    // Pixels of colour in the rectangle.
    static int Count(const QImage& image, const QRect& r, const std::function<bool(QColor)>& match)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += match(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    static bool Is(QColor c, TColor color) { return c == ToQColor(color); }
};

TEST_F(ModelPaintTest, DesignShowsRulersMarginsColumnsAndBandCaptions)
{
    report_->Page()->SetColumns(2);
    report_->Page()->SetColumnSpace(10);
    TQRBand* title = AddBand(QStringLiteral("Title1"), rbTitle);
    TQRBand* detail = AddBand(QStringLiteral("Detail1"), rbDetail);
    detail->Frame()->SetDrawBottom(true);
    detail->Frame()->SetColor(clRed);
    const QImage image = Paint();
    image.save(QStringLiteral("/tmp/model_design.png"));
    const TQRDesignLook look = QRDesignLook(true);

    // Margins at 10 mm (38 px): the left margin line is dotted in the margin colour.
    const int margin = RoundClamped(100 * 96 / 254.0);
    const int bottom = report_->Height() - margin - 1;  // a rectangle leaves out its bottom edge
    EXPECT_GT(Count(image, QRect(margin, detail->Top() + detail->Height() + 5, 1, 200),
                    [&](QColor c) { return Is(c, look.marginColor); }),
              50);
    EXPECT_GT(Count(image, QRect(margin + 5, bottom, 200, 1), [&](QColor c) { return Is(c, look.marginColor); }),
              50);
    // A whole-centimetre ruler line above the top margin (at 2 cm), and its number.
    const int twoCm = RoundClamped(2 * 96 / 2.54);
    // (lines across cross it at each half centimetre)
    EXPECT_GE(Count(image, QRect(twoCm, 5, 1, 25), [&](QColor c) { return Is(c, look.majorColor); }), 23);
    EXPECT_GT(Count(image, QRect(twoCm + 2, 2, 8, 10), [](QColor c) { return c.lightness() < 200; }), 3);
    EXPECT_EQ(Count(image, QRect(twoCm - 10, 2, 8, 10), [](QColor c) { return c.lightness() < 200; }), 0);
    // Half centimetres at zoom 100.
    const int halfCm = RoundClamped(0.5 * 96 / 2.54);
    EXPECT_GE(Count(image, QRect(halfCm, 5, 1, 25), [&](QColor c) { return Is(c, look.minorColor); }), 23);
    // Column marks from the page top to the top margin: the end of column 1.
    const int columnEnd = RoundClamped((100 + 900) * 96 / 254.0);
    EXPECT_GT(Count(image, QRect(columnEnd, 0, 1, margin), [&](QColor c) { return Is(c, look.marginColor); }), 10);
    // Captions in dark text near each band's bottom left.
    auto dark = [](QColor c) { return c.lightness() < 100; };
    for (TQRBand* band : {title, detail}) {
        const QRect caption(band->Left() + 2, band->Top() + band->Height() - 20, 60, 18);
        EXPECT_GT(Count(image, caption, dark), 20) << band->Name().toStdString();
    }
    // The detail's frame at its bottom, in red across its width.
    const int frameY = detail->Top() + detail->Height() - 1;
    EXPECT_GT(Count(image, QRect(detail->Left() + 70, frameY, 100, 1), [](QColor c) { return c == QColor(Qt::red); }),
              90);
}

TEST_F(ModelPaintTest, RulersFollowTheUnitAndZoom)
{
    const TQRDesignLook look = QRDesignLook(true);
    auto majorAt = [&](const QImage& image, int x) {
        return Count(image, QRect(x, 5, 1, 20), [&](QColor c) { return Is(c, look.majorColor); }) >= 18;
    };
    report_->SetUnits(TQRUnit::Inches);
    QImage image = Paint();
    EXPECT_TRUE(majorAt(image, 96));  // one inch
    EXPECT_GE(Count(image, QRect(24, 5, 1, 20), [&](QColor c) { return Is(c, look.minorColor); }), 18);

    report_->SetZoom(40);
    image = Paint();
    EXPECT_TRUE(majorAt(image, RoundClamped(96 * 0.4)));
    EXPECT_EQ(Count(image, QRect(RoundClamped(24 * 0.4), 5, 1, 5), [&](QColor c) { return Is(c, look.minorColor); }),
              0);

    report_->SetZoom(100);
    report_->SetUnits(TQRUnit::Native);
    image = Paint();
    EXPECT_FALSE(majorAt(image, 96));

    report_->SetUnits(TQRUnit::MM);
    report_->Page()->SetRuler(false);
    image = Paint();
    EXPECT_FALSE(majorAt(image, RoundClamped(2 * 96 / 2.54)));
}

TEST_F(ModelPaintTest, ADisabledBandIsGrey)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail1"));
    detail->SetEnabled(false);
    const QImage image = Paint();
    EXPECT_TRUE(Is(image.pixelColor(detail->Left() + detail->Width() - 5, detail->Top() + 3), kQRDisabledColor));
}

}  // namespace
}  // namespace lum
