// The metafile player's object records: pens, brushes, fonts and palettes
// made, selected into the device context and deleted.
#include "framework/graphics/metafile_player.h"

namespace lum::emfplay {

TObj* TPlayer::Slot(uint32_t index)
{
    // Index 0 and indexes of 65536 or more give null, which every caller treats as a slot to
    // ignore.
    if (index == 0 || index >= kMaxObjects)
        return nullptr;
    // The table grows on demand, and new slots are empty objects, so any index below the limit is
    // usable; the returned pointer is only good until the next call grows the table again.
    if (index >= objects_.size())
        objects_.resize(index + 1);
    return &objects_[index];
}

bool TPlayer::PlayObject(TByteReader& r, const TRecord& rec)
{
    switch (rec.type) {
    case EMR_SELECTOBJECT: {
        const uint32_t h = r.U32();
        // An empty object, an unknown handle or an empty slot leaves its kind None, so nothing is
        // selected.
        TObj o;
        if (h & kStockObject) {
            o = StockObject(h & ~kStockObject);
        } else if (TObj* s = Slot(h)) {
            o = *s;
        }
        // The object is copied into the device context, so deleting or replacing its slot later
        // does not change what is selected; a palette is ignored.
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
        // The slot is looked up first, but the fields are read even when it is null, so the reader
        // moves on the same way.
        TObj* s = Slot(r.U32());
        TObj o;
        o.kind = TObj::Pen;
        o.style = r.U32();
        o.width = r.I32();
        // The unused second width value is skipped.
        r.I32();
        o.color = r.U32();
        if (s)
            *s = o;
        break;
    }
    case EMR_EXTCREATEPEN: {
        TObj* s = Slot(r.U32());
        // Skips the four offset and size words of the pen's brush bitmap.
        r.Skip(16);
        TObj o;
        o.kind = TObj::Pen;
        o.style = r.U32();
        // The width is capped at 2^20 before it is narrowed to int.
        o.width = static_cast<int>(std::min<uint32_t>(r.U32(), 1u << 20));
        const uint32_t brushStyle = r.U32();
        o.color = r.U32();
        // A pen with a null brush draws no line.
        if (brushStyle == BS_NULL)
            o.style = PS_NULL;
        // Geometric pens are wide; a cosmetic one is one pixel.
        if (!(o.style & 0x00010000))
            o.width = std::max(o.width, 0);
        // Only the low four style bits are kept, so style comparisons such as the test against
        // PS_NULL work.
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
            // Style 5 marks the brush; its pattern bitmap is not read.
            s->style = 5;
        }
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        TObj* s = Slot(r.U32());
        TObj o;
        o.kind = TObj::Font;
        o.font.height = r.I32();
        // The width and orientation fields are skipped.
        r.I32();
        o.font.escapement = r.I32();
        r.I32();
        o.font.weight = r.I32();
        o.font.italic = r.U8();
        o.font.underline = r.U8();
        o.font.strikeOut = r.U8();
        o.font.charset = r.U8();
        // Skips three bytes before the pitch-and-family byte, whose low two bits are kept as the
        // pitch.
        r.Skip(3);
        o.font.pitch = r.U8() & 3;
        QString face;
        // The face name is read up to a zero unit or 32 UTF-16 units, whichever comes first.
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
            // A palette only fills its slot as Other, so it can be selected and deleted without
            // effect.
            s->kind = TObj::Other;
        }
        break;
    }
    default: return false;
    }
    return true;
}

}  // namespace lum::emfplay
