// The player: walks the records of an enhanced metafile and replays them on
// a canvas, keeping the metafile's own device context (objects, colours,
// transforms, clip, saved levels) and mapping its coordinates onto the
// destination rectangle.
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/metafile.h"

#include "framework/core/cp1252.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace lum {

using namespace emf;

namespace {

constexpr size_t kMaxObjects = 65536;
constexpr uint32_t kMaxPoints = 1u << 22;

struct TLogFont {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = DEFAULT_CHARSET;
    uint8_t pitch = 0;
    QString face = QStringLiteral("Arial");
};

struct TObj {
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    uint32_t style = 0;
    int width = 0;
    uint32_t color = 0;
    uint32_t hatch = 0;
    TLogFont font;
};

struct TDc {
    TObj pen;
    TObj brush;
    TObj font;
    uint32_t textColor = 0;
    uint32_t bkColor = 0xFFFFFF;
    uint32_t bkMode = OPAQUE;
    uint32_t textAlign = 0;
    uint32_t fillMode = ALTERNATE;
    uint32_t rop2 = 13;
    uint32_t stretchMode = COLORONCOLOR;
    QPointF pos;
    QTransform world;
    uint32_t mapMode = MM_TEXT;
    QPointF windowOrg;
    QPointF viewportOrg;
    QSizeF windowExt{1, 1};
    QSizeF viewportExt{1, 1};
    std::optional<TRect> clip;  // in destination pixels
};

TObj StockObject(uint32_t index)
{
    TObj o;
    switch (index) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: {
        static constexpr uint32_t grays[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        o.kind = TObj::Brush;
        o.style = BS_SOLID;
        o.color = grays[index];
        break;
    }
    case NULL_BRUSH: o.kind = TObj::Brush; o.style = BS_NULL; break;
    case WHITE_PEN: o.kind = TObj::Pen; o.style = PS_SOLID; o.color = 0xFFFFFF; break;
    case BLACK_PEN: o.kind = TObj::Pen; o.style = PS_SOLID; o.color = 0; break;
    case NULL_PEN: o.kind = TObj::Pen; o.style = PS_NULL; break;
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
        o.kind = TObj::Font;
        o.font.height = index == 17 ? -11 : -16;
        if (index == 10 || index == 11 || index == 16) {
            o.font.face = QStringLiteral("Courier New");
            o.font.pitch = 1;
        }
        break;
    default: o.kind = TObj::Other; break;
    }
    return o;
}

TPenMode ModeFromRop2(uint32_t rop2)
{
    static constexpr TPenMode table[] = {pmCopy, pmBlack, pmNotMerge, pmMaskNotPen, pmNotCopy, pmMaskPenNot, pmNot,
                                         pmXor, pmNotMask, pmMask, pmNotXor, pmNop, pmMergeNotPen, pmCopy,
                                         pmMergePenNot, pmMerge, pmWhite};
    return rop2 < std::size(table) ? table[rop2] : pmCopy;
}

// A rectangle from a corner and a size read from the file, kept inside the
// range the drawing code works in.
TRect SafeBounds(double left, double top, double width, double height)
{
    auto c = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return Rect(c(left), c(top), c(left + width), c(top + height));
}

int Round(double v)
{
    const double r = std::nearbyint(v);
    if (!(r > -1e9 && r < 1e9))
        return r < 0 ? -1000000000 : 1000000000;
    return static_cast<int>(r);
}

class TPlayer {
public:
    TPlayer(const QByteArray& bytes, TCanvas& canvas, const TRect& dest) : bytes_(bytes), canvas_(canvas)
    {
        records_ = ReadRecords(bytes_, &header_);
        double pxPerMmX = 96 / 25.4;
        double pxPerMmY = 96 / 25.4;
        if (header_.deviceMillimeters[0] > 0 && header_.devicePixels[0] > 0)
            pxPerMmX = double(header_.devicePixels[0]) / header_.deviceMillimeters[0];
        if (header_.deviceMillimeters[1] > 0 && header_.devicePixels[1] > 0)
            pxPerMmY = double(header_.devicePixels[1]) / header_.deviceMillimeters[1];
        pxPerMm_ = pxPerMmY;
        QRectF src(header_.frame[0] * pxPerMmX / 100, header_.frame[1] * pxPerMmY / 100,
                   (double(header_.frame[2]) - header_.frame[0]) * pxPerMmX / 100,
                   (double(header_.frame[3]) - header_.frame[1]) * pxPerMmY / 100);
        if (!(src.width() > 0) || !(src.height() > 0))
            src = QRectF(header_.bounds[0], header_.bounds[1], double(header_.bounds[2]) - header_.bounds[0] + 1.0,
                         double(header_.bounds[3]) - header_.bounds[1] + 1.0);
        if (!(src.width() > 0) || !(src.height() > 0))
            src = QRectF(0, 0, 1, 1);
        toDest_ = QTransform::fromTranslate(-src.left(), -src.top()) *
                  QTransform::fromScale(dest.Width() / src.width(), dest.Height() / src.height()) *
                  QTransform::fromTranslate(dest.Left, dest.Top);
        objects_.resize(std::min<size_t>(std::max<size_t>(header_.handles, 1), kMaxObjects));
        dc_.pen = StockObject(BLACK_PEN);
        dc_.brush = StockObject(WHITE_BRUSH);
        dc_.font = StockObject(SYSTEM_FONT);
        baseClip_ = canvas_.ClipRegion();
        Recompute();
    }

