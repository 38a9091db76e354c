// The tool strip: where panels end up for each kind (stacking, rows,
// wrapping, maximised panels, tabs of collapsed ones), the strip's height,
// the colours it paints, the mouse (click to collapse and expand, the drag
// threshold, drops inside and far outside) and floating tool windows that
// dock back when they close, unless the owner refuses.
#include "designer/ui/drag_outline.h"
#include "designer/ui/panel_manager.h"

#include "framework/graphics/graphics_objects.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace lum::test {
namespace {

// Visible, not maximised and without a caption unless told otherwise.
struct PanelSpec {
    PanelSpec(QRect b, bool v = true, bool m = false, QString c = {})
        : bounds(b), visible(v), maximize(m), caption(std::move(c))
    {}
    QRect bounds;
    bool visible;
    bool maximize;
    QString caption;
};

// A strip of a given width with panels placed as given, rearranged.
class Strip {
public:
    // The manager starts 10 high with tabs 10 and rows 26; Rearrange sets every panel's place and
    // the manager's final height.
    Strip(TPanelKind kind, int width, const std::vector<PanelSpec>& specs)
    {
        window.resize(width, 400);
        manager = new TPanelManager(&window);
        manager->SetTabWidth(10);
        manager->SetButtonHeight(26);
        manager->SetPanelKind(kind);
        manager->setGeometry(0, 0, width, 10);
        for (const PanelSpec& s : specs) {
            // Each panel is created on the manager, in spec order, so index i in panels matches
            // spec i.
            auto* p = new TMPanel(nullptr, manager);
            p->setGeometry(s.bounds);
            p->SetVisible(s.visible);
            p->SetMaximize(s.maximize);
            p->SetTabCaption(s.caption);
            panels.push_back(p);
        }
        manager->Rearrange();
    }
    QWidget window;
    TPanelManager* manager;
    std::vector<TMPanel*> panels;
};

void Press(QWidget* w, QPoint p) { QTest::mousePress(w, Qt::LeftButton, {}, p); }
void Release(QWidget* w, QPoint p) { QTest::mouseRelease(w, Qt::LeftButton, {}, p); }
// A move with the left button held (QTest's moves carry no buttons).
void DragTo(QWidget* w, QPoint p)
{
    // The button state carries LeftButton so the manager sees a held button; sendEvent delivers it
    // at once, without waiting for the event loop.
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// ---- geometry: panels in, rows, lefts, widths and the strip's height out

struct LayoutCase {
    const char* says;
    TPanelKind kind;
    int width;
    std::vector<PanelSpec> panels;
    std::vector<QRect> expected;  // per panel, in creation order (hidden ones keep theirs)
    // Rows of 26 plus one 10-high tab row when there are tabs, so 26, 36, 52 and 75 follow from
    // rows and tabs.
    int stripHeight;
};

class PanelLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PanelLayout, PlacesEveryPanel)
{
    const LayoutCase& c = GetParam();
    Strip strip(c.kind, c.width, c.panels);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(strip.panels[i]->geometry(), c.expected[i]) << c.says << ": panel " << i;
    EXPECT_EQ(strip.manager->height(), c.stripHeight) << c.says;
}

// All lefts start at 10, past the grips. Stacking: full width 390, sorted by top, so the 30-high
// panel at 0, the 25-high at 30, the 20-high at 55, height 75. Rows: the overlapping panel lands
// ten past the first one's right edge, at 120; the panel at top 60 closes up to row 26. Wrap: 10
// past 160 is 170, and 170 + 150 = 320 > 300, so it drops a row. Maximised: stops ten short of the
// next panel, 290 - 10 = 280 wide; alone it reaches 400.
const LayoutCase kLayoutCases[] = {
    {"stacking kind: panels one under the other at full width, in the order of their tops",
     pkNetScape,
     400,
     {{{10, 50, 100, 20}}, {{10, 0, 100, 30}}, {{200, 20, 50, 25}}},
     {{10, 55, 390, 20}, {10, 0, 390, 30}, {10, 30, 390, 25}},
     75},
    {"rows: an overlapping panel is pushed right and a gap row closes",
     pkMicroSoft,
     400,
     {{{10, 0, 100, 26}}, {{50, 0, 100, 26}}, {{10, 60, 80, 26}}},
     {{10, 0, 100, 26}, {120, 0, 100, 26}, {10, 26, 80, 26}},
     52},
    {"rows: a panel pushed past the right edge wraps to the next row",
     pkVeltrix,
     300,
     {{{10, 0, 150, 26}}, {{100, 0, 150, 26}}},
     {{10, 0, 150, 26}, {10, 26, 150, 26}},
     52},
    {"a maximised panel reaches to the next panel on its row",
     pkMicroSoft,
     400,
     {{{10, 0, 100, 26}, true, true}, {{300, 0, 50, 26}}},
     {{10, 0, 280, 26}, {300, 0, 50, 26}},
     26},
    {"a maximised panel alone reaches the right edge",
     pkVeltrix,
     400,
     {{{10, 0, 100, 26}, true, true}},
     {{10, 0, 390, 26}},
     26},
    {"a negative left becomes the strip's left", pkVeltrix, 400, {{{-50, 0, 100, 26}}}, {{10, 0, 100, 26}}, 26},
    {"a hidden panel without caption gets a tab as wide as the panel is high, in a row below",
     pkNetScape,
     400,
     {{{10, 0, 100, 26}}, {{10, 30, 100, 30}, false}},
     {{10, 0, 390, 26}, {10, 30, 100, 30}},
     36},
    {"the grip-only kind shows no tabs",
     pkMicroSoft,
     400,
     {{{10, 0, 100, 26}}, {{10, 30, 100, 30}, false, false, "Hidden"}},
     {{10, 0, 100, 26}, {10, 30, 100, 30}},
     26},
    {"a panel wider than the strip stays at the left edge in its row",
     pkVeltrix,
     300,
     {{{10, 0, 5000, 26}}},
     {{10, 0, 5000, 26}},
     26},
};

// Each instance is named by its says text, so a failing case is identified in the test list.
INSTANTIATE_TEST_SUITE_P(Strip, PanelLayout, ::testing::ValuesIn(kLayoutCases), NamedBy(&LayoutCase::says));

TEST(PanelManager, TabsOfCollapsedPanelsRunInRowsOfTabHeight)
{
    // Captions make tabs wider than the panel's height; the third no longer fits.
    Strip strip(pkVeltrix, 200,
                {{{10, 0, 100, 26}},
                 {{10, 0, 100, 20}, false, false, "File"},
                 {{10, 0, 100, 20}, false, false, "View"},
                 {{10, 0, 100, 20}, false, false, "Extra"}});
    // The strip's own font, so the widths match the ones the manager measured.
    const QFontMetrics fm(strip.manager->font());
    // Reproduces the tab width: the caption plus five sample characters, plus 14 pixels.
    const auto width = [&](const char* c) { return fm.horizontalAdvance(QString::fromLatin1(c) + "1234a") + 14; };
    const auto& tabs = strip.manager->TabTable();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].left, 0);
    // The first tab row starts just under the single 26-high button row.
    EXPECT_EQ(tabs[0].top, 26);
    EXPECT_EQ(tabs[0].width, width("File"));
    EXPECT_EQ(tabs[1].left, width("File"));
    // The first two tabs fit in 200 pixels, and the third moves to a second tab row at 26 + 10 =
    // 36.
    const bool thirdWraps = width("File") + width("View") + width("Extra") > 200;
    ASSERT_TRUE(thirdWraps) << "the fixture needs the third tab to wrap";
    EXPECT_EQ(tabs[2].left, 0);
    EXPECT_EQ(tabs[2].top, 36);
    // One button row plus two tab rows of 10.
    EXPECT_EQ(strip.manager->height(), 26 + 2 * 10);
}

