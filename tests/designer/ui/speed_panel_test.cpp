// Speed panels: the tool bar they carry (owned by the panel's owner, shown
// in the panel), the width that fits the visible buttons, the docked look of
// the bar, the floating window that takes the buttons' extent, and finding
// an owner's speed panels by name and in component order.
#include "designer/ui/speed_panel.h"

#include "framework/controls/ui/form_host.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// The button is owned by the bar's owner, like the bar itself. A separator gets the separator
// style and a width of 4; other buttons keep the default width, which the width test counts as 23.
TToolButton* AddButton(TToolBar* bar, int left, int imageIndex, bool separator = false)
{
    auto* b = new TToolButton(bar->Owner());
    if (separator) {
        b->SetStyle(tbsSeparator);
        b->SetWidth(4);
    }
    b->SetImageIndex(imageIndex);
    b->SetLeft(left);
    b->SetParent(bar);
    return b;
}

TEST(SpeedPanel, CarriesOneToolBarOwnedByItsOwner)
{
    TComponent owner(nullptr);
    {
        TMSpeedPanel panel(&owner);
        EXPECT_TRUE(panel.FloatSizeable());
        EXPECT_EQ(panel.ToolBar(), nullptr);
        TToolBar* bar = panel.CreateToolBar();
        ASSERT_NE(bar, nullptr);
        // A second call returns the existing bar instead of making another one.
        EXPECT_EQ(panel.CreateToolBar(), bar) << "one bar only";
        EXPECT_EQ(bar->Owner(), &owner);
        EXPECT_EQ(bar->Align(), alNone);
        ASSERT_NE(panel.BarHost(), nullptr);
        EXPECT_EQ(panel.BarHost()->parentWidget(), &panel);
        EXPECT_EQ(panel.BarHost()->RootControl(), bar);
        EXPECT_EQ(owner.ComponentCount(), 2) << "the panel's component and the bar";
    }
    EXPECT_EQ(owner.ComponentCount(), 0) << "the bar goes with its panel";
}

TEST(SpeedPanel, AdjustWidthFitsTheVisibleButtonsAndCentresTheBar)
{
    TComponent owner(nullptr);
    TMSpeedPanel panel(&owner);
    panel.resize(200, 30);
    panel.AdjustWidth();
    // Without a bar the width is just the 10-pixel minimum.
    EXPECT_EQ(panel.width(), 10) << "no bar";
    TToolBar* bar = panel.CreateToolBar();
    panel.AdjustWidth();
    EXPECT_EQ(panel.width(), 10 + bar->Left() + 2) << "no buttons: at least 10";
    AddButton(bar, 0, 1);
    TToolButton* second = AddButton(bar, 100, 2);
    AddButton(bar, 200, -1, true);
    panel.AdjustWidth();
    // Only widths count, not positions: 23 + 23 + 4 = 50, plus the bar's left offset and 2. The
    // gaps between left 0, 100 and 200 add nothing.
    EXPECT_EQ(panel.width(), 23 + 23 + 4 + bar->Left() + 2);
    // The bar is centred vertically in the 30-pixel panel, one pixel lower than exact centring.
    EXPECT_EQ(bar->Top(), (30 - bar->Height()) / 2 + 1);
    second->Hide();
    panel.AdjustWidth();
    // A hidden button drops out of the fit, taking its 23 pixels with it.
    EXPECT_EQ(panel.width(), 23 + 4 + bar->Left() + 2);
}

