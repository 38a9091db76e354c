/*
 * Converts between enhanced and 16-bit Windows metafiles. TWmfCanvas is a canvas that turns each
 * drawing call into WMF records. It shares identical pens, brushes and fonts through an object
 * table keyed by their bytes, and it tracks the selected objects and settings in dc_ so that
 * unchanged state is not written again; Finish puts the placeable and standard headers in front of
 * the records. TWmfReader walks the records twice when there is no placeable header: first to
 * learn the window extent, then to replay each record onto a TMetafileCanvas, mapping logical
 * coordinates through the window origin and extent to pixels.
 */
#include "framework/graphics/wmf.h"

#include "framework/core/cp1252.h"
#include "framework/format/rounding.h"
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"

#include <QPainter>

#include <cmath>

namespace lum {

LUM_REGISTER(TWmfCanvas)

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kMaxObjects = 512;

enum : uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0, META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C, META_LINETO = 0x0213, META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324, META_POLYLINE = 0x0325, META_ELLIPSE = 0x0418, META_INTERSECTCLIPRECT = 0x0416,
    META_RECTANGLE = 0x041B, META_TEXTOUT = 0x0521, META_ROUNDRECT = 0x061C, META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43, META_CREATEPALETTE = 0x00F7,
};

// WMF coordinates are 16-bit, so values saturate: 40000 becomes 32767 and -40000 becomes -32768.
int16_t Clamp16(int v)
{
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// XORs the ten 16-bit words of the 20-byte placeable header that come before its checksum field;
// Finish passes exactly those bytes.
uint16_t Checksum(const QByteArray& header20)
{
    TByteReader r(header20);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= r.U16();
    return sum;
}

}  // namespace

// Without the placeable key, the 18-byte standard header must say type 1 or 2, a header size of 9
// words and version 0x0100 or 0x0300. With the key, only the length is checked: 22 placeable bytes
// plus 18 header bytes.
bool IsWmf(const QByteArray& bytes)
{
    if (bytes.size() < 18)
        return false;
    TByteReader r(bytes);
    if (r.U32() == kPlaceableKey)
        return bytes.size() >= 22 + 18;
    r.Seek(0);
    const uint16_t type = r.U16();
    const uint16_t headerSize = r.U16();
    const uint16_t version = r.U16();
    return (type == 1 || type == 2) && headerSize == 9 && (version == 0x0100 || version == 0x0300);
}

// ---- writer

TWmfCanvas::TWmfCanvas(int width, int height, int pixelsPerInch)
    : TCanvas(pixelsPerInch, pixelsPerInch), width_(std::clamp(width, 1, 32767)), height_(std::clamp(height, 1, 32767))
{
    // Logical units are the reference device's pixels.
    Word(META_SETMAPMODE, 8);
    // The window origin is 0,0. The extent is written y first and then x, because WMF parameters
    // run in reverse order; the reader reads them the same way.
    Record(META_SETWINDOWORG, QByteArray(4, '\0'));
    TByteWriter ext;
    ext.I16(static_cast<int16_t>(height_));
    ext.I16(static_cast<int16_t>(width_));
    Record(META_SETWINDOWEXT, ext.Bytes());
}

// Parameters are padded to an even length, and the record size counts 16-bit words including the
// 3-word header. For example, 5 bytes of parameters pad to 6 and give 6 words. maxRecord_ keeps
// the largest record for the header, and once Finish has run nothing more is recorded.
void TWmfCanvas::Record(uint16_t function, const QByteArray& params)
{
    if (finished_)
        return;
    QByteArray p = params;
    if (p.size() % 2)
        p.append('\0');
    const uint32_t words = 3 + static_cast<uint32_t>(p.size() / 2);
    TByteWriter w;
    w.U32(words);
    w.U16(function);
    w.Raw(p);
    records_.append(w.Bytes());
    maxRecord_ = std::max(maxRecord_, words);
}

void TWmfCanvas::Word(uint16_t function, uint16_t value)
{
    TByteWriter w;
    w.U16(value);
    Record(function, w.Bytes());
}

