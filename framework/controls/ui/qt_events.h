// Between Qt's events and the control model: the shift state of Qt's
// modifiers and buttons, and the guard that keeps whatever a handler of the
// model throws from crossing the Qt event loop.
#pragma once

#include "framework/controls/messages.h"

#include <Qt>
#include <QtGlobal>

#include <cstdint>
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

// The Qt shape of a stock cursor; crDefault and unknown ones give the arrow.
inline Qt::CursorShape QtCursorShape(int16_t cursor)
{
    switch (cursor) {
    case -1: return Qt::BlankCursor;          // crNone
    case -3: return Qt::CrossCursor;          // crCross
    case -4: return Qt::IBeamCursor;          // crIBeam
    case -6: return Qt::SizeBDiagCursor;      // crSizeNESW
    case -7: return Qt::SizeVerCursor;        // crSizeNS
    case -8: return Qt::SizeFDiagCursor;      // crSizeNWSE
    case -9: return Qt::SizeHorCursor;        // crSizeWE
    case -10: return Qt::UpArrowCursor;       // crUpArrow
    case -11: return Qt::WaitCursor;          // crHourGlass
    case -12: return Qt::DragMoveCursor;      // crDrag
    case -13: return Qt::ForbiddenCursor;     // crNoDrop
    case -14: return Qt::SplitHCursor;        // crHSplit
    case -15: return Qt::SplitVCursor;        // crVSplit
    case -18: return Qt::ForbiddenCursor;     // crNo
    case -19: return Qt::BusyCursor;          // crAppStart
    case -20: return Qt::WhatsThisCursor;     // crHelp
    case -21: return Qt::PointingHandCursor;  // crHandPoint
    case -22: return Qt::SizeAllCursor;       // crSizeAll
    default: return Qt::ArrowCursor;
    }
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