TEST(SpeedPanel, DockedBarIsFlatEdgelessAndNoTallerThanTheRows)
{
    QWidget window;
    auto* manager = new TPanelManager(&window);
    manager->setGeometry(0, 0, 500, 10);
    manager->SetPanelKind(pkMicroSoft);
    manager->SetButtonHeight(20);
    TComponent owner(nullptr);
    auto* panel = new TMSpeedPanel(&owner, manager);
    TToolBar* bar = panel->CreateToolBar();
    AddButton(bar, 0, 1);
    panel->setGeometry(10, 0, 100, 20);
    // With a row height of 20, the bar's buttons are 18 high, left 1, width 98 (the panel's 100
    // minus 2), and top (20 - 18) / 2 + 1 = 2.
    panel->FitToolBar();
    EXPECT_TRUE(bar->Flat());
    EXPECT_TRUE(bar->EdgeBorders().Empty());
    EXPECT_EQ(bar->ButtonHeight(), 18) << "row height - 2";
    EXPECT_EQ(bar->Left(), 1);
    EXPECT_EQ(bar->Width(), 98);
    EXPECT_EQ(bar->Top(), (20 - 18) / 2 + 1);
    EXPECT_EQ(panel->BarHost()->geometry(), QRect(1, 2, 98, 18)) << "the bar's widget follows the bar";
}

TEST(SpeedPanel, FloatingWindowTakesTheButtonsExtentAndDockingBackRestoresTheBar)
{
    QWidget window;
    window.resize(600, 300);
    auto* manager = new TPanelManager(&window);
    manager->setGeometry(0, 0, 600, 10);
    manager->SetPanelKind(pkVeltrix);
    TComponent owner(nullptr);
    auto* panel = new TMSpeedPanel(&owner, manager);
    TToolBar* bar = panel->CreateToolBar();
    for (int i = 0; i < 3; ++i)
        AddButton(bar, i * 30, i + 1);
    panel->setGeometry(10, 0, 100, 26);
    manager->Rearrange();
    panel->AdjustWidth();
    const QRect dockedBar(bar->Left(), bar->Top(), bar->Width(), bar->Height());
    EXPECT_EQ(dockedBar, QRect(1, 3, 70, 22)) << "panel width 69 + 1 + 2, bar 2 narrower";
    window.show();

    manager->FloatPanel(panel, 200, 200);
    ASSERT_TRUE(panel->Floating());
    EXPECT_EQ(bar->Left(), 0);
    EXPECT_EQ(bar->Top(), 0);
    // While floating, the panel is exactly three buttons wide (3 x 23 = 69) and one button high,
    // with the bar moved to 0, 0.
    EXPECT_EQ(panel->size(), QSize(69, bar->ButtonHeight())) << "three buttons' extent";
    EXPECT_EQ(panel->FloatWindow()->size(), panel->size());
    // Making the window larger brings it back to the buttons' extent.
    panel->FloatWindow()->resize(300, 100);
    // Lets the resize be handled before the size is checked, which is when the window snaps back.
    QApplication::processEvents();
    EXPECT_EQ(panel->FloatWindow()->size(), QSize(69, bar->ButtonHeight()));

    // Closing the float window docks the panel again and restores the bar's docked rectangle.
    panel->FloatWindow()->close();
    EXPECT_FALSE(panel->Floating());
    EXPECT_EQ(QRect(bar->Left(), bar->Top(), bar->Width(), bar->Height()), dockedBar);
}

TEST(SpeedPanel, AnOwnersSpeedPanelsAreFoundByNameInComponentOrder)
{
    TComponent owner(nullptr);
    TMSpeedPanel file(&owner);
    file.SetName(QStringLiteral("SpeedBar1"));
    TMPanel plain(&owner);
    plain.SetName(QStringLiteral("Properties"));
    TMSpeedPanel view(&owner);
    view.SetName(QStringLiteral("SpeedBar2"));
    // The plain TMPanel is skipped, and the speed panels keep the order in which they were created
    // under the owner.
    EXPECT_EQ(SpeedPanelsOf(&owner), (std::vector<TMSpeedPanel*>{&file, &view}));
    // The name lookup ignores case: "speedbar2" finds "SpeedBar2".
    EXPECT_EQ(FindSpeedPanel(&owner, QStringLiteral("speedbar2")), &view);
    EXPECT_EQ(FindSpeedPanel(&owner, QStringLiteral("Properties")), nullptr) << "not a speed panel";
    view.SetName(QStringLiteral("SpeedBar1"));
    // Renaming to a name another component already has leaves the old name in place.
    EXPECT_EQ(view.Name(), QStringLiteral("SpeedBar2")) << "a taken name is refused";
}

}  // namespace
}  // namespace lum::test
