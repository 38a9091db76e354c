// The text rendering of a component stream: "object Name: TClass" ... "end"
// blocks with two-space indentation. The output is plain ASCII (other
// characters as #n codes) with CR LF line ends; the reader also takes LF or CR
// line ends and raw code page 1252 bytes inside strings.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/streams/object_tree.h"
#include "framework/streams/stream.h"

#include <QByteArray>

namespace lum {

// One block, ending with "end" and a line break.
QByteArray WriteTextForm(const TStreamObject& object);
void WriteTextForm(TStream& stream, const TStreamObject& object);

// One block from the stream's position; the position is left after the block's
// "end" and the blanks and line breaks that follow it, so several blocks in a
// row (the clipboard) are read one call at a time. EParserError on bad text,
// naming the line: firstLine is the line of the file the block starts on.
TStreamObject ReadTextForm(TStream& stream, int firstLine = 1);
TStreamObject ReadTextForm(const QByteArray& text);

// The text of one value as it stands after "Name = " (tests, diagnostics).
QByteArray FormatTextValue(const TStreamValue& value);

LUM_EXCEPTION(EParserError, EReadError);

}  // namespace lum
