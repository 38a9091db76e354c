/*
 * Writes a file by filling a hidden temporary beside it and renaming it over the target only on
 * Commit, so the target shows either its old contents or all of the new ones. TAtomicFile gathers
 * small writes in a buffer, tracks its own position and size, syncs and checks the length in
 * Prepare, carries the old mode and owner across, and renames. Cancel, also run by the destructor
 * and on any failure, removes the temporary only if device and inode still match. Devices and
 * FIFOs are written through instead. Helpers clear old leftovers, resolve links, link or copy
 * files, and let tests inject failures per step.
 */
#include "framework/core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum {

namespace {

// Small writes gather here; the file sees whole blocks.
constexpr qint64 kBufferSize = 64 * 1024;
// Temporary files are ".<name>.<tag>.tmp"; the name part is cut so the whole
// stays within the file system's 255 bytes.
constexpr int kTagLength = 6;
// The longest temporary name is then 1 + 200 + 1 + 6 + 4 = 212 bytes: dot, base, dot, tag and
// suffix.
constexpr qsizetype kMaxBaseBytes = 200;

TFileFaultHook& FaultHook()
{
    // An empty hook means no faults: FileFault then returns 0.
    static TFileFaultHook hook;
    return hook;
}

// Returns an errno value to make that step fail, or 0 to let it run.
int Injected(TFileStep step, const QString& target, qint64 bytes = 0) { return FileFault(step, target, bytes); }

TOutputCheck& OutputCheck()
{
    static TOutputCheck check;
    return check;
}

QString Reason(int error) { return SystemReason(error); }

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

QString CreateMessage(const QString& fileName, const QString& reason) { return CreateFileMessage(fileName, reason); }

QString WriteMessage(const QString& fileName, const QString& reason) { return WriteFileMessage(fileName, reason); }

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // An absolute path gives its folder, e.g. "/a/b" gives "/a" and "/b" gives "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Without a slash the whole path is returned, since -1 + 1 is 0.
QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// Removes every entry of a leftover work folder (plain files only).
void EmptyFolder(int folderFd)
{
    // Works on a duplicate because closedir closes the descriptor fdopendir took, and the caller
    // still needs folderFd.
    const int fd = ::dup(folderFd);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Names are gathered first and removed after the listing is closed, so unlinking does not
    // happen while readdir walks the folder.
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const QByteArray& name : names)
        ::unlinkat(folderFd, name.constData(), 0);
}

bool IsTemporaryRest(QStringView rest)
{
    // E.g. "x1Y2z3.tmp" passes: six ASCII letters or digits before ".tmp".
    return rest.endsWith(QLatin1String(".tmp")) && IsTemporaryTag(rest.chopped(4));
}

// The file as a QIODevice; what fails is kept by the file for Commit.
class TAtomicFileDevice : public QIODevice {
public:
    // Opened unbuffered so each QIODevice write reaches TAtomicFile at once and its own buffer
    // does the gathering.
    explicit TAtomicFileDevice(TAtomicFile& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // A written-through file cannot seek, so the device reports itself sequential.
    bool isSequential() const override { return file_.WritesThrough(); }
    qint64 size() const override { return file_.Size(); }
    bool seek(qint64 pos) override
    {
        // Errors turn into the device's error string and a false result, as QIODevice callers
        // expect, instead of an exception.
        try {
            file_.Seek(pos);
        } catch (const Exception& e) {
            setErrorString(e.Message());
            return false;
        }
        // Keeps QIODevice's own position in step with the file's.
        return QIODevice::seek(pos);
    }

protected:
    // Write-only: reads always fail.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        try {
            file_.Write(data, len);
        } catch (const Exception& e) {
            setErrorString(e.Message());
            return -1;
        }
        return len;
    }

private:
    TAtomicFile& file_;
};

}  // namespace

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString CreateFileMessage(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason);
}

QString WriteFileMessage(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason);
}

QString TemporaryBase(const QString& target)
{
    // Trailing characters are dropped until the encoded name fits kMaxBaseBytes; a character that
    // takes several bytes frees all of them at once.
    QString base = NameOf(target);
    while (Encoded(base).size() > kMaxBaseBytes)
        base.chop(1);
    return base;
}

bool IsTemporaryTag(QStringView s)
{
    // Exactly six characters, each an ASCII letter or digit, which is the alphabet TemporaryTag
    // draws from.
    if (s.size() != kTagLength)
        return false;
    for (QChar c : s)
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    return true;
}

