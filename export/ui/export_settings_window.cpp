/*
 * Keeps one process-wide window maker and a pointer to the most recently constructed holder.
 * ShowExportSettings goes through that holder, which builds its window from the maker at the first
 * successful call and afterwards only shows, raises and activates it.
 */
#include "export/ui/export_settings_window.h"

#include <QWidget>

namespace lum {

namespace {

TExportSettingsMaker& Maker()
{
    static TExportSettingsMaker maker;
    return maker;
}

TExportSettingsHolder*& ProgramHolder()
{
    static TExportSettingsHolder* holder = nullptr;
    return holder;
}

}  // namespace

TExportSettingsMaker SetExportSettingsMaker(TExportSettingsMaker maker)
{
    TExportSettingsMaker previous = std::move(Maker());
    Maker() = std::move(maker);
    return previous;
}

TExportSettingsHolder::TExportSettingsHolder()
{
    setObjectName(QStringLiteral("ExportSettings"));
    ProgramHolder() = this;
}

TExportSettingsHolder::~TExportSettingsHolder()
{
    // Only the registered holder clears the pointer, so an older holder being destroyed leaves a
    // newer one registered.
    if (ProgramHolder() == this)
        ProgramHolder() = nullptr;
}

bool TExportSettingsHolder::Show()
{
    if (!window_) {
        // Without a maker nothing is made, and a maker installed later is used at the next call.
        if (!Maker())
            return false;
        window_ = Maker()();
        if (!window_)
            return false;
        // A window that frees itself when closed is made anew at the next call.
        connect(window_.get(), &QObject::destroyed, this, [this] { (void)window_.release(); });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

bool ShowExportSettings()
{
    TExportSettingsHolder* holder = ProgramHolder();
    return holder && holder->Show();
}

}  // namespace lum
