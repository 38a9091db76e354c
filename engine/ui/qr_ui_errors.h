// Errors of the engine's windows: an exception never leaves a Qt event
// handler; the user sees its message instead.
#pragma once

#include <functional>

namespace lum {

// Runs work; an exception it throws is shown in a message box.
void GuardQRUi(const std::function<void()>& work);

}  // namespace lum
