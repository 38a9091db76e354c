// The component bar page: where its buttons go, scrolling when it is too
// narrow, the chosen class and the arrow, and the bar built from the palette.
#include "designer/ui/vcl_bar.h"

#include "designer/palette_registry.h"
#include "designer/register_designer.h"
#include "startup/start_up.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// Each test starts the core, then registers the designer palette only when no page exists yet, so
// tests run in one process share one palette instead of registering it twice.
class VCLBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpCore();
        // The palette as start-up fills it (other tests may have filled it already).
        if (LumComponentPageCount() == 0)
            RegisterDesignerPalette();
    }
    // A bar with a button per name; "|" makes a gap, "/" a separator.
    void Fill(TLumVCLBar& bar, const QStringList& items)
    {
        // Items are appended in list order, and gaps and separators take an item index just as
        // buttons do, so after two buttons and two gaps a separator is item 4.
        for (const QString& item : items) {
            if (item == QLatin1String("|"))
                bar.AddGap();
            else if (item == QLatin1String("/"))
                bar.AddSeparator();
            else
                bar.AddButton(item);
        }
    }
    // Counts items whose widget exists and is visible relative to the bar. isVisibleTo works on a
    // bar that was never shown, and items with no widget are passed over.
    static int VisibleItems(const TLumVCLBar& bar)
    {
        int n = 0;
        for (int i = 0; i < bar.ItemCount(); ++i)
            if (QWidget* w = bar.ItemWidget(i); w && w->isVisibleTo(&bar))
                ++n;
        return n;
    }
};

// On a 400-wide bar the arrow sits at x 5 and scroll-left one pixel after it at 34. Scroll-right
// ends 4 pixels short of the right edge. With no items, both scroll buttons stay hidden.
TEST_F(VCLBar, TheFixedButtonsStandInTheirPlaces)
{
    TLumVCLBar bar;
    bar.resize(400, 28);
    bar.show();
    EXPECT_EQ(bar.ArrowButton()->geometry(), QRect(5, 0, 28, 28));
    EXPECT_EQ(bar.ArrowButton()->toolTip(), "Arrow");
    EXPECT_TRUE(bar.ArrowButton()->Down()) << "no class chosen at first";
    // Group 255 is the same group the class buttons get, so pressing a class button lifts the
    // arrow.
    EXPECT_EQ(bar.ArrowButton()->GroupIndex(), 255);
    EXPECT_EQ(bar.ArrowButton()->ImageIndex(), LumPaletteImageIndex(QStringLiteral("BARROW")));
    EXPECT_GE(bar.ArrowButton()->ImageIndex(), 0);
    EXPECT_EQ(bar.ScrollLeftButton()->geometry(), QRect(34, 0, 16, 28));
    EXPECT_EQ(bar.ScrollLeftButton()->toolTip(), "Left");
    EXPECT_EQ(bar.ScrollRightButton()->geometry(), QRect(380, 0, 16, 28));
    EXPECT_EQ(bar.ScrollRightButton()->toolTip(), "Right");
    EXPECT_FALSE(bar.ScrollLeftButton()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.ScrollRightButton()->isVisibleTo(&bar));
}

// Positions follow a running x. A 28-wide button at 53 ends at 81, and the next starts at 82. That
// one ends at 110, plus one pixel, plus two 10-pixel gaps, gives 131. A 5-wide separator there is
// followed at 137.
TEST_F(VCLBar, ButtonsGapsAndSeparatorsGoToTheNextFreeX)
{
    TLumVCLBar bar;
    bar.resize(800, 28);
    EXPECT_EQ(bar.NextFreeX(), 53);
    TLumButton* label = bar.AddButton(QStringLiteral("TQRLabel"));
    EXPECT_EQ(label->geometry(), QRect(53, 0, 28, 28));
    EXPECT_EQ(label->objectName(), "VCL_TQRLabel");
    EXPECT_EQ(label->toolTip(), "QRLabel");
    EXPECT_EQ(label->GroupIndex(), 255);
    EXPECT_TRUE(label->Flat());
    EXPECT_EQ(bar.AddButton(QStringLiteral("TQRMemo"))->x(), 82) << "one pixel after the last";
    bar.AddGap();
    bar.AddGap();
    EXPECT_EQ(bar.NextFreeX(), 131) << "plus 10 per gap";
    bar.AddSeparator();
    EXPECT_EQ(bar.ItemWidget(4)->geometry(), QRect(131, 0, 5, 28));
    EXPECT_EQ(bar.AddButton(QStringLiteral("TQRExpr"))->x(), 137);

    // A bar of gaps alone shows that the extra pixel comes with buttons and separators, not with
    // gaps.
    TLumVCLBar gaps;
    gaps.AddGap();
    gaps.AddGap();
    EXPECT_EQ(gaps.NextFreeX(), 73) << "only gaps: 53 + 10 each";
}