// The key is a kind letter followed by the creation bytes, so equal pens, brushes or fonts share
// one slot. When 512 objects exist, every object that is not selected is deleted with a
// DELETEOBJECT record.
int TWmfCanvas::Object(const QByteArray& key, uint16_t function, const QByteArray& params)
{
    if (auto it = objects_.find(key); it != objects_.end())
        return it->second;
    if (static_cast<int>(objects_.size()) >= kMaxObjects) {
        // Drop what is not selected; the table slots are reused lowest first.
        for (auto it = objects_.begin(); it != objects_.end();) {
            if (it->second != dc_.pen && it->second != dc_.brush && it->second != dc_.font) {
                Word(META_DELETEOBJECT, static_cast<uint16_t>(it->second));
                it = objects_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Looks for the lowest slot number no object holds, the same slot a player fills when it
    // reuses freed table entries lowest first. For example, with slots 0, 1 and 3 in use it
    // returns 2.
    int slot = 0;
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (const auto& [k, v] : objects_) {
            if (v == slot) {
                taken = true;
                break;
            }
        }
        if (!taken)
            break;
    }
    Record(function, params);
    objects_.emplace(key, slot);
    // objectCount_ is the highest slot number plus one, which the header needs as the table size.
    objectCount_ = std::max(objectCount_, slot + 1);
    return slot;
}

// SELECTOBJECT is written only when the handle differs from the one recorded in dc_. Resetting dc_
// after a restore therefore forces the next use to select again.
void TWmfCanvas::Select(int handle, int TState::*slot)
{
    if (dc_.*slot == handle)
        return;
    dc_.*slot = handle;
    Word(META_SELECTOBJECT, static_cast<uint16_t>(handle));
}

// Like Select, a setting is written only when its value changes.
void TWmfCanvas::SetWord(int TState::*slot, uint16_t function, int value)
{
    if (dc_.*slot == value)
        return;
    dc_.*slot = value;
    Word(function, static_cast<uint16_t>(value));
}

void TWmfCanvas::SetColor(int64_t TState::*slot, uint16_t function, uint32_t value)
{
    if (dc_.*slot == value)
        return;
    dc_.*slot = value;
    TByteWriter w;
    w.U32(value);
    Record(function, w.Bytes());
}

int TWmfCanvas::PenHandle()
{
    TByteWriter w;
    static constexpr uint16_t styles[] = {0, 1, 2, 3, 4, 5, 6};
    // The pen style is written as the same number, from 0 to 6. The record holds the style, the
    // width as a point's x with y 0, and the colour.
    w.U16(styles[Pen()->Style()]);
    w.I16(Clamp16(Pen()->Width()));
    w.I16(0);
    w.U32(static_cast<uint32_t>(ColorToRGB(Pen()->Color())));
    return Object(QByteArray("P") + w.Bytes(), META_CREATEPENINDIRECT, w.Bytes());
}

int TWmfCanvas::BrushHandle()
{
    TByteWriter w;
    const TBrushStyle s = Brush()->Style();
    // Solid becomes 0 and clear becomes 1; any other style is hatched (2), with the hatch index
    // equal to the style minus bsHorizontal.
    w.U16(s == bsSolid ? 0 : s == bsClear ? 1 : 2);
    w.U32(static_cast<uint32_t>(ColorToRGB(Brush()->Color())));
    w.U16(s > bsClear ? static_cast<uint16_t>(s - bsHorizontal) : 0);
    return Object(QByteArray("B") + w.Bytes(), META_CREATEBRUSHINDIRECT, w.Bytes());
}

int TWmfCanvas::FontHandle()
{
    const TFont& f = *Font();
    TByteWriter w;
    // Writes the LOGFONT fields in order: height, width 0, escapement and orientation both taken
    // from Escapement, weight 700 or 400, the italic, underline and strike-out bytes, the charset,
    // three zero bytes and the pitch.
    w.I16(Clamp16(f.Height()));
    w.I16(0);
    w.I16(Clamp16(f.Escapement()));
    w.I16(Clamp16(f.Escapement()));
    w.I16(f.Style().Contains(fsBold) ? 700 : 400);
    w.U8(f.Style().Contains(fsItalic));
    w.U8(f.Style().Contains(fsUnderline));
    w.U8(f.Style().Contains(fsStrikeOut));
    w.U8(f.Charset());
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(f.Pitch() == fpFixed ? 1 : f.Pitch() == fpVariable ? 2 : 0);
    // The face is encoded in cp1252, cut to 31 bytes and padded to 32, so it always ends with a
    // NUL.
    QByteArray face = EncodeCp1252(f.Name()).left(31);
    face.append(QByteArray(32 - face.size(), '\0'));
    w.Raw(face);
    return Object(QByteArray("F") + w.Bytes(), META_CREATEFONTINDIRECT, w.Bytes());
}

void TWmfCanvas::PrepareBackground()
{
    // Opaque is written as 2 and anything else as 1; the reader maps 1 to transparent.
    SetWord(&TState::bkMode, META_SETBKMODE, BkMode() == bkOpaque ? 2 : 1);
    SetColor(&TState::bkColor, META_SETBKCOLOR, static_cast<uint32_t>(ColorToRGB(BkColor())));
}

void TWmfCanvas::PrepareShape(bool pen, bool brush)
{
    // The ROP2 value is looked up by the pen mode, whose value is the index into this table.
    static constexpr int rop2[] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    if (pen)
        Select(PenHandle(), &TState::pen);
    if (brush)
        Select(BrushHandle(), &TState::brush);
    SetWord(&TState::rop2, META_SETROP2, rop2[Pen()->Mode()]);
    // Winding is written as 2 and anything else as 1, the same mapping the reader uses.
    SetWord(&TState::fillMode, META_SETPOLYFILLMODE, PolyFillMode() == fmWinding ? 2 : 1);
    PrepareBackground();
}

void TWmfCanvas::PointsRecord(uint16_t function, const std::vector<TPoint>& points)
{
    TByteWriter w;
    // At most 16000 points are written, so the count stays within its int16 field.
    const size_t n = std::min<size_t>(points.size(), 16000);
    w.I16(static_cast<int16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        w.I16(Clamp16(points[i].X));
        w.I16(Clamp16(points[i].Y));
    }
    Record(function, w.Bytes());
}

void TWmfCanvas::RectRecord(uint16_t function, const TRect& r)
{
    TByteWriter w;
    // Rectangles are written in reverse order, bottom, right, top, left, which is the order the
    // reader takes them back.
    w.I16(Clamp16(r.Bottom));
    w.I16(Clamp16(r.Right));
    w.I16(Clamp16(r.Top));
    w.I16(Clamp16(r.Left));
    Record(function, w.Bytes());
}

void TWmfCanvas::DoMoveTo(TPoint p)
{
    TByteWriter w;
    w.I16(Clamp16(p.Y));
    w.I16(Clamp16(p.X));
    Record(META_MOVETO, w.Bytes());
    dc_.pos = p;
}

void TWmfCanvas::DoLineTo(TPoint from, TPoint to)
{
    // MOVETO is written only when the current position is not already at from, so connected lines
    // share one position record.
    if (!(dc_.pos == from))
        DoMoveTo(from);
    PrepareShape(true, false);
    TByteWriter w;
    w.I16(Clamp16(to.Y));
    w.I16(Clamp16(to.X));
    Record(META_LINETO, w.Bytes());
    dc_.pos = to;
}

void TWmfCanvas::DoPolyline(const std::vector<TPoint>& points)
{
    PrepareShape(true, false);
    PointsRecord(META_POLYLINE, points);
}

void TWmfCanvas::DoPolygon(const std::vector<TPoint>& points)
{
    PrepareShape(true, true);
    PointsRecord(META_POLYGON, points);
}

void TWmfCanvas::DoRectangle(const TRect& r)
{
    PrepareShape(true, true);
    RectRecord(META_RECTANGLE, r);
}

void TWmfCanvas::DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    PrepareShape(true, true);
    TByteWriter w;
    w.I16(Clamp16(cornerHeight));
    w.I16(Clamp16(cornerWidth));
    w.I16(Clamp16(r.Bottom));
    w.I16(Clamp16(r.Right));
    w.I16(Clamp16(r.Top));
    w.I16(Clamp16(r.Left));
    Record(META_ROUNDRECT, w.Bytes());
}

void TWmfCanvas::DoEllipse(const TRect& r)
{
    PrepareShape(true, true);
    RectRecord(META_ELLIPSE, r);
}

// The fill is written as a RECTANGLE drawn with a clear pen, so only the brush paints. The
// caller's pen style is put back afterwards, but dc_ keeps the clear pen selected, so the next
// shape selects a pen again.
void TWmfCanvas::DoFillRect(const TRect& r)
{
    TPenStyle style = Pen()->Style();
    Pen()->SetStyle(psClear);
    Select(PenHandle(), &TState::pen);
    Pen()->SetStyle(style);
    Select(BrushHandle(), &TState::brush);
    SetWord(&TState::rop2, META_SETROP2, 13);
    PrepareBackground();
    // The rectangle is written one unit wider and one unit taller than r.
    RectRecord(META_RECTANGLE, Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
}

void TWmfCanvas::DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text)
{
    Select(FontHandle(), &TState::font);
    SetColor(&TState::textColor, META_SETTEXTCOLOR, static_cast<uint32_t>(ColorToRGB(Font()->Color())));
    // The update-current-position flag is removed because each text record carries its own x and
    // y.
    SetWord(&TState::textAlign, META_SETTEXTALIGN, static_cast<int>(TextAlign() & ~textalign::kUpdateCP));
    PrepareBackground();
    // At most 8000 UTF-16 units are written; the bytes and the advances both come from the same
    // cut of the text.
    const QByteArray bytes = EncodeCp1252(text.left(8000));
    const std::vector<int> advances = Measure().Advances(text.left(8000));
    TByteWriter w;
    w.I16(Clamp16(y));
    w.I16(Clamp16(x));
    w.I16(static_cast<int16_t>(bytes.size()));
    // Bit 2 marks opaque and bit 4 marks clipped, the bits the reader tests. The rectangle is
    // written only when a bit is set, so rect must not be null when options ask for either.
    uint16_t eto = 0;
    if (options & textout::kOpaque)
        eto |= 2;
    if (options & textout::kClipped)
        eto |= 4;
    w.U16(eto);
    if (eto) {
        const TRect r = rect->Normalized();
        w.I16(Clamp16(r.Left));
        w.I16(Clamp16(r.Top));
        w.I16(Clamp16(r.Right));
        w.I16(Clamp16(r.Bottom));
    }
    w.Raw(bytes);
    // The string is padded to an even length so that the advances that follow start on a word.
    if (bytes.size() % 2)
        w.U8(0);
    // One advance per byte: a surrogate pair became one '?'.
    int at = 0;
    for (qsizetype i = 0; i < text.left(8000).size(); ++i) {
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            continue;
        }
        int a = advances[i];
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            a += advances[i + 1];
        if (at++ < bytes.size())
            w.I16(Clamp16(a));
    }
    Record(META_EXTTEXTOUT, w.Bytes());
}

