// TQRShape: a rectangle, an ellipse or lines drawn with its own pen and
// brush. It prints on the final pass only; its lines sit on halves of its
// size taken in report units.
#pragma once

#include "engine/printables/printable.h"
#include "framework/graphics/graphics_objects.h"

#include <memory>

namespace lum {

LUM_ENUM(TQRShapeType, qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft)

class TQRShape : public TQRPrintable {
    LUM_OBJECT(TQRShape, TQRPrintable)
public:
    explicit TQRShape(TComponent* owner);
    ~TQRShape() override;

    TQRShapeType Shape() const { return shape_; }
    void SetShape(TQRShapeType value);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* pen) { pen_->Assign(pen); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* brush) { brush_->Assign(brush); }

    void Print(double ofsX, double ofsY) override;
    void Paint(TCanvas& canvas) override;

private:
    void StyleChanged(TObject* sender);

    TQRShapeType shape_ = qrsRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};

}  // namespace lum
