#include "engine/pages/page_stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace lum {

namespace {

constexpr int64_t kCopyBlock = 10240;

// The mask the system applies to new files, read without changing it.
mode_t FileCreationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask & 0777);
            }
        }
    }
    return 022;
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
        if (file_->write(static_cast<const char*>(buffer), count) != count)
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
    auto temp = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/QRPXXXXXX"));
    temp->setAutoRemove(true);
    if (!temp->open())
        throw EFCreateError(QStringLiteral("Cannot create a temporary file in \"%1\". %2")
                                .arg(QDir::tempPath(), temp->errorString()));
    if (temp->write(data_) != data_.size() || !temp->seek(position_))
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(temp->errorString()));
    file_ = std::move(temp);
    data_ = QByteArray();
    position_ = 0;
}

void TQRStream::Unshare()
{
    const qint64 keep = file_->pos();
    auto temp = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/QRPXXXXXX"));
    temp->setAutoRemove(true);
    if (!temp->open())
        throw EFCreateError(QStringLiteral("Cannot create a temporary file in \"%1\". %2")
                                .arg(QDir::tempPath(), temp->errorString()));
    if (!file_->seek(0))
        throw EReadError(QStringLiteral("Stream read error: %1").arg(file_->errorString()));
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file_->read(block.data(), kCopyBlock);
        if (got < 0)
            throw EReadError(QStringLiteral("Stream read error: %1").arg(file_->errorString()));
        if (got == 0)
            break;
        if (temp->write(block.constData(), got) != got)
            throw EWriteError(QStringLiteral("Stream write error: %1").arg(temp->errorString()));
    }
    if (!temp->seek(keep))
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(temp->errorString()));
    file_ = std::move(temp);
    shared_ = false;
}

bool TQRStream::LinkInto(const QString& fileName) const
{
    if (!file_ || readOnly_)
        return false;
    // Only a new file or a plain one is replaced by a link; links, devices
    // and the like take the copy, which writes through them.
    const QFileInfo target(fileName);
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        return false;
    if (!file_->flush() || ::fsync(file_->handle()) != 0)
        return false;
    const QByteArray spill = QFile::encodeName(file_->fileName());
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    QByteArray temp;
    for (int attempt = 0;; ++attempt) {
        temp = QFile::encodeName(target.absolutePath()) + "/." + QFile::encodeName(target.fileName()) + ".qrp-" +
               QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (::link(spill.constData(), temp.constData()) == 0)
            break;
        if (errno != EEXIST || attempt > 8)
            return false;  // another file system, or links not allowed: copy instead
    }
    // A replaced file keeps its permissions; a new one gets what the user's
    // mask gives a new file, not the private mode of a temporary one.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(finalName.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode &= ~FileCreationMask();
    }
    if (::chmod(temp.constData(), mode) != 0 || ::rename(temp.constData(), finalName.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(fileName, QString::fromLocal8Bit(std::strerror(error))));
    }
    shared_ = true;
    return true;
}

void TQRStream::SaveToFile(const QString& fileName) const
{
    std::lock_guard guard(lock_);
    if (LinkInto(fileName))
        return;
    // Written beside the target and renamed into place, so saving over the
    // file this stream reads from is safe: the open handle keeps the old one.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, out.errorString()));
    if (file_) {
        const qint64 keep = file_->pos();
        if (!file_->seek(0))
            throw EReadError(QStringLiteral("Stream read error: %1").arg(file_->errorString()));
        QByteArray block(kCopyBlock, Qt::Uninitialized);
        for (;;) {
            const qint64 got = file_->read(block.data(), kCopyBlock);
            if (got < 0) {
                file_->seek(keep);
                throw EReadError(QStringLiteral("Stream read error: %1").arg(file_->errorString()));
            }
            if (got == 0)
                break;
            if (out.write(block.constData(), got) != got) {
                file_->seek(keep);
                throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, out.errorString()));
            }
        }
        file_->seek(keep);
    } else {
        for (int64_t at = 0; at < data_.size(); at += kCopyBlock) {
            const int64_t n = std::min<int64_t>(kCopyBlock, data_.size() - at);
            if (out.write(data_.constData() + at, n) != n)
                throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, out.errorString()));
        }
    }
    if (!out.commit())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, out.errorString()));
}

}  // namespace lum
