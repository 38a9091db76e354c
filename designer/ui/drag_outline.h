// The outline a dragged tool panel shows: painted over the window that
// holds the strip while it lies inside that window, and by a frameless
// stay-on-top window (masked to the outline's lines, so it needs no
// compositor) once it leaves it. Nothing is drawn inverted on the screen.
// A drop that would float the panel shows the outline three times, stepped.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace lum {

class TDragOutline {
public:
    TDragOutline();
    ~TDragOutline();

    // Shows the outline at a screen rectangle; window is the one holding
    // the strip.
    void Show(const QRect& screenRect, bool stepped, QWidget* window);
    void Hide();

    bool Shown() const;
    // Whether the outline is painted over the strip's window (else by its
    // own window).
    bool OverWindow() const;
    // The rectangles drawn, in screen coordinates.
    const std::vector<QRect>& Rects() const { return rects_; }
    QWidget* Widget() const;

    // The rectangles of an outline: one, or three stepped ones.
    static std::vector<QRect> OutlineRects(const QRect& rect, bool stepped);

private:
    QPointer<QWidget> overlay_;   // child of the strip's window
    QPointer<QWidget> floating_;  // the frameless window outside it
    std::vector<QRect> rects_;
    bool overWindow_ = false;
};

}  // namespace lum
