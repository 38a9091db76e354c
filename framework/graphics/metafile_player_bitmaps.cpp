// The metafile player's bitmap records: blits, stretches and pattern fills.
#include "framework/graphics/metafile_player.h"

namespace lum::emfplay {

QImage TPlayer::Dib(const TRecord& rec, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits) const
{
    // The offset checks run before each subtraction, so size - offBmi cannot wrap: with size 100
    // and offBmi 90, a cbBmi of 20 exceeds the 10 bytes left and the record is rejected through
    // TByteReader::Fail.
    const auto size = static_cast<uint32_t>(rec.size);
    if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits)
        TByteReader::Fail();
    const char* base = bytes_.constData() + rec.offset;
    // A bitmap that cannot be decoded (too large, a bad header) draws
    // nothing; the rest of the picture still plays.
    try {
        // Offsets count from the start of the record, not from the reader's position.
        return DecodeDib(base + offBmi, cbBmi, base + offBits, cbBits);
    } catch (const EInvalidGraphic&) {
        return {};
    }
}

void TPlayer::Blit(const QImage& image, int32_t x, int32_t y, int32_t cx, int32_t cy, TRect src)
{
    // A null image, such as one whose decoding failed in Dib, draws nothing.
    if (image.isNull())
        return;
    // The two corners are mapped separately and passed in that order; the arithmetic is in double,
    // so x + cx cannot overflow int32.
    const TPoint a = Map(QPointF(x, y));
    // The stretch mode selected in the device context picks between halftone and colour-on-colour
    // scaling.
    const TPoint b = Map(QPointF(double(x) + cx, double(y) + cy));
    canvas_.StretchDIBits(Rect(a.X, a.Y, b.X, b.Y), image, src,
                          dc_.stretchMode == HALFTONE ? smHalftone : smColorOnColor);
}

void TPlayer::PatternBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop)
{
    const TRect r = MapRect(x, y, double(x) + cx, double(y) + cy);
    TBrush& b = *canvas_.Brush();
    // Two raster operations fill with solid black or solid white; any other fills with the
    // selected brush.
    if (rop == 0x00000042) {
        b.SetColor(clBlack);
        b.SetStyle(bsSolid);
    } else if (rop == 0x00FF0062) {
        b.SetColor(clWhite);
        b.SetStyle(bsSolid);
    } else {
        ApplyBrush();
    }
    // Background colour and mode are applied too, as they are for the region fills.
    ApplyBackground();
    canvas_.FillRect(r);
}

bool TPlayer::PlayBitmap(TByteReader& r, const TRecord& rec)
{
    switch (rec.type) {
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        // Skips the record's bounds rectangle; the destination rectangle follows.
        r.Skip(16);
        const int32_t x = r.I32(), y = r.I32(), cx = r.I32(), cy = r.I32();
        const uint32_t rop = r.U32();
        const int32_t xs = r.I32(), ys = r.I32();
        // Skips the source transform, background colour and usage fields, which are not used here.
        r.Skip(24 + 4 + 4);
        const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
        // A plain blit copies a source of the same size as its destination; only the stretch
        // record carries its own source size.
        int32_t cxs = cx, cys = cy;
        if (rec.type == EMR_STRETCHBLT) {
            cxs = r.I32();
            cys = r.I32();
        }
        // With no bitmap info there is no source bitmap, so the raster operation fills the
        // destination with a pattern instead.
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
        // The usage and raster-operation fields are read past without being used.
        r.U32();
        r.U32();
        const int32_t cx = r.I32(), cy = r.I32();
        const QImage image = Dib(rec, offBmi, cbBmi, offBits, cbBits);
        // Source rows count from the bottom of the bitmap.
        const double top = double(image.height()) - ys - cys;
        Blit(image, x, y, cx, cy, SafeBounds(xs, top, cxs, cys));
        break;
    }
    default: return false;
    }
    return true;
}

}  // namespace lum::emfplay
