// The desktop program's start-up: the headless core (StartUpCore), then
// only what needs windows: the title shown on them, the real dialogs and
// printers, the form windows, the preview, the progress window, the
// parameter prompt before a run and the designer's palette.
#pragma once

namespace lum {

// Runs once; later calls do nothing. Needs the QApplication.
void StartUpDesktop();

}  // namespace lum
