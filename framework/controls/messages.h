// Messages that reach a control: input from the host widget, notifications
// between controls, and numbered messages posted between report, printer and
// preview. The numbers are the windowing layer's own, so handlers read as
// the rest of the system expects.
#pragma once

#include "framework/core/type_info.h"
#include "framework/graphics/geometry.h"

#include <QChar>

#include <cstdint>

namespace lum {

constexpr uint32_t WM_KEYDOWN = 0x100;
constexpr uint32_t WM_KEYUP = 0x101;
constexpr uint32_t WM_CHAR = 0x102;
constexpr uint32_t WM_MOUSEFIRST = 0x200;
constexpr uint32_t WM_MOUSEMOVE = 0x200;
constexpr uint32_t WM_LBUTTONDOWN = 0x201;
constexpr uint32_t WM_LBUTTONUP = 0x202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x203;
constexpr uint32_t WM_RBUTTONDOWN = 0x204;
constexpr uint32_t WM_RBUTTONUP = 0x205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x206;
constexpr uint32_t WM_MBUTTONDOWN = 0x207;
constexpr uint32_t WM_MBUTTONUP = 0x208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x209;
constexpr uint32_t WM_MOUSEWHEEL = 0x20A;
constexpr uint32_t WM_MOUSELAST = 0x20A;
constexpr uint32_t WM_USER = 0x400;
// The mouse entered or left a control (hover).
constexpr uint32_t CM_MOUSEENTER = 0xB013;
constexpr uint32_t CM_MOUSELEAVE = 0xB014;

// Between a report, its printer and the preview (and the shell's run requests).
constexpr uint32_t kMsgProgress = WM_USER;              // progress percent
constexpr uint32_t kMsgPageAvailable = WM_USER + 1;     // pages available; the shell's "print"
constexpr uint32_t kMsgRerun = WM_USER + 2;             // run again to the printer; the shell's "preview"
constexpr uint32_t kMsgPreviewClosed = WM_USER + 4;     // the preview window closed

inline bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }
inline bool IsKeyMessage(uint32_t msg) { return msg >= WM_KEYDOWN && msg <= WM_CHAR; }

LUM_ENUM(TShiftStateFlag, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateFlag>;
LUM_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)

struct TMessage {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
    // Mouse messages: the point in the receiving control's client coordinates,
    // the point on the screen, the shift state (keyboard part latched at the
    // press) and, for the wheel, the delta in eighths of a degree.
    TPoint Pos;
    TPoint ScreenPos;
    TShiftState Shift;
    int WheelDelta = 0;
    // Key messages: the virtual key (a handler may set it to 0 to swallow it)
    // and, for WM_CHAR, the character.
    uint16_t Key = 0;
    QChar Char;
};

}  // namespace lum
