/*
 * Records canvas drawing as enhanced-metafile records in a byte buffer whose front is kept free
 * for the header; Finish writes that header once the size, bounds, record count and handle count
 * are known. Each Do* override does nothing after Finish. Otherwise it brings the recorded
 * device-context state (pen, brush, font, colours, modes) in line with the canvas through SetState
 * and Select, which write a record only when the value differs from dc_, and then writes its
 * drawing record between BeginRecord and EndRecord. Pens, brushes and fonts are created once per
 * distinct definition and then reused by handle, and AddBounds grows the drawn bounds that size
 * the picture when no width and height were given.
 */
#include "framework/graphics/metafile_canvas.h"

#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/metafile.h"

#include <QPainter>

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace lum {

using namespace emf;

LUM_REGISTER(TMetafileCanvas)

namespace {

// Objects are cached by their definition; past this many the recorder
// frees them all and starts over, so the handle table stays small.
constexpr uint32_t kMaxHandles = 4096;

uint32_t Rop2For(TPenMode mode)
{
    // The entry at a pen mode's position is the code written in EMR_SETROP2; the player's
    // ModeFromRop2 maps such codes back to pen modes.
    static constexpr uint32_t table[] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    return table[mode];
}

uint32_t ColorRef(TColor c) { return static_cast<uint32_t>(ColorToRGB(c)); }

bool Fits16(const std::vector<TPoint>& points)
{
    // One coordinate outside the int16 range sends the whole list to the 32-bit record form.
    for (const TPoint& p : points) {
        if (p.X < INT16_MIN || p.X > INT16_MAX || p.Y < INT16_MIN || p.Y > INT16_MAX)
            return false;
    }
    return true;
}

}  // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, int referencePixelsPerInch)
    : TCanvas(referencePixelsPerInch, referencePixelsPerInch), metafile_(metafile)
{
    // The metafile's Width and Height are read once, here; 0 leaves the size to the drawn bounds
    // in Finish.
    if (metafile_) {
        width_ = metafile_->Width();
        height_ = metafile_->Height();
    }
    // dc_ starts with the stock objects that a fresh device context holds, so selecting the same
    // stock object later writes nothing.
    dc_.pen = kStockObject | BLACK_PEN;
    dc_.brush = kStockObject | WHITE_BRUSH;
    dc_.font = kStockObject | SYSTEM_FONT;
    // The header goes in front of the records when they are finished.
    body_.Zeros(kHeaderSize);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, int referencePixelsPerInch, qsizetype expectedBytes)
    : TMetafileCanvas(metafile, referencePixelsPerInch)
{
    // An expected size below the header size reserves nothing extra, because of the max with 0.
    body_.Reserve(std::max<qsizetype>(0, expectedBytes - kHeaderSize));
}

TMetafileCanvas::TMetafileCanvas(int width, int height, int referencePixelsPerInch)
    : TMetafileCanvas(nullptr, referencePixelsPerInch)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

TMetafileCanvas::~TMetafileCanvas()
{
    // A canvas with no metafile is not finished here; its bytes come only from an explicit Finish.
    if (!finished_ && metafile_)
        Finish();
}

TRect TMetafileCanvas::DeviceRect() const { return Rect(0, 0, width_, height_); }

qsizetype TMetafileCanvas::BeginRecord(uint32_t type)
{
    // The size field is written as 0 and patched by EndRecord at start + 4, once the record is
    // complete.
    const qsizetype start = body_.Size();
    body_.U32(type);
    body_.U32(0);
    return start;
}

void TMetafileCanvas::EndRecord(qsizetype start)
{
    // Padding comes before the size is patched, so the size includes it: 8 bytes of type and size
    // plus 2 text bytes make a 12-byte record.
    body_.PadTo4();
    body_.PatchU32(start + 4, static_cast<uint32_t>(body_.Size() - start));
    ++records_;
}

void TMetafileCanvas::Simple(uint32_t type, uint32_t value)
{
    const qsizetype r = BeginRecord(type);
    body_.U32(value);
    EndRecord(r);
}

void TMetafileCanvas::SetState(uint32_t TDcState::*slot, uint32_t type, uint32_t value)
{
    // The member pointer picks the dc_ field; an equal value writes nothing, so repeated shapes do
    // not repeat their state records.
    if (dc_.*slot == value)
        return;
    dc_.*slot = value;
    Simple(type, value);
}

void TMetafileCanvas::Select(uint32_t handle, uint32_t TDcState::*slot)
{
    if (dc_.*slot == handle)
        return;
    dc_.*slot = handle;
    Simple(EMR_SELECTOBJECT, handle);
}

void TMetafileCanvas::ForgetObjects()
{
    // Free everything: the device context drops back to stock objects.
    Select(kStockObject | BLACK_PEN, &TDcState::pen);
    Select(kStockObject | WHITE_BRUSH, &TDcState::brush);
    Select(kStockObject | SYSTEM_FONT, &TDcState::font);
    // The stock objects are selected first, so none of the deleted handles is still selected in
    // the recorded context.
    for (const auto& [k, handle] : objects_)
        Simple(EMR_DELETEOBJECT, handle);
    objects_.clear();
    nextHandle_ = 1;
    // The memos hold handles that have just been deleted, so they are zeroed, and numbering starts
    // again at 1.
    fontMemo_.handle = 0;
    brushMemo_.handle = 0;
    penMemo_.handle = 0;
}

uint32_t TMetafileCanvas::Cached(const QByteArray& key, uint32_t type, const QByteArray& body)
{
    // The key is the object's bytes prefixed by a kind letter, so a pen and a brush with the same
    // bytes stay apart.
    if (auto it = objects_.find(key); it != objects_.end())
        return it->second;
    // At kMaxHandles the whole table is dropped before a new handle is handed out, which keeps the
    // handle count within what the header's 16-bit field holds.
    if (nextHandle_ >= kMaxHandles)
        ForgetObjects();
    const uint32_t handle = nextHandle_++;
    const qsizetype r = BeginRecord(type);
    body_.U32(handle);
    body_.Raw(body);
    EndRecord(r);
    objects_.emplace(key, handle);
    return handle;
}

uint32_t TMetafileCanvas::PenHandle()
{
    const TPen& p = *Pen();
    // A clear pen uses the stock null pen and needs no creation record.
    if (p.Style() == psClear)
        return kStockObject | NULL_PEN;
    // A pen equal to the last one requested returns its handle without building a key.
    if (penMemo_.handle && penMemo_.style == p.Style() && penMemo_.color == p.Color() && penMemo_.width == p.Width())
        return penMemo_.handle;
    static constexpr uint32_t styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                          PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    TByteWriter w;
    w.U32(styles[p.Style()]);
    w.I32(p.Width());
    // The pen width is stored as a point; its second coordinate is written as 0.
    w.I32(0);
    w.U32(ColorRef(p.Color()));
    const uint32_t handle = Cached(QByteArray("P") + w.Bytes(), EMR_CREATEPEN, w.Bytes());
    penMemo_ = {p.Style(), p.Color(), p.Width(), handle};
    return handle;
}

uint32_t TMetafileCanvas::BrushHandle()
{
    const TBrush& b = *Brush();
    if (b.Style() == bsClear)
        return kStockObject | NULL_BRUSH;
    if (brushMemo_.handle && brushMemo_.style == b.Style() && brushMemo_.color == b.Color())
        return brushMemo_.handle;
    TByteWriter w;
    w.U32(b.Style() == bsSolid ? BS_SOLID : BS_HATCHED);
    w.U32(ColorRef(b.Color()));
    // The hatch index is the style's distance from bsHorizontal; the player adds it back to
    // bsHorizontal, so the hatched styles must follow bsHorizontal in order.
    w.U32(b.Style() == bsSolid ? 0 : static_cast<uint32_t>(b.Style() - bsHorizontal));
    const uint32_t handle = Cached(QByteArray("B") + w.Bytes(), EMR_CREATEBRUSHINDIRECT, w.Bytes());
    brushMemo_ = {b.Style(), b.Color(), 0, handle};
    return handle;
}

uint32_t TMetafileCanvas::FontHandle()
{
    const TFont& f = *Font();
    TFontMemo& m = fontMemo_;
    if (m.handle && m.height == f.Height() && m.escapement == f.Escapement() && m.style == f.Style() &&
        m.charset == f.Charset() && m.pitch == f.Pitch() && m.name == f.Name())
        return m.handle;
    TByteWriter w;
    w.I32(f.Height());
    w.I32(0);
    w.I32(f.Escapement());
    // Escapement and orientation get the same value, so the characters turn with the line.
    w.I32(f.Escapement());
    // The player reads a weight of 600 or more as bold, so 700 comes back bold and 400 does not.
    w.I32(f.Style().Contains(fsBold) ? 700 : 400);
    w.U8(f.Style().Contains(fsItalic));
    w.U8(f.Style().Contains(fsUnderline));
    w.U8(f.Style().Contains(fsStrikeOut));
    w.U8(f.Charset());
    w.U8(f.Escapement() ? 7 : 0);  // rotated text asks for outline fonts
    w.U8(0);
    w.U8(0);
    w.U8(f.Pitch() == fpFixed ? 1 : f.Pitch() == fpVariable ? 2 : 0);
    // At most 31 characters are kept, so the 32-character face field always ends with a zero.
    const QString face = f.Name().left(31);
    for (int i = 0; i < 32; ++i)
        w.U16(i < face.size() ? face[i].unicode() : 0);
    // The full name, style and the rest of the extended form stay empty.
    w.Zeros(320 - 92);
    // Only the first 92 bytes make the key, since the rest is always zero.
    const uint32_t handle = Cached(QByteArray("F") + w.Bytes().left(92), EMR_EXTCREATEFONTINDIRECTW, w.Bytes());
    m = {f.Name(), f.Height(), f.Escapement(), f.Style(), f.Charset(), f.Pitch(), handle};
    return handle;
}

void TMetafileCanvas::PrepareBackground()
{
    // Background mode and colour show only through hatches, styled pens and text, so only those
    // paths call this.
    SetState(&TDcState::bkMode, EMR_SETBKMODE, BkMode() == bkOpaque ? OPAQUE : TRANSPARENT);
    SetState(&TDcState::bkColor, EMR_SETBKCOLOR, ColorRef(BkColor()));
}

void TMetafileCanvas::PrepareShape(bool pen, bool brush)
{
    if (pen)
        Select(PenHandle(), &TDcState::pen);
    if (brush)
        Select(BrushHandle(), &TDcState::brush);
    SetState(&TDcState::rop2, EMR_SETROP2, Rop2For(Pen()->Mode()));
    SetState(&TDcState::fillMode, EMR_SETPOLYFILLMODE, PolyFillMode() == fmWinding ? WINDING : ALTERNATE);
    // A brush style ordered after bsClear, or a pen style strictly between psSolid and psClear,
    // leaves gaps that the background fills, so only then are the background records needed.
    if ((brush && Brush()->Style() > bsClear) || (pen && Pen()->Style() > psSolid && Pen()->Style() < psClear))
        PrepareBackground();
}

void TMetafileCanvas::AddBounds(const TRect& r)
{
    // Inside a path nothing is added; DoPathOutput adds the whole device rectangle instead.
    if (InPath())
        return;
    const TRect n = r.Normalized();
    if (!hasBounds_) {
        bounds_ = n;
        hasBounds_ = true;
        return;
    }
    bounds_.Left = std::min(bounds_.Left, n.Left);
    bounds_.Top = std::min(bounds_.Top, n.Top);
    bounds_.Right = std::max(bounds_.Right, n.Right);
    bounds_.Bottom = std::max(bounds_.Bottom, n.Bottom);
}

void TMetafileCanvas::Points(uint32_t type32, uint32_t type16, const std::vector<TPoint>& points)
{
    // points must hold at least one point, since the box starts from the first one.
    TRect b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    const int half = Pen()->Width() / 2;
    // The box grows by half the pen width, with exclusive right and bottom: points from 10 to 20
    // with a width of 5 give 8 to 23.
    AddBounds(Rect(b.Left - half, b.Top - half, b.Right + half + 1, b.Bottom + half + 1));
    const bool small = Fits16(points);
    const qsizetype r = BeginRecord(small ? type16 : type32);
    // The record itself carries the bare, inclusive box of the points, without the pen.
    body_.I32(b.Left);
    body_.I32(b.Top);
    body_.I32(b.Right);
    body_.I32(b.Bottom);
    body_.U32(static_cast<uint32_t>(points.size()));
    for (const TPoint& p : points) {
        if (small) {
            body_.I16(static_cast<int16_t>(p.X));
            body_.I16(static_cast<int16_t>(p.Y));
        } else {
            body_.I32(p.X);
            body_.I32(p.Y);
        }
    }
    EndRecord(r);
}

void TMetafileCanvas::RectRecord(uint32_t type, const TRect& r)
{
    const qsizetype rec = BeginRecord(type);
    body_.I32(r.Left);
    body_.I32(r.Top);
    body_.I32(r.Right);
    body_.I32(r.Bottom);
    EndRecord(rec);
}

void TMetafileCanvas::DoMoveTo(TPoint p)
{
    if (!Recording())
        return;
    const qsizetype r = BeginRecord(EMR_MOVETOEX);
    body_.I32(p.X);
    body_.I32(p.Y);
    EndRecord(r);
    // dc_.pos tracks the recorded current position, so DoLineTo can leave out the move record.
    dc_.pos = p;
}

void TMetafileCanvas::DoLineTo(TPoint from, TPoint to)
{
    if (!Recording())
        return;
    // The move is recorded only when the recorded position differs from the line's start.
    if (!(dc_.pos == from))
        DoMoveTo(from);
    PrepareShape(true, false);
    const qsizetype r = BeginRecord(EMR_LINETO);
    body_.I32(to.X);
    body_.I32(to.Y);
    EndRecord(r);
    dc_.pos = to;
    const int half = Pen()->Width() / 2;
    // A line from (0,0) to (10,0) with a width of 3 has half = 1 and gives (-1,-1,12,2).
    AddBounds(Rect(std::min(from.X, to.X) - half, std::min(from.Y, to.Y) - half, std::max(from.X, to.X) + half + 1,
                   std::max(from.Y, to.Y) + half + 1));
}

void TMetafileCanvas::DoPolyline(const std::vector<TPoint>& points)
{
    if (!Recording())
        return;
    PrepareShape(true, false);
    Points(EMR_POLYLINE, EMR_POLYLINE16, points);
}

void TMetafileCanvas::DoPolygon(const std::vector<TPoint>& points)
{
    if (!Recording())
        return;
    PrepareShape(true, true);
    Points(EMR_POLYGON, EMR_POLYGON16, points);
}

void TMetafileCanvas::DoRectangle(const TRect& r)
{
    if (!Recording())
        return;
    PrepareShape(true, true);
    RectRecord(EMR_RECTANGLE, r);
    AddBounds(r);
}

void TMetafileCanvas::DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    if (!Recording())
        return;
    PrepareShape(true, true);
    const qsizetype rec = BeginRecord(EMR_ROUNDRECT);
    body_.I32(r.Left);
    body_.I32(r.Top);
    body_.I32(r.Right);
    body_.I32(r.Bottom);
    body_.I32(cornerWidth);
    body_.I32(cornerHeight);
    EndRecord(rec);
    AddBounds(r);
}

