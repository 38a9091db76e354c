// Reading rich text: RTF 1.x into the rich-text model, and the rule that
// text which does not begin with "{\rtf" is plain text, one paragraph a
// line. Broken input loads what is readable: unbalanced braces, nesting past
// a fixed depth, cut escapes, out-of-range numbers and pictures whose data
// ends early are dropped or clamped, never a crash or an unbounded allocation.
#pragma once

#include "framework/richedit/rich_document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lum {

// Groups nested deeper than this are read as skipped text.
constexpr int kMaxRtfDepth = 128;
// A paragraph keeps at most this many tab stops.
constexpr int kMaxRtfTabs = 32;

bool IsRtf(QByteArrayView bytes);
bool IsRtf(QStringView text);

// An RTF document. Text the RTF gives no font or size for takes defaults.
TRichDocument ReadRtf(QByteArrayView rtf, const TRichCharFormat& defaults = {});

// RTF when the bytes begin with "{\rtf", else plain text (UTF-8 when valid,
// else code page 1252) in the document's default formats. The document's
// defaults are kept; its content is replaced.
void LoadRichText(TRichDocument& document, QByteArrayView bytes);
inline void LoadRichText(TRichDocument& document, const QByteArray& bytes)
{
    LoadRichText(document, QByteArrayView(bytes));
}
// The same for text held as a string (an RTF text is read as 1252 bytes,
// characters outside it as UTF-8).
void LoadRichText(TRichDocument& document, const QString& text);

// The Windows code page of an RTF font character set (0 for "the
// document's"), and a decoder's name for a code page ("" when unknown).
int CodePageOfCharset(int charset);
QString DecodeCodePage(QByteArrayView bytes, int codePage);

}  // namespace lum
