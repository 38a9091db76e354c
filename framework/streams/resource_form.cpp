/*
 * Writes and reads the little-endian header that wraps a component stream as a resource. Writing
 * emits the header and then the data. Reading checks the marker and the type, collects the
 * zero-terminated name, ignores the flags and checks the size against the bytes left. It leaves
 * the stream at the first data byte.
 */
#include "framework/streams/resource_form.h"

#include "framework/core/cp1252.h"
#include "framework/core/exceptions.h"

namespace lum {

namespace {

void Append16(QByteArray& out, uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

[[noreturn]] void NotAResource(const QString& what)
{
    throw EReadError(QStringLiteral("Invalid stream format: %1").arg(what));
}

uint32_t Read32(TStream& stream)
{
    uint8_t b[4] = {};
    if (stream.Read(b, 4) != 4)
        NotAResource(QStringLiteral("resource header cut short"));
    // The top byte is widened before shifting so it does not shift into the sign bit of an int.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t Read16(TStream& stream)
{
    uint8_t b[2] = {};
    if (stream.Read(b, 2) != 2)
        NotAResource(QStringLiteral("resource header cut short"));
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

}  // namespace

void WriteComponentResource(TStream& stream, const QString& name, const QByteArray& data)
{
    bool lossless = true;
    // The name is stored upper-cased in code page 1252. A character that page cannot hold is
    // refused, and so is an embedded zero, which would end the name early.
    const QByteArray upper = EncodeCp1252(name.toUpper(), &lossless);
    if (!lossless || upper.contains('\0'))
        throw EWriteError(QStringLiteral("Invalid resource name '%1'").arg(name));
    // Caps the size at INT32_MAX so it fits the 32-bit size field.
    if (data.size() > INT32_MAX)
        throw EWriteError(QStringLiteral("Resource data too large"));
    QByteArray header;
    header.append('\xFF');
    Append16(header, kResourceTypeRcData);
    header.append(upper);
    header.append('\0');
    Append16(header, kResourceFlags);
    // The size goes out as two 16-bit halves, low first, which together form the 32-bit value that
    // Read32 takes back.
    const uint32_t size = static_cast<uint32_t>(data.size());
    Append16(header, static_cast<uint16_t>(size & 0xFFFF));
    Append16(header, static_cast<uint16_t>(size >> 16));
    stream.WriteBytes(header);
    stream.WriteBytes(data);
}

bool AtResourceHeader(TStream& stream)
{
    uint8_t b = 0;
    const int64_t at = stream.Position();
    const bool got = stream.Read(&b, 1) == 1;
    // Rewinds whether or not a byte was read, so the caller's position never changes.
    stream.SetPosition(at);
    return got && b == 0xFF;
}

int64_t SkipResourceHeader(TStream& stream, QString* name)
{
    uint8_t marker = 0;
    if (stream.Read(&marker, 1) != 1 || marker != 0xFF)
        NotAResource(QStringLiteral("resource header expected"));
    if (Read16(stream) != kResourceTypeRcData)
        NotAResource(QStringLiteral("resource type is not RCDATA"));
    QByteArray raw;
    for (;;) {
        char c = 0;
        if (stream.Read(&c, 1) != 1)
            NotAResource(QStringLiteral("resource name not terminated"));
        if (c == '\0')
            break;
        raw.append(c);
    }
    Read16(stream);  // flags: any value is accepted
    const int64_t size = Read32(stream);
    // A size beyond the remaining bytes is refused here, before any caller allocates or reads that
    // much.
    if (size > stream.Remaining())
        NotAResource(QStringLiteral("resource size %1 past the end").arg(size));
    // The name is set only after the whole header has been read, so on failure *name is left
    // untouched.
    if (name)
        *name = DecodeCp1252(raw);
    return size;
}

}  // namespace lum
