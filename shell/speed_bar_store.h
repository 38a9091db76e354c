// The user's speed bars as the settings store keeps them, under the section
// "SpeedBars" of the program's base key: the bar count, then one section
// "SpeedBars\SpeedBar<n>" per bar with its panel's name, tab caption,
// floating flag, position and size, and its buttons' kinds and command
// numbers. The main window turns its speed panels into this plain data to
// save them and builds panels from it after loading; on a first run (no bar
// stored) the load gives the three default bars.
#pragma once

#include <QString>

#include <vector>

namespace lum {

class TRegIniFile;

// A button of a bar: a command's button (its image index is the command
// number) or a separator, 4 pixels wide whatever it was saved with.
enum TSpeedBarButtonKind { sbkButton = 0, sbkSeparator = 1 };
inline constexpr int kSpeedSeparatorWidth = 4;

struct TSpeedBarButton {
    int kind = sbkButton;
    int imageIndex = 0;
    // Hidden buttons (of commands the program lacks) are not saved.
    bool visible = true;

    friend bool operator==(const TSpeedBarButton&, const TSpeedBarButton&) = default;
};

struct TSpeedBarState {
    QString name;  // the panel's component name; empty makes a new panel
    QString tabName = QStringLiteral("ToolBar");
    bool floating = false;  // saved, never loaded: a bar comes back docked
    // The docked panel's bounds, or the floating window's position.
    int left = 0;
    int top = 0;
    int width = 100;
    int height = 0;  // the panel's own height
    std::vector<TSpeedBarButton> buttons;

    friend bool operator==(const TSpeedBarState&, const TSpeedBarState&) = default;
};

// The size of a command's button on the bars.
struct TSpeedBarMetrics {
    int buttonWidth = 23;
    int buttonHeight = 22;
};

// Where each button of a bar sits, from x = 0 with one pixel between
// buttons (separators 4 wide), and the right end of the last one.
struct TSpeedBarLayout {
    std::vector<int> lefts;
    int rightEnd = 0;
};
TSpeedBarLayout LayoutSpeedBar(const TSpeedBarState& bar, const TSpeedBarMetrics& metrics);

// The three bars of a first run: File (1, 2, 4, 6, 9, 5) at the top left,
// Extra (24, 25, 27) below it and View (22, 23, 11, 12) to its right, each
// as wide as its buttons + 4.
std::vector<TSpeedBarState> DefaultSpeedBars(const TSpeedBarMetrics& metrics);

// Limits on what is read: more is taken for a damaged store.
inline constexpr int kMaxSpeedBars = 100;
inline constexpr int kMaxSpeedBarButtons = 200;

// The stored bars, or the default bars when none is stored. Counts are
// clamped to the limits above; a value that is not a number, or a size or
// position no window could have, reads as its default.
std::vector<TSpeedBarState> LoadSpeedBarStates(const TRegIniFile& ini, const TSpeedBarMetrics& metrics);
// Replaces the "SpeedBars" section with the bars, in the order given, their
// visible buttons only, in one write of the store. The stored height is the
// panel's height + 2, which the load turns back into the same panel.
void SaveSpeedBarStates(TRegIniFile& ini, const std::vector<TSpeedBarState>& bars);

}  // namespace lum
