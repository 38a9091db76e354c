// What the window chooser lists, without its widgets: the open design forms
// in the main window's order (by report title, else file name), then the
// loaded data modules from last to first ("name  :  file"). Choosing a form
// shows and focuses it; choosing a module hands it to the data manager.
// Entries are held weakly: one whose form or module goes is dropped.
#pragma once

#include "framework/core/object.h"

#include <QString>

#include <vector>

namespace lum {

class TComponent;
class TCustomLumDesignForm;
class TCustomLumForm;
class TLumDataModule;

class TSelectWindowModel {
public:
    static constexpr int kHelpContext = 1027;

    struct TEntry {
        bool module = false;  // else a design form
        TWeak<TComponent> target;
        QString text;
    };

    // Lists the windows of main (nothing without one); the active design
    // form is selected.
    void Fill(TCustomLumForm* main);
    const std::vector<TEntry>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    // -1 when none.
    int Selected() const { return selected_; }
    void SetSelected(int index);
    // Drops the entry of a form or module that is going, and any whose
    // target is gone (the selection follows its entry, or is lost with
    // it); true when any went.
    bool Drop(const TComponent* going);

    static QString FormText(const TCustomLumDesignForm& form);
    // Name, "  :  " and the file name without folder ("[ ???? ]" for none).
    static QString ModuleText(const TLumDataModule& module);

    // OK: the selected entry's window is shown; false when nothing was
    // selected or its window is gone.
    bool Choose();

private:
    TCustomLumForm* main_ = nullptr;
    std::vector<TEntry> entries_;
    int selected_ = -1;
};

}  // namespace lum
