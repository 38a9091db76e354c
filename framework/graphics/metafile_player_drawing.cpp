// The metafile player's drawing records: lines, polygons, curves, rectangles,
// ellipses, arcs, regions and paths.
#include "framework/graphics/metafile_player.h"

namespace lum::emfplay {

std::vector<QPointF> TPlayer::ReadPoints(TByteReader& r, uint32_t count, bool small)
{
    // The count and the bytes it needs are checked before anything is reserved, and the product is
    // taken in qsizetype so it cannot wrap; the cap of 2^22 points keeps a reservation under 32
    // MiB.
    if (count > kMaxPoints || !r.Has(static_cast<qsizetype>(count) * (small ? 4 : 8)))
        TByteReader::Fail();
    std::vector<QPointF> pts;
    pts.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (small) {
            // 16-bit points are signed, so negative coordinates survive the widening.
            const int16_t x = r.I16();
            const int16_t y = r.I16();
            pts.emplace_back(x, y);
        } else {
            const int32_t x = r.I32();
            const int32_t y = r.I32();
            pts.emplace_back(x, y);
        }
    }
    return pts;
}

std::vector<TPoint> TPlayer::MapAll(const std::vector<QPointF>& pts) const
{
    std::vector<TPoint> out;
    out.reserve(pts.size());
    // Points stay in logical units until here; Map applies the full mapping and world transform to
    // each one.
    for (const QPointF& p : pts)
        out.push_back(Map(p));
    return out;
}

std::vector<TPoint> TPlayer::MapPath(const QPainterPath& path) const
{
    std::vector<TPoint> out;
    // Subpaths are concatenated into one list, so a path of several figures comes out as a single
    // run of points.
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (const QPointF& p : poly)
            out.push_back(Map(p));
    }
    return out;
}

void TPlayer::DrawPolyline(const std::vector<TPoint>& pts)
{
    ApplyShape(true, false);
    canvas_.Polyline(pts);
}

void TPlayer::DrawPolygon(const std::vector<TPoint>& pts)
{
    ApplyShape(true, true);
    canvas_.Polygon(pts);
}

void TPlayer::LineFromPos(const std::vector<QPointF>& pts)
{
    ApplyShape(true, false);
    // dc_.pos is held in logical units and is mapped each time, so it follows later changes to the
    // mapping.
    const TPoint start = Map(dc_.pos);
    // MoveTo is issued only when the canvas pen is not already at the start point.
    if (!(canvas_.PenPos() == start))
        canvas_.MoveTo(start.X, start.Y);
    for (const QPointF& p : pts) {
        const TPoint t = Map(p);
        canvas_.LineTo(t.X, t.Y);
    }
    // An empty list draws nothing and leaves the current position where it was.
    if (!pts.empty())
        dc_.pos = pts.back();
}

QPainterPath TPlayer::Bezier(QPointF start, const std::vector<QPointF>& pts)
{
    QPainterPath path(start);
    // Each group of three points makes one cubic segment, and any one or two leftover points are
    // ignored: 7 points give two curves and drop the last point.
    for (size_t i = 0; i + 2 < pts.size(); i += 3)
        path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    return path;
}

QPainterPath TPlayer::ArcPath(const QRectF& box, QPointF start, QPointF end, int kind)
{
    const QPointF c = box.center();
    // The y difference is negated because device y grows downward, which turns the angles into
    // Qt's counter-clockwise degrees.
    const double a0 = std::atan2(-(start.y() - c.y()), start.x() - c.x()) * 180 / M_PI;
    const double a1 = std::atan2(-(end.y() - c.y()), end.x() - c.x()) * 180 / M_PI;
    double sweep = a1 - a0;
    // The sweep is brought into (0, 360]: a start at 90 and an end at 0 give -90 + 360 = 270, and
    // equal radials give a full 360 circle.
    while (sweep <= 0)
        sweep += 360;
    QPainterPath p;
    // Kind 0 is an open arc, 1 a chord closed straight back to its start, and 2 a pie that starts
    // at the centre so that closing adds both radials.
    if (kind == 2)
        p.moveTo(c);
    else
        p.arcMoveTo(box, a0);
    p.arcTo(box, a0, sweep);
    if (kind != 0)
        p.closeSubpath();
    return p;
}

void TPlayer::DrawShape(const QPainterPath& path, bool closed)
{
    std::vector<TPoint> pts = MapPath(path);
    // A shape that flattens to fewer than two points draws nothing.
    if (pts.size() < 2)
        return;
    if (closed)
        DrawPolygon(pts);
    else
        DrawPolyline(pts);
}

void TPlayer::Region(TByteReader& r, uint32_t cb, std::vector<TRect>& rects)
{
    // The 32-byte header check comes before cb - 32 is computed, so the subtraction cannot wrap.
    if (cb < 32 || !r.Has(cb))
        TByteReader::Fail();
    // The header's size, type, count and region-size words are read here; only the count is used,
    // and the 16 bytes after them, the region bounds, are skipped.
    r.U32();
    r.U32();
    const uint32_t count = r.U32();
    r.U32();
    r.Skip(16);
    // The rectangles must fit inside cb: with cb of 64, at most (64 - 32) / 16 = 2 rectangles are
    // read.
    if (count > (cb - 32) / 16)
        TByteReader::Fail();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
        rects.push_back(Rect(l, t, rr, b));
    }
}

