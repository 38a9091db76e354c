/*
 * Keeps report pages as a chain of records in one TQRStream and reads them back by number. AddPage
 * appends each record at the end of the stream, writing the header first when it adds page 1.
 * GetPage finds a record through FindRecord, which follows the forward and backward links from the
 * nearest known point, then checks and reads it. LoadFromFile checks a saved file's header and the
 * two ends of its chain before adopting it. The public methods take the recursive lock_, so
 * AddPage can call WriteHeader while holding it.
 */
#include "engine/pages/page_list.h"

#include "engine/pages/compress.h"

#include <QtEndian>

#include <cassert>
#include <cstring>
#include <limits>

namespace lum {

namespace {

// Leaves the position just past the four bytes read; GetPage relies on this and reads the
// compressed payload straight after the length at pos + 8.
uint32_t ReadU32(TQRStream& s, int64_t at)
{
    s.Seek(at, TSeekOrigin::soBeginning);
    uchar b[4];
    s.ReadBuffer(b, 4);
    return qFromLittleEndian<uint32_t>(b);
}

void WriteU32(TQRStream& s, uint32_t value)
{
    uchar b[4];
    qToLittleEndian(value, b);
    s.Write(b, 4);
}

// Record offsets are 32-bit in the file.
uint32_t Offset32(int64_t offset)
{
    // An offset of 4294967296 bytes or more throws rather than being stored truncated, which would
    // send later walks to the wrong record.
    if (offset < 0 || offset > std::numeric_limits<uint32_t>::max())
        throw EWriteError(QStringLiteral("The page store cannot grow beyond 4 GB"));
    return static_cast<uint32_t>(offset);
}

// Reader and writer refuse a page in the same words.
QString PageTooLarge(int n, int64_t limit)
{
    return QStringLiteral("page %1 is larger than a saved report's page may be (%2 bytes)").arg(n).arg(limit);
}

}  // namespace

TQRPageList::~TQRPageList() = default;

void TQRPageList::SetStream(std::unique_ptr<TQRStream> stream)
{
    std::lock_guard guard(lock_);
    stream_ = std::move(stream);
    // A new stream is a new-format store with no pages; the compression setting is kept, since
    // SetCompression only acts while the count is zero.
    pageCount_ = 0;
    headerSize_ = qrp::kHeaderSize;
    creationTime_ = Now();
}

void TQRPageList::ReleaseStream()
{
    std::lock_guard guard(lock_);
    stream_.reset();
    pageCount_ = 0;
}

void TQRPageList::Corrupt(const QString& what) const
{
    throw EReadError(QStringLiteral("The saved report is corrupt: %1").arg(what));
}

void TQRPageList::WriteHeader()
{
    std::lock_guard guard(lock_);
    if (!stream_)
        throw EInvalidOperation(QStringLiteral("The page store has no stream"));
    uchar header[qrp::kHeaderSize] = {};
    qToLittleEndian<uint16_t>(qrp::kSignature, header);
    qToLittleEndian<uint16_t>(qrp::kVersion, header + 2);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(pageCount_), header + qrp::kPageCountOffset);
    uint64_t timeBits;
    static_assert(sizeof(timeBits) == sizeof(creationTime_));
    // The date-time's bits are copied as they are, so LoadFromFile can restore the exact value
    // with the reverse copy.
    std::memcpy(&timeBits, &creationTime_, sizeof timeBits);
    qToLittleEndian<uint64_t>(timeBits, header + qrp::kTimeOffset);
    header[qrp::kCompressionOffset] = compression_ ? 1 : 0;
    // The position is restored afterwards but never left inside the header: on a fresh stream at 0
    // it moves to 128, where record 1 will start.
    const int64_t keep = stream_->Position();
    stream_->Seek(0, TSeekOrigin::soBeginning);
    stream_->Write(header, sizeof header);
    // The position stays on a record boundary for the next walk.
    stream_->Seek(std::max<int64_t>(keep, qrp::kHeaderSize), TSeekOrigin::soBeginning);
}

