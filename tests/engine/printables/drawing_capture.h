// What the stored pages of a run draw, played back onto a canvas that keeps
// each drawing call (lines, rectangles, ellipses, fills, bitmaps, clips and
// texts) with its device rectangle, in the order drawn.
#pragma once

#include "engine/pages/printer.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"

#include <QString>

#include <memory>
#include <vector>

namespace lum::drawtest {

struct TDrawing {
    int page = 0;
    QString kind;  // "line", "rectangle", "ellipse", "fill", "bitmap", "clip", "text"
    TRect rect;    // a line's ends as Left/Top and Right/Bottom; a text's reference point as Left/Top
    QString text;
    QSize bitmap;                // a bitmap's pixels
    TColor color = 0;            // a fill's brush, a text's font colour, a line's pen
    int penWidth = 0;            // a line's or polyline's pen
    std::vector<TPoint> points;  // a polyline's
};

class TDrawingCapture : public TMeasureCanvas {
public:
    TDrawingCapture(int page, int ppi, std::vector<TDrawing>& out)
        : TMeasureCanvas(ppi, ppi, 100000, 100000), page_(page), out_(out)
    {}

protected:
    void DoLineTo(TPoint from, TPoint to) override { WithPen(Add("line", Rect(from.X, from.Y, to.X, to.Y))); }
    void DoPolyline(const std::vector<TPoint>& points) override
    {
        if (points.size() == 2) {
            DoLineTo(points[0], points[1]);
            return;
        }
        WithPen(Add("polyline", {})).points = points;
    }
    void DoRectangle(const TRect& r) override { Add("rectangle", r); }
    void DoEllipse(const TRect& r) override { Add("ellipse", r); }
    void DoFillRect(const TRect& r) override { Add("fill", r).color = Brush()->Color(); }
    void DoStretchDIBits(const TRect& dest, const QImage& image, const TRect&, TStretchMode) override
    {
        Add("bitmap", dest).bitmap = image.size();
    }
    void DoSetClip(bool, const TRect&) override
    {
        if (ClipRegion())
            Add("clip", *ClipRegion());
    }
    void DoExtTextOut(int x, int y, uint32_t, const TRect*, const QString& text) override
    {
        TDrawing& d = Add("text", Rect(x, y, x, y));
        d.text = text;
        d.color = Font()->Color();
    }

private:
    TDrawing& WithPen(TDrawing& d)
    {
        d.color = Pen()->Color();
        d.penWidth = Pen()->Width();
        return d;
    }
    TDrawing& Add(const char* kind, const TRect& r)
    {
        out_.push_back({page_, QString::fromLatin1(kind), r, {}, {}, 0, 0, {}});
        return out_.back();
    }
    int page_;
    std::vector<TDrawing>& out_;
};

inline std::vector<TDrawing> PageDrawings(TQRPrinter& printer)
{
    std::vector<TDrawing> out;
    for (int n = 1; n <= printer.PageCount(); ++n) {
        std::unique_ptr<TMetafile> page = printer.GetPage(n);
        if (!page)
            continue;
        TDrawingCapture capture(n, page->ReferencePixelsPerInch(), out);
        page->Draw(capture, TRect{0, 0, page->Width(), page->Height()});
    }
    return out;
}

// The drawings of one kind, in order.
inline std::vector<TDrawing> OfKind(const std::vector<TDrawing>& all, const QString& kind)
{
    std::vector<TDrawing> out;
    for (const TDrawing& d : all)
        if (d.kind == kind)
            out.push_back(d);
    return out;
}

}  // namespace lum::drawtest
