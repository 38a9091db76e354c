// The database manager as the design forms see it: which form it manages,
// switching it to another, showing it, and its handlers for a field dragged
// from its lists onto a report. The manager's window installs the link;
// without one there is no manager and a drag onto a report is refused.
#pragma once

#include "framework/controls/control.h"

#include <functional>

namespace lum {

class TCustomLumForm;

struct TDataManagerLink {
    // The design form (or data module) the manager shows; nullptr when none.
    std::function<TComponent*()> shownRoot;
    // Makes the manager work for root (nullptr: for none).
    std::function<void(TComponent* root)> switchTo;
    std::function<void()> show;
    TDragOverEvent onDragOver;
    TDragDropEvent onDragDrop;
};

// The link in force; empty until the manager installs one.
TDataManagerLink& DataManagerLink();

// Hands root (a data module) to the manager and shows it; without a
// manager root becomes the main window's current root.
void ShowInManager(TCustomLumForm& main, TComponent* root);

}  // namespace lum
