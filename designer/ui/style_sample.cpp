/*
 * Draws the sample shape. The widget holds its own pen and brush, each setter assigns into them
 * and repaints, and paintEvent draws one rectangle through a painter canvas.
 */
#include "designer/ui/style_sample.h"

#include "framework/graphics/painter_canvas.h"

#include <QPainter>

namespace lum {

TStyleSample::TStyleSample(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Sample"));
    setMinimumSize(64, 32);
}

void TStyleSample::SetPen(const TPen& pen)
{
    pen_.Assign(&pen);
    update();
}

void TStyleSample::SetBrush(const TBrush& brush)
{
    brush_.Assign(&brush);
    update();
}

QIcon TStyleSample::ColorSwatch(TColor color)
{
    QPixmap face(16, 16);
    // The colour fills the 16-by-16 square, which is then framed by a one-pixel black border.
    face.fill(ToQColor(color));
    QPainter painter(&face);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(face);
}

void TStyleSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is cleared to the window colour first; the rectangle is inset 4 pixels on
    // each side.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    TPainterCanvas canvas(&painter, logicalDpiX(), logicalDpiY(), Rect(0, 0, width(), height()));
    canvas.Pen()->Assign(&pen_);
    canvas.Brush()->Assign(&brush_);
    canvas.Rectangle(4, 4, width() - 4, height() - 4);
    canvas.End();
}

}  // namespace lum
