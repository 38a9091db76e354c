/*
 * Implements TPainterCanvas and its two subclasses, which carry out the canvas's drawing
 * operations with a QPainter. The painter is either one the canvas owns and begins on a device, or
 * one lent by the caller whose state is saved on construction and restored by End. While a path is
 * being recorded, each drawing operation adds to path_. Otherwise it sets the composition mode,
 * pen, brush and background through ApplyMode, draws, and reports the area it touched through
 * Drawn. solid_ keeps areas known to hold one colour so that DoFillRect can skip fills that change
 * nothing, and lending the painter through Painter stops that tracking.
 */
#include "framework/graphics/painter_canvas.h"

#include "framework/format/rounding.h"

#include <cmath>

namespace lum {

LUM_REGISTER(TPainterCanvas)
LUM_REGISTER(TImageCanvas)
LUM_REGISTER(TScreenCanvas)

namespace {

// Text whose pixel size is above this is not drawn directly: it goes through the save/restore path
// of DoExtTextOut and is filled as outlines.
constexpr int kLargestCachedGlyph = 512;

// Needs at least one point, since the first one is read without a check. Every later point adds a
// straight segment, and closed joins the last point back to the first.
QPainterPath PolyPath(const std::vector<TPoint>& points, bool closed)
{
    QPainterPath p;
    p.moveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        p.lineTo(points[i].X, points[i].Y);
    if (closed)
        p.closeSubpath();
    return p;
}

QPolygon ToQPolygon(const std::vector<TPoint>& points)
{
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const TPoint& p : points)
        poly << QPoint(p.X, p.Y);
    return poly;
}

}  // namespace

TPainterCanvas::TPainterCanvas(QPaintDevice* device, int pixelsPerInchX, int pixelsPerInchY)
    : TCanvas(pixelsPerInchX, pixelsPerInchY)
{
    Begin(device);
}

