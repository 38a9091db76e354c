/*
 * A flat tool button that paints its own face, drawing text, an image-list image, an optional
 * colour line and a latch frame. Its property setters store the value and repaint. Presses record
 * the Shift state as a latch and note that the press began on the button. A release over the
 * button then puts grouped buttons down and emits Clicked. SetDown keeps one button per nonzero
 * group index down among the direct children of a parent, and DownChanged drops the latch of any
 * button put up.
 */
#include "designer/ui/lum_button.h"

#include "framework/graphics/graphics_objects.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace lum {

namespace {

// The strip the text takes at the bottom of a button with both text and image.
constexpr int kTextStrip = 15;

}  // namespace

TLumButton::TLumButton(QWidget* parent) : QAbstractButton(parent)
{
    // Clicking never takes the keyboard focus from the window's other controls.
    setFocusPolicy(Qt::NoFocus);
    resize(28, 28);
}

void TLumButton::SetShowColor(bool v)
{
    // Every setter returns early on an equal value, so assigning the current value causes no
    // repaint.
    if (v == showColor_)
        return;
    showColor_ = v;
    update();
}

void TLumButton::SetPenColor(TColor v)
{
    if (v == penColor_)
        return;
    penColor_ = v;
    update();
}

void TLumButton::SetImages(TImageList* v)
{
    if (v == images_.Get())
        return;
    images_ = v;
    update();
}

void TLumButton::SetImageIndex(int v)
{
    if (v == imageIndex_)
        return;
    imageIndex_ = v;
    update();
}

void TLumButton::SetText(const QString& v)
{
    if (v == text_)
        return;
    text_ = v;
    update();
}

void TLumButton::SetFlat(bool v)
{
    if (v == flat_)
        return;
    flat_ = v;
    update();
}

void TLumButton::SetDown(bool v)
{
    if (v == down_)
        return;
    down_ = v;
    // Only a button going down with a nonzero group puts siblings up, and it checks only the
    // direct children of its parent. Each sibling put up gets DownChanged so it drops its latch
    // and repaints. Putting a button up never puts another down.
    if (down_ && groupIndex_ != 0 && parentWidget()) {
        for (TLumButton* other : parentWidget()->findChildren<TLumButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != this && other->groupIndex_ == groupIndex_ && other->down_) {
                other->down_ = false;
                other->DownChanged();
            }
    }
    DownChanged();
}

void TLumButton::DownChanged()
{
    // A latched button lets go of its latch once another of its group is down.
    if (shiftLatched_ && !down_)
        shiftLatched_ = false;
    update();
}

QPoint TLumButton::ImagePos() const
{
    const TImageList* list = images_.Get();
    // Without an image list the palette image size is used, so the position is still defined.
    const int w = list ? list->Width() : kPaletteImageSize;
    const int h = list ? list->Height() : kPaletteImageSize;
    const int x = (width() - w) / 2;
    // Example: a 28x28 button with 16x16 images and a text gives x = (28-16)/2 = 6 and y =
    // (28-16-15)/2 = -1. The next line clamps y to 0.
    const int y = (height() - h - (text_.isEmpty() ? 0 : kTextStrip)) / 2;
    return {std::max(x, 0), std::max(y, 0)};
}

QSize TLumButton::sizeHint() const { return {28, 28}; }

void TLumButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    // The speed-button face: flat buttons show edges only when hovered or down.
    p.fillRect(r, down_ ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
    // Sunken while held down, or while the mouse keeps pressed a press that began on this button.
    const bool sunken = down_ || (pressedInside_ && isDown());
    if (!flat_ || hover_ || sunken) {
        p.setPen(sunken ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (!text_.isEmpty()) {
        p.setPen(isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(0, 0, width(), height() - kTextStrip), Qt::AlignCenter, text_);
    }
    // An index outside the list, including the default -1, draws no image.
    if (TImageList* list = images_.Get(); list && imageIndex_ >= 0 && imageIndex_ < list->Count()) {
        const QImage image = list->Image(imageIndex_);
        // A sunken face shifts the image one pixel right and down, so the image looks pressed.
        const QPoint at = ImagePos() + (sunken ? QPoint(1, 1) : QPoint());
        if (isEnabled()) {
            p.drawImage(at, image);
        } else {
            // Disabled buttons draw the style's greyed version of the image instead of the image
            // itself.
            QPixmap pixmap = QPixmap::fromImage(image);
            p.drawPixmap(at, style()->generatedIconPixmap(QIcon::Disabled, pixmap, nullptr));
        }
    }
    if (showColor_) {
        p.setPen(QPen(ToQColor(penColor_), 5, Qt::SolidLine, Qt::FlatCap));
        // A 5-pixel line with flat caps, 5 pixels above the bottom edge, running from x = 4 to
        // width - 5.
        p.drawLine(4, height() - 5, width() - 5, height() - 5);
    }
    if (shiftLatched_) {
        p.setPen(QPen(ToQColor(clBlue), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TLumButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Recorded on every left press, so a press without Shift also clears an earlier latch.
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        if (shift != shiftLatched_) {
            shiftLatched_ = shift;
            update();
        }
        pressedInside_ = true;
    }
    QAbstractButton::mousePressEvent(event);
}

void TLumButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Computed before pressedInside_ is reset and before the base class handles the release.
    const bool inside =
        pressedInside_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressedInside_ = false;
    QAbstractButton::mouseReleaseEvent(event);
    // A release outside the button or on a disabled button emits nothing.
    if (!inside || !isEnabled())
        return;
    // Grouped buttons go down and stay down. Ungrouped ones only emit the signal.
    if (groupIndex_ != 0)
        SetDown(true);
    emit Clicked();
}

void TLumButton::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TLumButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TLumButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

}  // namespace lum
