/*
 * Implements image lists and the menu tree. TImageList stores images at one size and draws them,
 * greyed when disabled. Items form a tree through parent_ and items_. Each setter that changes a
 * value calls Changed, which climbs to the root item, takes the TMenu stored there and passes the
 * item and a structure flag to every change listener. Freeing an item unhooks it from its parent
 * in BeforeDestruction, and Delete and Clear rely on that. A menu follows its image list through
 * free notifications. TPopupMenu is shown through one program-wide presenter function.
 */
#include "framework/controls/menus.h"

#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TImageList)

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

void TImageList::SetSize(int width, int height)
{
    // Sizes below 1 become 1, so SetSize(0, 24) gives 1×24. Stored images have the old size, so
    // they are dropped.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    images_.clear();
}

int TImageList::Add(const QImage& image)
{
    if (image.isNull())
        return -1;
    // An image of the list's size is stored as it is. Any other is stretched to exactly
    // width_×height_, ignoring its aspect, so a 32×16 image put into a 16×16 list loses half its
    // width.
    images_.push_back(image.size() == QSize(width_, height_)
                          ? image
                          : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

int TImageList::AddMasked(const QImage& bitmap)
{
    if (bitmap.isNull())
        return -1;
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Every pixel of exactly the bottom-left colour, anywhere in the bitmap, becomes fully
    // transparent. The masking happens before Add scales the result. The conversion gives 32-bit
    // pixels with alpha, so each scanline can be read as QRgb.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return Add(image);
}

QImage TImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : QImage();
}

void TImageList::DrawImage(TCanvas& canvas, int x, int y, int index, bool enabled) const
{
    QImage image = Image(index);
    if (image.isNull())
        return;
    if (!enabled) {
        // Each pixel becomes its grey value with a third of its alpha, so alpha 255 becomes 85.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < image.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < image.width(); ++col) {
                const int grey = qGray(line[col]);
                line[col] = qRgba(grey, grey, grey, qAlpha(line[col]) / 3);
            }
        }
    }
    canvas.StretchDIBits(Bounds(x, y, image.width(), image.height()), image, smColorOnColor);
}

LUM_REGISTER(TMenuItem)

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::BeforeDestruction()
{
    // Sub-items go with their item, whoever owns them.
    Clear();
    // Removing from the parent makes the parent report a structure change to the menu.
    if (parent_)
        parent_->Remove(this);
    TComponent::BeforeDestruction();
}

void TMenuItem::SetCaption(const QString& v)
{
    if (caption_ == v)
        return;
    // Example: "Save" to "-" reports a structure change, while "Save" to "Open" only reports a
    // change of look.
    const bool wasLine = IsLine();
    caption_ = v;
    // A separator is a different kind of entry, not a new look.
    Changed(wasLine != IsLine());
}

void TMenuItem::SetImageIndex(int v)
{
    if (imageIndex_ == v)
        return;
    imageIndex_ = v;
    Changed(false);
}

void TMenuItem::SetShortCut(TShortCut v)
{
    if (shortCut_ == v)
        return;
    shortCut_ = v;
    Changed(false);
}

void TMenuItem::SetHint(const QString& v)
{
    if (hint_ == v)
        return;
    hint_ = v;
    Changed(false);
}

void TMenuItem::SetEnabled(bool v)
{
    if (enabled_ == v)
        return;
    enabled_ = v;
    Changed(false);
}

void TMenuItem::SetVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    Changed(false);
}

void TMenuItem::SetChecked(bool v)
{
    if (checked_ == v)
        return;
    checked_ = v;
    Changed(false);
}

void TMenuItem::Click()
{
    if (enabled_ && OnClick)
        OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    // Walks up from this item through its parents. If item is met, inserting it would make a
    // cycle, so inserting A under its own grandchild does nothing.
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == item)
            return;  // an item cannot hang below itself
    if (item->parent_)
        item->parent_->Remove(item);
    // Example: with three sub-items, index -5 inserts first and index 100 appends.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    Changed(true);
}

void TMenuItem::Remove(TMenuItem* item)
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    items_.erase(it);
    // Once detached, a loose item's Changed finds no menu and reports nothing.
    item->parent_ = nullptr;
    Changed(true);
}

void TMenuItem::Delete(int index)
{
    // Free, not Remove: the item's BeforeDestruction takes it out of this list.
    if (TMenuItem* item = Items(index))
        item->Free();
}

void TMenuItem::Clear()
{
    // Each Free takes the last item out of items_ through that item's BeforeDestruction, so every
    // pass shrinks the vector by one.
    while (!items_.empty())
        items_.back()->Free();
}

TMenu* TMenuItem::GetParentMenu() const
{
    // Only the root item has menu_ set, so the top of a loose tree gives nullptr.
    const TMenuItem* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->menu_;
}

void TMenuItem::Changed(bool structure)
{
    if (TMenu* menu = GetParentMenu())
        menu->ItemChanged(this, structure);
}

LUM_REGISTER(TMenu)

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) { items_->menu_ = this; }

TMenu::~TMenu() = default;

void TMenu::BeforeDestruction()
{
    // Listeners are called from a copy, so one that adds or removes listeners does not break the
    // loop. Each listener gets nullptr and true, which says the menu is going.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l.second(nullptr, true);
    listeners_.clear();
    // The root (owned by the menu) frees the items below it.
    items_->Clear();
    TComponent::BeforeDestruction();
}

void TMenu::SetImages(TImageList* images)
{
    if (images_ == images)
        return;
    // The free notification moves with the list, so Notification only hears of the current list
    // being freed. The change is reported on the root as a structure change.
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_)
        images_->FreeNotification(this);
    ItemChanged(items_, true);
}

void TMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == images_) {
        images_ = nullptr;
        ItemChanged(items_, true);
    }
}

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const
{
    if (shortCut == scNone)
        return nullptr;
    // std::function lets the lambda call itself. A hidden or disabled item is skipped together
    // with its whole submenu, and the first match in depth-first menu order wins.
    std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* parent) -> TMenuItem* {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (!item->Visible() || !item->Enabled())
                continue;
            if (item->ShortCut() == shortCut)
                return item;
            if (TMenuItem* found = find(item))
                return found;
        }
        return nullptr;
    };
    return find(items_);
}

void TMenu::ForEachItem(const std::function<void(TMenuItem*)>& proc) const
{
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* parent) {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            proc(item);
            walk(item);
        }
    };
    walk(items_);
}

int TMenu::AddChangeListener(TMenuChangeListener listener)
{
    // Ids start at 1 and only grow, so an old id never removes a newer listener, and an unknown id
    // removes nothing.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void TMenu::RemoveChangeListener(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void TMenu::ItemChanged(TMenuItem* item, bool structure)
{
    if (IsDestroying())
        return;
    // The copy keeps the loop valid if a listener changes the listener list.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l.second(item, structure);
}

LUM_REGISTER(TMainMenu)
LUM_REGISTER(TPopupMenu)

void TPopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup(this);
    // OnPopup runs even when no presenter is installed; an empty function tests false.
    if (const TPopupPresenter& present = PopupPresenter())
        present(this, x, y);
}

TPopupPresenter& PopupPresenter()
{
    static TPopupPresenter presenter;
    return presenter;
}

}  // namespace lum