    void Play()
    {
        // The canvas gets back its own attributes afterwards.
        TFont font;
        font.SetPixelsPerInch(canvas_.Font()->PixelsPerInch());
        font.Assign(canvas_.Font());
        TPen pen;
        pen.Assign(canvas_.Pen());
        TBrush brush;
        brush.Assign(canvas_.Brush());
        const TPoint penPos = canvas_.PenPos();
        canvas_.SaveDC();
        try {
            for (const TRecord& rec : records_) {
                if (rec.type == EMR_EOF)
                    break;
                PlayRecord(rec);
            }
        } catch (...) {
            Restore(font, pen, brush, penPos);
            throw;
        }
        Restore(font, pen, brush, penPos);
    }

private:
    void Restore(const TFont& font, const TPen& pen, const TBrush& brush, TPoint penPos)
    {
        if (canvas_.InPath())
            canvas_.AbortPath();
        canvas_.RestoreDC(-1);
        canvas_.Font()->Assign(&font);
        canvas_.Pen()->Assign(&pen);
        canvas_.Brush()->Assign(&brush);
        if (!(canvas_.PenPos() == penPos))
            canvas_.MoveTo(penPos.X, penPos.Y);
    }

    void Recompute()
    {
        QTransform page;
        double sx = 1;
        double sy = 1;
        switch (dc_.mapMode) {
        case MM_LOMETRIC: sx = pxPerMm_ / 10; sy = -sx; break;
        case MM_HIMETRIC: sx = pxPerMm_ / 100; sy = -sx; break;
        case MM_LOENGLISH: sx = pxPerMm_ * 25.4 / 100; sy = -sx; break;
        case MM_HIENGLISH: sx = pxPerMm_ * 25.4 / 1000; sy = -sx; break;
        case MM_TWIPS: sx = pxPerMm_ * 25.4 / 1440; sy = -sx; break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            if (dc_.windowExt.width() != 0 && dc_.windowExt.height() != 0) {
                sx = dc_.viewportExt.width() / dc_.windowExt.width();
                sy = dc_.viewportExt.height() / dc_.windowExt.height();
                if (dc_.mapMode == MM_ISOTROPIC) {
                    const double s = std::min(std::abs(sx), std::abs(sy));
                    sx = sx < 0 ? -s : s;
                    sy = sy < 0 ? -s : s;
                }
            }
            break;
        default: break;
        }
        page = QTransform::fromTranslate(-dc_.windowOrg.x(), -dc_.windowOrg.y()) * QTransform::fromScale(sx, sy) *
               QTransform::fromTranslate(dc_.viewportOrg.x(), dc_.viewportOrg.y());
        total_ = dc_.world * page * toDest_;
        scale_ = std::sqrt(std::abs(total_.determinant()));
        scaleY_ = std::hypot(total_.m21(), total_.m22());
        axisAligned_ = std::abs(total_.m12()) < 1e-9 && std::abs(total_.m21()) < 1e-9;
    }

    TPoint Map(QPointF p) const
    {
        const QPointF q = total_.map(p);
        return {Round(q.x()), Round(q.y())};
    }

    std::vector<TPoint> MapRectCorners(const QRectF& r) const
    {
        return {Map(r.topLeft()), Map(r.topRight()), Map(r.bottomRight()), Map(r.bottomLeft())};
    }

    TRect MapRect(double l, double t, double r, double b) const
    {
        const TPoint a = Map(QPointF(l, t));
        const TPoint c = Map(QPointF(r, b));
        return Rect(a.X, a.Y, c.X, c.Y).Normalized();
    }

    // ---- attributes onto the canvas

    void ApplyPen()
    {
        TPen& p = *canvas_.Pen();
        const uint32_t style = dc_.pen.style & 0x0F;
        static constexpr TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame,
                                               psSolid, psDot};
        p.SetStyle(style < std::size(styles) ? styles[style] : psSolid);
        p.SetColor(static_cast<TColor>(dc_.pen.color & 0xFFFFFF));
        p.SetWidth(dc_.pen.width <= 0 ? dc_.pen.width == 0 ? 0 : 1 : std::max(1, Round(dc_.pen.width * scale_)));
        p.SetMode(ModeFromRop2(dc_.rop2));
    }

