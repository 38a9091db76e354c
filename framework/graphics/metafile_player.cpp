// The player: walks the records of an enhanced metafile and replays them on
// a canvas, keeping the metafile's own device context and mapping its
// coordinates onto the destination rectangle. Each family of records plays
// in a file of its own (metafile_player_*.cpp).
#include "framework/graphics/metafile_player.h"

namespace lum {

namespace emfplay {

TObj StockObject(uint32_t index)
{
    TObj o;
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    // The colour is taken from grays at the position given by the stock index itself.
    case BLACK_BRUSH: {
        static constexpr uint32_t grays[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        o.kind = TObj::Brush;
        o.style = BS_SOLID;
        o.color = grays[index];
        break;
    }
    case NULL_BRUSH:
        o.kind = TObj::Brush;
        o.style = BS_NULL;
        break;
    case WHITE_PEN:
        o.kind = TObj::Pen;
        o.style = PS_SOLID;
        o.color = 0xFFFFFF;
        break;
    case BLACK_PEN:
        o.kind = TObj::Pen;
        o.style = PS_SOLID;
        o.color = 0;
        break;
    case NULL_PEN:
        o.kind = TObj::Pen;
        o.style = PS_NULL;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        o.kind = TObj::Font;
        o.font.height = index == 17 ? -11 : -16;
        // These font objects keep an empty face, which ApplyFont replaces with Arial, unless
        // listed here: those get Courier New and pitch 1, which ApplyFont reads as fpFixed.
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
    static constexpr TPenMode table[] = {pmCopy,        pmBlack, pmNotMerge,    pmMaskNotPen, pmNotCopy, pmMaskPenNot,
                                         pmNot,         pmXor,   pmNotMask,     pmMask,       pmNotXor,  pmNop,
                                         pmMergeNotPen, pmCopy,  pmMergePenNot, pmMerge,      pmWhite};
    // This is the inverse of the recorder's Rop2For; a code past the table plays as pmCopy.
    return rop2 < std::size(table) ? table[rop2] : pmCopy;
}

// A rectangle from a corner and a size read from the file, kept inside the
// range the drawing code works in.
TRect SafeBounds(double left, double top, double width, double height)
{
    // Right and bottom are summed in double before the clamp, so a huge width cannot overflow an
    // int.
    auto c = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return Rect(c(left), c(top), c(left + width), c(top + height));
}

TPlayer::TPlayer(const QByteArray& bytes, TCanvas& canvas, const TRect& dest) : bytes_(bytes), canvas_(canvas)
{
    // ReadRecords parses the whole file up front, so bytes that are not a metafile fail before
    // anything is drawn.
    records_ = ReadRecords(bytes_, &header_);
    double pxPerMmX = 96 / 25.4;
    double pxPerMmY = 96 / 25.4;
    if (header_.deviceMillimeters[0] > 0 && header_.devicePixels[0] > 0)
        pxPerMmX = double(header_.devicePixels[0]) / header_.deviceMillimeters[0];
    if (header_.deviceMillimeters[1] > 0 && header_.devicePixels[1] > 0)
        pxPerMmY = double(header_.devicePixels[1]) / header_.deviceMillimeters[1];
    // Mapping modes use only the vertical resolution, for both axes.
    pxPerMm_ = pxPerMmY;
    // The frame is converted from 0.01 mm to pixels: 0 to 2540 at 96 / 25.4 pixels per millimetre
    // gives 0 to 96.
    QRectF src(header_.frame[0] * pxPerMmX / 100, header_.frame[1] * pxPerMmY / 100,
               (double(header_.frame[2]) - header_.frame[0]) * pxPerMmX / 100,
               (double(header_.frame[3]) - header_.frame[1]) * pxPerMmY / 100);
    // An empty frame falls back to the inclusive bounds made exclusive, and failing those to a 1
    // by 1 rectangle, so the scale below never divides by zero.
    if (!(src.width() > 0) || !(src.height() > 0))
        src = QRectF(header_.bounds[0], header_.bounds[1], double(header_.bounds[2]) - header_.bounds[0] + 1.0,
                     double(header_.bounds[3]) - header_.bounds[1] + 1.0);
    if (!(src.width() > 0) || !(src.height() > 0))
        src = QRectF(0, 0, 1, 1);
    // The source corner moves to the origin, is scaled onto dest and moves to dest's corner: a
    // source 96 pixels wide on a dest 192 wide doubles.
    toDest_ = QTransform::fromTranslate(-src.left(), -src.top()) *
        QTransform::fromScale(dest.Width() / src.width(), dest.Height() / src.height()) *
        QTransform::fromTranslate(dest.Left, dest.Top);
    // The object table is sized from the header's handle count, at least 1 and at most
    // kMaxObjects.
    objects_.resize(std::min<size_t>(std::max<size_t>(header_.handles, 1), kMaxObjects));
    dc_.pen = StockObject(BLACK_PEN);
    dc_.brush = StockObject(WHITE_BRUSH);
    dc_.font = StockObject(SYSTEM_FONT);
    // The clip the canvas has at the start bounds every clip the records set, through ApplyClip.
    baseClip_ = canvas_.ClipRegion();
    Recompute();
}

void TPlayer::Play()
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
        // The canvas is restored on failure as well, and the error goes on to the caller, where
        // TMetafile::Draw stops at it.
        Restore(font, pen, brush, penPos);
        throw;
    }
    Restore(font, pen, brush, penPos);
}

void TPlayer::Restore(const TFont& font, const TPen& pen, const TBrush& brush, TPoint penPos)
{
    // An open path is dropped before RestoreDC, so the saved state comes back without it.
    if (canvas_.InPath())
        canvas_.AbortPath();
    canvas_.RestoreDC(-1);
    canvas_.Font()->Assign(&font);
    canvas_.Pen()->Assign(&pen);
    canvas_.Brush()->Assign(&brush);
    if (!(canvas_.PenPos() == penPos))
        canvas_.MoveTo(penPos.X, penPos.Y);
}

void TPlayer::Recompute()
{
    QTransform page;
    double sx = 1;
    double sy = 1;
    switch (dc_.mapMode) {
    case MM_LOMETRIC:
        // Metric and English modes turn the y axis up: in 0.1 mm at 96 ppi, one unit is 96 / 25.4
        // / 10 ≈ 0.378 pixels.
        sx = pxPerMm_ / 10;
        sy = -sx;
        break;
    case MM_HIMETRIC:
        sx = pxPerMm_ / 100;
        sy = -sx;
        break;
    case MM_LOENGLISH:
        sx = pxPerMm_ * 25.4 / 100;
        sy = -sx;
        break;
    case MM_HIENGLISH:
        sx = pxPerMm_ * 25.4 / 1000;
        sy = -sx;
        break;
    case MM_TWIPS:
        sx = pxPerMm_ * 25.4 / 1440;
        sy = -sx;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (dc_.windowExt.width() != 0 && dc_.windowExt.height() != 0) {
            sx = dc_.viewportExt.width() / dc_.windowExt.width();
            sy = dc_.viewportExt.height() / dc_.windowExt.height();
            if (dc_.mapMode == MM_ISOTROPIC) {
                // Isotropic mapping takes the smaller scale for both axes and keeps each sign; a
                // zero window extent leaves the scale at 1:1.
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
    // Qt composes left to right, so the world transform applies first, then the page transform,
    // then the mapping onto dest.
    total_ = dc_.world * page * toDest_;
    // scale_ is the square root of the area scale, used for pen widths; scaleY_ is the length of
    // the y axis, used for font heights.
    scale_ = std::sqrt(std::abs(total_.determinant()));
    scaleY_ = std::hypot(total_.m21(), total_.m22());
    axisAligned_ = std::abs(total_.m12()) < 1e-9 && std::abs(total_.m21()) < 1e-9;
}

TPoint TPlayer::Map(QPointF p) const
{
    const QPointF q = total_.map(p);
    return {DeviceRound(q.x()), DeviceRound(q.y())};
}

std::vector<TPoint> TPlayer::MapRectCorners(const QRectF& r) const
{
    return {Map(r.topLeft()), Map(r.topRight()), Map(r.bottomRight()), Map(r.bottomLeft())};
}

TRect TPlayer::MapRect(double l, double t, double r, double b) const
{
    const TPoint a = Map(QPointF(l, t));
    const TPoint c = Map(QPointF(r, b));
    return Rect(a.X, a.Y, c.X, c.Y).Normalized();
}

void TPlayer::ApplyPen()
{
    TPen& p = *canvas_.Pen();
    // Only the low four bits give the line style; a style past the table plays as psSolid.
    const uint32_t style = dc_.pen.style & 0x0F;
    static constexpr TPenStyle styles[] = {psSolid, psDash,        psDot,   psDashDot, psDashDotDot,
                                           psClear, psInsideFrame, psSolid, psDot};
    p.SetStyle(style < std::size(styles) ? styles[style] : psSolid);
    p.SetColor(static_cast<TColor>(dc_.pen.color & 0xFFFFFF));
    // A width of 0 stays 0 and a negative width becomes 1; others are scaled, at least 1: a width
    // of 10 at a scale of 0.5 gives 5.
    p.SetWidth(dc_.pen.width <= 0 ? dc_.pen.width == 0 ? 0 : 1 : std::max(1, DeviceRound(dc_.pen.width * scale_)));
    p.SetMode(ModeFromRop2(dc_.rop2));
}

void TPlayer::ApplyBrush()
{
    TBrush& b = *canvas_.Brush();
    switch (dc_.brush.style) {
    case BS_NULL: b.SetStyle(bsClear); return;
    case BS_SOLID:
        b.SetColor(static_cast<TColor>(dc_.brush.color & 0xFFFFFF));
        b.SetStyle(bsSolid);
        return;
    case BS_HATCHED:
        b.SetColor(static_cast<TColor>(dc_.brush.color & 0xFFFFFF));
        // The inverse of the recorder's style - bsHorizontal, with the hatch clamped to 5.
        b.SetStyle(static_cast<TBrushStyle>(bsHorizontal + std::min<uint32_t>(dc_.brush.hatch, 5)));
        return;
    default:  // patterns: a mid grey stands in
        b.SetColor(clGray);
        b.SetStyle(bsSolid);
        return;
    }
}

void TPlayer::ApplyBackground()
{
    canvas_.SetBkMode(dc_.bkMode == TRANSPARENT ? bkTransparent : bkOpaque);
    canvas_.SetBkColor(static_cast<TColor>(dc_.bkColor & 0xFFFFFF));
}

void TPlayer::ApplyShape(bool pen, bool brush)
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

void TPlayer::ApplyFont()
{
    const TLogFont& lf = dc_.font.font;
    TFont& f = *canvas_.Font();
    f.SetName(lf.face.isEmpty() ? QStringLiteral("Arial") : lf.face);
    int height = lf.height;
    if (height == 0)
        height = -16;
    // A height of 0 is taken as -16. The scaled size keeps the sign of the recorded height.
    const int pixels = std::max(1, DeviceRound(std::abs(double(height)) * scaleY_));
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
        escapement += DeviceRound(std::atan2(-total_.m12(), total_.m11()) * 1800 / M_PI);
    f.SetEscapement(escapement);
    f.SetColor(static_cast<TColor>(dc_.textColor & 0xFFFFFF));
}

void TPlayer::ApplyClip()
{
    std::optional<TRect> clip = baseClip_;
    if (dc_.clip)
        clip = clip ? clip->Intersected(*dc_.clip) : *dc_.clip;
    // The canvas is touched only when the clip really changes.
    if (clip != canvas_.ClipRegion())
        canvas_.SetClipRect(clip);
}

void TPlayer::PlayRecord(const TRecord& rec)
{
    // The reader ends at the record's end and starts after its 8 bytes of type and size.
    TByteReader r(bytes_.constData(), rec.offset + rec.size);
    r.Seek(rec.offset + 8);
    // Each family knows its records; comments, palettes and what we do not
    // draw fall through all of them.
    if (rec.type == EMR_HEADER)
        return;
    // The families are tried in order and the first that knows the type stops the chain; a type
    // that none knows plays as nothing.
    PlayState(r, rec) || PlayObject(r, rec) || PlayDrawing(r, rec) || PlayText(r, rec) || PlayBitmap(r, rec);
}

}  // namespace emfplay

void PlayEnhMetafile(const QByteArray& emf, TCanvas& canvas, const TRect& dest)
{
    emfplay::TPlayer(emf, canvas, dest).Play();
}

}  // namespace lum