// Bad values are clamped; a crowd of huge panels is laid out, one per row.
TEST(PanelManager, ClampsBadSettingsAndLaysOutSixtyHugePanels)
{
    QWidget window;
    auto* manager = new TPanelManager(&window);
    manager->setGeometry(0, 0, 640, 10);
    manager->SetPanelKind(pkVeltrix);
    manager->SetButtonHeight(0);
    // A button height of 0 is raised to 10, and a negative tab width to 0.
    EXPECT_EQ(manager->ButtonHeight(), 10);
    manager->SetTabWidth(-7);
    EXPECT_EQ(manager->TabWidth(), 0);
    manager->SetTabWidth(10);
    manager->SetButtonHeight(26);
    manager->SetPanelKind(pkNetScape);
    // Switching back to the row kind restores the 26 set before, so stacking's 1 does not
    // overwrite it.
    EXPECT_EQ(manager->ButtonHeight(), 1) << "stacking kind stacks by the pixel";
    manager->SetPanelKind(pkVeltrix);
    EXPECT_EQ(manager->ButtonHeight(), 26);

    // Lefts 10 to 69, each 5000 wide: every panel overruns the 640-wide strip and so takes a row
    // to itself at x 10.
    for (int i = 0; i < 60; ++i) {
        auto* p = new TMPanel(nullptr, manager);
        p->setGeometry(10 + i, 0, 5000, 26);
    }
    manager->Rearrange();
    const std::vector<TMPanel*> panels = manager->Panels();
    ASSERT_EQ(panels.size(), 60u);
    std::set<int> tops;
    for (const TMPanel* p : panels) {
        EXPECT_EQ(p->x(), 10);
        tops.insert(p->y());
    }
    EXPECT_EQ(tops.size(), 60u) << "each huge panel in a row of its own";
    // 60 rows of 26 is 1560.
    EXPECT_EQ(manager->height(), 60 * 26);
    EXPECT_EQ(manager->PanelTable().size(), 60u) << "the table grows past any fixed size";
}

