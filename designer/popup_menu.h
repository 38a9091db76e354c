// TLumPopupMenu: a menu the main window lends the designer (the design
// form's right-click menu) and the speed bars. Headless: it pops up through
// the UI service's popup menu and runs the chosen item's click. Items added
// for one occasion (a component editor's verbs) carry their owner and go
// with it.
#pragma once

#include "framework/core/object.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace lum {

struct TLumMenuItem {
    QString caption;  // "-" is a separator
    int tag = 0;
    bool enabled = true;
    bool visible = true;
    std::function<void(const TLumMenuItem& item)> onClick;
    const void* owner = nullptr;  // who added it for a while
};

class TLumPopupMenu : public TObject {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TLumMenuItem& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    // Index clamped to 0..Count.
    void Insert(int index, TLumMenuItem item);
    void Add(TLumMenuItem item) { Insert(Count(), std::move(item)); }
    // Drops every item the owner added.
    void RemoveOwnedBy(const void* owner);
    void Clear() { items_.clear(); }

    // Shows the visible items at a screen point and runs the chosen one's
    // click; the chosen item's index, -1 when dismissed.
    int Popup(QPoint screenPoint);

private:
    std::vector<TLumMenuItem> items_;
};

}  // namespace lum