void TMetafileCanvas::DoEllipse(const TRect& r)
{
    if (!Recording())
        return;
    PrepareShape(true, true);
    RectRecord(EMR_ELLIPSE, r);
    AddBounds(r);
}

void TMetafileCanvas::DoFillRect(const TRect& r)
{
    if (!Recording())
        return;
    // A rectangle without an outline fills one pixel less on the right and
    // at the bottom: grow it by that pixel.
    Select(kStockObject | NULL_PEN, &TDcState::pen);
    Select(BrushHandle(), &TDcState::brush);
    // This is the same value TDcState starts with for rop2, so a fill does not take its mode from
    // the pen.
    SetState(&TDcState::rop2, EMR_SETROP2, 13);
    if (Brush()->Style() > bsClear)
        PrepareBackground();
    RectRecord(EMR_RECTANGLE, Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
    // The bounds use the rectangle as given, not the one grown by a pixel.
    AddBounds(r);
}

void TMetafileCanvas::DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text)
{
    if (!Recording())
        return;
    if (InPath()) {
        // Text in a path is recorded as its outlines.
        const TTextPlacement placed = PlaceText(x, y, text);
        for (const auto& poly :
             TextOutline(Measure().Font(), text, QPointF(placed.left, placed.baseline), placed.place))
            Points(EMR_POLYGON, EMR_POLYGON16, poly);
        return;
    }
    // The font is selected, then the text colour, alignment and background are set, each recorded
    // only when changed.
    Select(FontHandle(), &TDcState::font);
    SetState(&TDcState::textColor, EMR_SETTEXTCOLOR, ColorRef(Font()->Color()));
    // The update-position flag is masked out: every record carries its own reference point, and
    // dc_.pos is not moved by text.
    SetState(&TDcState::textAlign, EMR_SETTEXTALIGN, TextAlign() & ~textalign::kUpdateCP);
    PrepareBackground();

    const std::vector<int> advances = Measure().Advances(text);
    // The text cell around the reference point, turned by the escapement.
    const TTextPlacement placed = PlaceText(x, y, text);
    // The text cell is turned by the placement's transform and widened to whole pixels, so rotated
    // text is bounded by its turned cell.
    const QRect cell =
        placed.place
            .mapRect(QRectF(placed.left, placed.baseline - placed.metric.Ascent, placed.width, placed.metric.Height))
            .toAlignedRect();
    TRect box = TRect::FromQRect(cell);
    if (rect && (options & textout::kClipped))
        box = box.Intersected(rect->Normalized());
    // An opaque rectangle paints its whole area, so it counts toward the bounds even outside the
    // text.
    if (rect && (options & textout::kOpaque))
        AddBounds(rect->Normalized());
    if (!box.IsEmpty())
        AddBounds(box);

    const qsizetype r = BeginRecord(EMR_EXTTEXTOUTW);
    if (box.IsEmpty()) {
        body_.I32(0);
        body_.I32(0);
        // An empty box is written as (0,0,-1,-1), which has no inclusive pixel, as the header does
        // when nothing was drawn.
        body_.I32(-1);
        body_.I32(-1);
    } else {
        body_.I32(box.Left);
        body_.I32(box.Top);
        // Record bounds are inclusive, so the exclusive right and bottom edges lose 1.
        body_.I32(box.Right - 1);
        body_.I32(box.Bottom - 1);
    }
    body_.U32(1);  // compatible graphics mode
    body_.F32(0);
    body_.F32(0);
    body_.I32(x);
    body_.I32(y);
    body_.U32(static_cast<uint32_t>(text.size()));
    // 76 is the string's offset from the record start: 8 bytes of type and size, 16 of bounds, 4
    // of mode, 8 of scales, 8 of reference point, 12 of count, offset and options, 16 of rectangle
    // and 4 of advance offset.
    const uint32_t stringOffset = 76;
    // The advances follow the string padded to 4 bytes: 3 characters take 6 bytes, padded to 8, so
    // dxOffset is 84.
    const uint32_t dxOffset = stringOffset + static_cast<uint32_t>((text.size() * 2 + 3) / 4 * 4);
    body_.U32(stringOffset);
    uint32_t eto = 0;
    if (options & textout::kOpaque)
        eto |= ETO_OPAQUE;
    if (options & textout::kClipped)
        eto |= ETO_CLIPPED;
    body_.U32(eto);
    // Without a rectangle the clip fields are zeros; the options name neither flag unless the
    // caller set them.
    const TRect clip = rect ? rect->Normalized() : TRect{};
    body_.I32(clip.Left);
    body_.I32(clip.Top);
    body_.I32(clip.Right);
    body_.I32(clip.Bottom);
    body_.U32(dxOffset);
    for (QChar c : text)
        body_.U16(c.unicode());
    body_.PadTo4();
    for (int a : advances)
        body_.I32(a);
    EndRecord(r);
}

