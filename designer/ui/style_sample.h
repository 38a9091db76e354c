// The sample shape of the brush and pen dialogs: a rectangle drawn with the
// pen and brush being chosen, through the same canvas the reports paint on.
#pragma once

#include "framework/graphics/graphics_objects.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPen pen_;
    TBrush brush_;
};

}  // namespace lum