void TQRPageList::AddPage(const QByteArray& metafile)
{
    std::lock_guard guard(lock_);
    if (!stream_)
        throw EInvalidOperation(QStringLiteral("The page store has no stream"));
    const int newCount = pageCount_ + 1;
    // A page the reader would refuse is never written: a saved report that
    // nothing can open is lost work reported as success.
    if (metafile.size() > maxPageSize_)
        throw EWriteError(QStringLiteral("Cannot save the report: %1").arg(PageTooLarge(newCount, maxPageSize_)));
    // Compressing first lets the size of the form actually stored be checked too; its extra 4
    // bytes are the expanded length kept in the record.
    const QByteArray payload = compression_ ? TQRCompress::Compress(metafile) : QByteArray();
    if (compression_ && 4 + payload.size() > maxPageSize_)
        throw EWriteError(QStringLiteral("Cannot save the report: %1").arg(PageTooLarge(newCount, maxPageSize_)));
    // Only page 1 writes the header, with a count of 1; later counts reach the file when
    // WriteHeader is called again. The count returns to 0 right after, so a failure in the record
    // writes below leaves the store with no pages.
    if (newCount == 1) {
        pageCount_ = newCount;  // the header carries the count so far
        try {
            WriteHeader();
        } catch (...) {
            pageCount_ = 0;
            throw;
        }
        pageCount_ = 0;
    }
    // Records are appended at the end of the stream, wherever the last walk left the position.
    const int64_t start = stream_->Seek(0, TSeekOrigin::soEnd);
    assert(start >= headerSize_ && "records follow the header");
    const uint32_t start32 = Offset32(start);
    // The record goes out in three writes and no seek: its length is known
    // before it is written, so "next" is too.
    const int64_t next = start + qrp::kRecordOverhead + (compression_ ? 4 + payload.size() : metafile.size());
    const uint32_t next32 = Offset32(next);
    uchar head[12];
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(newCount), head);
    qToLittleEndian<uint32_t>(next32, head + 4);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(metafile.size()), head + 8);
    stream_->Write(head, compression_ ? 12 : 8);
    if (compression_)
        stream_->Write(payload.constData(), payload.size());
    else
        stream_->Write(metafile.constData(), metafile.size());
    // The trailing start makes the record reachable from the file's last 4 bytes and, from the
    // following record, by stepping back 4.
    WriteU32(*stream_, start32);
    assert(stream_->Position() == next && "a record is its number, next, payload and start");
    assert(stream_->Size() == next && "the last record ends the file, so its last 4 bytes find it");
    pageCount_ = newCount;
}

// The caller holds lock_ and has checked that the stream exists and that n is 1..pageCount_;
// returns the offset of record n.
int64_t TQRPageList::FindRecord(int n)
{
    const int64_t size = stream_->Size();
    const int64_t lastStart = size - qrp::kRecordOverhead;
    int64_t pos;
    if (n == 1) {
        pos = headerSize_;
    } else if (n == pageCount_) {
        pos = ReadU32(*stream_, size - 4);
    } else {
        // GetPage leaves the position at the end of the record it read, which is the start of the
        // next one, so reading pages in order finds each in zero steps.
        pos = stream_->Position();
        if (pos >= size)
            pos = ReadU32(*stream_, size - 4);  // at the end: the last record
        else if (pos < headerSize_)
            pos = headerSize_;
    }
    // A sound file reaches any record in fewer steps than it has pages.
    for (int steps = 0;; ++steps) {
        if (pos < headerSize_ || pos > lastStart)
            Corrupt(QStringLiteral("a page record lies outside the file"));
        const uint32_t number = ReadU32(*stream_, pos);
        if (number == static_cast<uint32_t>(n)) {
            assert(pos >= headerSize_ && pos <= lastStart);
            return pos;
        }
        // More steps than pages means the links loop or skip page n.
        if (steps >= pageCount_)
            Corrupt(QStringLiteral("the page records do not lead to page %1").arg(n));
        if (number < static_cast<uint32_t>(n)) {
            // Each link must move in the direction the number comparison asks for; the 4 bytes
            // before a record are the previous record's trailing start, and the step bound above
            // catches any remaining loop.
            const int64_t next = ReadU32(*stream_, pos + 4);
            if (next <= pos)
                Corrupt(QStringLiteral("a page record points backward"));
            pos = next;
        } else {
            const int64_t previous = ReadU32(*stream_, pos - 4);
            if (previous >= pos)
                Corrupt(QStringLiteral("a page record points forward"));
            pos = previous;
        }
    }
}