void TWmfCanvas::DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode)
{
    // Halftone is written as 4 and every other mode as 3.
    SetWord(&TState::stretchMode, META_SETSTRETCHBLTMODE, mode == smHalftone ? 4 : 3);
    QImage part = image.copy(src.ToQRect());
    // An image with alpha is painted over white first, because the 24-bit DIB has no alpha
    // channel.
    if (part.hasAlphaChannel()) {
        QImage flat(part.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, part);
        p.end();
        part = flat;
    }
    const TDib dib = EncodeDib(part, 24);
    TByteWriter w;
    // Writes the raster operation and usage 0, then, in reverse order, the source size at 0,0
    // covering the whole copied part and the destination height, width, top and left.
    w.U32(0x00CC0020);
    w.U16(0);
    w.I16(Clamp16(part.height()));
    w.I16(Clamp16(part.width()));
    w.I16(0);
    w.I16(0);
    w.I16(Clamp16(dest.Height()));
    w.I16(Clamp16(dest.Width()));
    w.I16(Clamp16(dest.Top));
    w.I16(Clamp16(dest.Left));
    w.Raw(dib.info);
    w.Raw(dib.bits);
    Record(META_STRETCHDIB, w.Bytes());
}

void TWmfCanvas::ApplyClip()
{
    // A WMF cannot reset its clip: each clip lives in a saved level that is
    // restored before the next one. Restoring also brings back the objects
    // and colours of that level, so they are chosen again when next used.
    if (clipSaved_) {
        TByteWriter w;
        w.I16(-1);
        Record(META_RESTOREDC, w.Bytes());
        // Clearing dc_ makes every later Select, SetWord and SetColor compare against the
        // defaults, so their records are written again.
        dc_ = TState{};
        clipSaved_ = false;
    }
    if (const auto clip = ClipRegion()) {
        // The save comes before the intersect, so the next ApplyClip can return to the unclipped
        // level. Without a clip region nothing is saved.
        Record(META_SAVEDC, {});
        RectRecord(META_INTERSECTCLIPRECT, *clip);
        clipSaved_ = true;
    }
}

