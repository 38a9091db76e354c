/*
 * Converts speed bars between plain TSpeedBarState values and the settings store, and computes
 * button layouts and the default bars. Loading reads the bar count from the key "SpeedBars" of
 * section "SpeedBars", clamps each count, and rejects out-of-range sizes and positions. It falls
 * back to DefaultSpeedBars when the count is below 1. Saving erases the section and rewrites every
 * bar between one BeginUpdate and EndUpdate, numbering bars from 1 and visible buttons from 0.
 */
#include "shell/speed_bar_store.h"

#include "framework/system/registry.h"

#include <algorithm>

namespace lum {

namespace {

const QString kSection = QStringLiteral("SpeedBars");
// Positions and sizes beyond these no window has: the value was damaged.
constexpr int kMaxCoordinate = 32767;

// For example, BarSection(3) gives "SpeedBars\SpeedBar3"; load and save both number bars from 1.
QString BarSection(int n) { return kSection + QStringLiteral("\\SpeedBar%1").arg(n); }

int ReadCoordinate(const TRegIniFile& ini, const QString& section, const QString& ident)
{
    const int value = ini.ReadInteger(section, ident, 0);
    // An out-of-range position becomes 0, not the stored default, so 40000 reads as 0, while -300
    // is kept.
    return value < -kMaxCoordinate || value > kMaxCoordinate ? 0 : value;
}

int ReadExtent(const TRegIniFile& ini, const QString& section, const QString& ident, int def)
{
    const int value = ini.ReadInteger(section, ident, def);
    // A negative or oversized extent falls back to def, so a stored -5 with def 100 gives 100.
    return value < 0 || value > kMaxCoordinate ? def : value;
}

TSpeedBarState DefaultBar(const QString& tabName, std::initializer_list<int> commands, int left, int top,
                          const TSpeedBarMetrics& metrics)
{
    TSpeedBarState bar;
    bar.tabName = tabName;
    for (const int command : commands)
        bar.buttons.push_back({sbkButton, command, true});
    bar.left = left;
    bar.top = top;
    // With 23-wide buttons, six buttons get lefts 0, 24, 48, 72, 96 and 120 and a right end of
    // 143, so the bar is 147 wide.
    bar.width = LayoutSpeedBar(bar, metrics).rightEnd + 4;
    // The panel is the button height minus 2, which is also what the load gives when the stored
    // height is the button height.
    bar.height = metrics.buttonHeight - 2;
    return bar;
}

}  // namespace

TSpeedBarLayout LayoutSpeedBar(const TSpeedBarState& bar, const TSpeedBarMetrics& metrics)
{
    TSpeedBarLayout layout;
    int x = 0;
    for (const TSpeedBarButton& button : bar.buttons) {
        // Any kind other than sbkButton is laid out as a separator of kSpeedSeparatorWidth,
        // whatever the metrics say.
        const int width = button.kind == sbkButton ? metrics.buttonWidth : kSpeedSeparatorWidth;
        layout.lefts.push_back(x);
        layout.rightEnd = x + width;
        // Leaves a one-pixel gap before the next button; an empty bar keeps lefts empty and
        // rightEnd 0.
        x = layout.rightEnd + 1;
    }
    return layout;
}

std::vector<TSpeedBarState> DefaultSpeedBars(const TSpeedBarMetrics& metrics)
{
    std::vector<TSpeedBarState> bars;
    bars.push_back(DefaultBar(QStringLiteral("File"), {1, 2, 4, 6, 9, 5}, 0, 0, metrics));
    bars.push_back(DefaultBar(QStringLiteral("Extra"), {24, 25, 27}, 0, metrics.buttonHeight, metrics));
    // View starts at Extra's right end with no gap: with the default metrics, Extra's lefts are 0,
    // 24 and 48, so viewLeft is 71.
    const int viewLeft = LayoutSpeedBar(bars[1], metrics).rightEnd;
    bars.push_back(DefaultBar(QStringLiteral("View"), {22, 23, 11, 12}, viewLeft, metrics.buttonHeight, metrics));
    return bars;
}

std::vector<TSpeedBarState> LoadSpeedBarStates(const TRegIniFile& ini, const TSpeedBarMetrics& metrics)
{
    // A missing, zero or negative count gives the defaults; a count above kMaxSpeedBars reads only
    // the first 100 bars.
    const int count = std::clamp(ini.ReadInteger(kSection, kSection, 0), 0, kMaxSpeedBars);
    if (count < 1)
        return DefaultSpeedBars(metrics);
    std::vector<TSpeedBarState> bars;
    for (int n = 1; n <= count; ++n) {
        const QString section = BarSection(n);
        TSpeedBarState bar;
        bar.name = ini.ReadString(section, QStringLiteral("Name"), QString());
        bar.tabName = ini.ReadString(section, QStringLiteral("TabName"), QStringLiteral("ToolBar"));
        const int buttons =
            std::clamp(ini.ReadInteger(section, QStringLiteral("ButtonCount"), 0), 0, kMaxSpeedBarButtons);
        for (int i = 0; i < buttons; ++i) {
            TSpeedBarButton button;
            button.kind =
                ini.ReadInteger(section, QStringLiteral("ButtonKind%1").arg(i), 0) == 0 ? sbkButton : sbkSeparator;
            button.imageIndex = ini.ReadInteger(section, QStringLiteral("ButtonImageIndex%1").arg(i), 0);
            bar.buttons.push_back(button);
        }
        bar.top = ReadCoordinate(ini, section, QStringLiteral("Top"));
        bar.left = ReadCoordinate(ini, section, QStringLiteral("Left"));
        bar.width = ReadExtent(ini, section, QStringLiteral("Width"), 100);
        // Stored as the panel's height + 2; the default is one button high.
        const int stored = ReadExtent(ini, section, QStringLiteral("Height"), metrics.buttonHeight);
        // Undoes the +2 of the save, so a stored 22 gives 20; a stored 0 or 1 gives the button
        // height minus 2, floored at 0.
        bar.height = stored >= 2 ? stored - 2 : std::max(metrics.buttonHeight - 2, 0);
        bars.push_back(std::move(bar));
    }
    return bars;
}

void SaveSpeedBarStates(TRegIniFile& ini, const std::vector<TSpeedBarState>& bars)
{
    TSettingsStore& store = ini.Store();
    store.BeginUpdate();
    try {
        // Erasing first drops bars beyond the new count and button keys left over from longer
        // bars.
        ini.EraseSection(kSection);
        int n = 0;
        for (const TSpeedBarState& bar : bars) {
            // n ends as the number of bars written, which becomes the stored count.
            const QString section = BarSection(++n);
            ini.WriteString(section, QStringLiteral("Name"), bar.name);
            ini.WriteString(section, QStringLiteral("TabName"), bar.tabName);
            ini.WriteInteger(section, QStringLiteral("Floating"), bar.floating ? 1 : 0);
            ini.WriteInteger(section, QStringLiteral("Top"), bar.top);
            ini.WriteInteger(section, QStringLiteral("Left"), bar.left);
            ini.WriteInteger(section, QStringLiteral("Width"), bar.width);
            ini.WriteInteger(section, QStringLiteral("Height"), bar.height + 2);
            int c = 0;
            for (const TSpeedBarButton& button : bar.buttons) {
                // Skipped buttons take no index, so visible buttons at positions 0, 2 and 3 are
                // written as 0, 1 and 2 with ButtonCount 3.
                if (!button.visible)
                    continue;
                ini.WriteInteger(section, QStringLiteral("ButtonKind%1").arg(c), button.kind == sbkSeparator ? 1 : 0);
                ini.WriteInteger(section, QStringLiteral("ButtonImageIndex%1").arg(c), button.imageIndex);
                ++c;
            }
            ini.WriteInteger(section, QStringLiteral("ButtonCount"), c);
        }
        ini.WriteInteger(kSection, kSection, n);
    } catch (...) {
        store.EndUpdate();
        throw;
    }
    store.EndUpdate();
}

}  // namespace lum
