#include "designer/design_settings.h"

namespace lum {

namespace {

// Held here until the program settings carry the designer's values.
struct TValues {
    bool keepInParent = true;
    bool gridOn = false;
    int gridX = 10;
    int gridY = 10;
    bool showBandNames = false;
    bool autoHide = false;
    QString defaultExt = QStringLiteral("LMT");
    QString lastSaveDir;
    QString lastOpenDir;
};

TValues& Values()
{
    static TValues values;
    return values;
}

}  // namespace

bool TDesignSettings::KeepInParent() const { return Values().keepInParent; }
void TDesignSettings::SetKeepInParent(bool v) { Values().keepInParent = v; }
bool TDesignSettings::GridOn() const { return Values().gridOn; }
void TDesignSettings::SetGridOn(bool v) { Values().gridOn = v; }
int TDesignSettings::GridX() const { return Values().gridX; }
void TDesignSettings::SetGridX(int v) { Values().gridX = v; }
int TDesignSettings::GridY() const { return Values().gridY; }
void TDesignSettings::SetGridY(int v) { Values().gridY = v; }
bool TDesignSettings::ShowBandNames() const { return Values().showBandNames; }
void TDesignSettings::SetShowBandNames(bool v) { Values().showBandNames = v; }
bool TDesignSettings::AutoHide() const { return Values().autoHide; }
void TDesignSettings::SetAutoHide(bool v) { Values().autoHide = v; }
QString TDesignSettings::DefaultReportExt() const { return Values().defaultExt; }
void TDesignSettings::SetDefaultReportExt(const QString& v) { Values().defaultExt = v; }
QString TDesignSettings::LastSaveDir() const { return Values().lastSaveDir; }
void TDesignSettings::SetLastSaveDir(const QString& v) { Values().lastSaveDir = v; }
QString TDesignSettings::LastOpenDir() const { return Values().lastOpenDir; }
void TDesignSettings::SetLastOpenDir(const QString& v) { Values().lastOpenDir = v; }

TDesignSettings& DesignSettings()
{
    static TDesignSettings settings;
    return settings;
}

}  // namespace lum
