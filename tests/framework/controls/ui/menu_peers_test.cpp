// The Qt mirror of the menu components: one action an item with the item's
// look, changes followed at once, and a chosen action clicks its item.
#include "framework/controls/ui/menu_peers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Fixture: a main menu owned by a bare component, and an empty QMenuBar that each test's mirror
// fills.
class MenuMirrorTest : public ::testing::Test {
protected:
    // Creates an item owned by the form component, so it is freed along with it. Names and
    // captions the item, then appends it as the last child of parent and returns it.
    TMenuItem* Item(TMenuItem* parent, const QString& name, const QString& caption)
    {
        auto* item = new TMenuItem(form_.Get());
        item->SetName(name);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }

    // Declared before menu_ because members are initialised in declaration order, and menu_'s
    // initialiser needs form_ as its owner.
    TOwned<TComponent> form_{new TComponent(nullptr)};
    TMainMenu* menu_ = new TMainMenu(form_.Get());
    QMenuBar bar_;
};

TEST_F(MenuMirrorTest, ActionsShowTheItemsAndFollowTheirChanges)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("miFile"), QStringLiteral("&File"));
    TMenuItem* open = Item(file, QStringLiteral("miOpen"), QStringLiteral("&Open"));
    // A caption of a single dash becomes a separator action, which is checked below as the
    // submenu's second action.
    Item(file, QStringLiteral("miLine"), QStringLiteral("-"));
    // The modifier flag is or-ed into the key code, and the mirror shows it as Ctrl+O.
    open->SetShortCut(scCtrl | 'O');
    // Built after the whole tree exists, so the first build already holds every item created
    // above.
    TMenuMirror mirror(menu_, &bar_);

    // Only the top-level item gives the bar an action; its children go into that action's submenu.
    ASSERT_EQ(bar_.actions().size(), 1);
    QMenu* fileMenu = bar_.actions()[0]->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(bar_.actions()[0]->text(), QStringLiteral("&File"));
    ASSERT_EQ(fileMenu->actions().size(), 2);
    QAction* openAction = mirror.ActionOf(open);
    ASSERT_EQ(fileMenu->actions()[0], openAction);
    EXPECT_TRUE(fileMenu->actions()[1]->isSeparator());
    EXPECT_EQ(openAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(openAction->objectName(), QStringLiteral("miOpen"));

    // These changes happen after the mirror exists, and each one is checked on the same action
    // object without any rebuild.
    open->SetEnabled(false);
    open->SetCaption(QStringLiteral("&Open..."));
    EXPECT_FALSE(openAction->isEnabled());
    EXPECT_EQ(openAction->text(), QStringLiteral("&Open..."));
    open->SetVisible(false);
    EXPECT_FALSE(openAction->isVisible());

    // A new item rebuilds the tree.
    TMenuItem* close = Item(file, QStringLiteral("miClose"), QStringLiteral("&Close"));
    // ActionOf looks the item up in the rebuilt tree, so it finds an action for an item added
    // after construction.
    ASSERT_NE(mirror.ActionOf(close), nullptr);
    EXPECT_EQ(mirror.ActionOf(close)->text(), QStringLiteral("&Close"));
}

TEST_F(MenuMirrorTest, TriggeringAnActionClicksItsItem)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("miFile"), QStringLiteral("&File"));
    TMenuItem* exit = Item(file, QStringLiteral("miExit"), QStringLiteral("E&xit"));
    int clicks = 0;
    // The lambda captures clicks by reference, so the counter must outlive the handler.
    exit->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    TMenuMirror mirror(menu_, &bar_);
    // Triggering the Qt action must reach the item's OnClick exactly once.
    mirror.ActionOf(exit)->trigger();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuMirrorTest, AMenuFreedFirstLeavesAnEmptyMirror)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("miFile"), QStringLiteral("&File"));
    TMenuMirror mirror(menu_, &bar_);
    EXPECT_NE(mirror.ActionOf(file), nullptr);
    // The menu is freed while the mirror still exists; afterwards ActionOf answers null instead of
    // an action for a gone item.
    menu_->Free();
    EXPECT_EQ(mirror.ActionOf(file), nullptr);
}

TEST(KeySequenceOf, ShortCutsBecomeQtKeySequences)
{
    // Each expected sequence pins how a combined modifier and key code becomes a Qt key sequence.
    EXPECT_EQ(KeySequenceOf(scCtrl | 'C'), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(KeySequenceOf(scShift | 0x2D), QKeySequence(QStringLiteral("Shift+Ins")));
    EXPECT_EQ(KeySequenceOf(0x70), QKeySequence(QStringLiteral("F1")));
    // The empty shortcut maps to an empty sequence, so such an item gets no key.
    EXPECT_TRUE(KeySequenceOf(scNone).isEmpty());
}

}  // namespace
}  // namespace lum