QByteArray TWmfCanvas::Finish()
{
    // EOF is recorded only once. Calling Finish again rebuilds the headers around the same
    // records.
    if (!finished_)
        Record(META_EOF, {});
    finished_ = true;
    TByteWriter placeable;
    // The placeable header holds the key, handle 0, a frame from 0,0 to width,height, and units
    // per inch equal to the canvas resolution, so one logical unit is one reference pixel. A zero
    // reserved word and the checksum of the 20 bytes before it follow.
    placeable.U32(kPlaceableKey);
    placeable.U16(0);
    placeable.I16(0);
    placeable.I16(0);
    placeable.I16(static_cast<int16_t>(width_));
    placeable.I16(static_cast<int16_t>(height_));
    placeable.U16(static_cast<uint16_t>(PixelsPerInchX()));
    placeable.U32(0);
    placeable.U16(Checksum(placeable.Bytes()));
    TByteWriter header;
    // The standard header holds type 1, a size of 9 words, version 0x0300, the file size in words
    // (9 header words plus the records), the object table size, the largest record in words and a
    // zero parameter count.
    header.U16(1);
    header.U16(9);
    header.U16(0x0300);
    header.U32(static_cast<uint32_t>(9 + records_.size() / 2));
    header.U16(static_cast<uint16_t>(objectCount_));
    header.U32(maxRecord_);
    header.U16(0);
    return placeable.Bytes() + header.Bytes() + records_;
}

QByteArray EmfToWmf(const TMetafile& metafile)
{
    const int ppi = metafile.ReferencePixelsPerInch();
    // The canvas takes the EMF's size and reference resolution, and the EMF is played into the
    // whole frame.
    TWmfCanvas canvas(metafile.Width(), metafile.Height(), ppi);
    PlayEnhMetafile(metafile.Data(), canvas, Rect(0, 0, metafile.Width(), metafile.Height()));
    return canvas.Finish();
}

