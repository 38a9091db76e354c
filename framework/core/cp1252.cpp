/*
 * Converts between code page 1252 bytes and Qt strings, and picks the encoding of a text file's
 * bytes. Decoding maps each byte to one UTF-16 unit and uses kHigh only for bytes 0x80..0x9F.
 * Encoding and the fit check share CodeOf, which reverses that mapping. DecodeTextBytesByBom looks
 * for a UTF-32 or UTF-16 mark first and otherwise hands the bytes to DecodeTextBytes, which tries
 * strict UTF-8 and then falls back to 1252.
 */
#include "framework/core/cp1252.h"

#include <QStringDecoder>

#include <array>

namespace lum {

namespace {

// 0x80..0x9F; the unassigned codes keep their C1 control value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the 1252 byte for one UTF-16 unit, or -1 when there is none. Units below 0x80 and in
// 0xA0..0xFF stand for themselves; any other unit is searched in kHigh, so a unit equal to
// kHigh[3] gives 0x83. Surrogate halves never match.
int CodeOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

QString DecodeCp1252(QByteArrayView bytes)
{
    QString out;
    // Every byte becomes exactly one UTF-16 unit, so the string is sized once and then filled
    // through data() rather than grown.
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The cast keeps bytes from 0x80 up non-negative, so b - 0x80 indexes kHigh within 0..31.
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray EncodeCp1252(QStringView text, bool* lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int code = CodeOf(c);
        if (code < 0) {
            ok = false;
            code = '?';
            // A valid surrogate pair is one character and so yields a single '?'; a lone surrogate
            // also yields one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;  // one '?' for the whole pair
        }
        out.append(static_cast<char>(code));
    }
    // The flag is optional; passing null skips reporting.
    if (lossless)
        *lossless = ok;
    return out;
}

bool FitsCp1252(QStringView text)
{
    // Stops at the first unit without a code, and any surrogate fails; empty text fits.
    for (QChar c : text)
        if (CodeOf(c.unicode()) < 0)
            return false;
    return true;
}

QString DecodeTextBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // After decoding, hasError reports any malformed sequence in the input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // One bad sequence anywhere sends the whole input, with its mark already dropped, to 1252;
    // pure ASCII reads the same either way.
    return DecodeCp1252(bytes);
}

QString DecodeTextBytesByBom(QByteArrayView bytes)
{
    // UTF-32 LE first: its mark begins with UTF-16 LE's.
    const struct {
        const char* mark;
        qsizetype size;
        QStringDecoder::Encoding encoding;
    } marks[] = {
        {"\xFF\xFE\x00\x00", 4, QStringDecoder::Utf32LE},
        {"\x00\x00\xFE\xFF", 4, QStringDecoder::Utf32BE},
        {"\xFF\xFE", 2, QStringDecoder::Utf16LE},
        {"\xFE\xFF", 2, QStringDecoder::Utf16BE},
    };
    for (const auto& m : marks) {
        if (bytes.startsWith(QByteArrayView(m.mark, m.size))) {
            // Only the mark is sliced off, and a decode error here has no fallback.
            QStringDecoder decoder(m.encoding, QStringDecoder::Flag::Stateless);
            return decoder.decode(bytes.sliced(m.size));
        }
    }
    // Without one of these marks, a UTF-8 mark is still handled by DecodeTextBytes.
    return DecodeTextBytes(bytes);
}

}  // namespace lum
