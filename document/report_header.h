// The header in front of a report file's component stream: "Lumeno File 4",
// the report title and the data-module name and file pairs. Binary files
// store strings with a 16-bit length; text files as lines ended by LF CR.
#pragma once

#include "framework/streams/stream.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace lum {

inline constexpr char kReportHeader[] = "Lumeno File 4";
inline constexpr int kReportHeaderSize = 13;
// A file that starts otherwise has no header at all.
inline constexpr int kReportSignatureSize = 11;
// What the writer puts at a line end; readers also take CR LF.
inline constexpr char kHeaderLineEnd[] = "\x0A\x0D";
// The longest header string either form can carry.
inline constexpr int kMaxHeaderString = 0xFFFF;

struct TDataModulePair {
    QString name;
    QString fileName;
    friend bool operator==(const TDataModulePair&, const TDataModulePair&) = default;
};

// Header, (text form: line end), title, pairs, then the empty terminating pair.
void WriteReportHeader(TStream& stream, bool textForm, const QString& title,
                       const std::vector<TDataModulePair>& pairs);
void WriteHeaderString(TStream& stream, bool textForm, const QString& text);

// One text line: ends at LF CR or CR LF; a lone LF or CR inside is dropped.
// EReadError "Invalid report header" when the file ends first.
QString ReadHeaderLine(TStream& stream);
// A 16-bit length and that many bytes; a short read gives an empty string.
QString ReadBinaryHeaderString(TStream& stream);

struct TReportHeaderInfo {
    bool hasHeader = false;  // false: an older stream, read from offset 0
    int version = 0;         // the version digit; 0 when it is no digit
    // An older format: no header, or a version below 3 (one binary pair).
    bool older = false;
    QString title;
    std::vector<TDataModulePair> pairs;  // without the terminating pair
    // The line of the file the component stream starts on (text form), so
    // messages about the stream name lines as an editor shows them.
    int bodyLine = 1;
};

// Reads the header and leaves the stream at the component stream (offset 0
// for a file without header).
TReportHeaderInfo ReadReportHeader(TStream& stream, bool textForm);

}  // namespace lum