void TMetafileCanvas::DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode)
{
    if (!Recording())
        return;
    SetState(&TDcState::stretchMode, EMR_SETSTRETCHBLTMODE, mode == smHalftone ? HALFTONE : COLORONCOLOR);
    // Only the source part is stored, so the record's source origin below is 0,0 and its size is
    // the part's size.
    QImage part = image.copy(src.ToQRect());
    if (part.hasAlphaChannel()) {
        // The bitmap record has no transparency: lay it on white.
        QImage flat(part.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, part);
        p.end();
        part = flat;
    }
    // An 8-bit indexed image keeps its palette at 8 bits; all others are written at 24 bits.
    const bool indexed = part.format() == QImage::Format_Indexed8 && part.colorCount() <= 256;
    const TDib dib = EncodeDib(part, indexed ? 8 : 24);
    const TRect bounds = dest.Normalized();
    AddBounds(bounds);
    const qsizetype r = BeginRecord(EMR_STRETCHDIBITS);
    body_.I32(bounds.Left);
    body_.I32(bounds.Top);
    body_.I32(bounds.Right - 1);
    body_.I32(bounds.Bottom - 1);
    body_.I32(dest.Left);
    body_.I32(dest.Top);
    body_.I32(0);
    body_.I32(0);
    body_.I32(part.width());
    body_.I32(part.height());
    // 80 is the offset of the bitmap header from the record start; the pixel bits follow right
    // after it, at 80 plus the header size.
    body_.U32(80);
    body_.U32(static_cast<uint32_t>(dib.info.size()));
    body_.U32(static_cast<uint32_t>(80 + dib.info.size()));
    body_.U32(static_cast<uint32_t>(dib.bits.size()));
    body_.U32(0);  // colours are RGB values
    body_.U32(SRCCOPY);
    body_.I32(dest.Width());
    body_.I32(dest.Height());
    body_.Raw(dib.info);
    body_.Raw(dib.bits);
    EndRecord(r);
}

