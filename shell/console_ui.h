// The user interaction of a run without a display: nobody can answer a box,
// so its text goes to an error stream and the box gives the answer a closed
// box gives; dialogs are cancelled.
#pragma once

#include "framework/system/ui_services.h"

#include <cstdio>

namespace lum {

class TConsoleUiServices : public THeadlessUiServices {
public:
    explicit TConsoleUiServices(std::FILE* out = stderr) : out_(out) {}

    // "qrlumeno: " + the text (and the caption before it when there is one).
    int MessageBox(const QString& text, const QString& caption, int flags) override;

    // Boxes shown with the error icon so far: a command-line run that met
    // one did not do all it was asked.
    int ErrorCount() const { return errors_; }

private:
    std::FILE* out_;
    int errors_ = 0;
};

}  // namespace lum
