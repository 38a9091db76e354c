// The desktop program's start-up: the headless core (StartUpCore), then
// what only the desktop needs: the title shown on windows, the real dialogs
// and printers, the form windows, the preview, the progress window, the
// parameter prompt before a run, the designer's registrations and the code
// editor with its highlighters.
#pragma once

namespace lum {

// Runs once; later calls do nothing. Needs the QApplication.
void StartUpDesktop();

}  // namespace lum