void TMetafileCanvas::DoSaveDC()
{
    if (!Recording())
        return;
    const qsizetype r = BeginRecord(EMR_SAVEDC);
    EndRecord(r);
    // The tracked state is pushed as well, so after a restore SetState compares against what the
    // reader's context really holds.
    dcStack_.push_back(dc_);
}

void TMetafileCanvas::DoRestoreDC(int level)
{
    if (!Recording() || dcStack_.empty())
        return;
    const int count = static_cast<int>(dcStack_.size());
    // A negative level counts back from the top: level -1 with 3 saved gives target 3, written as
    // -1. Level 1 with 3 saved is written as -3 and pops all three. Levels out of range record
    // nothing.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return;
    Simple(EMR_RESTOREDC, static_cast<uint32_t>(-(count - target + 1)));
    // dc_ becomes the state saved at the target, and the stack keeps only the entries below it.
    dc_ = dcStack_[target - 1];
    dcStack_.resize(target - 1);
}

void TMetafileCanvas::DoSetClip(bool intersected, const TRect& r)
{
    if (!Recording())
        return;
    if (intersected) {
        RectRecord(EMR_INTERSECTCLIPRECT, r);
        return;
    }
    // A new clip is the default one narrowed to the rectangle: both records
    // are understood by every reader, a region selection is not.
    const qsizetype rec = BeginRecord(EMR_EXTSELECTCLIPRGN);
    // A region of size 0 with RGN_COPY brings back the default clip; then the canvas's ClipRegion,
    // not r, narrows it when there is one.
    body_.U32(0);
    body_.U32(RGN_COPY);
    EndRecord(rec);
    if (const auto clip = ClipRegion())
        RectRecord(EMR_INTERSECTCLIPRECT, *clip);
}

