// The sample shape of the brush and pen dialogs: a rectangle drawn with the
// pen and brush being chosen, through the same canvas the reports paint on.
#pragma once

#include "framework/graphics/graphics_objects.h"

#include <QIcon>
#include <QWidget>

namespace lum {

class TStyleSample : public QWidget {
    Q_OBJECT
public:
    explicit TStyleSample(QWidget* parent = nullptr);

    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    void SetPen(const TPen& pen);
    void SetBrush(const TBrush& brush);
    // The face of a colour button: a small square of the colour.
    static QIcon ColorSwatch(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPen pen_;
    TBrush brush_;
};

}  // namespace lum
