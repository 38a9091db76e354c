// Aligning the selection of a design form: the first selected control is
// the reference, halves truncate, centring in the band takes the
// reference's band for every control while vertical centring takes each
// control's own, spacing follows selection order and leaves the remainder at
// the far end, a lone control stays put, the lock bits do not hold, and
// restacking goes in selection order.
#include "designer/design_form.h"
#include "designer/sel_list.h"
#include "designer/ui/lum_design.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "framework/core/application.h"

namespace lum::test {
namespace {

class AlignSelection : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        Ui().SetScreen({1280, 1024}, 96);
        main_ = new TTestMainForm(Application());
        form_ = new TfrmLumDesign(Application());
        title_ = Band(QStringLiteral("Title"), rbTitle, 40);
        detail_ = Band(QStringLiteral("Detail"), rbDetail, 100);
        // Making the bands changes the form. Clearing the flag here means each test's IsModified
        // check sees only what AlignSelection did.
        form_->SetModifiedFlag(false);
    }
    void TearDown() override
    {
        form_->SetModifiedFlag(false);
        DesignerTest::TearDown();
    }
    TQRBand* Band(const QString& name, TQRBandType type, int height)
    {
        auto* band = new TQRBand(form_);
        band->SetName(name);
        band->SetParent(form_->Report());
        band->SetBandType(type);
        band->SetHeight(height);
        return band;
    }
    TQRLabel* Label(TQRBand* band, int left, int top, int width, int height)
    {
        auto* label = new TQRLabel(form_);
        // Names run L1, L2 and on in the order of creation within a test; the restacking test
        // reads them back.
        label->SetName(QStringLiteral("L%1").arg(++labels_));
        label->SetParent(band);
        // Auto size is turned off so the width and height given below stay as set, because the
        // expected places are worked out from them.
        label->SetAutoSize(false);
        label->SetBounds(left, top, width, height);
        return label;
    }
    void Select(const std::vector<TControl*>& controls)
    {
        // The list is cleared first so it holds exactly these controls in this order; the first
        // one added is the reference the others align to.
        form_->SelList().Clear();
        for (TControl* c : controls)
            form_->SelList().Add(c);
    }
    static std::vector<QPoint> Places(const std::vector<TControl*>& controls)
    {
        // Only left and top are collected, so sizes play no part in the comparison.
        std::vector<QPoint> places;
        for (const TControl* c : controls)
            places.emplace_back(c->Left(), c->Top());
        return places;
    }

    TTestMainForm* main_ = nullptr;
    TfrmLumDesign* form_ = nullptr;
    TQRBand* title_ = nullptr;
    TQRBand* detail_ = nullptr;
    int labels_ = 0;
};

struct TBox {
    int left, top, width, height;
};

// Controls on the detail band (100 high), selected in the order given.
struct TSpacingCase {
    const char* why;
    // The code passed to AlignSelection; the why text names what it does.
    int op;
    std::vector<TBox> boxes;
    std::vector<QPoint> expected;
};

// Spacing keeps the two outer places and steps by their span over the number of gaps, truncating.
// For 0, 10 and 101 the step is 101 / 2 = 50, giving 0, 50 and 100 with the spare pixel left at
// the far end. Vertically, 31 / 2 = 15 gives 0, 15 and 30. Places are handed out in selection
// order. Right edges: the first ends at 80, so the 41-wide control starts at 39. Centres: 30 + 50
// / 2 = 55, and 55 - 41 / 2 = 35.
const TSpacingCase kSpacing[] = {
    {"three at 0 10 101 end at 0 50 100",
     3,
     {{0, 0, 8, 8}, {10, 0, 8, 8}, {101, 0, 8, 8}},
     {{0, 0}, {50, 0}, {100, 0}}},
    {"two swap when the first lies to the right", 3, {{100, 2, 8, 8}, {20, 4, 8, 8}}, {{20, 2}, {100, 4}}},
    {"spacing follows selection order not position",
     3,
     {{101, 0, 8, 8}, {0, 0, 8, 8}, {10, 0, 8, 8}},
     {{0, 0}, {50, 0}, {100, 0}}},
    {"vertical spacing leaves the remainder at the far end",
     8,
     {{0, 0, 8, 8}, {0, 5, 8, 8}, {0, 31, 8, 8}},
     {{0, 0}, {0, 15}, {0, 30}}},
    {"vertical spacing of two changes nothing", 8, {{0, 30, 8, 8}, {0, 2, 8, 8}}, {{0, 30}, {0, 2}}},
    {"right edges against the first", 4, {{30, 0, 50, 20}, {0, 0, 41, 20}}, {{30, 0}, {39, 0}}},
    {"horizontal centres halve truncating", 1, {{30, 0, 50, 20}, {0, 0, 41, 20}}, {{30, 0}, {35, 0}}},
    {"vertical centres halve truncating", 6, {{0, 5, 10, 20}, {0, 50, 10, 11}}, {{0, 5}, {0, 10}}},
    {"bottoms against the first", 9, {{0, 5, 10, 20}, {0, 50, 10, 11}}, {{0, 5}, {0, 14}}},
};

class AlignCases : public AlignSelection, public ::testing::WithParamInterface<TSpacingCase> {};