TPainterCanvas::TPainterCanvas(QPainter* painter, int pixelsPerInchX, int pixelsPerInchY, const TRect& deviceRect)
    : TCanvas(pixelsPerInchX, pixelsPerInchY), deviceRect_(deviceRect)
{
    // A null painter or an inactive one throws before any state is saved, so End never restores a
    // save that was not made.
    if (!painter || !painter->isActive())
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    // What the canvas changes goes back with End.
    painter->save();
    painter_ = painter;
    // borrowed_ makes End restore the caller's painter instead of ending it.
    borrowed_ = true;
    // Shapes and lines are drawn aliased and text smoothed. Begin applies the same two hints to
    // the owned painter.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

TPainterCanvas::TPainterCanvas(int pixelsPerInchX, int pixelsPerInchY) : TCanvas(pixelsPerInchX, pixelsPerInchY) {}

TPainterCanvas::~TPainterCanvas() { End(); }

void TPainterCanvas::Begin(QPaintDevice* device)
{
    if (!device)
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    // The device rectangle always starts at 0,0 and has the device's width and height.
    deviceRect_ = Rect(0, 0, device->width(), device->height());
    painter_ = &own_;
    if (!painter_->begin(device))
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

// Can be called more than once, because painter_ is null after the first call. TImageCanvas calls
// it in its own destructor, before image_ is destroyed, and the base destructor's call then
// returns at once.
void TPainterCanvas::End()
{
    if (!painter_)
        return;
    if (borrowed_) {
        if (painter_->isActive())
            painter_->restore();
    } else if (painter_->isActive()) {
        painter_->end();
    }
    painter_ = nullptr;
}

// A psClear pen draws nothing. A width of 0 or less becomes 1, so pens of width 0 and 1 both get
// flat caps, miter joins and the dash patterns below, while wider pens get round caps and joins.
QPen TPainterCanvas::MakePen() const
{
    const TPen& p = *Pen();
    if (p.Style() == psClear)
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(p.Color()));
    const int width = std::max(1, p.Width());
    pen.setWidth(width);
    if (width <= 1) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        // Cosmetic dash patterns in pixels; wide pens draw solid.
        switch (p.Style()) {
        case psDash: pen.setDashPattern({18, 6}); break;
        case psDot: pen.setDashPattern({3, 3}); break;
        case psDashDot: pen.setDashPattern({9, 6, 3, 6}); break;
        case psDashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// Any style not listed falls back to a solid brush.
QBrush TPainterCanvas::MakeBrush() const
{
    const TBrush& b = *Brush();
    const QColor c = ToQColor(b.Color());
    switch (b.Style()) {
    case bsSolid: return QBrush(c);
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: return QBrush(c, Qt::HorPattern);
    case bsVertical: return QBrush(c, Qt::VerPattern);
    case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case bsCross: return QBrush(c, Qt::CrossPattern);
    case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    }
    return QBrush(c);
}

// Sets the composition mode, pen, brush and background for the current pen mode before every
// shape. pmBlack and pmWhite keep normal source-over drawing but recolour the pen and brush, and
// only where those actually draw. pmNop returns false before any painter state changes, and
// callers then skip drawing.
bool TPainterCanvas::ApplyMode()
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (Pen()->Mode()) {
    case pmNop: return false;
    case pmCopy:
    case pmBlack:
    case pmWhite: break;
    case pmNot: mode = QPainter::RasterOp_NotDestination; break;
    case pmNotCopy: mode = QPainter::RasterOp_NotSource; break;
    case pmMergePenNot: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case pmMerge: mode = QPainter::RasterOp_SourceOrDestination; break;
    case pmNotMerge: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case pmMask: mode = QPainter::RasterOp_SourceAndDestination; break;
    case pmNotMask: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case pmXor: mode = QPainter::RasterOp_SourceXorDestination; break;
    case pmNotXor: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    }
    SetCompositionMode(mode);
    QPen pen = MakePen();
    QBrush brush = MakeBrush();
    if (Pen()->Mode() == pmBlack || Pen()->Mode() == pmWhite) {
        const QColor c = Pen()->Mode() == pmBlack ? Qt::black : Qt::white;
        if (pen.style() != Qt::NoPen)
            pen.setColor(c);
        if (brush.style() != Qt::NoBrush)
            brush.setColor(c);
    }
    SetPainterPen(pen);
    SetPainterBrush(brush);
    SetBackgroundMode(BkMode() == bkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    SetPainterBackground(ToQColor(BkColor()));
    return true;
}

// Pen width (at least 1) plus 2 pixels. For example, a 5-pixel pen widens the marked area by 7 on
// each side.
int TPainterCanvas::PenMargin() const { return std::max(1, Pen()->Width()) + 2; }

// Widens the normalised rectangle by margin on every side and tells solid_ that those pixels are
// no longer known. There is nothing to do once the painter was lent out or while solid_ is empty.
void TPainterCanvas::Drawn(const TRect& r, int margin)
{
    if (lent_ || solid_.Empty())
        return;
    const TRect n = r.Normalized();
    solid_.Drawn(Rect(n.Left - margin, n.Top - margin, n.Right + margin, n.Bottom + margin));
}

// toAlignedRect rounds outward to whole pixels, so a fractional bounding box is never
// under-marked.
void TPainterCanvas::Drawn(const QRectF& r, int margin) { Drawn(TRect::FromQRect(r.toAlignedRect()), margin); }

// One less in width and height keeps a 1-pixel outline on r's last column and row: r from 0,0 to
// 10,10 gives a 9 by 9 outline covering pixels 0 to 9. A psInsideFrame pen wider than 1 is inset
// by half its width (2 for a 4-pixel pen) so its stroke stays inside r.
QRectF TPainterCanvas::OutlineRect(const TRect& r) const
{
    QRectF q(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    if (Pen()->Style() == psInsideFrame && Pen()->Width() > 1) {
        const double inset = Pen()->Width() / 2.0;
        q.adjust(inset, inset, -inset, -inset);
    }
    return q;
}

void TPainterCanvas::Shape(const QPainterPath& shape)
{
    if (InPath()) {
        path_.addPath(shape);
        return;
    }
    if (!Ready() || !ApplyMode())
        return;
    painter_->drawPath(shape);
    Drawn(shape.boundingRect(), PenMargin());
}

void TPainterCanvas::DoMoveTo(TPoint p)
{
    if (InPath())
        path_.moveTo(p.X, p.Y);
}

// A line recorded into an empty path starts it at from, so the segment keeps its starting point.
void TPainterCanvas::DoLineTo(TPoint from, TPoint to)
{
    if (InPath()) {
        if (path_.elementCount() == 0)
            path_.moveTo(from.X, from.Y);
        path_.lineTo(to.X, to.Y);
        return;
    }
    if (!Ready() || !ApplyMode())
        return;
    painter_->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
    // The end point is inclusive, hence the +1. Drawn normalises the rectangle, so lines drawn
    // right to left or upward are marked correctly too.
    Drawn(Rect(from.X, from.Y, to.X + 1, to.Y + 1), PenMargin());
}

void TPainterCanvas::DoPolyline(const std::vector<TPoint>& points)
{
    if (InPath()) {
        path_.addPath(PolyPath(points, false));
        return;
    }
    if (!Ready() || !ApplyMode())
        return;
    const QPolygon polygon = ToQPolygon(points);
    painter_->drawPolyline(polygon);
    Drawn(TRect::FromQRect(polygon.boundingRect()), PenMargin());
}

void TPainterCanvas::DoPolygon(const std::vector<TPoint>& points)
{
    if (InPath()) {
        path_.addPath(PolyPath(points, true));
        return;
    }
    if (!Ready() || !ApplyMode())
        return;
    const QPolygon polygon = ToQPolygon(points);
    // The metafile's fill mode selects winding or odd-even filling for self-crossing polygons.
    painter_->drawPolygon(polygon, PolyFillMode() == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
    Drawn(TRect::FromQRect(polygon.boundingRect()), PenMargin());
}

void TPainterCanvas::DoRectangle(const TRect& r)
{
    if (InPath()) {
        QPainterPath p;
        p.addRect(OutlineRect(r));
        path_.addPath(p);
        return;
    }
    if (!Ready() || !ApplyMode())
        return;
    painter_->drawRect(OutlineRect(r));
    Drawn(r, PenMargin());
}

void TPainterCanvas::DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    QPainterPath p;
    // QPainterPath takes corner radii, so the corner ellipse's width and height are halved: a 20
    // by 10 corner gives radii 10 and 5.
    p.addRoundedRect(OutlineRect(r), cornerWidth / 2.0, cornerHeight / 2.0);
    Shape(p);
}

void TPainterCanvas::DoEllipse(const TRect& r)
{
    if (InPath()) {
        QPainterPath p;
        p.addEllipse(OutlineRect(r));
        path_.addPath(p);
        return;
    }
    if (!Ready() || !ApplyMode())
        return;
    painter_->drawEllipse(OutlineRect(r));
    Drawn(r, PenMargin());
}

// Always false once the painter was lent out or painting has ended. Otherwise only the part of r
// inside the clip is asked about, since only that part could have been painted.
bool TPainterCanvas::KnownFilled(const TRect& r, TColor color) const
{
    if (lent_ || !painter_)
        return false;
    TRect area = r.Normalized();
    if (const auto clip = ClipRegion())
        area = area.Intersected(*clip);
    return solid_.Covers(area, ToQColor(color).rgb());
}

void TPainterCanvas::DoFillRect(const TRect& r)
{
    if (!Ready())
        return;
    // A solid fill of what already has its colour changes nothing; a band
    // and then each text box in it are filled alike.
    const bool solid = Brush()->Style() == bsSolid && !lent_;
    // Only the clipped part is painted, so only that part is checked against solid_ and recorded
    // afterwards.
    TRect area = r;
    if (const auto clip = ClipRegion())
        area = area.Intersected(*clip);
    const QRgb color = ToQColor(Brush()->Color()).rgb();
    if (solid && solid_.Covers(area, color))
        return;
    SetCompositionMode(QPainter::CompositionMode_SourceOver);
    SetBackgroundMode(BkMode() == bkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    SetPainterBackground(ToQColor(BkColor()));
    // What fillRect does, without putting the pen and brush back after
    // every rectangle: each drawing call sets its own.
    SetPainterPen(QPen(Qt::NoPen));
    SetPainterBrush(MakeBrush());
    painter_->drawRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
    // A solid fill records the area as holding its colour. A hatched or other fill only marks the
    // area as unknown.
    if (solid)
        solid_.Filled(area, color);
    else
        Drawn(r, 1);
}

// Like the setters below, this changes the painter only when the mode differs.
void TPainterCanvas::SetCompositionMode(QPainter::CompositionMode mode)
{
    if (painter_->compositionMode() != mode)
        painter_->setCompositionMode(mode);
}

// A painter marks its state changed on every set, and a printer or PDF
// writer writes the state out again for each change: only real changes are
// set.
void TPainterCanvas::SetPainterPen(const QPen& pen)
{
    if (painter_->pen() != pen)
        painter_->setPen(pen);
}

void TPainterCanvas::SetPainterBrush(const QBrush& brush)
{
    if (painter_->brush() != brush)
        painter_->setBrush(brush);
}

void TPainterCanvas::SetBackgroundMode(Qt::BGMode mode)
{
    if (painter_->backgroundMode() != mode)
        painter_->setBackgroundMode(mode);
}

void TPainterCanvas::SetPainterBackground(const QColor& color)
{
    // The background is held as a brush, so the wanted colour is compared as a brush.
    if (painter_->background() != QBrush(color))
        painter_->setBackground(color);
}

void TPainterCanvas::SetPainterFont(const QFont& font)
{
    if (painter_->font() != font)
        painter_->setFont(font);
}

// Draws a dotted white outline XORed onto the device, so drawing the same rectangle a second time
// puts the pixels back. The painter state is saved around it so the XOR mode and dotted pen do not
// affect later drawing.
void TPainterCanvas::DoDrawFocusRect(const TRect& r)
{
    if (!Ready() || r.IsEmpty())
        return;
    painter_->save();
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setWidth(1);
    pen.setDashPattern({1, 1});
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    painter_->restore();
    Drawn(r, 1);
}

// PlaceText supplies the metric, width, left offset, baseline and placing transform. Inside a path
// the glyph outlines are added instead. Upright text of at most kLargestCachedGlyph pixels with no
// clip of its own takes the direct branch through the change-only setters. All other text is drawn
// under save and restore with the placing transform applied.
void TPainterCanvas::DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text)
{
    const QFont& font = Measure().Font();
    const TTextPlacement placed = PlaceText(x, y, text);
    const TTextMetric& tm = placed.metric;
    const int width = placed.width;
    const int dx = placed.left;
    const int baseline = placed.baseline;
    const QTransform& place = placed.place;

    if (InPath()) {
        for (const auto& poly : TextOutline(font, text, QPointF(dx, baseline), place))
            path_.addPath(PolyPath(poly, true));
        return;
    }
    if (!Ready())
        return;
    if (!(rect && (options & textout::kClipped)) && Font()->Escapement() == 0 &&
        font.pixelSize() <= kLargestCachedGlyph) {
        // Upright text without a clip of its own is drawn where it goes,
        // with nothing to save and put back.
        SetCompositionMode(QPainter::CompositionMode_SourceOver);
        if (rect && (options & textout::kOpaque)) {
            const TRect n = rect->Normalized();
            painter_->fillRect(QRect(n.Left, n.Top, n.Width(), n.Height()), ToQColor(BkColor()));
        }
        const QPoint origin(x, y);
        // The text cell in device pixels. With origin 100,200, dx 0, baseline 30 and ascent 24,
        // its top is 200 + 30 - 24 = 206.
        const QRect cell(origin + QPoint(dx, baseline - tm.Ascent), QSize(width, tm.Height));
        if (BkMode() == bkOpaque)
            painter_->fillRect(cell, ToQColor(BkColor()));
        // The background, when wanted, is filled above; the painter's own
        // mode may still be opaque from an earlier fill.
        SetBackgroundMode(Qt::TransparentMode);
        SetPainterFont(font);
        SetPainterPen(QPen(ToQColor(Font()->Color())));
        painter_->drawText(QPointF(origin + QPoint(dx, baseline)), text);
        // Glyphs may reach past their cell (slanted, accented, swashed):
        // a line's height around it holds them.
        Drawn(TRect::FromQRect(cell), tm.Height + 2);
        if (rect && (options & textout::kOpaque))
            Drawn(*rect, 1);
        return;
    }
    // The area reached by transformed, clipped or outline-filled text is not worked out here, so
    // all known solid areas are dropped instead.
    solid_.Forget();
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (rect && (options & textout::kOpaque)) {
        const TRect n = rect->Normalized();
        painter_->fillRect(QRect(n.Left, n.Top, n.Width(), n.Height()), ToQColor(BkColor()));
    }
    if (rect && (options & textout::kClipped)) {
        const TRect n = rect->Normalized();
        painter_->setClipRect(QRect(n.Left, n.Top, n.Width(), n.Height()), Qt::IntersectClip);
    }
    // place is combined with the painter's existing transform, so dx and baseline below are in the
    // text's placed frame, not at x,y.
    painter_->setTransform(place, true);
    if (BkMode() == bkOpaque)
        painter_->fillRect(QRect(dx, baseline - tm.Ascent, width, tm.Height), ToQColor(BkColor()));
    if (font.pixelSize() > kLargestCachedGlyph) {
        // Very large type is filled as outlines: glyph caches would hold
        // images of the whole glyph.
        QPainterPath glyphs;
        glyphs.addText(QPointF(dx, baseline), font, text);
        // Smoothing for the outlines is switched on only until the restore below.
        painter_->setRenderHint(QPainter::Antialiasing, true);
        painter_->fillPath(glyphs, ToQColor(Font()->Color()));
    } else {
        // The background, when wanted, is filled above; the painter's own
        // mode may still be opaque from an earlier fill.
        painter_->setBackgroundMode(Qt::TransparentMode);
        painter_->setFont(font);
        painter_->setPen(ToQColor(Font()->Color()));
        painter_->drawText(QPointF(dx, baseline), text);
    }
    painter_->restore();
}

void TPainterCanvas::DoExtTextOutDistances(int x, int y, uint32_t options, const TRect* rect, const QString& text,
                                           const std::vector<int>& distances)
{
    // Where the font's own advances are the cells (a fixed-pitch face at
    // its size), the text goes in one call; otherwise character by
    // character.
    if (Measure().Advances(text) == distances) {
        DoExtTextOut(x, y, options, rect, text);
        return;
    }
    TCanvas::DoExtTextOutDistances(x, y, options, rect, text, distances);
}

// Copies the src part of the image. A negative destination width or height mirrors that part on
// the matching axis, and the normalised rectangle is the one drawn. For example, a width of -50 is
// drawn flipped left to right in a 50-wide rectangle. smHalftone turns on smooth scaling until the
// restore.
void TPainterCanvas::DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode)
{
    if (!Ready())
        return;
    QImage part = image.copy(src.ToQRect());
    if (dest.Width() < 0 || dest.Height() < 0)
        part = part.mirrored(dest.Width() < 0, dest.Height() < 0);
    const TRect d = dest.Normalized();
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, mode == smHalftone);
    painter_->drawImage(QRect(d.Left, d.Top, d.Width(), d.Height()), part);
    painter_->restore();
    Drawn(d, 1);
}

// The canvas's clip region replaces the painter's clip, and no region switches clipping off.
// Restoring a level and setting the clip both only reapply the region.
void TPainterCanvas::ApplyClip()
{
    if (!Ready())
        return;
    if (const auto clip = ClipRegion())
        painter_->setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()));
    else
        painter_->setClipping(false);
}