void TMetafileCanvas::DoBeginPath()
{
    if (Recording())
        EndRecord(BeginRecord(EMR_BEGINPATH));
}

void TMetafileCanvas::DoEndPath()
{
    if (Recording())
        EndRecord(BeginRecord(EMR_ENDPATH));
}

void TMetafileCanvas::DoCloseFigure()
{
    if (Recording())
        EndRecord(BeginRecord(EMR_CLOSEFIGURE));
}

void TMetafileCanvas::DoAbortPath()
{
    if (Recording())
        EndRecord(BeginRecord(EMR_ABORTPATH));
}

void TMetafileCanvas::DoPathOutput(bool stroke, bool fill)
{
    if (!Recording())
        return;
    PrepareShape(stroke, fill);
    const uint32_t type = stroke && fill ? EMR_STROKEANDFILLPATH : stroke ? EMR_STROKEPATH : EMR_FILLPATH;
    // The path's record takes the drawn bounds so far, or the device rectangle, as inclusive
    // bounds.
    const TRect b = hasBounds_ ? bounds_ : DeviceRect();
    RectRecord(type, Rect(b.Left, b.Top, b.Right - 1, b.Bottom - 1));
    // The path's extent is not tracked, so the whole device rectangle counts as drawn.
    AddBounds(DeviceRect());
}

