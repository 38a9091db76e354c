/*
 * Draws a dotted outline of a rectangle, or of three stepped copies, in screen coordinates during
 * a drag. When all rectangles lie inside the given window, a child overlay covering that window
 * paints them. Otherwise a frameless, always-on-top tool-tip window covering their union is masked
 * down to the outline bands. Both widgets are created on first need, reused, and hidden by Hide;
 * Widget reports the one the last Show chose.
 */
#include "designer/ui/drag_outline.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace lum {

namespace {

constexpr int kLine = 2;
// Stepped copies move kStep pixels down and right per step; a rect at (10, 10) also gets copies at
// (13, 13) and (16, 16).
constexpr int kStep = 3;

// Paints the outline's rectangles, given in screen coordinates.
class TOutlineWidget : public QWidget {
public:
    TOutlineWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
    {
        // Mouse events pass through the outline to what lies under it, and showing it takes no
        // focus from the dragging window.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetRects(const std::vector<QRect>& rects)
    {
        rects_ = rects;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        QPen pen(Qt::black, kLine, Qt::DotLine);
        for (const QRect& r : rects_) {
            // Moving the rectangle to widget coordinates, shrinking it by kLine-1 and shifting it
            // by kLine/2 keeps the 2-pixel stroke, which a pen centres on the path, within r's own
            // pixels.
            const QRect local = r.translated(-origin).adjusted(0, 0, -kLine + 1, -kLine + 1);
            // White under black dots: visible on any background.
            p.setPen(QPen(Qt::white, kLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(local.translated(kLine / 2, kLine / 2));
            p.setPen(pen);
            p.drawRect(local.translated(kLine / 2, kLine / 2));
        }
    }

private:
    std::vector<QRect> rects_;
};

QRect Union(const std::vector<QRect>& rects)
{
    QRect u;
    for (const QRect& r : rects)
        u = u.united(r);
    return u;
}

// The lines of the rectangles, relative to origin.
QRegion Ring(const std::vector<QRect>& rects, QPoint origin)
{
    QRegion region;
    for (const QRect& r : rects) {
        const QRect local = r.translated(-origin);
        // Each rectangle minus its interior inset by kLine leaves only its 2-pixel border band, so
        // the floating window's mask lets nothing else of it show.
        region += QRegion(local).subtracted(QRegion(local.adjusted(kLine, kLine, -kLine, -kLine)));
    }
    return region;
}

}  // namespace

TDragOutline::TDragOutline() = default;

TDragOutline::~TDragOutline()
{
    delete overlay_.data();
    delete floating_.data();
}

std::vector<QRect> TDragOutline::OutlineRects(const QRect& rect, bool stepped)
{
    std::vector<QRect> rects{rect};
    if (stepped)
        for (int k = 1; k <= 2; ++k)
            rects.push_back(rect.translated(k * kStep, k * kStep));
    return rects;
}

void TDragOutline::Show(const QRect& screenRect, bool stepped, QWidget* window)
{
    rects_ = OutlineRects(screenRect, stepped);
    const QRect area = Union(rects_);
    const QRect windowArea = window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) : QRect();
    // The overlay is used only when the whole union fits inside the window's screen area; an
    // outline that sticks out even partly uses the floating window.
    overWindow_ = window && windowArea.contains(area);
    if (overWindow_) {
        if (floating_)
            floating_->hide();
        // An overlay made for another window is deleted and made again as a child of this one.
        if (!overlay_ || overlay_->parentWidget() != window) {
            delete overlay_.data();
            overlay_ = new TOutlineWidget(window, Qt::Widget);
        }
        // The overlay covers the window's whole client area, because the rectangles are painted at
        // any place inside it.
        overlay_->setGeometry(window->rect());
        static_cast<TOutlineWidget*>(overlay_.data())->SetRects(rects_);
        overlay_->raise();
        overlay_->show();
        return;
    }
    if (overlay_)
        overlay_->hide();
    if (!floating_)
        floating_ = new TOutlineWidget(
            nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    floating_->setGeometry(area);
    // The mask is built relative to area's top-left, which is the floating widget's origin after
    // setGeometry.
    floating_->setMask(Ring(rects_, area.topLeft()));
    static_cast<TOutlineWidget*>(floating_.data())->SetRects(rects_);
    floating_->show();
    floating_->raise();
}

void TDragOutline::Hide()
{
    rects_.clear();
    if (overlay_)
        overlay_->hide();
    if (floating_)
        floating_->hide();
}

bool TDragOutline::Shown() const
{
    return (overlay_ && overlay_->isVisible()) || (floating_ && floating_->isVisible());
}

bool TDragOutline::OverWindow() const { return overWindow_; }

// The widget chosen by the last Show; null when that one was never created.
QWidget* TDragOutline::Widget() const { return overWindow_ ? overlay_.data() : floating_.data(); }

}  // namespace lum