void TPainterCanvas::DoRestoreDC(int) { ApplyClip(); }

void TPainterCanvas::DoSetClip(bool, const TRect&) { ApplyClip(); }

void TPainterCanvas::DoBeginPath() { path_ = QPainterPath(); }

void TPainterCanvas::DoCloseFigure() { path_.closeSubpath(); }

void TPainterCanvas::DoAbortPath() { path_ = QPainterPath(); }

// path_ is emptied before the readiness check, so a path is used up even when nothing is drawn.
void TPainterCanvas::DoPathOutput(bool stroke, bool fill)
{
    QPainterPath p = path_;
    path_ = QPainterPath();
    if (!Ready() || !ApplyMode())
        return;
    p.setFillRule(PolyFillMode() == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
    // The pen and brush are switched off directly, not through the setters. This is harmless
    // because the next ApplyMode compares against the painter's current pen and brush and sets
    // them again.
    if (!stroke)
        painter_->setPen(Qt::NoPen);
    if (!fill)
        painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(p);
    Drawn(p.boundingRect(), PenMargin());
}

// ---- TImageCanvas

TImageCanvas::TImageCanvas(int width, int height, int pixelsPerInch, QImage::Format format)
    : TPainterCanvas(pixelsPerInch, pixelsPerInch)
{
    // The sides must be positive and the area at most 2^28 pixels. The product is taken in 64 bits
    // so that, for example, 20000 by 20000 (400 million) is rejected instead of overflowing int.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > (int64_t(1) << 28))
        throw EInvalidOperation(QStringLiteral("Invalid image size %1 x %2").arg(width).arg(height));
    image_ = QImage(width, height, format);
    if (image_.isNull())
        throw EInvalidOperation(QStringLiteral("Out of memory for a %1 x %2 image").arg(width).arg(height));
    image_.fill(Qt::white);
    // Dots per metre are the pixels per inch divided by 0.0254 metres and then rounded: 96 per
    // inch is about 3779.5 per metre.
    const int dpm = RoundClamped(PixelsPerInchX() / 0.0254);
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(RoundClamped(PixelsPerInchY() / 0.0254));
    // Painting begins only after the image exists and is filled, since Begin needs a valid device.
    Begin(&image_);
}

// A deep copy, so the caller's image is unaffected by painting that continues on image_.
QImage TImageCanvas::Image() { return image_.copy(); }

}  // namespace lum
