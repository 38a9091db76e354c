// A shape printable as the shape variants publish it (Shape, Pen, Brush),
// for the filters that read shapes by their property names. Registered in
// ks_document_filter_test.cpp.
#pragma once

#include "engine/printables/printable.h"
#include "framework/graphics/graphics_objects.h"

#include <memory>

namespace lum {

namespace shapetest {
// The shape kinds, by the names the filters read.
LUM_ENUM(TTestShapeKind, qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft)
}  // namespace shapetest
using namespace shapetest;

class TTestShapePrintable : public TQRPrintable {
    LUM_OBJECT(TTestShapePrintable, TQRPrintable)
public:
    explicit TTestShapePrintable(TComponent* owner) : TQRPrintable(owner) {}
    TTestShapeKind Shape() const { return shape_; }
    void SetShape(TTestShapeKind v) { shape_ = v; }
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* v) { pen_->Assign(v); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* v) { brush_->Assign(v); }

private:
    TTestShapeKind shape_ = qrsRectangle;
    std::unique_ptr<TPen> pen_ = std::make_unique<TPen>();
    std::unique_ptr<TBrush> brush_ = std::make_unique<TBrush>();
};

}  // namespace lum
