#include "framework/controls/control_painter.h"

#include "framework/graphics/painter_canvas.h"

namespace lum {

namespace {

void PaintOne(TPainterCanvas& canvas, QPainter& painter, TControl* control, TPoint origin, const TRect& clip,
              const TPaintTreeOptions& options)
{
    const TRect own = Bounds(origin.X, origin.Y, control->Width(), control->Height()).Intersected(clip);
    if (own.IsEmpty())
        return;
    painter.save();
    canvas.SaveDC();
    painter.translate(origin.X, origin.Y);
    canvas.SetClipRect(own.Translated(-origin.X, -origin.Y));
    // Every control starts from the same attributes, whatever the one
    // before it left behind.
    const TPen pen;
    canvas.SetPen(&pen);
    canvas.SetFont(control->Font());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(control->Color());
    // Text starts on a transparent background: a painter keeps the mode of
    // the last fill, which would box the next text in white.
    canvas.SetBkMode(bkTransparent);
    if (control->ControlStyle().Contains(csOpaque))
        canvas.FillRect(control->ClientRect());
    try {
        control->Paint(canvas);
    } catch (const std::exception& e) {
        // One failing control must not take the rest of the picture with it.
        qWarning("Painting %s failed: %s", qPrintable(control->Name()), e.what());
    }
    canvas.RestoreDC();
    painter.restore();

    auto* container = dynamic_cast<TWinControl*>(control);
    if (!container || (options.skipChildren && options.skipChildren(container)))
        return;
    const TPoint scroll = container->ScrollOffset();
    const std::vector<TControl*> children = container->ControlList();
    TWeak<TWinControl> alive(container);
    for (TControl* child : children) {
        if (!alive || container->IndexOfControl(child) < 0 || !child->Visible())
            continue;
        PaintOne(canvas, painter, child, {origin.X + child->Left() - scroll.X, origin.Y + child->Top() - scroll.Y},
                 own, options);
    }
}

}  // namespace

void PaintControlTree(TPainterCanvas& canvas, TWinControl* root, const TPaintTreeOptions& options)
{
    QPainter* painter = canvas.Painter();
    if (!painter || !root || !root->Visible())
        return;
    const TRect clip = options.clip.IsEmpty() ? canvas.DeviceRect() : options.clip;
    PaintOne(canvas, *painter, root, options.origin, clip, options);
}

}  // namespace lum
