// The component-resource wrapper around a component stream, as form files
// store it: 0xFF, resource type 10, the upper-case name with a terminating
// zero, a flags word and the size of the data that follows.
#pragma once

#include "framework/streams/stream.h"

#include <QByteArray>
#include <QString>

namespace lum {

constexpr uint16_t kResourceTypeRcData = 10;
constexpr uint16_t kResourceFlags = 0x1030;  // movable, pure, discardable

// The header for name and data of dataSize bytes, then the data.
void WriteComponentResource(TStream& stream, const QString& name, const QByteArray& data);
// Whether the stream's next byte opens a resource header (no move).
bool AtResourceHeader(TStream& stream);
// Reads past the header and returns the data size; EReadError when the bytes
// are no component resource or the size runs past the end.
int64_t SkipResourceHeader(TStream& stream, QString* name = nullptr);

}  // namespace lum
