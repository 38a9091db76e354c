// Between Qt's events and the control model: the shift state of Qt's
// modifiers and buttons, and the guard that keeps whatever a handler of the
// model throws from crossing the Qt event loop.
#pragma once

#include "framework/controls/messages.h"

#include <Qt>
#include <QtGlobal>

#include <exception>
#include <type_traits>

namespace lum {

inline TShiftState KeysOf(Qt::KeyboardModifiers mods)
{
    TShiftState s;
    if (mods & Qt::ShiftModifier)
        s.Include(ssShift);
    if (mods & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (mods & Qt::AltModifier)
        s.Include(ssAlt);
    return s;
}

inline TShiftState ButtonsOf(Qt::MouseButtons buttons)
{
    TShiftState s;
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

// Runs f; an exception is logged with what was being done, and the answer
// is then failed (for handlers that answer).
template <class F, class R = std::invoke_result_t<F>>
R Guarded(const char* what, F&& f, R failed = R()) requires(!std::is_void_v<R>)
{
    try {
        return f();
    } catch (const std::exception& e) {
        qWarning("%s: %s", what, e.what());
    }
    return failed;
}

template <class F>
void Guarded(const char* what, F&& f) requires std::is_void_v<std::invoke_result_t<F>>
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("%s: %s", what, e.what());
    }
}

}  // namespace lum
