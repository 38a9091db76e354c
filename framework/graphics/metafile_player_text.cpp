// The metafile player's text records, wide, 8-bit and small.
#include "framework/graphics/metafile_player.h"

namespace lum::emfplay {

// Starts at ref, or at the current position when kUpdateCP is set. That flag is removed before the
// alignment reaches the canvas. The rectangle is mapped and passed only when opaque or clipped is
// asked for, and otherwise the canvas gets null.
void TPlayer::Text(QPointF ref, uint32_t options, const int32_t rect[4], const QString& text)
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
    // The canvas measures in device units, so dividing by scale_ turns the width back into logical
    // units. The check on scale_ avoids dividing by zero.
    if ((dc_.textAlign & textalign::kUpdateCP) && scale_ > 0)
        dc_.pos += QPointF(canvas_.TextWidth(text) / scale_, 0);
}

void TPlayer::TextRecord(TByteReader& r, const TRecord& rec, bool wide)
{
    // The fields are read at a fixed offset from the record start, wherever the reader stood
    // before.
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
    // chars and offString are bounded by the record size first, so the length cannot overflow and
    // the string must end inside the record. With size 100 and offString 80, 12 wide characters
    // need 24 bytes but only 20 remain, so the record fails.
    if (chars > static_cast<uint32_t>(rec.size) || offString > static_cast<uint32_t>(rec.size) ||
        length > rec.size - offString)
        TByteReader::Fail();
    const uint8_t* s = r.At(rec.offset + offString, length);
    QString text;
    if (wide) {
        text.resize(chars);
        // Each character is built from two bytes, low byte first.
        for (uint32_t i = 0; i < chars; ++i)
            text[i] = QChar(static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8)));
    } else {
        text = DecodeCp1252(QByteArrayView(reinterpret_cast<const char*>(s), length));
    }
    Text(QPointF(x, y), options, rect, text);
}

void TPlayer::SmallText(TByteReader& r)
{
    const int32_t x = r.I32();
    const int32_t y = r.I32();
    const uint32_t chars = r.U32();
    const uint32_t options = r.U32();
    r.Skip(12);
    int32_t rect[4] = {};
    // Without ETO_NO_RECT four rectangle values follow; with it the rectangle stays all zeros.
    if (!(options & ETO_NO_RECT)) {
        for (int32_t& v : rect)
            v = r.I32();
    }
    const bool small = options & ETO_SMALL_CHARS;
    // The count is bounded by the bytes left before it is doubled for wide text.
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

// Returns false for records that are not text, so the caller can try other handlers.
bool TPlayer::PlayText(TByteReader& r, const TRecord& rec)
{
    switch (rec.type) {
    case EMR_EXTTEXTOUTW: TextRecord(r, rec, true); break;
    case EMR_EXTTEXTOUTA: TextRecord(r, rec, false); break;
    case EMR_SMALLTEXTOUT: SmallText(r); break;
    default: return false;
    }
    return true;
}

}  // namespace lum::emfplay
