// The design bench's tool strip: two speed bars, "File" (New, Open, Save) and
// "Print" (Print, Preview), over a small command catalogue with the main
// window's command numbers, and the property panel as a plain tool panel.
// It fills in the speed-bar operations of the main-window base for the
// bench. Every command run and every SaveSpeedBars is written to standard
// output, one line each; F2 writes where the things a script clicks and
// drags are on the screen ("place NAME X Y" between "places begin" and
// "places end"), so tests/xvfb/speed_bars.sh can drive it.
#pragma once

#include "designer/lum_form.h"
#include "designer/palette_registry.h"
#include "designer/ui/speed_panel.h"
#include "framework/controls/menus.h"

#include <QCheckBox>
#include <QMap>
#include <QPointer>

#include <functional>

namespace lum {

class TBenchSpeedBars {
public:
    // main: the bench's main-window base; window: the window the strip sits
    // in. onCommand runs a command the bench has (New: a new report).
    TBenchSpeedBars(TCustomLumForm* main, QWidget* window, std::function<void(int command)> onCommand);

    TPanelManager* Strip() const { return strip_; }
    TMPanel* PropertyPanel() const { return properties_; }
    // Makes the bars and the property panel (after the main window stands).
    void Build();
    // "Refuse docking": the strip refuses to take floating bars back.
    void SetRefuseDock(QCheckBox* box) { refuseDock_ = box; }

    // The main-window operations the bars need.
    TLumCommandInfo FindCommand(int command) const;
    void SetSpeedHints();
    void SaveSpeedBars();
    TImageList* Images() { return images_.Get(); }
    TPopupMenu* Menu() { return menu_.Get(); }
    void ShowEditor();
    void ReportPlaces();

private:
    TMSpeedPanel* AddBar(const QString& name, const QString& caption, std::initializer_list<int> commands, int left);

    TCustomLumForm* main_;
    QPointer<QWidget> window_;
    std::function<void(int)> onCommand_;
    QPointer<TPanelManager> strip_;
    QPointer<TMPanel> properties_;
    QPointer<QCheckBox> refuseDock_;
    QMap<int, TNotifyEvent> handlers_;
    QMap<int, int> groups_;
    TOwned<TImageList> images_{new TImageList(nullptr)};
    TOwned<TPopupMenu> menu_{new TPopupMenu(nullptr)};
};

}  // namespace lum