    void ApplyBrush()
    {
        TBrush& b = *canvas_.Brush();
        switch (dc_.brush.style) {
        case BS_NULL: b.SetStyle(bsClear); return;
        case BS_SOLID: b.SetColor(static_cast<TColor>(dc_.brush.color & 0xFFFFFF)); b.SetStyle(bsSolid); return;
        case BS_HATCHED:
            b.SetColor(static_cast<TColor>(dc_.brush.color & 0xFFFFFF));
            b.SetStyle(static_cast<TBrushStyle>(bsHorizontal + std::min<uint32_t>(dc_.brush.hatch, 5)));
            return;
        default:  // patterns: a mid grey stands in
            b.SetColor(clGray);
            b.SetStyle(bsSolid);
            return;
        }
    }

    void ApplyBackground()
    {
        canvas_.SetBkMode(dc_.bkMode == TRANSPARENT ? bkTransparent : bkOpaque);
        canvas_.SetBkColor(static_cast<TColor>(dc_.bkColor & 0xFFFFFF));
    }

    void ApplyShape(bool pen, bool brush)
    {
        ApplyPen();
        if (!pen)
            canvas_.Pen()->SetStyle(psClear);
        ApplyBrush();
        if (!brush)
            canvas_.Brush()->SetStyle(bsClear);
        ApplyBackground();
        canvas_.SetPolyFillMode(dc_.fillMode == WINDING ? fmWinding : fmAlternate);
    }

    void ApplyFont()
    {
        const TLogFont& lf = dc_.font.font;
        TFont& f = *canvas_.Font();
        f.SetName(lf.face.isEmpty() ? QStringLiteral("Arial") : lf.face);
        int height = lf.height;
        if (height == 0)
            height = -16;
        const int pixels = std::max(1, Round(std::abs(double(height)) * scaleY_));
        f.SetHeight(height < 0 ? -pixels : pixels);
        TFontStyles style;
        if (lf.weight >= 600)
            style.Include(fsBold);
        if (lf.italic)
            style.Include(fsItalic);
        if (lf.underline)
            style.Include(fsUnderline);
        if (lf.strikeOut)
            style.Include(fsStrikeOut);
        f.SetStyle(style);
        f.SetCharset(lf.charset);
        f.SetPitch(lf.pitch == 1 ? fpFixed : lf.pitch == 2 ? fpVariable : fpDefault);
        // A turned or mirrored mapping turns the text with it.
        int escapement = lf.escapement % 3600;
        if (!axisAligned_)
            escapement += Round(std::atan2(-total_.m12(), total_.m11()) * 1800 / M_PI);
        f.SetEscapement(escapement);
        f.SetColor(static_cast<TColor>(dc_.textColor & 0xFFFFFF));
    }

    void ApplyClip()
    {
        std::optional<TRect> clip = baseClip_;
        if (dc_.clip)
            clip = clip ? clip->Intersected(*dc_.clip) : *dc_.clip;
        if (clip != canvas_.ClipRegion())
            canvas_.SetClipRect(clip);
    }

    // ---- records