QByteArray TMetafileCanvas::Finish()
{
    // A second call returns the metafile's data, or empty bytes when the canvas was made without a
    // metafile.
    if (finished_)
        return metafile_ ? metafile_->Data() : QByteArray();
    finished_ = true;
    const int ppi = PixelsPerInchX();
    int w = width_;
    int h = height_;
    if (w <= 0 || h <= 0) {
        // Without a size, the picture runs from the origin to the right and bottom of what was
        // drawn, at least 1 by 1.
        w = hasBounds_ ? std::max(1, bounds_.Right) : 1;
        h = hasBounds_ ? std::max(1, bounds_.Bottom) : 1;
    }
    // The end record.
    const qsizetype eof = BeginRecord(EMR_EOF);
    body_.U32(0);
    // The end record holds no palette entries, a palette offset of 16 and the record size of 20
    // again, which fills 8 + 12 bytes.
    body_.U32(16);
    body_.U32(20);
    EndRecord(eof);

    // The header fills the room kept for it in front of the records.
    TByteWriter out;
    out.U32(EMR_HEADER);
    out.U32(kHeaderSize);
    if (hasBounds_) {
        out.I32(bounds_.Left);
        out.I32(bounds_.Top);
        out.I32(bounds_.Right - 1);
        out.I32(bounds_.Bottom - 1);
    } else {
        out.I32(0);
        out.I32(0);
        out.I32(-1);
        out.I32(-1);
    }
    out.I32(0);
    out.I32(0);
    // The frame is in 0.01 mm: 960 pixels at 96 ppi give 960 * 2540 / 96 = 25400.
    out.I32(MulDiv(w, 2540, ppi));
    out.I32(MulDiv(h, 2540, ppi));
    out.U32(kSignature);
    out.U32(kVersion);
    out.U32(static_cast<uint32_t>(body_.Size()));
    // The + 1 counts the header, which was not written through BeginRecord; the end record is
    // already counted.
    out.U32(static_cast<uint32_t>(records_ + 1));
    uint32_t handles = 1;
    for (const auto& [k, handle] : objects_)
        handles = std::max(handles, handle + 1);
    // The handle count is one past the highest handle, at least 1, since slot 0 is not handed out.
    handles = std::max(handles, nextHandle_);
    out.U16(static_cast<uint16_t>(handles));
    out.U16(0);
    out.U32(0);  // no description
    out.U32(0);
    out.U32(0);  // no palette
    // The reference device: 254 mm square, so pixels per millimetre are exact.
    out.I32(ppi * 10);
    out.I32(ppi * 10);
    out.I32(254);
    out.I32(254);
    out.U32(0);
    out.U32(0);
    out.U32(0);
    // The same 254 mm in micrometres.
    out.I32(254000);
    out.I32(254000);
    assert(out.Size() == kHeaderSize && "the header fills exactly the room kept for it");
    QByteArray bytes = std::move(body_.Bytes());
    // The header overwrites the zeros kept at the front, and body_ is emptied so nothing more
    // joins these bytes.
    std::memcpy(bytes.data(), out.Bytes().constData(), kHeaderSize);
    body_ = TByteWriter();
    if (metafile_)
        metafile_->SetData(bytes);
    return bytes;
}

}  // namespace lum
