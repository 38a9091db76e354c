// The program-wide settings: what the user chose in the configuration, read
// from the settings store at start-up and written back at shut-down. The
// designer, the run road and the shell read them here; nothing else keeps a
// copy of its own.
#pragma once

#include <QString>

namespace lum {

// Where the program keeps its settings in the store, and its "Config" key.
inline constexpr char kConfigBaseKey[] = "Software\\Haldorn\\QrLumeno\\5.0";
inline constexpr char kConfigKey[] = "Software\\Haldorn\\QrLumeno\\5.0\\Config";

// How runs go: the printer dialog before a preview and before printing (the
// configuration sets them once loaded), and whether a data set that does not
// open ends the run with ERunError (no one could read a box: the batch road
// and the render tool) or is shown while the run goes on.
struct TReportRunSettings {
    bool setUpPreview = false;
    bool setupPrint = true;
    bool stopOnDataError = false;
};

// Limits of values read from the store; what lies outside is clamped.
inline constexpr int kMaxGridSize = 1000;

// One member a stored value, with its default; the comment names the value in
// the "Config" section of the store.
struct TProgramSettings {
    bool autoHide = false;     // AutoHide: main window stays on top and pops back
    bool keepInParent = true;  // KeepInParent: moved controls stay inside their parent
    bool gridOn = false;       // GridOn: the designer snaps to the grid
    int gridX = 10;            // GridX, GridY: grid size in pixels; 0 does not snap
    int gridY = 10;
    int vclTop = 0;  // VCLTOP, VCLLEFT: component-bar panel
    int vclLeft = 200;
    int editTop = 54;  // EDITTOP, EDITLEFT: property-editor panel
    int editLeft = 0;
    bool showBandNames = false;                              // ShowBandNames: design view shows band names
    TReportRunSettings run;                                  // SetUpPreview, SetupPrint
    QString saveDir;                                         // SaveDir: last folder of the save dialog
    QString openDir;                                         // OpenDir: last folder of the open dialog
    QString defCharSet = QStringLiteral("DEFAULT_CHARSET");  // DefCharSet: font of new reports
    QString language;                                        // Language: translation code; empty for the built-in texts
    bool speedHints = true;                                  // SpeedHints: speed buttons show hints
    bool shortCuts = true;                                   // ShortCuts: hints carry the menu shortcut
    bool vclShowHint = true;                                 // Config\VCLBar ShowHint: component bar shows hints
    QString defaultReportExt = QStringLiteral("LMR");        // extension new reports get (not stored)
};

// The one set of the process.
TProgramSettings& ProgramSettings();

// The run road's part of the program settings.
TReportRunSettings& ReportRunSettings();

// The character set of DefCharSet as a number; DEFAULT_CHARSET for an
// identifier the framework does not know.
int DefCharSetValue(const TProgramSettings& settings);

}  // namespace lum