TEST(PanelManager, PanelPropertiesKeepTheirLimits)
{
    TMPanel panel(nullptr);
    // Defaults a fresh panel reports: minimum width 100, blue tabs with 0xFFC0C0 highlight, taking
    // the strip's tab colour, floatable on top but not sizeable.
    EXPECT_EQ(panel.MinWidth(), 100);
    panel.SetMinWidth(5);
    EXPECT_EQ(panel.MinWidth(), 100) << "5 or less is not taken";
    panel.SetMinWidth(6);
    EXPECT_EQ(panel.MinWidth(), 6);
    EXPECT_EQ(panel.TabColor(), clBlue);
    EXPECT_EQ(panel.TabHighColor(), 0xFFC0C0);
    EXPECT_TRUE(panel.ParentTabColor());
    EXPECT_TRUE(panel.Floatable());
    EXPECT_TRUE(panel.FloatStayOnTop());
    EXPECT_FALSE(panel.FloatSizeable());
    EXPECT_EQ(panel.GetFloatExtent(1), 0) << "docked";

    // Content size: the children's extent, at least 10 each.
    int w = 0, h = 0;
    // With no children each extent is the floor of 10; a child at 5, 7 sized 30 by 4 reaches 35
    // across but only 11 down.
    panel.GetContentSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    auto* child = new QWidget(&panel);
    child->setGeometry(5, 7, 30, 4);
    panel.GetContentSize(w, h);
    EXPECT_EQ(w, 35);
    EXPECT_EQ(h, 11);

    // Rows from 0: first = (top + unit/2) div unit, last = first + (height - 1) div unit.
    panel.setGeometry(0, 40, 50, 52);
    // Top 40 with unit 26: (40 + 13) div 26 = 2; height 52 gives 2 + 51 div 26 = 3.
    EXPECT_EQ(panel.FirstRow(26), 2);
    EXPECT_EQ(panel.LastRow(26), 3);
}

TEST(PanelManager, TabColorSetsTheHighlightColourBytewiseCapped)
{
    TPanelManager manager;
    // Each byte gains 0xC0, capped at 0xFF: 0x10, 0x20, 0x30 become 0xD0, 0xE0, 0xF0, and 0x80 and
    // 0xFF both cap at 0xFF.
    manager.SetTabColor(0x102030);
    EXPECT_EQ(manager.TabHighColor(), 0xD0E0F0);
    manager.SetTabColor(0x80FF10);
    EXPECT_EQ(manager.TabHighColor(), 0xFFFFD0);
    manager.SetTabColor(clBlue);
    // The default tab colour gives the same highlight a fresh panel reports.
    EXPECT_EQ(manager.TabHighColor(), 0xFFC0C0);
}

// ---- mouse

TEST(PanelManager, AClickOnAGripCollapsesAndAClickOnTheTabExpands)
{
    Strip strip(pkNetScape, 400, {{{10, 0, 100, 26}, true, false, "File"}, {{10, 26, 100, 26}}});
    TPanelManager* m = strip.manager;
    // x 5 lies in the 10-wide grip left of the panel, so it hits panel 0; x 15 is on the panel.
    EXPECT_EQ(m->PanelAt(5, 5), 0);
    EXPECT_EQ(m->PanelAt(15, 5), -1) << "the panel itself is no grip";
    // Collapsing hides the panel, moves the other up to row 0, and adds a tab row: 26 + 10 = 36.
    QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(strip.panels[0]->Visible());
    EXPECT_EQ(strip.panels[1]->y(), 0) << "the panel below moves up";
    ASSERT_EQ(m->TabTable().size(), 1u);
    const TTabEntry tab = m->TabTable()[0];
    EXPECT_EQ(tab.top, 26);
    EXPECT_EQ(m->height(), 36);

    // Clicking inside the tab shows the panel again; with no tabs left, the two rows give 52.
    QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(tab.left + 3, tab.top + 3));
    EXPECT_TRUE(strip.panels[0]->Visible());
    EXPECT_TRUE(m->TabTable().empty());
    EXPECT_EQ(m->height(), 52);
}

