// Menu components: items hang in one menu tree while their form owns them,
// freeing either side leaves nothing dangling, and the menu tells its
// mirror what changed.
#include "framework/controls/menus.h"

#include <QImage>
#include <gtest/gtest.h>

namespace lum {
namespace {

// form_ owns the menu and every item. Item creates each item under the form but hangs it under a
// chosen parent, so ownership and tree position are separate.
class MenusTest : public ::testing::Test {
protected:
    TMenuItem* Item(TMenuItem* parent, const QString& caption)
    {
        auto* item = new TMenuItem(form_.Get());
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }

    // Declared before menu_, whose initializer calls form_.Get(). Members are initialized in
    // declaration order.
    TOwned<TComponent> form_{new TComponent(nullptr)};
    // Owned and freed by form_; the fixture never deletes it itself.
    TMainMenu* menu_ = new TMainMenu(form_.Get());
};

TEST_F(MenusTest, ItemsAreOwnedByTheFormAndHangInTheMenu)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("&File"));
    TMenuItem* open = Item(file, QStringLiteral("&Open"));
    Item(file, QStringLiteral("-"));
    EXPECT_EQ(open->Owner(), form_.Get());
    EXPECT_EQ(open->Parent(), file);
    EXPECT_EQ(open->GetParentMenu(), menu_);
    EXPECT_EQ(file->Count(), 2);
    EXPECT_TRUE(file->Items(1)->IsLine());
    // Only indices 0 and 1 exist, and an index past the end gives nullptr rather than failing.
    EXPECT_EQ(file->Items(2), nullptr);

    // Moving an item takes it from its old parent; it cannot go below itself.
    TMenuItem* edit = Item(menu_->Items(), QStringLiteral("&Edit"));
    edit->Add(open);
    EXPECT_EQ(file->Count(), 1);
    EXPECT_EQ(edit->IndexOf(open), 0);
    // open now sits under edit, so this would put edit below itself. The call is refused without
    // throwing, and edit stays under the root.
    open->Add(edit);
    EXPECT_EQ(edit->Parent(), menu_->Items());
}

TEST_F(MenusTest, FreeingAnItemTakesItsSubItemsAndLeavesItsParent)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("&File"));
    TMenuItem* reopen = Item(file, QStringLiteral("&Reopen"));
    Item(reopen, QStringLiteral("&A one"));
    Item(reopen, QStringLiteral("&B two"));
    const int before = form_->ComponentCount();
    reopen->Clear();
    EXPECT_EQ(reopen->Count(), 0);
    // Clear frees both sub-items, so the form owns two fewer components.
    EXPECT_EQ(form_->ComponentCount(), before - 2);
    Item(reopen, QStringLiteral("&A one"));
    reopen->Free();
    EXPECT_EQ(file->Count(), 0);
    // Re-adding one item gives before-1. Freeing reopen takes reopen and that item, leaving
    // before-3.
    EXPECT_EQ(form_->ComponentCount(), before - 3);
}

TEST_F(MenusTest, FreeingTheMenuFreesItsTreeButNotLooseItems)
{
    Item(Item(menu_->Items(), QStringLiteral("&File")), QStringLiteral("&Open"));
    auto* loose = new TMenuItem(form_.Get());
    menu_->Free();
    // The menu, File and Open are gone, and only the item that was never placed in the tree
    // remains.
    ASSERT_EQ(form_->ComponentCount(), 1);
    EXPECT_EQ(form_->Components(0), loose);
}

TEST_F(MenusTest, ClickRunsOnlyOnAnEnabledItem)
{
    TMenuItem* item = Item(menu_->Items(), QStringLiteral("&Print"));
    int clicks = 0;
    TObject* sender = nullptr;
    item->OnClick = TNotifyEvent::FromFunction([&](TObject* s) {
        ++clicks;
        sender = s;
    });
    item->Click();
    item->SetEnabled(false);
    // The disabled item does not run OnClick, so clicks stays 1.
    item->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, item);
}

TEST_F(MenusTest, ListenersHearLooksAndStructureApart)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("&File"));
    std::vector<std::pair<TMenuItem*, bool>> heard;
    const int id =
        menu_->AddChangeListener([&](TMenuItem* item, bool structure) { heard.emplace_back(item, structure); });
    file->SetEnabled(false);
    file->SetEnabled(false);  // no change, no news
    TMenuItem* open = Item(file, QStringLiteral("&Open"));
    open->SetCaption(QStringLiteral("-"));  // a separator is another kind of entry
    menu_->RemoveChangeListener(id);
    file->SetEnabled(true);
    // Disabling File gives {file,false}; the repeat is silent. Adding Open reports its parent File
    // as a structure change. Turning Open into a separator reports Open. After removal,
    // re-enabling File is unheard.
    const std::vector<std::pair<TMenuItem*, bool>> expected = {{file, false}, {file, true}, {open, true}};
    EXPECT_EQ(heard, expected);
}

TEST_F(MenusTest, FindShortCutSkipsDisabledAndHiddenBranches)
{
    TMenuItem* file = Item(menu_->Items(), QStringLiteral("&File"));
    TMenuItem* open = Item(file, QStringLiteral("&Open"));
    open->SetShortCut(scCtrl | 'O');
    EXPECT_EQ(menu_->FindShortCut(scCtrl | 'O'), open);
    // scNone never matches, even though items without a shortcut hold that value.
    EXPECT_EQ(menu_->FindShortCut(scNone), nullptr);
    file->SetVisible(false);
    // Hiding File hides its whole branch, so Open's shortcut is no longer found.
    EXPECT_EQ(menu_->FindShortCut(scCtrl | 'O'), nullptr);
    file->SetVisible(true);
    open->SetEnabled(false);
    EXPECT_EQ(menu_->FindShortCut(scCtrl | 'O'), nullptr);
}

TEST_F(MenusTest, ImageListScalesToItsSizeAndForgetsOnFree)
{
    auto* images = new TImageList(form_.Get());
    images->SetSize(16, 16);
    QImage big(32, 32, QImage::Format_ARGB32);
    big.fill(Qt::red);
    EXPECT_EQ(images->Add(big), 0);
    // A null image is not stored and gives -1, so index 1 stays empty.
    EXPECT_EQ(images->Add(QImage()), -1);
    // The 32x32 image is scaled down to the list's 16x16 size.
    EXPECT_EQ(images->Image(0).size(), QSize(16, 16));
    EXPECT_TRUE(images->Image(1).isNull());
    menu_->SetImages(images);
    images->Free();
    // Freeing the list clears the menu's reference to it instead of leaving a dangling pointer.
    EXPECT_EQ(menu_->Images(), nullptr);
}

}  // namespace
}  // namespace lum