int FileFault(TFileStep step, const QString& target, qint64 bytes)
{
    const TFileFaultHook& hook = FaultHook();
    return hook ? hook(step, target, bytes) : 0;
}

// Nothing global is used, so a save at exit works after the rest of the
// program has gone.
QString TemporaryTag()
{
    static std::atomic<quint64> counter{0};
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Process id, clock and a per-call counter are mixed, so tags of different processes or calls
    // rarely match; a match is retried by the O_EXCL open.
    quint64 v = (quint64(::getpid()) << 40) ^ quint64(now.tv_nsec) ^ (quint64(now.tv_sec) << 20) ^
        (++counter * 0x9E3779B97F4A7C15ull);
    v ^= v >> 29;
    v *= 0xBF58476D1CE4E5B9ull;
    v ^= v >> 32;
    QString tag;
    // Six base-62 digits are taken from the mixed value, lowest first.
    for (int i = 0; i < kTagLength; ++i, v /= sizeof kChars - 1)
        tag += QLatin1Char(kChars[v % (sizeof kChars - 1)]);
    return tag;
}

// The previous check is kept and put back on destruction, so scopes nest and unwind in reverse
// order.
TOutputCheckScope::TOutputCheckScope(TOutputCheck check) : previous_(std::exchange(OutputCheck(), std::move(check))) {}

TOutputCheckScope::~TOutputCheckScope() { OutputCheck() = std::move(previous_); }

void CheckOutputName(const QString& fileName)
{
    if (const TOutputCheck& check = OutputCheck())
        check(fileName);
}