// ---- reader

namespace {

// Keeps an object's raw creation bytes; they are parsed only when the object is selected. None
// marks a free table slot.
struct TWmfObject {
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    QByteArray params;
};

class TWmfReader {
public:
    explicit TWmfReader(const QByteArray& bytes) : bytes_(bytes) {}

    QByteArray Convert()
    {
        TByteReader r(bytes_);
        // Without a placeable header the frame stays at zero, so the window origin starts at 0,0
        // until the file sets one.
        int bbox[4] = {0, 0, 0, 0};
        int inch = 96;
        bool placeable = false;
        if (r.U32() == kPlaceableKey) {
            placeable = true;
            r.U16();
            for (int& v : bbox)
                v = r.I16();
            inch = r.U16();
            // Skips the reserved word and the checksum; the checksum is not verified.
            r.Skip(6);
            // Zero units per inch is read as 96, so MulDiv never divides by zero.
            if (inch == 0)
                inch = 96;
        } else {
            r.Seek(0);
        }
        const qsizetype start = r.Pos();
        r.U16();
        const uint16_t headerWords = r.U16();
        if (headerWords != 9)
            throw EInvalidGraphic(QStringLiteral("Invalid WMF header"));
        r.Seek(start + 18);
        const int ppi = ScreenPixelsPerInch();
        // For example, a frame of 0,0 to 1440,720 at 1440 units per inch on a 96 ppi screen gives
        // 96 x 48 pixels.
        int width = placeable ? MulDiv(bbox[2] - bbox[0], ppi, inch) : 0;
        int height = placeable ? MulDiv(bbox[3] - bbox[1], ppi, inch) : 0;
        winOrg_ = QPointF(bbox[0], bbox[1]);
        winExt_ = QSizeF(placeable ? bbox[2] - bbox[0] : 0, placeable ? bbox[3] - bbox[1] : 0);
        const qsizetype recordsStart = r.Pos();
        if (!placeable) {
            // Without a frame the window extent gives the size, 1 unit a pixel.
            Walk(r, true);
            width = static_cast<int>(std::abs(winExt_.width()));
            height = static_cast<int>(std::abs(winExt_.height()));
            r.Seek(recordsStart);
        }
        width = std::clamp(width, 1, 32767);
        height = std::clamp(height, 1, 32767);
        size_ = QSizeF(width, height);
        TMetafileCanvas canvas(width, height, ppi);
        canvas_ = &canvas;
        Walk(r, false);
        canvas_ = nullptr;
        return canvas.Finish();
    }

private:
    QTransform Map() const
    {
        // A zero extent falls back to the pixel size, which gives a scale of 1. For example,
        // extent 1440 x 720 and size 96 x 48 scale by 1/15, so (720, 360) maps to (48, 24). Play
        // updates winOrg_ and winExt_, so later records map through the new window.
        const double ex = winExt_.width() != 0 ? winExt_.width() : size_.width();
        const double ey = winExt_.height() != 0 ? winExt_.height() : size_.height();
        return QTransform::fromTranslate(-winOrg_.x(), -winOrg_.y()) *
               QTransform::fromScale(size_.width() / ex, size_.height() / ey);
    }
    TPoint P(int x, int y) const
    {
        const QPointF q = Map().map(QPointF(x, y));
        return {RoundClamped(q.x()), RoundClamped(q.y())};
    }
    TRect R(int l, int t, int r, int b) const
    {
        const TPoint a = P(l, t);
        const TPoint c = P(r, b);
        return Rect(a.X, a.Y, c.X, c.Y).Normalized();
    }
    // Pen widths and font heights follow the vertical scale only.
    double ScaleY() const { return std::abs(Map().m22()); }

    void Walk(TByteReader& r, bool extentOnly)
    {
        // A record needs its 6-byte header, a size of at least 3 words, and no more words than the
        // bytes left plus the 6 already read. The check runs in 64 bits so it cannot overflow, and
        // the walk jumps to the next record by the size, so unknown records are skipped. The walk
        // also ends when fewer than 6 bytes remain, even without an EOF record.
        while (r.Remaining() >= 6) {
            const qsizetype at = r.Pos();
            const uint32_t words = r.U32();
            const uint16_t function = r.U16();
            if (words < 3 || static_cast<uint64_t>(words) * 2 > static_cast<uint64_t>(r.Remaining()) + 6)
                throw EInvalidGraphic(QStringLiteral("WMF record at %1 has an invalid length").arg(at));
            if (function == META_EOF)
                return;
            // p sees only this record's parameters, so a parse cannot read into the next record.
            TByteReader p(bytes_.constData() + at + 6, static_cast<qsizetype>(words) * 2 - 6);
            if (extentOnly) {
                if (function == META_SETWINDOWEXT) {
                    const int16_t y = p.I16(), x = p.I16();
                    winExt_ = QSizeF(x, y);
                }
            } else {
                Play(function, p);
            }
            r.Seek(at + static_cast<qsizetype>(words) * 2);
        }
    }

