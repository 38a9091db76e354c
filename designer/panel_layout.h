// The geometry of the tool strip: the table of shown panels and the table of
// collapsed ones (tabs), how overlapping panels are pushed apart, how gaps
// close, and how tall the strip gets. Rows count from 1; in the stacking
// kind (pkNetScape) the row unit is one pixel, so panels stack by the pixel.
// The tables grow with the panels; nothing here depends on widgets, so the
// rules are tested without a window.
#pragma once

#include "framework/core/type_info.h"

#include <QRect>

#include <functional>
#include <vector>

namespace lum {

LUM_ENUM(TPanelKind, pkNetScape, pkMicroSoft, pkVeltrix)

// One shown panel. Left and width include the grip strip left of the panel.
struct TPanelEntry {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int childIndex = -1;
    int firstRow = 1;
    int lastRow = 1;
    int spare1 = -1;
    int spare2 = -1;
    bool maximize = false;

    int Rows() const { return lastRow - firstRow + 1; }
    bool SharesRowWith(const TPanelEntry& o) const { return firstRow <= o.lastRow && o.firstRow <= lastRow; }
};

// One collapsed panel's tab below the panels.
struct TTabEntry {
    int top = 0;
    int left = 0;
    int width = 0;
    int childIndex = -1;
};

// What the strip knows of one of its panels.
struct TPanelShape {
    QRect bounds;  // the panel's own bounds in the strip
    int childIndex = -1;
    bool maximize = false;
    int minWidth = 100;
};

// The row unit of a kind: one pixel when stacking, else the button height.
int PanelRowUnit(TPanelKind kind, int buttonHeight);

// A panel's table entry from its bounds.
TPanelEntry MakePanelEntry(const TPanelShape& shape, int rowUnit, int tabWidth);

// First row (from 1) of a top, as a drop or the table computes it.
int PanelFirstRow(int top, int rowUnit);

// One run of the overlap rules over the table (the strip runs it twice):
// sort, clamp negative lefts, push overlapping entries down or right and
// wrap at the strip's right edge.
void ResolvePanelOverlaps(std::vector<TPanelEntry>& table, TPanelKind kind, int stripWidth);

// Closes the gaps between rows and gives each entry's panel its bounds
// (in table order). Maximised panels reach to the next panel on their rows
// or to the strip's right edge. Returns the panels' bottom.
int ArrangePanels(std::vector<TPanelEntry>& table, int rowUnit, int tabWidth, int stripWidth,
                  std::vector<QRect>& bounds);

// A collapsed panel waiting for its tab: its width from the caption.
struct TTabRequest {
    int childIndex = -1;
    int width = 0;
};

// The width of a tab: caption width (of the caption followed by "1234a")
// plus 14, 0 without caption, never less than the panel's height.
int TabWidthFor(bool hasCaption, int captionTextWidth, int panelHeight);

// Tabs left to right in rows of tabHeight from top; a row ends before a tab
// would pass the strip's width. Returns the number of rows used.
int LayoutTabs(const std::vector<TTabRequest>& requests, int top, int tabHeight, int stripWidth,
               std::vector<TTabEntry>& tabs);

// Values set from outside are clamped to what the layout can work with.
int ClampButtonHeight(int v);
int ClampTabSize(int v);

}  // namespace lum
