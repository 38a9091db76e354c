/*
 * Pure functions over the panel and tab tables. MakePanelEntry turns a panel's bounds into a row
 * span. ResolvePanelOverlaps sorts the table and pushes entries apart. ArrangePanels closes empty
 * rows and produces pixel bounds, and LayoutTabs flows the collapsed panels' tabs into rows. The
 * table is the shared state, and each step rewrites firstRow and lastRow in place. Because
 * ShiftRows moves an entry together with every entry after it, the order set by
 * ResolvePanelOverlaps must still hold when ArrangePanels runs.
 */
#include "designer/panel_layout.h"

#include <algorithm>

namespace lum {

namespace {

// Moves an entry and every later one down (or up, for negative rows).
void ShiftRows(std::vector<TPanelEntry>& table, size_t from, int rows)
{
    // Moving the later entries too keeps the row gaps between them unchanged.
    for (size_t k = from; k < table.size(); ++k) {
        table[k].firstRow += rows;
        table[k].lastRow += rows;
    }
}

bool OverlapsHorizontally(const TPanelEntry& a, const TPanelEntry& b)
{
    // Spans are half-open, so entries that only touch at an edge do not overlap.
    return a.left < b.left + b.width && b.left < a.left + a.width;
}

}  // namespace

int ClampButtonHeight(int v) { return std::clamp(v, 10, 1000); }

int ClampTabSize(int v) { return std::clamp(v, 0, 1000); }

// max(1, ...) keeps a zero or negative button height from becoming a zero divisor in the row
// arithmetic.
int PanelRowUnit(TPanelKind kind, int buttonHeight) { return kind == pkNetScape ? 1 : std::max(1, buttonHeight); }

// Rounds to the nearest row. With a unit of 22, top 10 gives (10+11)/22+1 = 1, and top 11 gives 2.
int PanelFirstRow(int top, int rowUnit) { return (top + rowUnit / 2) / rowUnit + 1; }

TPanelEntry MakePanelEntry(const TPanelShape& shape, int rowUnit, int tabWidth)
{
    TPanelEntry e;
    e.top = shape.bounds.top();
    e.left = shape.bounds.left() - tabWidth;
    e.height = shape.bounds.height();
    // A maximised panel starts at its minimum width; ArrangePanels stretches it later.
    e.width = shape.maximize ? shape.minWidth : shape.bounds.width() + tabWidth;
    e.childIndex = shape.childIndex;
    e.maximize = shape.maximize;
    e.firstRow = PanelFirstRow(e.top, rowUnit);
    // The row count is rounded and is at least one. With a unit of 22, height 30 gives (30+11)/22
    // = 1 row and height 33 gives 2.
    e.lastRow = e.firstRow + std::max(1, (e.height + rowUnit / 2) / rowUnit) - 1;
    return e;
}

void ResolvePanelOverlaps(std::vector<TPanelEntry>& table, TPanelKind kind, int stripWidth)
{
    // Stacking sorts by pixel top; the other kinds sort by first row, then by left. Stable sorts
    // keep equal entries in table order.
    if (kind == pkNetScape)
        std::stable_sort(table.begin(), table.end(),
                         [](const TPanelEntry& a, const TPanelEntry& b) { return a.top < b.top; });
    else
        std::stable_sort(table.begin(), table.end(), [](const TPanelEntry& a, const TPanelEntry& b) {
            return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.left < b.left;
        });
    for (TPanelEntry& e : table)
        e.left = std::max(0, e.left);

    // Only stacking advances nextFree. For the other kinds it stays 1, so the check below only
    // pushes rows under 1 down to row 1.
    int nextFree = 1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].firstRow < nextFree)
            ShiftRows(table, i, nextFree - table[i].firstRow);
        TPanelEntry& e = table[i];
        // In stacking, each entry takes the full strip width and the rows right after the previous
        // entry, keeping its own row count.
        if (kind == pkNetScape) {
            const int rows = e.Rows();
            e.firstRow = nextFree;
            e.lastRow = nextFree + rows - 1;
            e.left = 0;
            e.width = stripWidth;
            nextFree += rows;
            continue;
        }
        // An entry already at the left edge stays in its row even when it is
        // wider than the strip: wrapping it would only push it down forever.
        const auto wrapWhenCrossing = [&] {
            if (e.left > 0 && e.left + e.width > stripWidth) {
                e.left = 0;
                ShiftRows(table, i, 1);
            }
        };
        wrapWhenCrossing();
        // Earlier entries are checked in table order. After a move right, the remaining earlier
        // entries are tested against the new position, but entries already passed are not tested
        // again in this run.
        for (size_t j = 0; j < i; ++j) {
            const TPanelEntry& earlier = table[j];
            if (earlier.SharesRowWith(e) && OverlapsHorizontally(earlier, e)) {
                e.left = earlier.left + earlier.width;
                wrapWhenCrossing();
            }
        }
    }
}

int ArrangePanels(std::vector<TPanelEntry>& table, int rowUnit, int tabWidth, int stripWidth,
                  std::vector<QRect>& bounds)
{
    bounds.assign(table.size(), QRect());
    int nextFree = 1;
    int bottom = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        // Pulls an entry and all later ones up when its first row lies past the next free row,
        // which closes empty rows. For example, one-row entries on rows 1 and 4 end up on rows 1
        // and 2.
        if (table[i].firstRow > nextFree)
            ShiftRows(table, i, nextFree - table[i].firstRow);
        TPanelEntry& e = table[i];
        const int top = (e.firstRow - 1) * rowUnit;
        const int height = e.Rows() * rowUnit;
        e.top = top;
        e.height = height;
        // Pixel bounds exclude the grip strip: left moves right by tabWidth and width shrinks by
        // it. A maximised panel starts with width 0.
        const int width = e.maximize ? 0 : std::max(0, e.width - tabWidth);
        bounds[i] = QRect(e.left + tabWidth, top, width, height);
        bottom = std::max(bottom, top + height);
        // Taking the max keeps a short entry that shares rows with a taller one from lowering
        // nextFree.
        nextFree = std::max(nextFree, e.lastRow + 1);
    }
    // This second pass runs after all lefts are final. A maximised panel reaches to the grip of
    // the nearest panel to its right on a shared row, or else to stripWidth.
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].maximize)
            continue;
        int right = stripWidth;
        for (size_t j = 0; j < table.size(); ++j)
            if (j != i && table[j].SharesRowWith(table[i]) && bounds[j].left() > bounds[i].left())
                right = std::min(right, bounds[j].left() - tabWidth);
        bounds[i].setWidth(std::max(0, right - bounds[i].left()));
    }
    return bottom;
}

int TabWidthFor(bool hasCaption, int captionTextWidth, int panelHeight)
{
    // A caption 50 pixels wide on a panel 22 high gives 64.
    const int width = hasCaption ? captionTextWidth + 14 : 0;
    return std::max(width, panelHeight);
}

int LayoutTabs(const std::vector<TTabRequest>& requests, int top, int tabHeight, int stripWidth,
               std::vector<TTabEntry>& tabs)
{
    tabs.clear();
    // With no requests the table is left empty and zero rows are reported.
    if (requests.empty())
        return 0;
    int rows = 1;
    int x = 0;
    int y = top;
    for (const TTabRequest& r : requests) {
        // The x > 0 test means a tab wider than the strip is placed at x 0 of its row instead of
        // wrapping again.
        if (x > 0 && x + r.width > stripWidth) {
            x = 0;
            y += tabHeight;
            ++rows;
        }
        tabs.push_back({y, x, r.width, r.childIndex});
        x += r.width;
    }
    return rows;
}

}  // namespace lum