TEST(PanelManager, ADragOfThreePixelsIsAClickAndFourStartADrag)
{
    Strip strip(pkVeltrix, 400, {{{10, 0, 100, 26}}});
    TPanelManager* m = strip.manager;
    Press(m, {5, 5});
    // A three-pixel move stays under the threshold, so the release counts as a click on the grip
    // and collapses the panel.
    DragTo(m, {8, 5});
    EXPECT_FALSE(m->Dragging());
    Release(m, {8, 5});
    EXPECT_FALSE(strip.panels[0]->Visible()) << "3 pixels: a click";

    strip.panels[0]->SetVisible(true);
    m->Rearrange();
    Press(m, {5, 5});
    // Four pixels down starts a drag; the outline follows the pointer, left 5 + 5 = 10, top 9 - 5
    // = 4.
    DragTo(m, {5, 9});
    EXPECT_TRUE(m->Dragging());
    EXPECT_EQ(m->DragOutline(), QRect(10, 4, 100, 26));
    Release(m, {5, 9});
    // A release that ends a drag never collapses the panel.
    EXPECT_TRUE(strip.panels[0]->Visible()) << "a drag is no click";
    EXPECT_FALSE(m->Dragging());
}

TEST(PanelManager, ADropInsideTheStripPlacesThePanelByRows)
{
    Strip strip(pkMicroSoft, 400, {{{10, 0, 100, 26}}, {{120, 0, 100, 26}}});
    TPanelManager* m = strip.manager;
    // Drag the first panel's grip right past the second: it lands after it.
    Press(m, {5, 5});
    // The outline's left becomes 250 + 5 = 255, past the second panel's right edge of 220, so the
    // first panel lands there and the second keeps its place.
    DragTo(m, {250, 8});
    EXPECT_FALSE(m->DropFloats());
    Release(m, {250, 8});
    EXPECT_EQ(strip.panels[0]->geometry(), QRect(255, 0, 100, 26));
    EXPECT_EQ(strip.panels[1]->geometry(), QRect(120, 0, 100, 26));
}

TEST(PanelManager, ANonFloatablePanelDroppedFarAwayIsPlacedAgain)
{
    Strip strip(pkVeltrix, 400, {{{10, 0, 100, 26}}});
    // A drop far below would float a floatable panel; this one is laid out again and the row
    // closes up to top 0.
    strip.panels[0]->SetFloatable(false);
    TPanelManager* m = strip.manager;
    Press(m, {5, 5});
    DragTo(m, {5, 305});
    EXPECT_FALSE(m->DropFloats());
    Release(m, {5, 305});
    EXPECT_FALSE(strip.panels[0]->Floating());
    EXPECT_EQ(strip.panels[0]->parentWidget(), m);
    EXPECT_EQ(strip.panels[0]->geometry(), QRect(10, 0, 100, 26)) << "the gap above closes";
}

TEST(PanelManager, TheOutlineFloatsOnlyFarEnoughOutside)
{
    Strip strip(pkVeltrix, 400, {{{10, 0, 100, 26}}});
    TPanelManager* m = strip.manager;
    struct Case {
        QPoint to;
        bool floats;
    };
    // The outline's left is the pointer's x + 5; its top the pointer's y - 5.
    const Case cases[] = {{{-14, 5}, false}, {{-15, 5}, true}, {{404, 5}, false}, {{405, 5}, true},
                          {{5, -5}, false},  {{5, -6}, true},  {{5, 41}, false},  {{5, 42}, true}};
    for (const Case& c : cases) {
        Press(m, {5, 5});
        DragTo(m, {5, 5 + 20});  // past the threshold first
        DragTo(m, c.to);
        EXPECT_EQ(m->DropFloats(), c.floats) << c.to.x() << "," << c.to.y();
        ASSERT_NE(m->OutlineWindow(), nullptr);
        // A floating outline is drawn as three rectangles, a docking one as one.
        EXPECT_EQ(m->OutlineWindow()->Rects().size(), c.floats ? 3u : 1u);
        // Leave it where it was: drop inside.
        DragTo(m, {5, 8});
        Release(m, {5, 8});
    }
}

