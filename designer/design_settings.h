// The designer's settings: a view of the program settings (ProgramSettings,
// document/program_settings.h), so the configuration loads and stores them
// and the designer only reads and sets them here.
#pragma once

#include <QString>

namespace lum {

class TDesignSettings {
public:
    // A moved control stays inside its parent (true).
    bool KeepInParent() const;
    void SetKeepInParent(bool v);
    // Drops snap to the grid (false); a grid of 0 or less does not snap.
    bool GridOn() const;
    void SetGridOn(bool v);
    int GridX() const;  // 10
    void SetGridX(int v);
    int GridY() const;  // 10
    void SetGridY(int v);
    // Bands carry a label with their name (false).
    bool ShowBandNames() const;
    void SetShowBandNames(bool v);
    // The main window slides up while the mouse works on a report (false).
    bool AutoHide() const;
    void SetAutoHide(bool v);
    // "LMT" or "LMR", without the dot.
    QString DefaultReportExt() const;
    void SetDefaultReportExt(const QString& v);
    QString LastSaveDir() const;
    void SetLastSaveDir(const QString& v);
    QString LastOpenDir() const;
    void SetLastOpenDir(const QString& v);
};

// The settings in force.
TDesignSettings& DesignSettings();

}  // namespace lum