TEST_P(AlignCases, PlaceTheSelection)
{
    const TSpacingCase& c = GetParam();
    std::vector<TControl*> controls;
    for (const TBox& b : c.boxes)
        controls.push_back(Label(detail_, b.left, b.top, b.width, b.height));
    Select(controls);
    const std::vector<QPoint> before = Places(controls);
    // For vertical centres the reference centre is 5 + 20 / 2 = 15, giving 15 - 11 / 2 = 10. For
    // bottoms the reference ends at 25, giving 25 - 11 = 14.
    form_->AlignSelection(c.op);
    EXPECT_EQ(Places(controls), c.expected);
    // The form must be marked modified exactly when a place changed, so the two-control vertical
    // case, which moves nothing, leaves it unmodified.
    EXPECT_EQ(form_->IsModified(), before != c.expected) << "a change marks the form modified";
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignCases, ::testing::ValuesIn(kSpacing), NamedBy(&TSpacingCase::why));

TEST_F(AlignSelection, CentringInTheBandTakesTheFirstControlsBandVerticalCentringEachOwn)
{
    title_->SetWidth(300);
    detail_->SetWidth(500);
    ASSERT_NE(title_->Width(), detail_->Width()) << "the bands must differ for the test to tell";
    TControl* onTitle = Label(title_, 3, 1, 40, 20);
    TControl* onDetail = Label(detail_, 7, 2, 61, 21);
    Select({onTitle, onDetail});
    form_->AlignSelection(2);
    EXPECT_EQ(onTitle->Left(), title_->Width() / 2 - 20);
    // 61 / 2 truncates to 30, so the left is 150 - 30 = 120. This comes from the title band's
    // width even though the control lies on the detail band.
    EXPECT_EQ(onDetail->Left(), title_->Width() / 2 - 30) << "the reference's band, not its own";
    form_->AlignSelection(7);
    // Vertical centring uses each control's own band height: 40 / 2 - 20 / 2 = 10 on the title
    // band and 100 / 2 - 21 / 2 = 40 on the detail band.
    EXPECT_EQ(onTitle->Top(), 40 / 2 - 10);
    EXPECT_EQ(onDetail->Top(), 100 / 2 - 10) << "its own band";
}

TEST_F(AlignSelection, ALoneControlStaysForTheOpsThatAlignOthers)
{
    TControl* label = Label(detail_, 13, 17, 40, 20);
    Select({label});
    // A lone control is its own reference and has nothing to align to. 12, -1 and 100 are codes
    // that do nothing, as the next test shows for 12.
    for (int op : {0, 1, 3, 4, 5, 6, 8, 9, 12, -1, 100}) {
        form_->AlignSelection(op);
        EXPECT_EQ(Places({label}), (std::vector<QPoint>{{13, 17}})) << op;
    }
    EXPECT_FALSE(form_->IsModified());
}

TEST_F(AlignSelection, NothingSelectedOrAnUnknownOpDoesNothing)
{
    TControl* a = Label(detail_, 13, 17, 40, 20);
    TControl* b = Label(detail_, 50, 30, 40, 20);
    form_->SelList().Clear();
    // An empty selection has no reference, so the call must return with no effect.
    form_->AlignSelection(0);
    Select({a, b});
    form_->AlignSelection(12);
    EXPECT_EQ(Places({a, b}), (std::vector<QPoint>{{13, 17}, {50, 30}}));
    EXPECT_FALSE(form_->IsModified());
}

TEST_F(AlignSelection, TheLockBitsDoNotHold)
{
    TControl* ref = Label(detail_, 13, 17, 40, 20);
    TControl* locked = Label(detail_, 50, 30, 40, 20);
    // All three lock bits are set in the tag, yet AlignSelection still moves the control to the
    // reference's left of 13.
    locked->SetTag(kLockMove | kLockResize | kLockDelete);
    Select({ref, locked});
    form_->AlignSelection(0);
    EXPECT_EQ(locked->Left(), 13);
}

TEST_F(AlignSelection, RestackingGoesInSelectionOrder)
{
    TControl* a = Label(detail_, 0, 0, 10, 10);
    TControl* b = Label(detail_, 0, 0, 10, 10);
    TControl* c = Label(detail_, 0, 0, 10, 10);
    const auto order = [this] {
        QStringList names;
        for (const TControl* control : detail_->ControlList())
            names << control->Name();
        return names;
    };
    // The band's control list keeps the labels in creation order, and that is the stacking order
    // checked here.
    ASSERT_EQ(order(), (QStringList{"L1", "L2", "L3"}));
    Select({b, c});
    // Each selected control goes to the back in turn. L2 going back gives L2 L1 L3, then L3 going
    // back gives L3 L2 L1.
    form_->AlignSelection(kAlignSendToBack);
    EXPECT_EQ(order(), (QStringList{"L3", "L2", "L1"})) << "L2 went back, then L3 behind it";
    EXPECT_TRUE(form_->IsModified());
    // No lock on the form is left held once the restacking is done.
    EXPECT_EQ(form_->LockCount(), 0);
    Select({b, a});
    // The front is the end of the list. L2 going to the front gives L3 L1 L2, then L1 gives L3 L2
    // L1, the same as before.
    form_->AlignSelection(kAlignBringToFront);
    EXPECT_EQ(order(), (QStringList{"L3", "L2", "L1"}));
    Select({a, c});
    // L1 is already last, so it stays put; L3 then moves to the end, giving L2 L1 L3.
    form_->AlignSelection(kAlignBringToFront);
    EXPECT_EQ(order(), (QStringList{"L2", "L1", "L3"}));
}

}  // namespace
}  // namespace lum::test
