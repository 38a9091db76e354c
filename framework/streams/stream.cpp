/*
 * Implements the stream classes. TStream builds all-or-nothing reads, writes and copies on the
 * virtual Read and Write. TMemoryStream keeps its bytes and position in memory, and TFileStream
 * forwards to a QFile. Both concrete Seek methods resolve the target through SeekTarget: positions
 * before the start or beyond the 64-bit range are refused, and positions past the end are allowed.
 * A short result from Read is normal and becomes EReadError only through ReadBuffer or ReadBytes.
 */
#include "framework/streams/stream.h"

#include "framework/core/atomic_file.h"
#include "framework/core/exceptions.h"

#include <algorithm>
#include <cstring>

namespace lum {

namespace {

// Example: offset -10 from soEnd with size 4 gives -6 and throws, while offset 5 from soCurrent at
// 3 gives 8, even past the size. The first test keeps base + offset from overflowing before the
// sum is computed.
int64_t SeekTarget(int64_t offset, TSeekOrigin origin, int64_t position, int64_t size)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = position; break;
    case TSeekOrigin::soEnd: base = size; break;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        throw EStreamError(QStringLiteral("Invalid stream position %1").arg(offset));
    return base + offset;
}

}  // namespace

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // A count of zero succeeds without calling Read.
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw EWriteError(QStringLiteral("Stream write error"));
}

QByteArray TStream::ReadBytes(int64_t count)
{
    // Checking against Remaining first keeps a corrupt length from allocating more than the stream
    // could supply.
    if (count < 0 || count > Remaining())
        throw EReadError(QStringLiteral("Stream read error"));
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    ReadBuffer(bytes.data(), count);
    return bytes;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // With count 0 the whole source is copied from its start, leaving the source's position at its
    // end. An empty source copies nothing and returns 0.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Copies in 64 KiB chunks on the stack. Each chunk must be read and written whole, or the copy
    // throws midway with part of the data already written.
    char buffer[64 * 1024];
    int64_t left = count;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(left, sizeof buffer);
        source.ReadBuffer(buffer, n);
        WriteBuffer(buffer, n);
        left -= n;
    }
    return count;
}

// ---- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    // A position left past the end by Seek reads as the end.
    if (count <= 0 || pos_ >= data_.size())
        return 0;
    const int64_t n = std::min<int64_t>(count, data_.size() - pos_);
    std::memcpy(buffer, data_.constData() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = pos_ + count;
    // Writing after a seek past the end grows the array first, zero-filling the gap between the
    // old size and pos_.
    if (end > data_.size())
        Grow(end);
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    pos_ = SeekTarget(offset, origin, pos_, data_.size());
    return pos_;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        throw EStreamError(QStringLiteral("Invalid stream size %1").arg(size));
    if (size > data_.size())
        Grow(size);
    else
        data_.resize(static_cast<qsizetype>(size));
    // Shrinking below the position pulls the position back to the new end. Growing leaves it where
    // it is.
    pos_ = std::min<int64_t>(pos_, size);
}

void TMemoryStream::Grow(int64_t size)
{
    // A gap left by seeking past the end reads as zeros.
    const qsizetype old = data_.size();
    data_.resize(static_cast<qsizetype>(size));
    std::memset(data_.data() + old, 0, static_cast<size_t>(size - old));
}

void TMemoryStream::Clear()
{
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // The previous content is replaced, and reading starts again at the first byte.
    data_ = file.readAll();
    pos_ = 0;
}

void TMemoryStream::SaveToFile(const QString& path) const { WriteFileAtomically(path, data_); }

// ---- TFileStream

TFileStream::TFileStream(const QString& path, TFileMode mode) : path_(path), file_(path)
{
    switch (mode) {
    case TFileMode::fmCreate:
        // fmCreate also opens for reading and truncates an existing file.
        if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file_.errorString()));
        return;
    case TFileMode::fmOpenRead:
        if (file_.open(QIODevice::ReadOnly))
            return;
        break;
    case TFileMode::fmOpenWrite:
        // The exists test and ExistingOnly keep the write modes from creating a missing file.
        if (file_.exists() && file_.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return;
        break;
    case TFileMode::fmOpenReadWrite:
        if (file_.exists() && file_.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return;
        break;
    }
    // Every failed open other than fmCreate ends here. A missing file is reported as such rather
    // than with the QFile message.
    const QString reason = file_.exists() ? file_.errorString() : QStringLiteral("No such file");
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const qint64 n = file_.read(static_cast<char*>(buffer), count);
    // A QFile read error counts as zero bytes, so ReadBuffer reports it as a short read.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    // Unbuffered: a full disk first takes part of a write without a word,
    // and names itself when the rest is written again.
    if (count <= 0 || !file_.isWritable())
        return 0;
    // A stream not open for writing returns 0 above, which WriteBuffer turns into EWriteError.
    const char* data = static_cast<const char*>(buffer);
    int64_t left = count;
    // Loops over partial writes until all count bytes are out. A write that makes no progress
    // throws.
    while (left > 0) {
        const qint64 n = file_.write(data, left);
        if (n <= 0)
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(path_, file_.errorString()));
        data += n;
        left -= n;
    }
    return count;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // Position and size come from the QFile, so soCurrent and soEnd resolve against its current
    // state.
    const int64_t target = SeekTarget(offset, origin, file_.pos(), file_.size());
    if (!file_.seek(target))
        throw EStreamError(QStringLiteral("Cannot seek in \"%1\"").arg(path_));
    return target;
}

void TFileStream::SetSize(int64_t size)
{
    if (size < 0 || !file_.resize(size))
        throw EStreamError(QStringLiteral("Cannot resize \"%1\"").arg(path_));
    // Keeps the position within the file after it shrinks.
    if (file_.pos() > size)
        file_.seek(size);
}

}  // namespace lum