// ---- floating

class Floating : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is shown so the float window and close events run on real, visible widgets.
        strip = std::make_unique<Strip>(
            pkVeltrix, 400, std::vector<PanelSpec>{{{10, 0, 100, 26}, true, false, "Mine"}, {{120, 0, 80, 26}}});
        strip->window.show();
        panel = strip->panels[0];
        // Records every action asked about, checks that it concerns the first panel, and answers a
        // dock request with allowDock.
        strip->manager->OnPanelAction = [this](TMPanel* p, int action, bool& canDo) {
            actions.push_back(action);
            EXPECT_EQ(p, panel);
            if (action == kPanelActionDock)
                canDo = allowDock;
        };
        panel->OnEndFloat = [this](TMPanel*, TCloseAction a) { endFloats.push_back(a); };
    }
    void DragFar()
    {
        Press(strip->manager, {5, 5});
        // The pointer at y 225 puts the outline's top at 220, far below the 26-high strip.
        DragTo(strip->manager, {5, 225});
        Release(strip->manager, {5, 225});
    }
    std::unique_ptr<Strip> strip;
    TMPanel* panel = nullptr;
    std::vector<int> actions;
    std::vector<TCloseAction> endFloats;
    bool allowDock = true;
};

TEST_F(Floating, ADropFarBelowFloatsThePanelInAToolWindow)
{
    DragFar();
    EXPECT_EQ(actions, std::vector<int>{kPanelActionFloat});
    ASSERT_TRUE(panel->Floating());
    QWidget* window = panel->FloatWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mine"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The tool window's client area matches the panel, which sits at 0, 0 without a bevel.
    EXPECT_EQ(window->size(), QSize(100, 26)) << "client size = panel size";
    EXPECT_EQ(panel->parentWidget(), window);
    EXPECT_EQ(panel->pos(), QPoint(0, 0));
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    // While floating, extent 1 reports the height and 2 the width.
    EXPECT_EQ(panel->GetFloatExtent(1), 26);
    EXPECT_EQ(panel->GetFloatExtent(2), 100);
    EXPECT_EQ(panel->Manager(), strip->manager);
    EXPECT_EQ(strip->panels[1]->x(), 120) << "the other panel keeps its place in the row";
    // A floating panel drops out of the manager's list of panels but still names the manager as
    // its own.
    EXPECT_EQ(strip->manager->Panels().size(), 1u);
}

TEST_F(Floating, ClosingTheWindowDocksThePanelBackWithItsBounds)
{
    DragFar();
    QPointer<QWidget> window = panel->FloatWindow();
    ASSERT_TRUE(window);
    window->close();
    // Closing asks permission to dock; once granted, the end-float handler gets caHide, and the
    // panel is back at its bounds from before floating, raised and visible.
    EXPECT_EQ(actions, (std::vector<int>{kPanelActionFloat, kPanelActionDock}));
    EXPECT_EQ(endFloats, std::vector<TCloseAction>{caHide});
    EXPECT_FALSE(panel->Floating());
    EXPECT_EQ(panel->FloatWindow(), nullptr);
    EXPECT_EQ(panel->parentWidget(), strip->manager);
    EXPECT_EQ(panel->BevelOuter(), bvRaised);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->geometry(), QRect(10, 0, 100, 26));
    EXPECT_EQ(strip->panels[1]->x(), 120);
    // The window is freed through a deferred delete; flushing those events is what empties the
    // QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window is freed";
}

TEST_F(Floating, ARefusedDockKeepsThePanelInItsOpenWindow)
{
    DragFar();
    // A refused dock leaves the close with no effect: the window stays open, and no end-float is
    // reported.
    allowDock = false;
    QWidget* window = panel->FloatWindow();
    window->close();
    EXPECT_TRUE(panel->Floating());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(panel->parentWidget(), window);
    EXPECT_TRUE(endFloats.empty());
    allowDock = true;
    window->close();
    EXPECT_FALSE(panel->Floating());
}

