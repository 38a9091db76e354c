// The code editor on screen: every TceCustomEdit in a form shows through a
// painted widget with its own caret and scroll bars.
#pragma once

namespace lum {

// Runs once; needs the QApplication.
void InstallCodeEditWindows();

}  // namespace lum