void RemoveLeftovers(const QString& folder, const QString& prefix, TLeftoverKind kind,
                     const std::function<bool(QStringView rest)>& matches)
{
    // A missing or unreadable folder is passed over silently.
    DIR* dir = ::opendir(Encoded(folder).constData());
    if (!dir)
        return;
    Injected(TFileStep::Scan, folder);
    const int dirFd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    // A leftover's name starts with the prefix as it was encoded: the other
    // names of a full folder are passed by without decoding them.
    const QByteArray encodedPrefix = Encoded(prefix);
    std::vector<QByteArray> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, encodedPrefix.constData(), static_cast<size_t>(encodedPrefix.size())) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // The decoded name confirms what the byte prefix only suggested.
        if (name.startsWith(prefix) && matches(QStringView(name).mid(prefix.size())))
            found.emplace_back(entry->d_name);
    }
    const bool folders = kind == TLeftoverKind::Folder;
    for (const QByteArray& name : found) {
        const int fd = ::openat(dirFd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folders ? O_DIRECTORY : 0));
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        // Removed only when the entry is of the kind sought, at least kLeftoverAgeSeconds old, not
        // locked by a live writer, and its name still refers to the inode opened; a failed check
        // leaves it in place.
        if (::fstat(fd, &held) == 0 && (folders ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode)) &&
            held.st_mtime + kLeftoverAgeSeconds <= now && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            if (folders)
                EmptyFolder(fd);
            ::unlinkat(dirFd, name.constData(), folders ? AT_REMOVEDIR : 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

QString ResolveSymLinks(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // A loop of links is left to the open, which names it.
    for (int hops = 0; hops < 40; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(Encoded(p).constData(), buffer, sizeof buffer);
        if (n <= 0)
            return p;
        const QString link = QFile::decodeName(QByteArray(buffer, n));
        // A relative link is resolved against the folder holding the link; e.g. "/a/x" pointing at
        // "../y" gives "/y".
        p = QDir::cleanPath(QDir::isAbsolutePath(link) ? link : FolderOf(p) + u'/' + link);
    }
    return p;
}

TAtomicFile::TAtomicFile(const QString& fileName) : TAtomicFile(fileName, Options{}) {}

TAtomicFile::TAtomicFile(const QString& fileName, Options options) : fileName_(fileName), options_(std::move(options))
{
    if (fileName.isEmpty())
        throw EFCreateError(CreateMessage(fileName, QStringLiteral("No file name")));
    try {
        CheckOutputName(fileName);
    } catch (const Exception& e) {
        throw EFCreateError(CreateMessage(fileName, e.Message()));
    }
    // The file a link points at is replaced, so the link itself stays.
    target_ = ResolveSymLinks(fileName);
    struct stat st {};
    if (::stat(Encoded(target_).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw EFCreateError(CreateMessage(fileName, QStringLiteral("It is a folder")));
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            // Replacing a device or FIFO by a file would break whatever it
            // stands for: the bytes go through it instead.
            fd_ = ::open(Encoded(target_).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0)
                throw EFCreateError(CreateMessage(fileName, Reason(errno)));
            through_ = true;
            return;
        }
        if (!S_ISREG(st.st_mode))
            throw EFCreateError(CreateMessage(fileName, QStringLiteral("It is not a regular file")));
        // A file its owner made read-only is not replaced behind their back.
        if (::access(Encoded(target_).constData(), W_OK) != 0)
            throw EFCreateError(CreateMessage(fileName, Reason(errno)));
        existed_ = true;
        // Saved so Commit can give the new file the old mode and owner, since the temporary is a
        // fresh file.
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    } else if (errno != ENOENT) {
        // Any stat error but a missing file stops here; a missing target is simply created.
        throw EFCreateError(CreateMessage(fileName, Reason(errno)));
    }
    OpenTemporary();
}

TAtomicFile::~TAtomicFile()
{
    if (!committed_)
        Cancel();
}

void TAtomicFile::OpenTemporary()
{
    const QString folder = FolderOf(target_);
    const QString base = TemporaryBase(target_);
    // Old temporaries of the same target are cleared before a new one is made.
    RemoveLeftovers(folder, u'.' + base + u'.', TLeftoverKind::File, IsTemporaryRest);
    // Up to 100 random names are tried; only EEXIST leads to another try.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.") + base + u'.' + TemporaryTag() + QStringLiteral(".tmp");
        int fd = -1;
        // A temporary for an existing file stays 0600 until Commit copies the real mode; one for a
        // new file gets 0666 less the umask.
        if (const int injected = Injected(TFileStep::Create, target_))
            errno = injected;
        else
            fd = ::open(Encoded(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        existed_ ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw EFCreateError(CreateMessage(fileName_, Reason(errno)));
        }
        // Held until the file is renamed or removed: the clean-up of
        // leftovers passes a locked file by.
        ::flock(fd, LOCK_EX | LOCK_NB);
        struct stat st {};
        ::fstat(fd, &st);
        tempDev_ = st.st_dev;
        tempIno_ = st.st_ino;
        fd_ = fd;
        temp_ = candidate;
        return;
    }
    throw EFCreateError(CreateMessage(fileName_, QStringLiteral("No free temporary name beside it")));
}

void TAtomicFile::Fail(const QString& reason)
{
    // Only the first failure is kept, so later calls report the original cause.
    if (error_.isEmpty())
        error_ = WriteMessage(fileName_, reason);
    throw EWriteError(error_);
}

void TAtomicFile::WriteOut(const char* data, qint64 size, qint64 at)
{
    // Loops over short writes; EINTR retries, and a write of 0 bytes counts as a full disk.
    while (size > 0) {
        ssize_t n = -1;
        // Written-through files use write, since devices and FIFOs have no offset; the temporary
        // uses pwrite at the tracked position.
        if (const int injected = Injected(TFileStep::Write, target_, size))
            errno = injected;
        else
            n = through_ ? ::write(fd_, data, static_cast<size_t>(size))
                         : ::pwrite(fd_, data, static_cast<size_t>(size), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(Reason(errno));
        if (n == 0)
            Fail(Reason(ENOSPC));
        data += n;
        size -= n;
        at += n;
    }
}

void TAtomicFile::FlushBuffer()
{
    if (!buffer_.isEmpty()) {
        WriteOut(buffer_.constData(), buffer_.size(), bufferAt_);
        buffer_.resize(0);  // keeps its storage for the next bytes
    }
    // The next bytes start a fresh buffer at the current position.
    bufferAt_ = pos_;
}

void TAtomicFile::Write(const char* data, qint64 size)
{
    // Once a write failed, every later one repeats the first error.
    if (!error_.isEmpty())
        throw EWriteError(error_);
    if (size <= 0)
        return;
    if (fd_ < 0)
        Fail(QStringLiteral("The file is closed"));
    // New data undoes an earlier Prepare.
    prepared_ = false;
    // Flushes when the bytes do not continue the buffered run (after a Seek) or would overflow it;
    // e.g. 60 KiB buffered plus 8 KiB new flushes the 60 first and buffers the 8.
    if (pos_ != bufferAt_ + buffer_.size() || buffer_.size() + size > kBufferSize)
        FlushBuffer();
    // Blocks of a whole buffer or more go straight to the file.
    if (size >= kBufferSize) {
        WriteOut(data, size, pos_);
        pos_ += size;
        bufferAt_ = pos_;
    } else {
        if (buffer_.isEmpty())
            buffer_.reserve(kBufferSize);
        buffer_.append(data, size);
        pos_ += size;
    }
    // Going back and rewriting never shrinks the size.
    size_ = std::max(size_, pos_);
}

void TAtomicFile::Seek(qint64 pos)
{
    if (pos < 0)
        throw EStreamError(QStringLiteral("Cannot seek in \"%1\" to %2").arg(fileName_).arg(pos));
    // Seeking to the current place is allowed even when written through.
    if (pos == pos_)
        return;
    if (through_)
        throw EStreamError(QStringLiteral("Cannot seek in \"%1\": it is written through").arg(fileName_));
    FlushBuffer();
    pos_ = pos;
    bufferAt_ = pos_;
}

void TAtomicFile::Resize(qint64 size)
{
    if (size < 0 || through_)
        throw EStreamError(QStringLiteral("Cannot resize \"%1\"").arg(fileName_));
    if (!error_.isEmpty())
        throw EWriteError(error_);
    // Buffered bytes land first, so the truncation cuts them like the rest.
    FlushBuffer();
    prepared_ = false;
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        Fail(Reason(errno));
    size_ = size;
    // A position past the new end moves back to it.
    pos_ = std::min(pos_, size);
    bufferAt_ = pos_;
}

QIODevice* TAtomicFile::Device()
{
    // Made once and owned by this object; it refers back to this file, so it must not outlive it.
    if (!device_)
        device_ = std::make_unique<TAtomicFileDevice>(*this);
    return device_.get();
}

bool TAtomicFile::TakeFile(const QString& source)
{
    // Only an empty, untouched temporary may be swapped for another file.
    if (through_ || fd_ < 0 || temp_.isEmpty() || size_ != 0 || !buffer_.isEmpty() || !error_.isEmpty())
        return false;
    const QString folder = FolderOf(target_);
    const QString base = TemporaryBase(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.") + base + u'.' + TemporaryTag() + QStringLiteral(".tmp");
        // The source stays where it is; the link gives it a second name as a temporary here.
        if (::link(Encoded(source).constData(), Encoded(candidate).constData()) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const int fd = ::open(Encoded(candidate).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        struct stat taken {};
        struct stat made {};
        if (fd < 0 || ::fstat(fd, &taken) != 0 || ::fstat(fd_, &made) != 0) {
            if (fd >= 0)
                ::close(fd);
            ::unlink(Encoded(candidate).constData());
            return false;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);
        // A new file gets the mode the empty temporary got from the user's
        // mask, not the private one of the file taken.
        if (!existed_)
            ::fchmod(fd, made.st_mode & 07777);
        // The empty temporary gives way to the file taken.
        Cancel();
        // Cancel closed and removed the empty temporary; the taken file now stands in every field.
        fd_ = fd;
        temp_ = candidate;
        tempDev_ = taken.st_dev;
        tempIno_ = taken.st_ino;
        // Placed at the end, so later writes add to the taken contents.
        size_ = pos_ = bufferAt_ = taken.st_size;
        return true;
    }
    return false;
}

void TAtomicFile::Prepare()
{
    // Repeated calls do nothing until a write or resize clears prepared_.
    if (committed_ || prepared_)
        return;
    try {
        if (!error_.isEmpty())
            throw EWriteError(error_);
        if (fd_ < 0)
            Fail(QStringLiteral("The file is closed"));
        FlushBuffer();
        if (!through_) {
            // Some file systems tell of a full disk only when the data is synced.
            if (const int injected = Injected(TFileStep::Sync, target_))
                Fail(Reason(injected));
            if (::fsync(fd_) != 0)
                Fail(Reason(errno));
            struct stat st {};
            if (::fstat(fd_, &st) != 0)
                Fail(Reason(errno));
            // A file shorter or longer than what was written means the bytes did not all arrive.
            if (st.st_size != size_)
                Fail(QStringLiteral("Only %1 of %2 bytes were written").arg(st.st_size).arg(size_));
        }
        prepared_ = true;
    } catch (...) {
        // Any failure removes the temporary, so a failed Prepare leaves the target as it was.
        Cancel();
        throw;
    }
}

void TAtomicFile::Commit()
{
    if (committed_)
        return;
    Prepare();
    try {
        if (through_) {
            // fd_ is -1 before close, so a later Cancel does not close it again.
            const int fd = std::exchange(fd_, -1);
            if (::close(fd) != 0 && errno != EINTR)
                Fail(Reason(errno));
            committed_ = true;
            return;
        }
        if (existed_) {
            struct stat st {};
            // The temporary was created 0600; the saved mode is put on it before it takes the
            // target's name.
            if (::fstat(fd_, &st) != 0)
                Fail(Reason(errno));
            ::fchmod(fd_, mode_);
            if (st.st_uid != uid_ || st.st_gid != gid_)
                (void)!::fchown(fd_, uid_, gid_);  // only the owner or root may; the contents matter more
            // Called while the target still holds its old contents.
            if (options_.beforeReplace)
                options_.beforeReplace(target_);
        }
        if (const int injected = Injected(TFileStep::Rename, target_))
            Fail(Reason(injected));
        // The temporary lies in the target's folder, so the rename swaps the name in one step on
        // the same file system.
        if (::rename(Encoded(temp_).constData(), Encoded(target_).constData()) != 0)
            Fail(Reason(errno));
        temp_.clear();  // it is the file now
        ::close(std::exchange(fd_, -1));
        committed_ = true;
    } catch (...) {
        Cancel();
        throw;
    }
}

void TAtomicFile::Cancel() noexcept
{
    buffer_.clear();
    if (fd_ < 0)
        return;
    if (!temp_.isEmpty()) {
        // Only the file this object made: whatever took its name since stays.
        const QByteArray path = Encoded(temp_);
        struct stat st {};
        // Compared by device and inode with what OpenTemporary or TakeFile recorded.
        if (::lstat(path.constData(), &st) == 0 && st.st_dev == tempDev_ && st.st_ino == tempIno_)
            ::unlink(path.constData());
        temp_.clear();
    }
    ::close(std::exchange(fd_, -1));
}

void WriteFileAtomically(const QString& fileName, QByteArrayView bytes, TAtomicFile::Options options)
{
    // If Write or Commit throws, the destructor cancels and the temporary is removed.
    TAtomicFile file(fileName, std::move(options));
    file.Write(bytes);
    file.Commit();
}

QString LinkOrCopyFile(const QString& from, const QString& to)
{
    if (const int injected = Injected(TFileStep::Backup, to))
        return Reason(injected);
    const QByteArray target = Encoded(to);
    // The old name is removed first because link does not replace an existing one.
    if (::unlink(target.constData()) != 0 && errno != ENOENT)
        return Reason(errno);
    if (::link(Encoded(from).constData(), target.constData()) == 0)
        return {};
    const int error = errno;
    // Only errors saying hard links are unavailable lead to a copy; any other is returned.
    if (error != EXDEV && error != EPERM && error != EOPNOTSUPP && error != EMLINK && error != ENOSYS)
        return Reason(error);
    // A file system without hard links: a copy of its own.
    try {
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            return in.errorString();
        // The copy is itself atomic, so a half-made copy never takes the name.
        TAtomicFile out(to);
        QByteArray block(kBufferSize, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(block.data(), block.size());
            if (got < 0)
                return in.errorString();
            if (got == 0)
                break;
            out.Write(block.constData(), got);
        }
        out.Commit();
    } catch (const Exception& e) {
        return e.Message();
    }
    // An empty string means success.
    return {};
}

TFileFaultScope::TFileFaultScope(TFileFaultHook hook) : previous_(std::exchange(FaultHook(), std::move(hook))) {}

TFileFaultScope::~TFileFaultScope() { FaultHook() = std::move(previous_); }

TFileFaultHook DiskFullAfter(qint64 bytesLeft)
{
    // Shared, so every copy of the hook counts down the same budget.
    auto left = std::make_shared<qint64>(bytesLeft);
    return [left](TFileStep step, const QString&, qint64 bytes) {
        if (step != TFileStep::Write)
            return 0;
        // A write larger than what is left fails whole and sets it to 0, so later writes fail too;
        // e.g. with 100 left, 60 passes leaving 40 and then 50 fails.
        if (bytes > *left) {
            *left = 0;
            return ENOSPC;
        }
        *left -= bytes;
        return 0;
    };
}

}  // namespace lum