std::optional<QByteArray> TQRPageList::GetPage(int n)
{
    std::lock_guard guard(lock_);
    if (!stream_ || n < 1 || n > pageCount_)
        return std::nullopt;
    try {
        const int64_t size = stream_->Size();
        const int64_t pos = FindRecord(n);
        const int64_t next = ReadU32(*stream_, pos + 4);
        // next must leave room for the 12 bytes of overhead and stay inside the file; a record at
        // 128 with next 1140 holds 1000 payload bytes.
        if (next < pos + qrp::kRecordOverhead || next > size)
            Corrupt(QStringLiteral("page %1 has a wrong length").arg(n));
        int64_t payloadSize = next - pos - qrp::kRecordOverhead;
        if (payloadSize > maxPageSize_)
            Corrupt(PageTooLarge(n, maxPageSize_));
        QByteArray page;
        if (compression_) {
            if (payloadSize < 4)
                Corrupt(QStringLiteral("page %1 has a wrong length").arg(n));
            // After this read the position is at pos + 12, where the coded bytes begin, so no seek
            // is needed before them.
            const int64_t length = ReadU32(*stream_, pos + 8);
            payloadSize -= 4;
            if (length > maxPageSize_)
                Corrupt(PageTooLarge(n, maxPageSize_));
            QByteArray coded(static_cast<qsizetype>(payloadSize), Qt::Uninitialized);
            stream_->ReadBuffer(coded.data(), payloadSize);
            try {
                page = TQRCompress::Expand(coded.constData(), coded.size(), length);
            } catch (const EReadError& e) {
                Corrupt(QStringLiteral("page %1: %2").arg(n).arg(e.Message()));
            }
        } else {
            stream_->Seek(pos + 8, TSeekOrigin::soBeginning);
            page.resize(static_cast<qsizetype>(payloadSize));
            stream_->ReadBuffer(page.data(), payloadSize);
        }
        uchar b[4];
        // The payload read leaves the position on the trailing start, which must equal the
        // record's own offset.
        stream_->ReadBuffer(b, 4);
        if (qFromLittleEndian<uint32_t>(b) != pos)
            Corrupt(QStringLiteral("page %1 does not close where it starts").arg(n));
        return page;
    } catch (...) {
        // Leave the position on a record boundary so later walks start sound.
        try {
            // A failing seek is swallowed here so that the original error is the one that
            // propagates.
            stream_->Seek(headerSize_, TSeekOrigin::soBeginning);
        } catch (...) {
        }
        throw;
    }
}

void TQRPageList::LoadFromFile(const QString& fileName)
{
    // Nothing is assigned to the list until every check below has passed, so a failing file leaves
    // the current store as it was.
    auto stream = std::make_unique<TQRStream>(fileName);
    const int64_t size = stream->Size();
    if (size < qrp::kOldHeaderSize)
        throw EReadError(QStringLiteral("\"%1\" is not a saved report: the file is too short").arg(fileName));
    // Reads past the header far enough to see the old-format signature; a shorter file just yields
    // fewer bytes in got.
    QByteArray head(qrp::kHeaderSize + 64, '\0');
    stream->Seek(0, TSeekOrigin::soBeginning);
    const int64_t got = stream->Read(head.data(), head.size());
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const bool old = got >= qrp::kOldSignatureOffset + 4 && std::memcmp(h + qrp::kOldSignatureOffset, "EMF\0", 4) == 0;
    const int headerSize = old ? qrp::kOldHeaderSize : qrp::kHeaderSize;
    if (size < headerSize)
        throw EReadError(QStringLiteral("\"%1\" is not a saved report: the file is too short").arg(fileName));
    if (const uint16_t signature = qFromLittleEndian<uint16_t>(h); signature != qrp::kSignature)
        throw EReadError(QStringLiteral("\"%1\" is not a saved report: it does not start with the signature %2")
                             .arg(fileName)
                             .arg(qrp::kSignature));
    const uint32_t count = qFromLittleEndian<uint32_t>(h + qrp::kPageCountOffset);
    uint64_t timeBits = qFromLittleEndian<uint64_t>(h + (old ? qrp::kOldTimeOffset : qrp::kTimeOffset));
    TDateTime time;
    std::memcpy(&time, &timeBits, sizeof time);
    const bool compressed = h[old ? qrp::kOldCompressionOffset : qrp::kCompressionOffset] != 0;

    auto bad = [&](const QString& what) {
        return EReadError(QStringLiteral("The saved report \"%1\" is corrupt: %2").arg(fileName, what));
    };
    // Each record takes at least 12 bytes, so a 152-byte new-format file can claim at most (152 -
    // 128) / 12 = 2 pages; size >= headerSize is already known, so the subtraction is not
    // negative.
    if (count > static_cast<uint64_t>(size - headerSize) / qrp::kRecordOverhead)
        throw bad(QStringLiteral("it claims %1 pages, more than the file can hold").arg(count));
    if (count > 0) {
        // Only the two ends of the chain are checked here; records in between are checked as
        // GetPage walks to them.
        const int64_t lastStart = ReadU32(*stream, size - 4);
        if (lastStart < headerSize || lastStart > size - qrp::kRecordOverhead)
            throw bad(QStringLiteral("the last page record lies outside the file"));
        if (ReadU32(*stream, headerSize) != 1)
            throw bad(QStringLiteral("the first record is not page 1"));
        if (ReadU32(*stream, lastStart) != count)
            throw bad(QStringLiteral("the last record is not page %1").arg(count));
    }
    // Leaves the position at record 1, a record boundary for the first walk.
    stream->Seek(headerSize, TSeekOrigin::soBeginning);

    std::lock_guard guard(lock_);
    stream_ = std::move(stream);
    pageCount_ = static_cast<int>(count);
    compression_ = compressed;
    creationTime_ = time;
    headerSize_ = headerSize;
}

void TQRPageList::SaveToFile(const QString& fileName) const
{
    std::lock_guard guard(lock_);
    if (!stream_)
        throw EInvalidOperation(QStringLiteral("The page store has no stream"));
    stream_->SaveToFile(fileName);
}

}  // namespace lum
