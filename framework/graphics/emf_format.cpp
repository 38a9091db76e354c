/*
 * Parses the enhanced metafile container. HasEmfSignature checks the first record's type and the
 * signature at byte 40; ReadHeader checks the header's length and pulls out the fields the readers
 * need; ReadRecords calls ReadHeader and then walks the record chain by each record's own length,
 * stopping at the end record. All reads go through TByteReader, so data cut inside a field throws
 * EInvalidGraphic.
 */
#include "framework/graphics/emf_format.h"

#include "framework/graphics/byte_io.h"

namespace lum::emf {

bool HasEmfSignature(const QByteArray& bytes)
{
    // Fewer than 44 bytes cannot hold both the first record type and the signature at byte 40, so
    // the answer is false, not an exception.
    if (bytes.size() < 44)
        return false;
    TByteReader r(bytes);
    if (r.U32() != EMR_HEADER)
        return false;
    r.Seek(40);
    return r.U32() == kSignature;
}

THeader ReadHeader(const QByteArray& bytes)
{
    if (!HasEmfSignature(bytes))
        throw EInvalidGraphic(QStringLiteral("Not an enhanced metafile"));
    TByteReader r(bytes);
    r.U32();
    const uint32_t size = r.U32();
    // The header's own length must be at least 88, a multiple of 4, and within the data.
    if (size < 88 || size % 4 != 0 || size > static_cast<uint32_t>(bytes.size()))
        throw EInvalidGraphic(QStringLiteral("Invalid metafile header"));
    THeader h;
    for (int32_t& v : h.bounds)
        v = r.I32();
    for (int32_t& v : h.frame)
        v = r.I32();
    r.U32();  // signature
    r.U32();  // version
    h.bytes = r.U32();
    h.records = r.U32();
    h.handles = r.U16();
    // The 16-bit field after the handle count is read and dropped.
    r.U16();
    r.Skip(12);  // description and palette entries
    h.devicePixels[0] = r.I32();
    h.devicePixels[1] = r.I32();
    h.deviceMillimeters[0] = r.I32();
    h.deviceMillimeters[1] = r.I32();
    return h;
}

std::vector<TRecord> ReadRecords(const QByteArray& bytes, THeader* header)
{
    const THeader h = ReadHeader(bytes);
    if (header)
        *header = h;
    // Some writers leave the total length at 0 or too large: the data is what counts.
    qsizetype end = bytes.size();
    // With 1000 bytes of data and a header total of 600, the walk stops at 600; a total of 0 or
    // above 1000 keeps the whole data.
    if (h.bytes >= 88 && h.bytes < static_cast<uint32_t>(end))
        end = h.bytes;
    std::vector<TRecord> records;
    TByteReader r(bytes.constData(), end);
    bool sawEnd = false;
    while (r.Remaining() > 0) {
        const qsizetype offset = r.Pos();
        if (r.Remaining() < 8)
            throw EInvalidGraphic(QStringLiteral("Metafile record at %1 is cut short").arg(offset));
        const uint32_t type = r.U32();
        const uint32_t size = r.U32();
        // The length includes the 8 bytes just read, hence the + 8; the 64-bit sum cannot
        // overflow. With 20 bytes left, a length of 28 fits and 32 throws.
        if (size < 8 || size % 4 != 0 || size > static_cast<uint64_t>(r.Remaining()) + 8)
            throw EInvalidGraphic(QStringLiteral("Metafile record at %1 has an invalid length %2").arg(offset).arg(size));
        if (records.empty() && type != EMR_HEADER)
            throw EInvalidGraphic(QStringLiteral("Metafile does not start with a header"));
        // The offset is where the type field starts and the size covers the whole record.
        records.push_back({type, offset, static_cast<qsizetype>(size)});
        // The check above keeps offset + size within the walked data, so Seek cannot throw here.
        r.Seek(offset + size);
        if (type == EMR_EOF) {
            sawEnd = true;
            // Any bytes after the end record are ignored.
            break;
        }
    }
    // Reaching the end of the data without an end record is an error, even when every record
    // fitted.
    if (!sawEnd)
        throw EInvalidGraphic(QStringLiteral("Metafile has no end record"));
    return records;
}

}  // namespace lum::emf