TEST_F(VCLBar, ABarTooNarrowScrollsItsItems)
{
    TLumVCLBar bar;
    Fill(bar, {"TA", "TB", "|", "TC", "TD", "TE"});
    bar.resize(180, 28);  // scroll-right at 160: room for 53..160
    // The bar is never shown, so the layout is asked for directly after the resize.
    bar.LayoutItems();
    EXPECT_TRUE(bar.ScrollRightButton()->isVisibleTo(&bar)) << "too narrow shows scroll-right";
    EXPECT_TRUE(bar.ScrollRightButton()->isEnabled());
    EXPECT_FALSE(bar.ScrollLeftButton()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.ScrollLeftButton()->isEnabled());
    // 53 A 81 B 109, gap to 119, C 147 fits; D would end at 175.
    EXPECT_EQ(VisibleItems(bar), 3);
    EXPECT_EQ(bar.ItemWidget(0)->x(), 53);
    // Laying out places buttons at 28-pixel steps with no one-pixel spacing, unlike AddButton's
    // 82.
    EXPECT_EQ(bar.ItemWidget(1)->x(), 81) << "laid out side by side";

    // Each scroll to the right hides one more item from the front and moves the rest left, so item
    // 1 now starts at 53.
    QTest::mouseClick(bar.ScrollRightButton(), Qt::LeftButton);
    EXPECT_EQ(bar.FirstVisible(), 1);
    EXPECT_FALSE(bar.ItemWidget(0)->isVisibleTo(&bar)) << "the first item is hidden";
    EXPECT_EQ(bar.ItemWidget(1)->x(), 53);
    EXPECT_TRUE(bar.ScrollLeftButton()->isVisibleTo(&bar));
    EXPECT_TRUE(bar.ScrollLeftButton()->isEnabled());

    // Six items give a last index of 5. Calls past that change nothing, and once there the
    // scroll-right button hides.
    for (int i = 0; i < 10; ++i)
        bar.ScrollRight();
    EXPECT_EQ(bar.FirstVisible(), 5) << "stops when the last item is the first shown";
    EXPECT_TRUE(bar.ItemWidget(5)->isVisibleTo(&bar));
    EXPECT_FALSE(bar.ScrollRightButton()->isVisibleTo(&bar));

    QTest::mouseClick(bar.ScrollLeftButton(), Qt::LeftButton);
    EXPECT_EQ(bar.FirstVisible(), 4);
    for (int i = 0; i < 10; ++i)
        bar.ScrollLeft();
    EXPECT_EQ(bar.FirstVisible(), 0);
    EXPECT_FALSE(bar.ScrollLeftButton()->isVisibleTo(&bar));

    // At 600 wide all five buttons fit. The gap is the sixth item and adds no visible widget.
    bar.resize(600, 28);
    bar.LayoutItems();  // a hidden bar hears of its size when shown
    EXPECT_EQ(VisibleItems(bar), 5) << "a wide bar shows everything";
    EXPECT_FALSE(bar.ScrollRightButton()->isVisibleTo(&bar));
}

TEST_F(VCLBar, AClassButtonChoosesItsClassAndShiftKeepsIt)
{
    TLumVCLBar bar;
    bar.resize(400, 28);
    bar.show();
    Fill(bar, {"TQRLabel", "TQRMemo"});
    EXPECT_EQ(GetSelectedPaletteClass(&bar), "") << "the arrow: no class";

    QTest::mouseClick(bar.ItemWidget(1), Qt::LeftButton);
    EXPECT_EQ(GetSelectedPaletteClass(&bar), "TQRMemo");
    EXPECT_FALSE(bar.ArrowButton()->Down());
    ResetPaletteArrow(&bar);
    EXPECT_EQ(GetSelectedPaletteClass(&bar), "") << "after one insertion the arrow is back";
    EXPECT_TRUE(bar.ArrowButton()->Down());

    QTest::mouseClick(bar.ItemWidget(0), Qt::LeftButton, Qt::ShiftModifier);
    ResetPaletteArrow(&bar);
    EXPECT_EQ(GetSelectedPaletteClass(&bar), "TQRLabel") << "a Shift-click keeps the class";
    bar.SelectArrow();
    EXPECT_EQ(GetSelectedPaletteClass(&bar), "");
    EXPECT_EQ(GetSelectedPaletteClass(nullptr), "");
}

TEST_F(VCLBar, TheBarHasAPagePerPaletteClassPage)
{
    QTabWidget pages;
    pages.addTab(new QWidget, QStringLiteral("old"));
    BuildComponentBar(&pages);
    ASSERT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.tabText(0), "Bands");
    EXPECT_EQ(pages.tabText(1), "Controls");
    EXPECT_EQ(pages.tabText(2), "Extra");
    EXPECT_EQ(pages.tabText(3), "Kestrin");
    EXPECT_EQ(pages.currentIndex(), 0);
    auto* controls = qobject_cast<TLumVCLBar*>(pages.widget(1));
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->ItemCount(), 10);
    auto* label = qobject_cast<TLumButton*>(controls->ItemWidget(0));
    EXPECT_EQ(label->objectName(), "VCL_TQRLabel");
    EXPECT_EQ(label->toolTip(), "Text label") << "the palette's hint";
    EXPECT_EQ(label->ImageIndex(), GetLumComponentInfo(QStringLiteral("TQRLabel")).imageIndex);

    EXPECT_FALSE(IsInsertMode(&pages));
    pages.setCurrentIndex(1);
    label->SetDown(true);
    EXPECT_TRUE(IsInsertMode(&pages));
    pages.setCurrentIndex(0);
    EXPECT_FALSE(IsInsertMode(&pages)) << "only the page shown counts";
}

}  // namespace
}  // namespace lum::test
