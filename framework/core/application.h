// The application root: owns the long-lived forms, design forms and data
// modules, and frees them in a defined order at shut-down.
#pragma once

#include "framework/core/component.h"

namespace lum {

class TApplication : public TComponent {
    LUM_OBJECT(TApplication, TComponent)
public:
    explicit TApplication(TComponent* owner = nullptr);

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    const QString& HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& file) { helpFile_ = file; }

private:
    QString title_ = QStringLiteral("QReport Lumeno");
    QString helpFile_;
};

// The one application root, created on first use.
TApplication* Application();
// Frees the root and everything it owns; the next Application() makes a new one.
void FreeApplication();

}  // namespace lum
