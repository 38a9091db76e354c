// Code page 1252, the 8-bit text of files and streams, and the UTF-8-or-1252
// rule for text files we read.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace lum {

// Decodes 1252 bytes; the five unassigned codes map to the same C1 controls.
QString DecodeCp1252(QByteArrayView bytes);

// Encodes to 1252; a character outside it becomes '?' and clears *lossless.
QByteArray EncodeCp1252(QStringView text, bool* lossless = nullptr);

// True when every character of the text has a 1252 code.
bool FitsCp1252(QStringView text);

// Text of a file we read: UTF-8 (a leading BOM dropped) when valid, else 1252.
QString DecodeTextBytes(QByteArrayView bytes);

// Text of a file that may also be UTF-16 or UTF-32: by its byte order mark
// (dropped), else as DecodeTextBytes.
QString DecodeTextBytesByBom(QByteArrayView bytes);

}  // namespace lum