    // Fills the lowest free slot first, the same way the writer numbers its objects. Handles are
    // 16-bit, so the table stops at 65535 entries.
    int Create(TWmfObject o)
    {
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i].kind == TWmfObject::None) {
                objects_[i] = std::move(o);
                return static_cast<int>(i);
            }
        }
        if (objects_.size() >= 65535)
            throw EInvalidGraphic(QStringLiteral("WMF has too many objects"));
        objects_.push_back(std::move(o));
        return static_cast<int>(objects_.size() - 1);
    }

    void SelectObject(const TWmfObject& o)
    {
        TByteReader p(o.params);
        if (o.kind == TWmfObject::Pen) {
            const uint16_t style = p.U16();
            const int16_t width = p.I16();
            p.I16();
            const uint32_t color = p.U32();
            // Only the low 4 bits of the style are used, capped at psInsideFrame. A width of zero
            // or less gives 0; otherwise the width is scaled and kept at 1 or more, so 15 at a
            // scale of 1/15 gives 1.
            canvas_->Pen()->SetStyle(static_cast<TPenStyle>(std::min<uint16_t>(style & 0x0F, psInsideFrame)));
            canvas_->Pen()->SetWidth(width <= 0 ? 0 : std::max(1, RoundClamped(width * ScaleY())));
            canvas_->Pen()->SetColor(static_cast<TColor>(color & 0xFFFFFF));
        } else if (o.kind == TWmfObject::Brush) {
            const uint16_t style = p.U16();
            const uint32_t color = p.U32();
            const uint16_t hatch = p.U16();
            canvas_->Brush()->SetColor(static_cast<TColor>(color & 0xFFFFFF));
            // Style 1 is clear and 2 is hatched, with the hatch capped at 5; any other style is
            // solid.
            canvas_->Brush()->SetStyle(style == 1 ? bsClear
                                      : style == 2 ? static_cast<TBrushStyle>(bsHorizontal + std::min<uint16_t>(hatch, 5))
                                                   : bsSolid);
        } else if (o.kind == TWmfObject::Font) {
            const int16_t height = p.I16();
            p.I16();
            const int16_t escapement = p.I16();
            p.I16();
            const int16_t weight = p.I16();
            const uint8_t italic = p.U8(), underline = p.U8(), strike = p.U8(), charset = p.U8();
            // Skips the three bytes that the writer leaves as zeros.
            p.Skip(3);
            const uint8_t pitch = p.U8();
            QByteArray face;
            // The face is read up to a NUL or 32 bytes; an empty face becomes Arial.
            while (p.Remaining() > 0 && face.size() < 32) {
                const char c = static_cast<char>(p.U8());
                if (c == 0)
                    break;
                face.append(c);
            }
            TFont& f = *canvas_->Font();
            f.SetName(face.isEmpty() ? QStringLiteral("Arial") : DecodeCp1252(face));
            // A zero height becomes -16. The sign is kept and the size is scaled, so -240 at a
            // scale of 1/15 becomes -16.
            const int h = height == 0 ? -16 : height;
            const int scaled = std::max(1, RoundClamped(std::abs(h) * ScaleY()));
            f.SetHeight(h < 0 ? -scaled : scaled);
            TFontStyles style;
            // A weight of 600 or more counts as bold.
            if (weight >= 600)
                style.Include(fsBold);
            if (italic)
                style.Include(fsItalic);
            if (underline)
                style.Include(fsUnderline);
            if (strike)
                style.Include(fsStrikeOut);
            f.SetStyle(style);
            f.SetCharset(charset);
            // Only the low two bits of the pitch are used, the same mapping the writer applies.
            f.SetPitch((pitch & 3) == 1 ? fpFixed : (pitch & 3) == 2 ? fpVariable : fpDefault);
            f.SetEscapement(escapement);
        }
    }

    std::vector<TPoint> Points(TByteReader& p)
    {
        // A negative count, or fewer than 4 bytes per point remaining, fails the read before any
        // point is built.
        const int16_t n = p.I16();
        if (n < 0 || !p.Has(static_cast<qsizetype>(n) * 4))
            TByteReader::Fail();
        std::vector<TPoint> pts;
        for (int i = 0; i < n; ++i) {
            const int16_t x = p.I16(), y = p.I16();
            pts.push_back(P(x, y));
        }
        return pts;
    }

    void Text(int x, int y, uint16_t options, const int16_t* rect, const QByteArray& text)
    {
        // SETTEXTCOLOR only stores the colour; it is applied to the canvas font at each text call.
        canvas_->Font()->SetColor(textColor_);
        TRect r{};
        uint32_t opts = 0;
        // The options count only together with a rectangle; without one, nullptr and no options
        // are passed on.
        if (rect) {
            r = R(rect[0], rect[1], rect[2], rect[3]);
            if (options & 2)
                opts |= textout::kOpaque;
            if (options & 4)
                opts |= textout::kClipped;
        }
        const TPoint at = P(x, y);
        canvas_->ExtTextOut(at.X, at.Y, opts, opts ? &r : nullptr, DecodeCp1252(text));
    }

    void Play(uint16_t function, TByteReader& p)
    {
        switch (function) {
        case META_SETWINDOWORG: { const int16_t y = p.I16(), x = p.I16(); winOrg_ = QPointF(x, y); break; }
        case META_SETWINDOWEXT: { const int16_t y = p.I16(), x = p.I16(); winExt_ = QSizeF(x, y); break; }
        case META_SETBKMODE: canvas_->SetBkMode(p.U16() == 1 ? bkTransparent : bkOpaque); break;
        case META_SETBKCOLOR: canvas_->SetBkColor(static_cast<TColor>(p.U32() & 0xFFFFFF)); break;
        case META_SETTEXTCOLOR: textColor_ = static_cast<TColor>(p.U32() & 0xFFFFFF); break;
        case META_SETTEXTALIGN: canvas_->SetTextAlign(p.U16() & ~textalign::kUpdateCP); break;
        case META_SETPOLYFILLMODE: canvas_->SetPolyFillMode(p.U16() == 2 ? fmWinding : fmAlternate); break;
        case META_CREATEPENINDIRECT:
            // A pen takes 10 bytes (style, width x, width y, colour) and a brush takes 8 (style,
            // colour, hatch).
            Create({TWmfObject::Pen, QByteArray(reinterpret_cast<const char*>(p.Bytes(10)), 10)});
            break;
        case META_CREATEBRUSHINDIRECT:
            Create({TWmfObject::Brush, QByteArray(reinterpret_cast<const char*>(p.Bytes(8)), 8)});
            break;
        case META_CREATEFONTINDIRECT: {
            // A font takes up to 50 bytes, the 18 fixed bytes plus a 32-byte face; fewer than 18
            // bytes fails.
            const qsizetype n = std::min<qsizetype>(p.Remaining(), 50);
            if (n < 18)
                TByteReader::Fail();
            Create({TWmfObject::Font, QByteArray(reinterpret_cast<const char*>(p.Bytes(n)), n)});
            break;
        }
        case META_CREATEPALETTE: case 0x01F9: case 0x06FF: case 0x0142:  // palettes, patterns, regions
            // These objects are placeholders that keep the slot numbers in step with the file's
            // handles; selecting one changes nothing.
            Create({TWmfObject::Other, {}});
            break;
        case META_SELECTOBJECT: {
            const uint16_t i = p.U16();
            // An index outside the table is ignored.
            if (i < objects_.size())
                SelectObject(objects_[i]);
            break;
        }
        case META_DELETEOBJECT: {
            const uint16_t i = p.U16();
            // Deleting frees the slot for the next Create by resetting it to None.
            if (i < objects_.size())
                objects_[i] = TWmfObject();
            break;
        }
        // RESTOREDC restores the most recent save; a restore with no save before it is ignored.
        case META_SAVEDC: saved_.push_back(canvas_->SaveDC()); break;
        case META_RESTOREDC:
            if (!saved_.empty()) {
                canvas_->RestoreDC(saved_.back());
                saved_.pop_back();
            }
            break;
        case META_INTERSECTCLIPRECT: {
            const int16_t b = p.I16(), r = p.I16(), t = p.I16(), l = p.I16();
            canvas_->IntersectClipRect(R(l, t, r, b));
            break;
        }
        case META_MOVETO: { const int16_t y = p.I16(), x = p.I16(); const TPoint a = P(x, y); canvas_->MoveTo(a.X, a.Y); break; }
        case META_LINETO: { const int16_t y = p.I16(), x = p.I16(); const TPoint a = P(x, y); canvas_->LineTo(a.X, a.Y); break; }
        case META_RECTANGLE: case META_ELLIPSE: {
            const int16_t b = p.I16(), r = p.I16(), t = p.I16(), l = p.I16();
            if (function == META_RECTANGLE)
                canvas_->Rectangle(R(l, t, r, b));
            else
                canvas_->Ellipse(R(l, t, r, b));
            break;
        }
        case META_ROUNDRECT: {
            const int16_t h = p.I16(), w = p.I16(), b = p.I16(), r = p.I16(), t = p.I16(), l = p.I16();
            const TRect box = R(l, t, r, b);
            const QTransform m = Map();
            // The corner width and height are scaled along their own axes.
            canvas_->RoundRect(box.Left, box.Top, box.Right, box.Bottom, RoundClamped(w * std::abs(m.m11())),
                               RoundClamped(h * std::abs(m.m22())));
            break;
        }
        case META_POLYGON: canvas_->Polygon(Points(p)); break;
        case META_POLYLINE: canvas_->Polyline(Points(p)); break;
        case META_TEXTOUT: {
            // TEXTOUT holds the count, then the string padded to an even length, then y and x.
            const int16_t n = p.I16();
            if (n < 0)
                TByteReader::Fail();
            const QByteArray text(reinterpret_cast<const char*>(p.Bytes(n)), n);
            if (n % 2)
                p.Skip(1);
            const int16_t y = p.I16(), x = p.I16();
            Text(x, y, 0, nullptr, text);
            break;
        }
        case META_EXTTEXTOUT: {
            const int16_t y = p.I16(), x = p.I16(), n = p.I16();
            const uint16_t options = p.U16();
            int16_t rect[4];
            // When bit 2 or 4 is set, the rectangle comes before the string; anything after the
            // string is not read.
            const bool hasRect = options & 6;
            if (hasRect) {
                for (int16_t& v : rect)
                    v = p.I16();
            }
            if (n < 0)
                TByteReader::Fail();
            const QByteArray text(reinterpret_cast<const char*>(p.Bytes(n)), n);
            Text(x, y, options, hasRect ? rect : nullptr, text);
            break;
        }
        case META_STRETCHDIB: {
            p.U32();
            p.U16();
            // The source and destination values are stored in reverse order, height first.
            const int16_t sh = p.I16(), sw = p.I16(), sy = p.I16(), sx = p.I16();
            const int16_t dh = p.I16(), dw = p.I16(), dy = p.I16(), dx = p.I16();
            const qsizetype infoStart = p.Pos();
            const uint32_t headerSize = p.U32();
            // The header size must be at least 12, the core header, and must fit within the
            // record.
            if (headerSize < 12 || headerSize > static_cast<uint32_t>(p.Size()))
                TByteReader::Fail();
            // The colour table follows the header; the rows follow the table.
            qsizetype infoSize = headerSize;
            // A header of 40 bytes or more holds the bit count at offset 14, the compression at 16
            // and the colours used at 32. Up to 8 bits, a zero or too large count means 1<<bits
            // entries of 4 bytes, and compression 3 with a 40-byte header adds 12 bytes of masks.
            // For example, 8 bits with a count of 0 give 40 + 1024 = 1064 bytes.
            if (headerSize >= 40) {
                p.Seek(infoStart + 14);
                const uint16_t bits = p.U16();
                const uint32_t compression = p.U32();
                p.Seek(infoStart + 32);
                uint32_t used = p.U32();
                if (bits <= 8 && (used == 0 || used > (1u << bits)))
                    used = 1u << bits;
                if (bits > 8)
                    used = 0;
                infoSize = headerSize + (compression == 3 && headerSize == 40 ? 12 : 0) + used * 4;
            } else {
                p.Seek(infoStart + 10);
                const uint16_t bits = p.U16();
                // A core header has 3-byte table entries, so 8 bits give 12 + 768 = 780 bytes.
                infoSize = 12 + (bits <= 8 ? (qsizetype(3) << bits) : 0);
            }
            if (infoSize > p.Size() - infoStart)
                TByteReader::Fail();
            const char* base = reinterpret_cast<const char*>(p.At(infoStart, infoSize));
            // The rows are the rest of the record after the header and colour table.
            const QImage image = DecodeDib(base, infoSize, base + infoSize, p.Size() - infoStart - infoSize);
            const TRect d = R(dx, dy, dx + dw, dy + dh);
            // The source top is flipped because the record counts y from the bottom row: with an
            // image height of 100, sy 10 and sh 20, the top is 70.
            canvas_->StretchDIBits(d, image, Bounds(sx, image.height() - sy - sh, sw, sh), smHalftone);
            break;
        }
        default: break;
        }
    }

    const QByteArray& bytes_;
    TMetafileCanvas* canvas_ = nullptr;
    std::vector<TWmfObject> objects_;
    std::vector<int> saved_;
    QPointF winOrg_;
    QSizeF winExt_;
    QSizeF size_{1, 1};
    TColor textColor_ = clBlack;
};

}  // namespace

QByteArray WmfToEmf(const QByteArray& wmf)
{
    // The signature is checked before conversion, so Convert can read the header without checking
    // its length again.
    if (!IsWmf(wmf))
        throw EInvalidGraphic(QStringLiteral("Not a Windows metafile"));
    return TWmfReader(wmf).Convert();
}

}  // namespace lum
