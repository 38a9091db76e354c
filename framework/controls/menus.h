// Menus as components: a main menu and pop-up menus of items that carry a
// caption, a Tag, an image of the menu's image list, a shortcut and a click
// handler. Items are owned by their form (so walks over the form's
// components find them) and hang in their menu's tree; the Qt layer shows
// the tree as a menu bar or a pop-up and follows every change.
#pragma once

#include "framework/controls/shortcuts.h"
#include "framework/controls/tool_bar.h"
#include "framework/core/component.h"
#include "framework/core/events.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace lum {

class TMenu;

// The images of menu items, tool buttons and palette buttons, all of one
// size. Tool bars draw their glyphs from it (IToolImages); whoever shows
// an image holds the list weakly, it may go first.
class TImageList : public TComponent, public IToolImages {
    LUM_OBJECT(TImageList, TComponent)
public:
    explicit TImageList(TComponent* owner);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Empties the list.
    void SetSize(int width, int height);
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds an image scaled to the list's size; its index, -1 for a null image.
    int Add(const QImage& image);
    // Adds a bitmap drawn transparent where it has the colour of its
    // bottom-left pixel; its index, -1 for a null image.
    int AddMasked(const QImage& bitmap);
    // A null image out of range.
    QImage Image(int index) const;
    void Clear() { images_.clear(); }

    // IToolImages
    int ImageCount() const override { return Count(); }
    int ImageWidth() const override { return width_; }
    int ImageHeight() const override { return height_; }
    // A disabled glyph is drawn grey and faint.
    void DrawImage(TCanvas& canvas, int x, int y, int index, bool enabled) const override;

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<QImage> images_;
};

class TMenuItem : public TComponent {
    LUM_OBJECT(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // "-" makes the item a separator.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& v);
    bool IsLine() const { return caption_ == QLatin1String("-"); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut v);
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }

    TNotifyEvent OnClick;
    const TNotifyEvent& GetOnClick() const { return OnClick; }
    void SetOnClick(const TNotifyEvent& e) { OnClick = e; }
    // Runs OnClick when the item is enabled.
    virtual void Click();

    // The sub-items, in menu order. An item has one parent at a time; Add
    // and Insert take it from the old one.
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out of the menu; it stays with its owner.
    void Remove(TMenuItem* item);
    // Frees the sub-item at index (out of range: nothing).
    void Delete(int index);
    // Frees every sub-item.
    void Clear();
    TMenuItem* Parent() const { return parent_; }
    // The menu the item's tree belongs to; nullptr for a loose item.
    TMenu* GetParentMenu() const;

protected:
    void BeforeDestruction() override;

private:
    friend class TMenu;
    void Changed(bool structure);

    QString caption_;
    QString hint_;
    int imageIndex_ = -1;
    TShortCut shortCut_ = scNone;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    int helpContext_ = 0;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
    std::vector<TMenuItem*> items_;
};

// What changed in a menu: an item's own look (structure false), the items
// of a submenu (structure true), or the menu going (item nullptr).
using TMenuChangeListener = std::function<void(TMenuItem* item, bool structure)>;

class TMenu : public TComponent {
    LUM_OBJECT(TMenu, TComponent)
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    // The invisible root whose sub-items are the menu's items.
    TMenuItem* Items() const { return items_; }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);

    // The item whose shortcut is shortCut, enabled and visible along its
    // path; nullptr when none.
    TMenuItem* FindShortCut(TShortCut shortCut) const;
    // Calls every item of the tree, depth first in menu order.
    void ForEachItem(const std::function<void(TMenuItem*)>& proc) const;

    int AddChangeListener(TMenuChangeListener listener);
    void RemoveChangeListener(int id);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

private:
    friend class TMenuItem;
    void ItemChanged(TMenuItem* item, bool structure);

    TMenuItem* items_;
    TImageList* images_ = nullptr;
    std::vector<std::pair<int, TMenuChangeListener>> listeners_;
    int nextListener_ = 1;
};

class TMainMenu : public TMenu {
    LUM_OBJECT(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
};

class TPopupMenu : public TMenu {
    LUM_OBJECT(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}

    // Runs OnPopup, then shows the menu at screen position (x, y) through
    // the pop-up presenter; headless, nothing is shown.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;
    // The component the menu was last opened for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* c) { popupComponent_ = c; }

private:
    TComponent* popupComponent_ = nullptr;
};

// Shows a pop-up menu and returns once it closed (the chosen item has been
// clicked then). The program installs one over its UI services; unset,
// Popup shows nothing.
using TPopupPresenter = std::function<void(TPopupMenu* menu, int x, int y)>;
TPopupPresenter& PopupPresenter();

}  // namespace lum