    static std::vector<QPointF> ReadPoints(TByteReader& r, uint32_t count, bool small)
    {
        if (count > kMaxPoints || !r.Has(static_cast<qsizetype>(count) * (small ? 4 : 8)))
            TByteReader::Fail();
        std::vector<QPointF> pts;
        pts.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (small) {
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

    std::vector<TPoint> MapAll(const std::vector<QPointF>& pts) const
    {
        std::vector<TPoint> out;
        out.reserve(pts.size());
        for (const QPointF& p : pts)
            out.push_back(Map(p));
        return out;
    }

    std::vector<TPoint> MapPath(const QPainterPath& path) const
    {
        std::vector<TPoint> out;
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            for (const QPointF& p : poly)
                out.push_back(Map(p));
        }
        return out;
    }

    void DrawPolyline(const std::vector<TPoint>& pts)
    {
        ApplyShape(true, false);
        canvas_.Polyline(pts);
    }

    void DrawPolygon(const std::vector<TPoint>& pts)
    {
        ApplyShape(true, true);
        canvas_.Polygon(pts);
    }

    void LineFromPos(const std::vector<QPointF>& pts)
    {
        ApplyShape(true, false);
        const TPoint start = Map(dc_.pos);
        if (!(canvas_.PenPos() == start))
            canvas_.MoveTo(start.X, start.Y);
        for (const QPointF& p : pts) {
            const TPoint t = Map(p);
            canvas_.LineTo(t.X, t.Y);
        }
        if (!pts.empty())
            dc_.pos = pts.back();
    }

    static QPainterPath Bezier(QPointF start, const std::vector<QPointF>& pts)
    {
        QPainterPath path(start);
        for (size_t i = 0; i + 2 < pts.size(); i += 3)
            path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        return path;
    }

    // Arcs run counter-clockwise from the start radial to the end radial.
    static QPainterPath ArcPath(const QRectF& box, QPointF start, QPointF end, int kind)
    {
        const QPointF c = box.center();
        const double a0 = std::atan2(-(start.y() - c.y()), start.x() - c.x()) * 180 / M_PI;
        const double a1 = std::atan2(-(end.y() - c.y()), end.x() - c.x()) * 180 / M_PI;
        double sweep = a1 - a0;
        while (sweep <= 0)
            sweep += 360;
        QPainterPath p;
        if (kind == 2)
            p.moveTo(c);
        else
            p.arcMoveTo(box, a0);
        p.arcTo(box, a0, sweep);
        if (kind != 0)
            p.closeSubpath();
        return p;
    }

    void DrawShape(const QPainterPath& path, bool closed)
    {
        std::vector<TPoint> pts = MapPath(path);
        if (pts.size() < 2)
            return;
        if (closed)
            DrawPolygon(pts);
        else
            DrawPolyline(pts);
    }

    void Text(QPointF ref, uint32_t options, const int32_t rect[4], const QString& text)
    {
        ApplyFont();
        ApplyBackground();
        TPoint at = Map(ref);
        if (dc_.textAlign & textalign::kUpdateCP)
            at = Map(dc_.pos);
        canvas_.SetTextAlign(dc_.textAlign & ~textalign::kUpdateCP);
        uint32_t opts = 0;
        if (options & ETO_OPAQUE)
            opts |= textout::kOpaque;
        if (options & ETO_CLIPPED)
            opts |= textout::kClipped;
        TRect r{};
        if (opts)
            r = MapRect(rect[0], rect[1], rect[2], rect[3]);
        canvas_.ExtTextOut(at.X, at.Y, opts, opts ? &r : nullptr, text);
        if ((dc_.textAlign & textalign::kUpdateCP) && scale_ > 0)
            dc_.pos += QPointF(canvas_.TextWidth(text) / scale_, 0);
    }

    void TextRecord(TByteReader& r, const TRecord& rec, bool wide)
    {
        r.Seek(rec.offset + 36);
        const int32_t x = r.I32();
        const int32_t y = r.I32();
        const uint32_t chars = r.U32();
        const uint32_t offString = r.U32();
        const uint32_t options = r.U32();
        int32_t rect[4];
        for (int32_t& v : rect)
            v = r.I32();
        if (options & ETO_GLYPH_INDEX)
            return;  // glyph numbers of another machine's font mean nothing here
        const qsizetype length = static_cast<qsizetype>(chars) * (wide ? 2 : 1);
        if (chars > static_cast<uint32_t>(rec.size) || offString > static_cast<uint32_t>(rec.size) ||
            length > rec.size - offString)
            TByteReader::Fail();
        const uint8_t* s = r.At(rec.offset + offString, length);
        QString text;
        if (wide) {
            text.resize(chars);
            for (uint32_t i = 0; i < chars; ++i)
                text[i] = QChar(static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8)));
        } else {
            text = DecodeCp1252(QByteArrayView(reinterpret_cast<const char*>(s), length));
        }
        Text(QPointF(x, y), options, rect, text);
    }

    void SmallText(TByteReader& r)
    {
        const int32_t x = r.I32();
        const int32_t y = r.I32();
        const uint32_t chars = r.U32();
        const uint32_t options = r.U32();
        r.Skip(12);
        int32_t rect[4] = {};
        if (!(options & ETO_NO_RECT)) {
            for (int32_t& v : rect)
                v = r.I32();
        }
        const bool small = options & ETO_SMALL_CHARS;
        if (chars > static_cast<uint32_t>(r.Remaining()))
            TByteReader::Fail();
        const uint8_t* s = r.Bytes(static_cast<qsizetype>(chars) * (small ? 1 : 2));
        QString text;
        if (small) {
            text = DecodeCp1252(QByteArrayView(reinterpret_cast<const char*>(s), chars));
        } else {
            text.resize(chars);
            for (uint32_t i = 0; i < chars; ++i)
                text[i] = QChar(static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8)));
        }
        Text(QPointF(x, y), options, rect, text);
    }

    QImage Dib(const TRecord& rec, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits) const
    {
        const auto size = static_cast<uint32_t>(rec.size);
        if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits)
            TByteReader::Fail();
        const char* base = bytes_.constData() + rec.offset;
        return DecodeDib(base + offBmi, cbBmi, base + offBits, cbBits);
    }

    void Blit(const QImage& image, int32_t x, int32_t y, int32_t cx, int32_t cy, TRect src)
    {
        if (image.isNull())
            return;
        const TPoint a = Map(QPointF(x, y));
        const TPoint b = Map(QPointF(double(x) + cx, double(y) + cy));
        canvas_.StretchDIBits(Rect(a.X, a.Y, b.X, b.Y), image, src,
                              dc_.stretchMode == HALFTONE ? smHalftone : smColorOnColor);
    }

    void PatternBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop)
    {
        const TRect r = MapRect(x, y, double(x) + cx, double(y) + cy);
        TBrush& b = *canvas_.Brush();
        if (rop == 0x00000042) {
            b.SetColor(clBlack);
            b.SetStyle(bsSolid);
        } else if (rop == 0x00FF0062) {
            b.SetColor(clWhite);
            b.SetStyle(bsSolid);
        } else {
            ApplyBrush();
        }
        ApplyBackground();
        canvas_.FillRect(r);
    }

    TObj* Slot(uint32_t index)
    {
        if (index == 0 || index >= kMaxObjects)
            return nullptr;
        if (index >= objects_.size())
            objects_.resize(index + 1);
        return &objects_[index];
    }

    void Region(TByteReader& r, uint32_t cb, std::vector<TRect>& rects)
    {
        if (cb < 32 || !r.Has(cb))
            TByteReader::Fail();
        r.U32();
        r.U32();
        const uint32_t count = r.U32();
        r.U32();
        r.Skip(16);
        if (count > (cb - 32) / 16)
            TByteReader::Fail();
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
            rects.push_back(Rect(l, t, rr, b));
        }
    }

    void PlayRecord(const TRecord& rec)
    {
        TByteReader r(bytes_.constData(), rec.offset + rec.size);
        r.Seek(rec.offset + 8);
        switch (rec.type) {
        case EMR_HEADER: break;
        case EMR_POLYGON: case EMR_POLYGON16: case EMR_POLYLINE: case EMR_POLYLINE16: {
            r.Skip(16);
            const bool small = rec.type == EMR_POLYGON16 || rec.type == EMR_POLYLINE16;
            const std::vector<TPoint> pts = MapAll(ReadPoints(r, r.U32(), small));
            if (pts.size() < 2)
                break;
            if (rec.type == EMR_POLYGON || rec.type == EMR_POLYGON16)
                DrawPolygon(pts);
            else
                DrawPolyline(pts);
            break;
        }
        case EMR_POLYLINETO: case EMR_POLYLINETO16: {
            r.Skip(16);
            LineFromPos(ReadPoints(r, r.U32(), rec.type == EMR_POLYLINETO16));
            break;
        }
        case EMR_POLYBEZIER: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: {
            r.Skip(16);
            const bool small = rec.type == EMR_POLYBEZIER16 || rec.type == EMR_POLYBEZIERTO16;
            std::vector<QPointF> pts = ReadPoints(r, r.U32(), small);
            const bool to = rec.type == EMR_POLYBEZIERTO || rec.type == EMR_POLYBEZIERTO16;
            if (pts.empty() || (!to && pts.size() < 4))
                break;
            QPointF start = to ? dc_.pos : pts.front();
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
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
            r.Skip(16);
            const uint32_t polys = r.U32();
            const uint32_t total = r.U32();
            if (polys > kMaxPoints || !r.Has(static_cast<qsizetype>(polys) * 4))
                TByteReader::Fail();
            std::vector<uint32_t> counts(polys);
            uint64_t sum = 0;
            for (uint32_t& c : counts) {
                c = r.U32();
                sum += c;
            }
            if (sum != total)
                TByteReader::Fail();
            const bool small = rec.type == EMR_POLYPOLYLINE16 || rec.type == EMR_POLYPOLYGON16;
            const std::vector<QPointF> pts = ReadPoints(r, total, small);
            size_t at = 0;
            const bool polygon = rec.type == EMR_POLYPOLYGON || rec.type == EMR_POLYPOLYGON16;
            for (uint32_t c : counts) {
                std::vector<QPointF> part(pts.begin() + static_cast<qsizetype>(at),
                                          pts.begin() + static_cast<qsizetype>(at + c));
                at += c;
                if (part.size() < 2)
                    continue;
                if (polygon)
                    DrawPolygon(MapAll(part));
                else
                    DrawPolyline(MapAll(part));
            }
            break;
        }
        case EMR_SETWINDOWEXTEX: {
            const int32_t cx = r.I32(), cy = r.I32();
            if (dc_.mapMode == MM_ISOTROPIC || dc_.mapMode == MM_ANISOTROPIC) {
                dc_.windowExt = QSizeF(cx, cy);
                Recompute();
            }
            break;
        }
        case EMR_SETWINDOWORGEX: { const int32_t x = r.I32(), y = r.I32(); dc_.windowOrg = QPointF(x, y); Recompute(); break; }
        case EMR_SETVIEWPORTEXTEX: {
            const int32_t cx = r.I32(), cy = r.I32();
            if (dc_.mapMode == MM_ISOTROPIC || dc_.mapMode == MM_ANISOTROPIC) {
                dc_.viewportExt = QSizeF(cx, cy);
                Recompute();
            }
            break;
        }
        case EMR_SETVIEWPORTORGEX: { const int32_t x = r.I32(), y = r.I32(); dc_.viewportOrg = QPointF(x, y); Recompute(); break; }
        case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: {
            const int32_t xn = r.I32(), xd = r.I32(), yn = r.I32(), yd = r.I32();
            if (xd == 0 || yd == 0)
                break;
            QSizeF& ext = rec.type == EMR_SCALEVIEWPORTEXTEX ? dc_.viewportExt : dc_.windowExt;
            ext = QSizeF(ext.width() * xn / xd, ext.height() * yn / yd);
            Recompute();
            break;
        }
        case EMR_SETMAPMODE: dc_.mapMode = r.U32(); Recompute(); break;
        case EMR_SETBKMODE: dc_.bkMode = r.U32(); break;
        case EMR_SETPOLYFILLMODE: dc_.fillMode = r.U32(); break;
        case EMR_SETROP2: dc_.rop2 = r.U32(); break;
        case EMR_SETSTRETCHBLTMODE: dc_.stretchMode = r.U32(); break;
        case EMR_SETTEXTALIGN: dc_.textAlign = r.U32(); break;
        case EMR_SETTEXTCOLOR: dc_.textColor = r.U32(); break;
        case EMR_SETBKCOLOR: dc_.bkColor = r.U32(); break;
        case EMR_MOVETOEX: {
            const int32_t x = r.I32(), y = r.I32();
            dc_.pos = QPointF(x, y);
            const TPoint p = Map(dc_.pos);
            canvas_.MoveTo(p.X, p.Y);
            break;
        }
        case EMR_LINETO: { const int32_t x = r.I32(), y = r.I32(); LineFromPos({QPointF(x, y)}); break; }
        case EMR_INTERSECTCLIPRECT: {
            const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
            const TRect c = MapRect(l, t, rr, b);
            dc_.clip = dc_.clip ? dc_.clip->Intersected(c) : c;
            ApplyClip();
            break;
        }
        case EMR_OFFSETCLIPRGN: {
            const int32_t x = r.I32(), y = r.I32();
            if (dc_.clip) {
                const QPointF d = toDest_.map(QPointF(x, y)) - toDest_.map(QPointF(0, 0));
                *dc_.clip = dc_.clip->Translated(Round(d.x()), Round(d.y()));
                ApplyClip();
            }
            break;
        }
        case EMR_EXTSELECTCLIPRGN: {
            const uint32_t cb = r.U32();
            const uint32_t mode = r.U32();
            if (cb == 0) {
                if (mode == RGN_COPY) {
                    dc_.clip.reset();
                    ApplyClip();
                }
                break;
            }
            std::vector<TRect> rects;
            Region(r, cb, rects);
            // Regions are kept as their bounding rectangle.
            std::optional<TRect> region;
            for (const TRect& x : rects) {
                const QRectF q = toDest_.mapRect(QRectF(x.Left, x.Top, double(x.Right) - x.Left, double(x.Bottom) - x.Top));
                const TRect m = SafeBounds(std::nearbyint(q.left()), std::nearbyint(q.top()), std::nearbyint(q.width()),
                                           std::nearbyint(q.height()));
                if (!region) {
                    region = m;
                } else {
                    region->Left = std::min(region->Left, m.Left);
                    region->Top = std::min(region->Top, m.Top);
                    region->Right = std::max(region->Right, m.Right);
                    region->Bottom = std::max(region->Bottom, m.Bottom);
                }
            }
            if (!region)
                region = TRect{};
            if (mode == RGN_COPY)
                dc_.clip = region;
            else if (mode == RGN_AND)
                dc_.clip = dc_.clip ? dc_.clip->Intersected(*region) : *region;
            else if (mode == RGN_OR && dc_.clip)
                dc_.clip = Rect(std::min(dc_.clip->Left, region->Left), std::min(dc_.clip->Top, region->Top),
                                std::max(dc_.clip->Right, region->Right), std::max(dc_.clip->Bottom, region->Bottom));
            ApplyClip();
            break;
        }
        case EMR_SAVEDC:
            if (stack_.size() < 10000)
                stack_.push_back(dc_);
            break;
        case EMR_RESTOREDC: {
            const int32_t rel = r.I32();
            const int64_t target = rel < 0 ? static_cast<int64_t>(stack_.size()) + rel : rel - 1;
            if (target < 0 || target >= static_cast<int64_t>(stack_.size()))
                break;
            dc_ = stack_[static_cast<size_t>(target)];
            stack_.resize(static_cast<size_t>(target));
            Recompute();
            ApplyClip();
            break;
        }
        case EMR_SETWORLDTRANSFORM: case EMR_MODIFYWORLDTRANSFORM: {
            const float m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32(), dx = r.F32(), dy = r.F32();
            const QTransform x(m11, m12, m21, m22, dx, dy);
            if (!std::isfinite(m11 + m12 + m21 + m22 + dx + dy))
                break;
            const uint32_t mode = rec.type == EMR_SETWORLDTRANSFORM ? MWT_SET : r.U32();
            if (mode == MWT_IDENTITY)
                dc_.world = QTransform();
            else if (mode == MWT_LEFTMULTIPLY)
                dc_.world = x * dc_.world;
            else if (mode == MWT_RIGHTMULTIPLY)
                dc_.world = dc_.world * x;
            else if (mode == MWT_SET)
                dc_.world = x;
            Recompute();
            break;
        }
        case EMR_SELECTOBJECT: {
            const uint32_t h = r.U32();
            TObj o;
            if (h & kStockObject) {
                o = StockObject(h & ~kStockObject);
            } else if (TObj* s = Slot(h)) {
                o = *s;
            }
            if (o.kind == TObj::Pen)
                dc_.pen = o;
            else if (o.kind == TObj::Brush)
                dc_.brush = o;
            else if (o.kind == TObj::Font)
                dc_.font = o;
            break;
        }
        case EMR_DELETEOBJECT: {
            if (TObj* s = Slot(r.U32()))
                *s = TObj();
            break;
        }
        case EMR_CREATEPEN: {
            TObj* s = Slot(r.U32());
            TObj o;
            o.kind = TObj::Pen;
            o.style = r.U32();
            o.width = r.I32();
            r.I32();
            o.color = r.U32();
            if (s)
                *s = o;
            break;
        }
        case EMR_EXTCREATEPEN: {
            TObj* s = Slot(r.U32());
            r.Skip(16);
            TObj o;
            o.kind = TObj::Pen;
            o.style = r.U32();
            o.width = static_cast<int>(std::min<uint32_t>(r.U32(), 1u << 20));
            const uint32_t brushStyle = r.U32();
            o.color = r.U32();
            if (brushStyle == BS_NULL)
                o.style = PS_NULL;
            // Geometric pens are wide; a cosmetic one is one pixel.
            if (!(o.style & 0x00010000))
                o.width = std::max(o.width, 0);
            o.style &= 0x0F;
            if (s)
                *s = o;
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            TObj* s = Slot(r.U32());
            TObj o;
            o.kind = TObj::Brush;
            o.style = r.U32();
            o.color = r.U32();
            o.hatch = r.U32();
            if (s)
                *s = o;
            break;
        }
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            if (TObj* s = Slot(r.U32())) {
                *s = TObj();
                s->kind = TObj::Brush;
                s->style = 5;
            }
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            TObj* s = Slot(r.U32());
            TObj o;
            o.kind = TObj::Font;
            o.font.height = r.I32();
            r.I32();
            o.font.escapement = r.I32();
            r.I32();
            o.font.weight = r.I32();
            o.font.italic = r.U8();
            o.font.underline = r.U8();
            o.font.strikeOut = r.U8();
            o.font.charset = r.U8();
            r.Skip(3);
            o.font.pitch = r.U8() & 3;
            QString face;
            for (int i = 0; i < 32; ++i) {
                const uint16_t c = r.U16();
                if (c == 0)
                    break;
                face += QChar(static_cast<char16_t>(c));
            }
            o.font.face = face;
            if (s)
                *s = o;
            break;
        }
        case EMR_CREATEPALETTE: {
            if (TObj* s = Slot(r.U32())) {
                *s = TObj();
                s->kind = TObj::Other;
            }
            break;
        }
        case EMR_RECTANGLE: case EMR_ELLIPSE: {
            const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
            if (axisAligned_ && rec.type == EMR_RECTANGLE && (dc_.pen.style & 0x0F) == PS_NULL &&
                !canvas_.InPath()) {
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
                canvas_.RoundRect(box.Left, box.Top, box.Right, box.Bottom, Round(cw * std::abs(total_.m11())),
                                  Round(ch * std::abs(total_.m22())));
            } else {
                QPainterPath p;
                p.addRoundedRect(QRectF(l, t, double(rr) - l, double(b) - t), cw / 2.0, ch / 2.0);
                DrawShape(p, true);
            }
            break;
        }
        case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO: {
            const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
            const int32_t sx = r.I32(), sy = r.I32(), ex = r.I32(), ey = r.I32();
            const QRectF box(l, t, double(rr) - l, double(b) - t);
            if (box.width() == 0 || box.height() == 0)
                break;
            const int kind = rec.type == EMR_CHORD ? 1 : rec.type == EMR_PIE ? 2 : 0;
            const QPainterPath p = ArcPath(box, QPointF(sx, sy), QPointF(ex, ey), kind);
            if (rec.type == EMR_ARCTO) {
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
            const uint32_t radius = std::min<uint32_t>(r.U32(), 1u << 24);
            const float start = r.F32(), sweep = r.F32();
            if (!std::isfinite(start) || !std::isfinite(sweep))
                break;
            const QRectF box(cx - double(radius), cy - double(radius), 2.0 * radius, 2.0 * radius);
            QPainterPath p;
            p.arcMoveTo(box, start);
            p.arcTo(box, start, std::clamp(sweep, -3600.0f, 3600.0f));
            std::vector<QPointF> flat;
            for (const QPolygonF& poly : p.toSubpathPolygons())
                flat.insert(flat.end(), poly.begin(), poly.end());
            LineFromPos(flat);
            break;
        }
        case EMR_FILLRGN: case 74: {  // fill region, paint region
            r.Skip(16);
            const uint32_t cb = r.U32();
            TObj brush = dc_.brush;
            if (rec.type == EMR_FILLRGN) {
                const uint32_t h = r.U32();
                if (h & kStockObject)
                    brush = StockObject(h & ~kStockObject);
                else if (TObj* s = Slot(h))
                    brush = *s;
            }
            std::vector<TRect> rects;
            Region(r, cb, rects);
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
        case EMR_ABORTPATH: case EMR_SELECTCLIPPATH:
            if (canvas_.InPath() || rec.type == EMR_SELECTCLIPPATH)
                canvas_.AbortPath();
            break;
        case EMR_FILLPATH: ApplyShape(false, true); canvas_.FillPath(); break;
        case EMR_STROKEPATH: ApplyShape(true, false); canvas_.StrokePath(); break;
        case EMR_STROKEANDFILLPATH: ApplyShape(true, true); canvas_.StrokeAndFillPath(); break;
        case EMR_EXTTEXTOUTW: TextRecord(r, rec, true); break;
        case EMR_EXTTEXTOUTA: TextRecord(r, rec, false); break;
        case EMR_SMALLTEXTOUT: SmallText(r); break;
        case EMR_BITBLT: case EMR_STRETCHBLT: {
            r.Skip(16);
            const int32_t x = r.I32(), y = r.I32(), cx = r.I32(), cy = r.I32();
            const uint32_t rop = r.U32();
            const int32_t xs = r.I32(), ys = r.I32();
            r.Skip(24 + 4 + 4);
            const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
            int32_t cxs = cx, cys = cy;
            if (rec.type == EMR_STRETCHBLT) {
                cxs = r.I32();
                cys = r.I32();
            }
            if (cbBmi == 0) {
                PatternBlt(x, y, cx, cy, rop);
                break;
            }
            Blit(Dib(rec, offBmi, cbBmi, offBits, cbBits), x, y, cx, cy, SafeBounds(xs, ys, cxs, cys));
            break;
        }
        case EMR_STRETCHDIBITS: {
            r.Skip(16);
            const int32_t x = r.I32(), y = r.I32(), xs = r.I32(), ys = r.I32(), cxs = r.I32(), cys = r.I32();
            const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
            r.U32();
            r.U32();
            const int32_t cx = r.I32(), cy = r.I32();
            const QImage image = Dib(rec, offBmi, cbBmi, offBits, cbBits);
            // Source rows count from the bottom of the bitmap.
            const double top = double(image.height()) - ys - cys;
            Blit(image, x, y, cx, cy, SafeBounds(xs, top, cxs, cys));
            break;
        }
        default: break;  // comments, palettes and what we do not draw
        }
    }

    const QByteArray& bytes_;
    TCanvas& canvas_;
    THeader header_;
    std::vector<TRecord> records_;
    std::vector<TObj> objects_;
    TDc dc_;
    std::vector<TDc> stack_;
    QTransform toDest_;
    QTransform total_;
    double scale_ = 1;
    double scaleY_ = 1;
    double pxPerMm_ = 96 / 25.4;
    bool axisAligned_ = true;
    std::optional<TRect> baseClip_;
};

}  // namespace

void PlayEnhMetafile(const QByteArray& emf, TCanvas& canvas, const TRect& dest)
{
    TPlayer(emf, canvas, dest).Play();
}

}  // namespace lum
