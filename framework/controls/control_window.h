// What a windowed control that paints itself asks of the window showing it:
// a caret, scroll bars of its own at its edges, scrolling part of its area,
// repainting part of it, and a hint at a point of the screen. The widget
// that shows the control installs itself (ui/painted_peer.h); until one
// does, TControlWindowState keeps what was asked, so the control works and
// is tested without any window.
#pragma once

#include "framework/controls/messages.h"
#include "framework/graphics/geometry.h"

#include <QString>

namespace lum {
class TObject;
}

#include <array>

namespace lum {

LUM_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
// Which of its own scroll bars a control shows.
LUM_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)

// A scroll bar's range, page and position (the thumb's place).
struct TScrollInfo {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;
    bool Visible = false;
    friend bool operator==(const TScrollInfo&, const TScrollInfo&) = default;
};

// The thickness of a control's own scroll bar; its client area is that
// much smaller on each side that shows one.
constexpr int kScrollBarSize = 16;

class IControlWindow {
public:
    virtual ~IControlWindow() = default;
    // The caret: made w x h (hidden), moved to a client point, shown,
    // hidden and destroyed. It blinks at the desktop's rate while shown.
    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void SetScrollInfo(TScrollBarKind kind, const TScrollInfo& info) = 0;
    // Moves the pixels of area by (dx, dy); what comes into view is painted.
    virtual void ScrollArea(int dx, int dy, const TRect& area) = 0;
    // Part of the client area needs painting.
    virtual void InvalidateRect(const TRect& r) = 0;
    // Paints what is due now.
    virtual void Update() = 0;
    // A hint window with text at a screen rectangle; one per program.
    virtual void ShowHintAt(const QString& text, const TRect& screenRect) = 0;
    virtual void HideHint() = 0;
    // Drags source (the control's own data) until the mouse is released;
    // the control then sees the release as usual.
    virtual void BeginDrag(TObject* source) {}
};

// The window's state as the control asked for it; what the headless road
// and the tests see.
class TControlWindowState : public IControlWindow {
public:
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override { CaretPos = {x, y}; }
    void ShowCaret() override { CaretVisible = CaretExists; }
    void HideCaret() override { CaretVisible = false; }
    void SetScrollInfo(TScrollBarKind kind, const TScrollInfo& info) override { Scroll[kind] = info; }
    void ScrollArea(int dx, int dy, const TRect& area) override;
    void InvalidateRect(const TRect& r) override;
    void Update() override { Invalid = {}; }
    void ShowHintAt(const QString& text, const TRect& screenRect) override;
    void HideHint() override { HintVisible = false; }

    bool CaretExists = false;
    bool CaretVisible = false;
    TPoint CaretSize;
    TPoint CaretPos;
    std::array<TScrollInfo, 2> Scroll{};
    int ScrolledBy = 0;  // pixels scrolled vertically so far
    TRect Invalid;       // the union of what waits to be painted
    bool HintVisible = false;
    QString HintText;
    TRect HintRect;
};

// Scroll messages (wparam: the code, lparam: the thumb position).
constexpr uint32_t WM_HSCROLL = 0x114;
constexpr uint32_t WM_VSCROLL = 0x115;
constexpr intptr_t SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
                   SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
                   SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;

}  // namespace lum