bool TPlayer::PlayDrawing(TByteReader& r, const TRecord& rec)
{
    switch (rec.type) {
    case EMR_POLYGON:
    case EMR_POLYGON16:
    case EMR_POLYLINE:
    case EMR_POLYLINE16: {
        // Skips the bounds rectangle ahead of the point count.
        r.Skip(16);
        const bool small = rec.type == EMR_POLYGON16 || rec.type == EMR_POLYLINE16;
        const std::vector<TPoint> pts = MapAll(ReadPoints(r, r.U32(), small));
        // Fewer than two points draw nothing.
        if (pts.size() < 2)
            break;
        if (rec.type == EMR_POLYGON || rec.type == EMR_POLYGON16)
            DrawPolygon(pts);
        else
            DrawPolyline(pts);
        break;
    }
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16: {
        r.Skip(16);
        LineFromPos(ReadPoints(r, r.U32(), rec.type == EMR_POLYLINETO16));
        break;
    }
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16: {
        r.Skip(16);
        const bool small = rec.type == EMR_POLYBEZIER16 || rec.type == EMR_POLYBEZIERTO16;
        std::vector<QPointF> pts = ReadPoints(r, r.U32(), small);
        const bool to = rec.type == EMR_POLYBEZIERTO || rec.type == EMR_POLYBEZIERTO16;
        // The plain form needs a start point plus at least one triple of points, so four points at
        // least; the "to" form starts from the current position and needs one triple.
        if (pts.empty() || (!to && pts.size() < 4))
            break;
        QPointF start = to ? dc_.pos : pts.front();
        // The first point becomes the path's start and is removed, so the rest group into triples.
        if (!to)
            pts.erase(pts.begin());
        const QPainterPath path = Bezier(start, pts);
        if (to) {
            std::vector<QPointF> flat;
            for (const QPolygonF& poly : path.toSubpathPolygons())
                flat.insert(flat.end(), poly.begin() + (poly.isEmpty() ? 0 : 1), poly.end());
            LineFromPos(flat);
        } else {
            DrawShape(path, false);
        }
        break;
    }
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: {
        r.Skip(16);
        const uint32_t polys = r.U32();
        const uint32_t total = r.U32();
        if (polys > kMaxPoints || !r.Has(static_cast<qsizetype>(polys) * 4))
            TByteReader::Fail();
        std::vector<uint32_t> counts(polys);
        // The counts are summed in 64 bits so they cannot wrap, and the sum must match the stated
        // total; that match keeps every slice below inside pts.
        uint64_t sum = 0;
        for (uint32_t& c : counts) {
            c = r.U32();
            sum += c;
        }
        if (sum != total)
            TByteReader::Fail();
        const bool small = rec.type == EMR_POLYPOLYLINE16 || rec.type == EMR_POLYPOLYGON16;
        // ReadPoints applies the point cap and the byte check to the total.
        const std::vector<QPointF> pts = ReadPoints(r, total, small);
        size_t at = 0;
        const bool polygon = rec.type == EMR_POLYPOLYGON || rec.type == EMR_POLYPOLYGON16;
        for (uint32_t c : counts) {
            std::vector<QPointF> part(pts.begin() + static_cast<qsizetype>(at),
                                      pts.begin() + static_cast<qsizetype>(at + c));
            at += c;
            // Each part of fewer than two points is skipped, but its points are still consumed.
            if (part.size() < 2)
                continue;
            if (polygon)
                DrawPolygon(MapAll(part));
            else
                DrawPolyline(MapAll(part));
        }
        break;
    }
    case EMR_LINETO: {
        const int32_t x = r.I32(), y = r.I32();
        LineFromPos({QPointF(x, y)});
        break;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE: {
        const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
        // Inside a path, this branch is not taken and the rectangle goes through Rectangle.
        if (axisAligned_ && rec.type == EMR_RECTANGLE && (dc_.pen.style & 0x0F) == PS_NULL && !canvas_.InPath()) {
            // Without an outline the fill stops one pixel short of the
            // right and bottom edge: map what is filled, not the box.
            ApplyShape(false, true);
            canvas_.FillRect(MapRect(l, t, double(rr) - 1, double(b) - 1));
        } else if (axisAligned_) {
            ApplyShape(true, true);
            const TRect box = MapRect(l, t, rr, b);
            if (rec.type == EMR_RECTANGLE)
                canvas_.Rectangle(box);
            else
                canvas_.Ellipse(box);
        } else {
            // Under rotation or shear the shape is built in logical units and each flattened point
            // is mapped, so it is drawn as a polygon.
            QPainterPath p;
            if (rec.type == EMR_RECTANGLE)
                p.addRect(QRectF(l, t, double(rr) - l, double(b) - t));
            else
                p.addEllipse(QRectF(l, t, double(rr) - l, double(b) - t));
            DrawShape(p, true);
        }
        break;
    }
    case EMR_ROUNDRECT: {
        const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32(), cw = r.I32(), ch = r.I32();
        if (axisAligned_) {
            ApplyShape(true, true);
            const TRect box = MapRect(l, t, rr, b);
            // The corner size is scaled by the magnitude of the transform's diagonal, which is
            // valid only while the mapping is axis-aligned.
            canvas_.RoundRect(box.Left, box.Top, box.Right, box.Bottom, DeviceRound(cw * std::abs(total_.m11())),
                              DeviceRound(ch * std::abs(total_.m22())));
        } else {
            QPainterPath p;
            // Qt takes corner radii, so the record's corner width and height are halved.
            p.addRoundedRect(QRectF(l, t, double(rr) - l, double(b) - t), cw / 2.0, ch / 2.0);
            DrawShape(p, true);
        }
        break;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO: {
        const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
        const int32_t sx = r.I32(), sy = r.I32(), ex = r.I32(), ey = r.I32();
        const QRectF box(l, t, double(rr) - l, double(b) - t);
        // A box with no width or height draws nothing.
        if (box.width() == 0 || box.height() == 0)
            break;
        const int kind = rec.type == EMR_CHORD ? 1 : rec.type == EMR_PIE ? 2 : 0;
        const QPainterPath p = ArcPath(box, QPointF(sx, sy), QPointF(ex, ey), kind);
        if (rec.type == EMR_ARCTO) {
            // Every flattened point is kept, the first one included, so ArcTo draws a line from
            // the current position to the arc's start and leaves the position at its end.
            std::vector<QPointF> flat;
            for (const QPolygonF& poly : p.toSubpathPolygons())
                flat.insert(flat.end(), poly.begin(), poly.end());
            LineFromPos(flat);
        } else {
            DrawShape(p, kind != 0);
        }
        break;
    }
    case EMR_ANGLEARC: {
        const int32_t cx = r.I32(), cy = r.I32();
        // The radius is capped at 2^24, and the corners are computed in double so the box cannot
        // overflow.
        const uint32_t radius = std::min<uint32_t>(r.U32(), 1u << 24);
        const float start = r.F32(), sweep = r.F32();
        if (!std::isfinite(start) || !std::isfinite(sweep))
            break;
        const QRectF box(cx - double(radius), cy - double(radius), 2.0 * radius, 2.0 * radius);
        QPainterPath p;
        p.arcMoveTo(box, start);
        // The sweep is held to ten turns either way, which bounds the number of points flattening
        // can produce.
        p.arcTo(box, start, std::clamp(sweep, -3600.0f, 3600.0f));
        std::vector<QPointF> flat;
        for (const QPolygonF& poly : p.toSubpathPolygons())
            flat.insert(flat.end(), poly.begin(), poly.end());
        // The line runs from the current position to the arc's start, then along the arc.
        LineFromPos(flat);
        break;
    }
    case EMR_FILLRGN:
    // The fill form names a brush handle; the paint form uses the selected brush.
    case 74: {  // fill region, paint region
        r.Skip(16);
        const uint32_t cb = r.U32();
        TObj brush = dc_.brush;
        if (rec.type == EMR_FILLRGN) {
            const uint32_t h = r.U32();
            // A handle with the stock bit takes a stock object; an empty slot or a bad index keeps
            // the selected brush.
            if (h & kStockObject)
                brush = StockObject(h & ~kStockObject);
            else if (TObj* s = Slot(h))
                brush = *s;
        }
        std::vector<TRect> rects;
        Region(r, cb, rects);
        // The brush is swapped in only for ApplyBrush and swapped back, so the selected brush is
        // unchanged after the fill.
        const TObj saved = dc_.brush;
        dc_.brush = brush;
        ApplyBrush();
        ApplyBackground();
        dc_.brush = saved;
        for (const TRect& x : rects)
            canvas_.FillRect(MapRect(x.Left, x.Top, x.Right, x.Bottom));
        break;
    }
    case EMR_BEGINPATH: canvas_.BeginPath(); break;
    case EMR_ENDPATH: canvas_.EndPath(); break;
    case EMR_CLOSEFIGURE: canvas_.CloseFigure(); break;
    case EMR_ABORTPATH:
    case EMR_SELECTCLIPPATH:
        // A plain abort acts only while a path is being recorded; selecting a clip path always
        // discards the recorded path.
        if (canvas_.InPath() || rec.type == EMR_SELECTCLIPPATH)
            canvas_.AbortPath();
        break;
    case EMR_FILLPATH:
        ApplyShape(false, true);
        canvas_.FillPath();
        break;
    case EMR_STROKEPATH:
        ApplyShape(true, false);
        canvas_.StrokePath();
        break;
    case EMR_STROKEANDFILLPATH:
        ApplyShape(true, true);
        canvas_.StrokeAndFillPath();
        break;
    default: return false;
    }
    return true;
}

}  // namespace lum::emfplay
