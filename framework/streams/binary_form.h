// The binary rendering of a component stream: the signature "TPF0", then one
// component record (header, properties up to a null tag, children up to a
// null tag). Values use the classic tags of TValueType.
#pragma once

#include "framework/streams/object_tree.h"
#include "framework/streams/stream.h"

namespace lum {

inline constexpr char kFormSignature[4] = {'T', 'P', 'F', '0'};

// The header of a component record, e.g. for peeking at a root before reading it.
struct TStreamHeader {
    uint8_t flags = 0;
    int64_t position = 0;
    QString className;
    QString name;
};

// Signature and one component; the stream is left right after the record.
// EReadError (with what was wrong) for a bad signature, tag or length.
TStreamObject ReadBinaryForm(TStream& stream);
void WriteBinaryForm(TStream& stream, const TStreamObject& object);

// One component record without the signature.
TStreamObject ReadBinaryObject(TStream& stream);
void WriteBinaryObject(TStream& stream, const TStreamObject& object);

void ReadFormSignature(TStream& stream);  // EReadError "Invalid stream format"
void WriteFormSignature(TStream& stream);
// Whether the next byte is the null tag that ends a list of records (no move).
bool AtBinaryListEnd(TStream& stream);
void WriteBinaryListEnd(TStream& stream);

// Reads the signature and the root's header, then puts the position back.
TStreamHeader PeekRootHeader(TStream& stream);

// One value with its tag, on its own (a defined property's payload, tests).
TStreamValue ReadBinaryValue(TStream& stream);
void WriteBinaryValue(TStream& stream, const TStreamValue& value);

}  // namespace lum