TEST_F(Floating, ARefusedFloatLeavesThePanelDocked)
{
    // Refusing every action keeps the panel docked after the same far drop.
    strip->manager->OnPanelAction = [](TMPanel*, int, bool& canDo) { canDo = false; };
    DragFar();
    EXPECT_FALSE(panel->Floating());
    EXPECT_EQ(panel->parentWidget(), strip->manager);
}

TEST_F(Floating, ResizeToolWindowCallsItsHandlerOnceEvenWhenTheHandlerResizes)
{
    panel->SetFloatSizeable(true);
    int calls = 0;
    panel->OnResizeToolWindow = [&](TMPanel* p, int w, int h) {
        ++calls;
        // The resize comes back into ResizeToolWindow; the guard stops it from calling the handler
        // again inside the same call.
        p->FloatWindow()->resize(w + 10, h);  // would come back here without the guard
    };
    DragFar();
    // One call from floating, one from the explicit call.
    EXPECT_EQ(calls, 1);
    panel->ResizeToolWindow(50, 20);
    EXPECT_EQ(calls, 2);
}

// ---- the outline and painting

TEST(PanelManager, TheOutlineIsAnOverlayInsideTheWindowAndAWindowOfItsOwnOutside)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    TDragOutline outline;
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // A rectangle inside the window becomes a mouse-transparent child overlay of it.
    outline.Show(QRect(origin + QPoint(10, 10), QSize(50, 20)), false, &window);
    EXPECT_TRUE(outline.Shown());
    EXPECT_TRUE(outline.OverWindow());
    EXPECT_EQ(outline.Widget()->parentWidget(), &window);
    EXPECT_TRUE(outline.Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A rectangle outside the window becomes a separate top-level, stay-on-top window masked to
    // its three rectangles.
    outline.Show(QRect(origin + QPoint(10, 400), QSize(50, 20)), true, &window);
    EXPECT_FALSE(outline.OverWindow());
    ASSERT_NE(outline.Widget(), nullptr);
    EXPECT_TRUE(outline.Widget()->isWindow());
    EXPECT_TRUE(outline.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(outline.Rects().size(), 3u);
    // The middle of the 50 by 20 outline is outside the mask.
    EXPECT_FALSE(outline.Widget()->mask().contains(QPoint(25, 10))) << "only the lines show";
    outline.Hide();
    EXPECT_FALSE(outline.Shown());
}

TEST(PanelManager, PaintsGripsInTheTabColourAndTheHighlightedOneInTheHighColour)
{
    Strip strip(pkVeltrix, 300, {{{10, 0, 100, 26}}, {{10, 30, 100, 26}, false, false, "Hidden"}});
    TPanelManager* m = strip.manager;
    m->SetTabHighLight(true);
    m->SetTabText3D(true);
    QImage image = m->PaintImage();
    // The image is one 26-high row plus the 10-high tab row of the hidden panel.
    EXPECT_EQ(image.size(), QSize(300, 36));
    // Pixel 3, 13 lies in the first panel's grip.
    EXPECT_EQ(image.pixelColor(3, 13), ToQColor(clBlue)) << "grip in the tab colour";
    // The tab row: the caption's dark pixels start 14 pixels in.
    bool dark = false;
    // Scans the caption area of the tab row, from 14 pixels in, for the colour each text style
    // paints.
    for (int x = 14; x < 60 && !dark; ++x)
        for (int y = 27; y < 35; ++y)
            if (image.pixelColor(x, y) == QColor(Qt::black))
                dark = true;
    EXPECT_TRUE(dark);
    m->SetTabText3D(false);
    image = m->PaintImage();
    bool light = false;
    for (int x = 14; x < 60 && !light; ++x)
        for (int y = 27; y < 35; ++y)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                light = true;
    EXPECT_TRUE(light) << "a caption on the dark default tab is light";

    // A move with no button over the grip only highlights it, and the next paint uses the
    // highlight colour.
    QMouseEvent move(QEvent::MouseMove, QPoint(3, 13), m->mapToGlobal(QPoint(3, 13)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m, &move);
    EXPECT_EQ(m->HighlightIndex(), 0);
    image = m->PaintImage();
    EXPECT_EQ(image.pixelColor(3, 13), ToQColor(0xFFC0C0));

    // Once the panel stops taking the strip's colours, its own highlight colour is painted.
    strip.panels[0]->SetParentTabColor(false);
    strip.panels[0]->SetTabHighColor(clRed);
    image = m->PaintImage();
    EXPECT_EQ(image.pixelColor(3, 13), ToQColor(clRed)) << "own colours when not the strip's";
}

}  // namespace
}  // namespace lum::test
