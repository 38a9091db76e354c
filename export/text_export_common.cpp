/*
 * Byte encodings and cell sizes shared by the text export filters: UTF-8 or code page 1252 output
 * with NUL characters removed, and a fast ASCII check that copies as it tests.
 */
#include "export/text_export_common.h"

#include "framework/core/cp1252.h"
#include "framework/graphics/graphics_objects.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lum {

double CharCellSize(const TFont* font)
{
    int size = font ? font->Size() : 10;
    if (size < 0)
        size = -size;
    if (size == 0)
        size = 10;
    // E.g. a 12-point font gives 12 x 3.5278, about 42.3 tenths of a millimetre.
    return static_cast<double>(size * kPointToPageUnits);
}

namespace {

QString WithoutNul(QStringView text)
{
    QString out = text.toString();
    out.remove(QChar(u'\0'));
    return out;
}

}  // namespace

QByteArray ExportBytes(QStringView text)
{
    // Text without a NUL converts directly, skipping the copy that WithoutNul makes.
    if (!text.contains(QChar(u'\0')))
        return text.toUtf8();
    return WithoutNul(text).toUtf8();
}

bool NarrowAscii(QStringView text, char* out)
{
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
#if defined(__SSE2__)
    // 16 characters at a time: packing saturates anything above 0xFF to
    // 0xFF, so a set top bit or a zero byte marks a character to refuse.
    const __m128i zero = _mm_setzero_si128();
    for (; end - c >= 16; c += 16, out += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8));
        // Packing is signed, so a character from 0x8000 up becomes 0 and one from 0x100 to 0x7FFF
        // becomes 0xFF; both are refused like a NUL or a top-bit byte.
        const __m128i bytes = _mm_packus_epi16(low, high);
        if (_mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    }
#endif
    // Handles the characters left after the 16-wide blocks, or all of them without SSE2.
    for (; c != end; ++c, ++out) {
        if (*c == 0 || *c > 0x7F)
            return false;
        *out = static_cast<char>(*c);
    }
    return true;
}

QByteArray HtmlExportBytes(QStringView text)
{
    return EncodeCp1252(WithoutNul(text));
}

}  // namespace lum
