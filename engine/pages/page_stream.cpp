#include "engine/pages/page_stream.h"

#include "framework/core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace lum {

namespace {

constexpr int64_t kCopyBlock = 10240;

// The spill file, unbuffered: a write that fails shows at once, with the
// system's reason.
class TSpillFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool OpenUnbuffered() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

// A full disk first takes part of a write without a word; the rest is
// written again, and that attempt fails with the reason.
bool WriteAll(QFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = file.write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A new spill file in the temporary folder, removed when it goes.
std::unique_ptr<TSpillFile> NewSpillFile()
{
    auto temp = std::make_unique<TSpillFile>(QDir::tempPath() + QStringLiteral("/QRPXXXXXX"));
    temp->setAutoRemove(true);
    if (!temp->OpenUnbuffered())
        throw EFCreateError(
            QStringLiteral("Cannot create a temporary file in \"%1\". %2").arg(QDir::tempPath(), temp->errorString()));
    return temp;
}

// Hands the whole of file to put, block by block; the position stays.
template <class TPut>
void CopyWhole(QFile& file, TPut put)
{
    const qint64 keep = file.pos();
    if (!file.seek(0))
        throw EReadError(QStringLiteral("Stream read error: %1").arg(file.errorString()));
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    try {
        for (;;) {
            const qint64 got = file.read(block.data(), kCopyBlock);
            if (got < 0)
                throw EReadError(QStringLiteral("Stream read error: %1").arg(file.errorString()));
            if (got == 0)
                break;
            put(block.constData(), got);
        }
    } catch (...) {
        file.seek(keep);
        throw;
    }
    file.seek(keep);
}

}  // namespace

TQRStream::TQRStream(int64_t memoryLimit) : memoryLimit_(memoryLimit) {}

TQRStream::TQRStream(const QString& fileName) : readOnly_(true)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file->errorString()));
    file_ = std::move(file);
}

// The temporary file (a QTemporaryFile with auto-remove) goes with file_.
TQRStream::~TQRStream() = default;

bool TQRStream::InMemory() const
{
    std::lock_guard guard(lock_);
    return !file_;
}

QString TQRStream::FileName() const
{
    std::lock_guard guard(lock_);
    return file_ ? file_->fileName() : QString();
}

int64_t TQRStream::Position() const
{
    std::lock_guard guard(lock_);
    return file_ ? file_->pos() : position_;
}

int64_t TQRStream::Size() const
{
    std::lock_guard guard(lock_);
    return file_ ? file_->size() : data_.size();
}

int64_t TQRStream::Read(void* buffer, int64_t count)
{
    std::lock_guard guard(lock_);
    if (count <= 0)
        return 0;
    if (file_) {
        const qint64 got = file_->read(static_cast<char*>(buffer), count);
        if (got < 0)
            throw EReadError(QStringLiteral("Stream read error: %1").arg(file_->errorString()));
        return got;
    }
    const int64_t available = std::max<int64_t>(0, data_.size() - position_);
    const int64_t n = std::min(count, available);
    if (n > 0) {
        std::memcpy(buffer, data_.constData() + position_, static_cast<size_t>(n));
        position_ += n;
    }
    return n;
}

void TQRStream::ReadBuffer(void* buffer, int64_t count)
{
    if (Read(buffer, count) != count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TQRStream::Write(const void* buffer, int64_t count)
{
    std::lock_guard guard(lock_);
    if (count <= 0)
        return;
    if (readOnly_)
        throw EWriteError(QStringLiteral("Stream write error: the saved report is opened read-only"));
    if (shared_)
        Unshare();
    if (file_) {
        if (!WriteAll(*file_, static_cast<const char*>(buffer), count))
            throw EWriteError(QStringLiteral("Stream write error: %1").arg(file_->errorString()));
        return;
    }
    const int64_t end = position_ + count;
    if (end > std::numeric_limits<int>::max())
        throw EWriteError(QStringLiteral("Stream write error: out of memory"));
    if (end > data_.size())
        data_.resize(static_cast<qsizetype>(end));  // a gap before position_ reads as zeros
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    if (data_.size() > memoryLimit_)
        SpillToFile();
}

int64_t TQRStream::Seek(int64_t offset, TSeekOrigin origin)
{
    std::lock_guard guard(lock_);
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = Position();
    else if (origin == TSeekOrigin::soEnd)
        base = Size();
    const int64_t target = base + offset;
    if (target < 0)
        throw EStreamError(QStringLiteral("Stream seek error: position %1").arg(target));
    if (file_) {
        if (!file_->seek(target))
            throw EStreamError(QStringLiteral("Stream seek error: %1").arg(file_->errorString()));
    } else {
        position_ = target;
    }
    return target;
}

void TQRStream::SpillToFile()
{
    std::unique_ptr<TSpillFile> temp = NewSpillFile();
    if (!WriteAll(*temp, data_.constData(), data_.size()) || !temp->seek(position_))
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(temp->errorString()));
    file_ = std::move(temp);
    data_ = QByteArray();
    position_ = 0;
}

void TQRStream::Unshare()
{
    // A spill file of its own, with the bytes so far.
    std::unique_ptr<TSpillFile> temp = NewSpillFile();
    CopyWhole(*file_, [&](const char* data, qint64 size) {
        if (!WriteAll(*temp, data, size))
            throw EWriteError(QStringLiteral("Stream write error: %1").arg(temp->errorString()));
    });
    if (!temp->seek(file_->pos()))
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(temp->errorString()));
    file_ = std::move(temp);
    shared_ = false;
}

void TQRStream::SaveToFile(const QString& fileName) const
{
    std::lock_guard guard(lock_);
    // Written beside the target and renamed into place, so saving over the
    // file this stream reads from is safe: the open handle keeps the old one.
    TAtomicFile out(fileName);
    // A spill file is not copied: it takes the saved name as well, and the
    // store moves to a file of its own before it changes again.
    if (file_ && !readOnly_ && file_->flush() && out.TakeFile(file_->fileName())) {
        out.Commit();
        shared_ = true;
        return;
    }
    if (file_)
        CopyWhole(*file_, [&](const char* data, qint64 size) { out.Write(data, size); });
    else
        out.Write(data_);
    out.Commit();
}

}  // namespace lum
