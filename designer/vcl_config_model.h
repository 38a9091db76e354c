// What the palette configuration edits, without its widgets: a copy of the
// palette registry's pages with their classes. The user reorders classes
// within a page and moves them to other pages; Apply hands the pages back
// to the registry (pages left empty are dropped) and has the main window
// build its component bar again. Nothing reaches the registry before.
#pragma once

#include <QString>

#include <vector>

namespace lum {

struct TLumInfoRec;

class TVCLConfigModel {
public:
    static constexpr int kHelpContext = 1031;

    struct TPage {
        QString name;
        std::vector<TLumInfoRec*> classes;
    };

    // Copies the registry's pages and selects the first (none without pages).
    void Load();
    const std::vector<TPage>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // -1 when there is no page.
    int CurrentPage() const { return current_; }
    // The classes of the current page, as shown.
    const std::vector<TLumInfoRec*>& Components() const;
    static QString ClassName(const TLumInfoRec* rec);

    // Shows another page (an index outside the pages changes nothing).
    void SelectPage(int page);
    // Whether the class at index of the current page can move by delta (-1
    // up, +1 down) within the page.
    bool CanMove(int index, int delta) const;
    // Moves it; false when it cannot.
    bool Move(int index, int delta);
    // A class dragged from page fromPage onto another page: appended there,
    // taken from its own; false (nothing moved) onto its own page or for an
    // index outside the pages.
    bool MoveToPage(int fromPage, int index, int toPage);

    // The edited pages into the registry, then the main window's component
    // bar built anew.
    void Apply() const;

private:
    std::vector<TPage> pages_;
    int current_ = -1;
};

}  // namespace lum
