// The export settings window's place in the program: one window, made at the
// first ShowExportSettings() (making it applies the stored export values,
// which start-up must not do) and kept until the shut-down frees it with the
// other long-lived windows. Its changes write straight into the export
// settings, so it has nothing to save at shut-down. The window itself
// installs its maker here.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace lum {

using TExportSettingsMaker = std::function<std::unique_ptr<QWidget>()>;

// Installs the maker of the window and returns the previous one (empty when
// none was installed).
TExportSettingsMaker SetExportSettingsMaker(TExportSettingsMaker maker);

// Holds the window from its first showing to the shut-down. The program's
// long-lived table makes the one holder at start-up; while it lives it is
// the program's.
class TExportSettingsHolder : public QObject {
public:
    TExportSettingsHolder();
    ~TExportSettingsHolder() override;
    TExportSettingsHolder(const TExportSettingsHolder&) = delete;
    TExportSettingsHolder& operator=(const TExportSettingsHolder&) = delete;

    // Shows and raises the window, made at the first call; false when no
    // maker is installed (nothing shows).
    bool Show();
    // nullptr until the first Show.
    QWidget* Window() const { return window_.get(); }

private:
    std::unique_ptr<QWidget> window_;
};

// The program's holder shows its window; false without a holder or a maker.
bool ShowExportSettings();

}  // namespace lum
