// The text box a printable prints in: where the box lands at the band's
// offset, which side a wider layout grows to, and where the text starts
// inside a frame. Labels print by it, and so will rotated labels and rich
// text, so a wrong edge here moves every text printable.
#include "engine/model/frame.h"
#include "engine/printables/printable.h"
#include "engine/printables/text_box.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ModelTest;

struct TBoxCase {
    const char* sentence;
    TAlignment alignment;
    double growth;
    int frameWidth;  // points; 0 for no frame
    TQRTextBox expected;
};

// The control sits at left 100, top 50, 400 wide and 60 high; the band's
// offset is (1000, 2000). A frame of 2 points keeps the text 7 tenths of a
// millimetre (2 / 72 * 254, rounded) from its top and left lines.
const TBoxCase kBoxes[] = {
    {"left aligned, no growth", taLeftJustify, 0, 0, {1100, 2050, 400, 60, 1100, 2050, 1100}},
    {"right aligned anchors at the right edge", taRightJustify, 0, 0, {1100, 2050, 400, 60, 1100, 2050, 1500}},
    {"centred anchors in the middle", taCenter, 0, 0, {1100, 2050, 400, 60, 1100, 2050, 1300}},
    {"a wider left-aligned layout grows to the right", taLeftJustify, 80, 0, {1100, 2050, 480, 60, 1100, 2050, 1100}},
    {"a wider right-aligned layout grows to the left", taRightJustify, 80, 0, {1020, 2050, 480, 60, 1020, 2050, 1500}},
    {"a wider centred layout grows on both sides", taCenter, 80, 0, {1060, 2050, 480, 60, 1060, 2050, 1300}},
    {"a frame moves the text in, not the box", taLeftJustify, 0, 2, {1100, 2050, 400, 60, 1107, 2057, 1107}},
    {"a frame moves the right anchor by its left line", taRightJustify, 0, 2, {1100, 2050, 400, 60, 1107, 2057, 1507}},
};

class TextBoxTest : public ModelTest {};

TEST_F(TextBoxTest, PlacesTheBoxTheTextAndTheAnchor)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    auto* p = new TQRPrintable(form_.Get());
    p->SetParent(band);
    p->Size()->SetNative(TQRPrintableSize::kLeft, 100);
    p->Size()->SetNative(TQRPrintableSize::kTop, 50);
    p->Size()->SetNative(TQRPrintableSize::kWidth, 400);
    p->Size()->SetNative(TQRPrintableSize::kHeight, 60);
    for (const TBoxCase& c : kBoxes) {
        SCOPED_TRACE(c.sentence);
        p->Frame()->SetWidth(c.frameWidth > 0 ? c.frameWidth : 1);
        p->Frame()->SetDrawTop(c.frameWidth > 0);
        p->Frame()->SetDrawLeft(c.frameWidth > 0);
        const TQRTextBox box = QRTextBox(*p, 1000, 2000, c.alignment, c.growth);
        EXPECT_DOUBLE_EQ(box.left, c.expected.left);
        EXPECT_DOUBLE_EQ(box.top, c.expected.top);
        EXPECT_DOUBLE_EQ(box.width, c.expected.width);
        EXPECT_DOUBLE_EQ(box.height, c.expected.height);
        EXPECT_DOUBLE_EQ(box.textX, c.expected.textX);
        EXPECT_DOUBLE_EQ(box.textY, c.expected.textY);
        EXPECT_DOUBLE_EQ(box.anchor, c.expected.anchor);
    }
}

}  // namespace
}  // namespace lum
