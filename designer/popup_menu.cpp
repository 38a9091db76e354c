/*
 * Keeps the items in a vector. Popup passes only the visible items to the UI service, then maps
 * the chosen position back through indexOf to that item's index in the full list. A separator or a
 * disabled item can still be chosen and its index returned, but its click does not run.
 */
#include "designer/popup_menu.h"

#include "framework/system/ui_services.h"

#include <algorithm>

namespace lum {

void TLumPopupMenu::Insert(int index, TLumMenuItem item)
{
    // clamp places negative indices first and indices past the end last.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, std::move(item));
}

void TLumPopupMenu::RemoveOwnedBy(const void* owner)
{
    // A null owner would match every item added without an owner, so it removes nothing.
    if (!owner)
        return;
    std::erase_if(items_, [owner](const TLumMenuItem& item) { return item.owner == owner; });
}

int TLumPopupMenu::Popup(QPoint screenPoint)
{
    QList<TPopupItem> shown;
    std::vector<int> indexOf;
    for (int i = 0; i < Count(); ++i) {
        if (!items_[static_cast<size_t>(i)].visible)
            continue;
        shown.push_back({items_[static_cast<size_t>(i)].caption, items_[static_cast<size_t>(i)].enabled});
        indexOf.push_back(i);
    }
    if (shown.isEmpty())
        return -1;
    const int chosen = Ui().PopupMenu(shown, screenPoint);
    // Any result outside the shown items counts as a dismissal.
    if (chosen < 0 || chosen >= static_cast<int>(indexOf.size()))
        return -1;
    const int index = indexOf[static_cast<size_t>(chosen)];
    // A copy: the click may change the menu.
    const TLumMenuItem item = items_[static_cast<size_t>(index)];
    if (item.enabled && item.caption != QLatin1String("-") && item.onClick)
        item.onClick(item);
    return index;
}

}  // namespace lum
