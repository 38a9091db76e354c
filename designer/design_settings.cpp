/*
 * Each getter and setter reads or writes one field of the object ProgramSettings() returns, so
 * TDesignSettings keeps no state of its own. A value set here is the value the program settings
 * hold. DesignSettings hands out a single function-local static instance, which is created on the
 * first call.
 */
#include "designer/design_settings.h"

#include "document/program_settings.h"

namespace lum {

bool TDesignSettings::KeepInParent() const { return ProgramSettings().keepInParent; }
void TDesignSettings::SetKeepInParent(bool v) { ProgramSettings().keepInParent = v; }
bool TDesignSettings::GridOn() const { return ProgramSettings().gridOn; }
void TDesignSettings::SetGridOn(bool v) { ProgramSettings().gridOn = v; }
int TDesignSettings::GridX() const { return ProgramSettings().gridX; }
void TDesignSettings::SetGridX(int v) { ProgramSettings().gridX = v; }
int TDesignSettings::GridY() const { return ProgramSettings().gridY; }
void TDesignSettings::SetGridY(int v) { ProgramSettings().gridY = v; }
bool TDesignSettings::ShowBandNames() const { return ProgramSettings().showBandNames; }
void TDesignSettings::SetShowBandNames(bool v) { ProgramSettings().showBandNames = v; }
bool TDesignSettings::AutoHide() const { return ProgramSettings().autoHide; }
void TDesignSettings::SetAutoHide(bool v) { ProgramSettings().autoHide = v; }
QString TDesignSettings::DefaultReportExt() const { return ProgramSettings().defaultReportExt; }
void TDesignSettings::SetDefaultReportExt(const QString& v) { ProgramSettings().defaultReportExt = v; }
// The LastSaveDir and LastOpenDir pairs read and write the saveDir and openDir fields.
QString TDesignSettings::LastSaveDir() const { return ProgramSettings().saveDir; }
void TDesignSettings::SetLastSaveDir(const QString& v) { ProgramSettings().saveDir = v; }
QString TDesignSettings::LastOpenDir() const { return ProgramSettings().openDir; }
void TDesignSettings::SetLastOpenDir(const QString& v) { ProgramSettings().openDir = v; }

// The class has no fields, so every caller sees the same values through the program settings. The
// static instance only gives this function a reference to return.
TDesignSettings& DesignSettings()
{
    static TDesignSettings settings;
    return settings;
}

}  // namespace lum
