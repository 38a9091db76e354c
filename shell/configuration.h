// The configuration's load and save: the program settings and what the main
// window keeps (recent files, speed bars, the component bar's page layout)
// to and from the settings store under "Software\Haldorn\QrLumeno\5.0". The
// main window loads once at its first activation and saves once in the
// shut-down sequence; what it does with the values (window style, menus,
// bars) it does through TConfigHost.
#pragma once

#include "document/program_settings.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace lum {

class TRecentFiles;
class TSettingsStore;

// The earlier version's settings, read on a first run.
inline constexpr char kConfigOldBaseKey[] = "Software\\Haldorn\\QrLumeno\\3.0";
// Stored component-bar entries read at most.
inline constexpr int kMaxVCLBarCount = 1000;

// What the configuration does to the main window. Every step has a default
// that does nothing, so the headless program and the tests load and save
// the values alone.
class TConfigHost {
public:
    virtual ~TConfigHost() = default;

    // Panel-manager updates held over the whole load.
    virtual void BeginPanelUpdate() {}
    virtual void EndPanelUpdate() {}
    // Speed bars always live under the 5.0 key.
    virtual void LoadSpeedBars() {}
    virtual void SaveSpeedBars() {}
    // Stay-on-top while AutoHide is on.
    virtual void SetStayOnTop(bool /*on*/) {}
    // The recent-file lists the configuration loads and saves; nullptr when
    // the host keeps none.
    virtual TRecentFiles* RecentFiles() { return nullptr; }
    // The Reopen command group's enabled state, and the Reopen menu itself.
    virtual void UpdateReopenGroup() {}
    virtual void RebuildReopenMenu() {}
    virtual void SetComponentBarHints(bool /*on*/) {}
    // Applies a language code (it rebuilds menus and the component bar);
    // false, with *error saying why, when it could not be loaded. The
    // default selects it through the translation with the files "Layout.*".
    virtual bool ApplyLanguage(const QString& code, QString* error);
    virtual void BuildComponentBar() {}
    virtual void ShowComponentBar() {}
    // Where panels may be placed (the window-place rule brings stored
    // places onto it); the default is the primary screen's available area,
    // an empty rectangle (no limit) without a screen.
    virtual QRect ScreenRect() const;
};

// Reads every setting into ProgramSettings() and hands the rest to host.
// On a first run (no FirstTime value, or one that is "true") the settings
// come from the 3.0 key, the speed bars still from 5.0. Values read are
// input: what does not parse takes its default, what would break is
// clamped or ignored.
void LoadConfig(TConfigHost& host, TSettingsStore* store = nullptr);

// Writes every setting inside one store update (one write to the file).
// False when the file could not be written, with *error saying why; the
// changes stay pending in the store, which tries once more when it goes.
bool SaveConfig(TConfigHost& host, QString* error = nullptr, TSettingsStore* store = nullptr);

}  // namespace lum
