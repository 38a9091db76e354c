/*
 * Writes a group of files so that they take their names together or not at all. Each target
 * becomes a member whose bytes go to a numbered file in a work folder beside it; members in the
 * same folder share one work folder, which is held with flock. Commit locks the targets' folders,
 * syncs each file system once, checks every file's size and name, and then renames the files into
 * place one by one, keeping each old file long enough to put it back if a later rename fails. Any
 * failure records the first message, cancels the set and throws. After a Commit only the work
 * folders are removed, and the members stay listed.
 */
#include "framework/core/atomic_file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum {

namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

QString ParentOf(const QString& path)
{
    // A path with no slash, or with only the leading one, gives "/"; for example "/a" gives "/"
    // and "/a/b" gives "/a".
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Cleaned and absolute, but symbolic links are not followed, so "x/../y" and "y" are one member.
QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Why a name cannot take a file of a set, or empty when it can: only a
// regular file or a free name.
QString RefusalOf(const struct stat& st)
{
    // The callers pass lstat results, so a link is tested here before the kind of what it points
    // to.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("It is a symbolic link, which a set of files is never written through");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("It is a folder");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("It is not a regular file (a device, FIFO or socket)");
    return {};
}

// Closes the folder locks of a commit however it ends.
class TFolderLocks {
public:
    ~TFolderLocks()
    {
        for (int fd : fds_)
            ::close(fd);
    }
    // Failure to open is ignored, and a flock failure other than EINTR leaves the folder unlocked;
    // in both cases the descriptor that was opened is still closed by the destructor.
    void Lock(const QString& folder)
    {
        const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;  // the renames will tell what is wrong with it
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        fds_.push_back(fd);
    }

private:
    std::vector<int> fds_;
};

}  // namespace

TAtomicFileSet::TAtomicFileSet(const QString& fileName) : fileName_(fileName)
{
    if (fileName.isEmpty())
        throw EFCreateError(CreateFileMessage(fileName, QStringLiteral("No file name")));
    struct stat st {};
    // stat follows links, so a link to a regular file passes here; Member refuses it later through
    // lstat.
    if (::stat(Encoded(fileName).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EFCreateError(CreateFileMessage(
            fileName, QStringLiteral("It is not a regular file, and the files of this output are written beside it")));
    // The base of every work folder name, ".<base>.<tag>.tmp", in each folder this set writes
    // into.
    base_ = TemporaryBase(Absolute(fileName));
}

TAtomicFileSet::~TAtomicFileSet()
{
    if (!committed_)
        Cancel();
}

void TAtomicFileSet::Fail(const QString& fileName, const QString& reason, bool create)
{
    // Only the first failure is kept, and every later Write, Append or Commit throws it again.
    if (error_.isEmpty())
        error_ = create ? CreateFileMessage(fileName, reason) : WriteFileMessage(fileName, reason);
    // A set with a failure is never committed: what it wrote goes now.
    Cancel();
    if (create)
        throw EFCreateError(error_);
    throw EWriteError(error_);
}

// Returns the index into folders_; the work folder is made only the first time a parent folder is
// seen.
int TAtomicFileSet::FolderOf(const QString& folder)
{
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i].path == folder)
            return static_cast<int>(i);
    // rest is "<tag>.tmp"; chopped(4) drops ".tmp" so the tag itself can be checked.
    RemoveLeftovers(folder, u'.' + base_ + u'.', TLeftoverKind::Folder, [](QStringView rest) {
        return rest.endsWith(QLatin1String(".tmp")) && IsTemporaryTag(rest.chopped(4));
    });
    // EEXIST means another writer drew the same tag, so a new tag is tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString work = folder + QStringLiteral("/.") + base_ + u'.' + TemporaryTag() + QStringLiteral(".tmp");
        if (::mkdir(Encoded(work).constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            Fail(folder, SystemReason(errno), true);
        }
        // O_NOFOLLOW refuses a link put in place of the folder that was just made.
        const int fd = ::open(Encoded(work).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            ::rmdir(Encoded(work).constData());
            Fail(folder, SystemReason(error), true);
        }
        // Held while the set lives: the clean-up of leftovers passes it by.
        ::flock(fd, LOCK_EX | LOCK_NB);
        folders_.push_back({folder, work, fd});
        return static_cast<int>(folders_.size() - 1);
    }
    // Fail never returns, so control cannot fall off the end.
    Fail(folder, QStringLiteral("No free temporary name in it"), true);
}

TAtomicFileSet::TMember& TAtomicFileSet::Member(const QString& fileName, bool create)
{
    const QString target = Absolute(fileName);
    // A name already written returns its member, so writing it again reuses the same temporary
    // file.
    if (const auto found = index_.constFind(target); found != index_.constEnd())
        return members_[static_cast<size_t>(*found)];
    // Append passes create as false: it may only add to a file that this set has written.
    if (!create)
        Fail(fileName, QStringLiteral("It was not written by this run"));
    TMember member;
    member.target = target;
    struct stat st {};
    if (::lstat(Encoded(target).constData(), &st) == 0) {
        if (const QString refusal = RefusalOf(st); !refusal.isEmpty())
            Fail(fileName, refusal, true);
        // A file its owner made read-only is not replaced behind their back.
        if (::access(Encoded(target).constData(), W_OK) != 0)
            Fail(fileName, SystemReason(errno), true);
        // The old file's permission bits and owner are kept so that Write can give them to its
        // replacement.
        member.existed = true;
        member.mode = st.st_mode & 07777;
        member.uid = st.st_uid;
        member.gid = st.st_gid;
    } else if (errno != ENOENT) {
        Fail(fileName, SystemReason(errno), true);
    }
    try {
        CheckOutputName(fileName);
    } catch (const Exception& e) {
        Fail(fileName, e.Message(), true);
    }
    member.folder = FolderOf(ParentOf(target));
    // The temporary name is the member's 1-based position as text, so the third member writes "3"
    // and its old file is kept as "o3".
    member.temp = QByteArray::number(static_cast<qsizetype>(members_.size()) + 1);
    index_.insert(target, static_cast<int>(members_.size()));
    members_.push_back(member);
    return members_.back();
}

void TAtomicFileSet::WriteAll(int fd, const TMember& member, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qint64 size = bytes.size();
    // The fault hook sees the bytes still left on each pass. A write that returns 0 is treated as
    // ENOSPC, so a file that stops growing fails instead of looping.
    while (size > 0) {
        ssize_t n = -1;
        if (const int injected = FileFault(TFileStep::Write, member.target, size))
            errno = injected;
        else
            n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            Fail(member.target, SystemReason(error));
        }
        data += n;
        size -= n;
    }
    // The descriptor is closed on every path; m.size, not this close, is what Commit checks on
    // disk.
    if (::close(fd) != 0 && errno != EINTR)
        Fail(member.target, SystemReason(errno));
}

void TAtomicFileSet::Write(const QString& fileName, QByteArrayView bytes)
{
    if (!error_.isEmpty())
        throw EWriteError(error_);
    if (committed_)
        Fail(fileName, QStringLiteral("The run's files were put in place already"));
    TMember& member = Member(fileName, true);
    const int workFd = folders_[static_cast<size_t>(member.folder)].workFd;
    int fd = -1;
    if (const int injected = FileFault(TFileStep::Create, member.target))
        errno = injected;
    else
        fd = ::openat(workFd, member.temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        Fail(fileName, SystemReason(errno), true);
    if (member.existed) {
        ::fchmod(fd, member.mode);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_uid != member.uid || st.st_gid != member.gid))
            (void)!::fchown(fd, member.uid, member.gid);  // only the owner or root may; the contents matter more
    }
    member.size = 0;
    WriteAll(fd, member, bytes);
    // Commit requires the temporary file's on-disk size to equal this.
    member.size = bytes.size();
}

void TAtomicFileSet::Append(const QString& fileName, QByteArrayView bytes)
{
    if (!error_.isEmpty())
        throw EWriteError(error_);
    TMember& member = Member(fileName, false);
    const int fd = ::openat(folders_[static_cast<size_t>(member.folder)].workFd, member.temp.constData(),
                            O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        Fail(fileName, SystemReason(errno));
    WriteAll(fd, member, bytes);
    // For example, Write of 10 bytes and then Append of 5 gives 15, which Commit expects as
    // st_size.
    member.size += bytes.size();
}

void TAtomicFileSet::MakeFolder(const QString& path)
{
    if (!error_.isEmpty())
        throw EWriteError(error_);
    const QString folder = Absolute(path);
    struct stat st {};
    if (::lstat(Encoded(folder).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            Fail(path, QStringLiteral("It is a symbolic link, which a set of files is never written through"), true);
        if (!S_ISDIR(st.st_mode))
            Fail(path, QStringLiteral("It is not a folder"), true);
        return;
    }
    // Only the folders that were missing are the set's to remove.
    QStringList missing;
    // Walks up the path while lstat fails and collects the missing folders top-down: for
    // "/out/a/b" with only "/out" present, it collects "/out/a" and then "/out/a/b".
    for (QString at = folder; ::lstat(Encoded(at).constData(), &st) != 0; at = ParentOf(at)) {
        missing.prepend(at);
        if (at == QLatin1String("/"))
            break;
    }
    for (const QString& at : missing) {
        if (::mkdir(Encoded(at).constData(), 0777) != 0)
            Fail(path, SystemReason(errno), true);
        // Cancel removes these in reverse order, children before parents.
        madeFolders_ << at;
    }
}

// The temporary file's inode is recorded before the rename, and the rename keeps it. During a
// rollback, a target still showing that inode is known to be this set's file, so a file someone
// else put there is left alone.
void TAtomicFileSet::PutInPlace()
{
    struct TDone {
        size_t member;
        bool keptOld;
        ino_t ino;
    };
    std::vector<TDone> done;
    done.reserve(members_.size());
    for (size_t i = 0; i < members_.size(); ++i) {
        const TMember& m = members_[i];
        const int workFd = folders_[static_cast<size_t>(m.folder)].workFd;
        const QByteArray target = Encoded(m.target);
        const QByteArray old = 'o' + m.temp;
        struct stat st {};
        ::fstatat(workFd, m.temp.constData(), &st, AT_SYMLINK_NOFOLLOW);
        // The old file is kept in the work folder until the whole set is in
        // place, so a rename that fails can put it back.
        const bool keptOld = ::linkat(AT_FDCWD, target.constData(), workFd, old.constData(), 0) == 0;
        int error = FileFault(TFileStep::Rename, m.target);
        if (error == 0 && ::renameat(workFd, m.temp.constData(), AT_FDCWD, target.constData()) != 0)
            error = errno;
        if (error != 0) {
            // The members already moved are undone newest first. Fail then calls Cancel, which
            // removes the kept "o" links and the temporary files still left.
            for (auto it = done.crbegin(); it != done.crend(); ++it) {
                const TMember& back = members_[it->member];
                const int backFd = folders_[static_cast<size_t>(back.folder)].workFd;
                const QByteArray name = Encoded(back.target);
                struct stat now {};
                if (::lstat(name.constData(), &now) != 0 || now.st_ino != it->ino)
                    continue;  // no longer this set's file
                if (it->keptOld)
                    ::renameat(backFd, ('o' + back.temp).constData(), AT_FDCWD, name.constData());
                else
                    ::unlink(name.constData());
            }
            Fail(m.target, SystemReason(error));
        }
        done.push_back({i, keptOld, st.st_ino});
    }
}

void TAtomicFileSet::Commit()
{
    if (committed_)
        return;
    try {
        if (!error_.isEmpty())
            throw EWriteError(error_);
        // Two sets for the same names put theirs in place one after the other.
        std::vector<QString> paths;
        for (const TFolder& f : folders_)
            paths.push_back(f.path);
        // A single sorted order means two sets that share folders take the locks in the same order
        // and cannot each wait on the other.
        std::sort(paths.begin(), paths.end());
        TFolderLocks locks;
        for (const QString& path : paths)
            locks.Lock(path);
        // One sync of each file system holds every file's data.
        for (const TMember& m : members_)
            if (const int injected = FileFault(TFileStep::Sync, m.target))
                Fail(m.target, SystemReason(injected));
        std::set<dev_t> synced;
        for (const TFolder& f : folders_) {
            struct stat st {};
            if (::fstat(f.workFd, &st) != 0)
                Fail(f.path, SystemReason(errno));
            // insert(...).second is true only for the first work folder on a device, so each file
            // system is synced once.
            if (synced.insert(st.st_dev).second && ::syncfs(f.workFd) != 0)
                Fail(f.path, SystemReason(errno));
        }
        for (const TMember& m : members_) {
            struct stat st {};
            if (::fstatat(folders_[static_cast<size_t>(m.folder)].workFd, m.temp.constData(), &st,
                          AT_SYMLINK_NOFOLLOW) != 0)
                Fail(m.target, SystemReason(errno));
            if (st.st_size != m.size)
                Fail(m.target, QStringLiteral("Only %1 of %2 bytes were written").arg(st.st_size).arg(m.size));
            // What took a name while the set was written is refused too.
            if (::lstat(Encoded(m.target).constData(), &st) == 0)
                if (const QString refusal = RefusalOf(st); !refusal.isEmpty())
                    Fail(m.target, refusal, true);
        }
        PutInPlace();
        committed_ = true;
        // Cleared so that the Cancel below does not try to remove folders that now hold the files.
        madeFolders_.clear();  // they hold the files now
    } catch (...) {
        // For a Fail this is a second Cancel, which finds its lists empty; other exceptions get
        // cleaned up here.
        Cancel();
        throw;
    }
    Cancel();  // only the work folders are left to go
}

void TAtomicFileSet::Cancel() noexcept
{
    // The set's own names in its work folders: its files, and the old files
    // kept while it put its own in place.
    for (const TMember& m : members_) {
        const int workFd = folders_[static_cast<size_t>(m.folder)].workFd;
        ::unlinkat(workFd, m.temp.constData(), 0);
        ::unlinkat(workFd, ('o' + m.temp).constData(), 0);
    }
    for (TFolder& f : folders_) {
        ::rmdir(Encoded(f.work).constData());
        ::close(f.workFd);
    }
    folders_.clear();
    for (auto it = madeFolders_.crbegin(); it != madeFolders_.crend(); ++it)
        ::rmdir(Encoded(*it).constData());
    madeFolders_.clear();
    // After a Commit the members are kept so Files still lists them.
    if (!committed_) {
        members_.clear();
        index_.clear();
    }
}

// The absolute targets in the order they were first written; the list is empty after a failure or
// a Cancel before Commit.
QStringList TAtomicFileSet::Files() const
{
    QStringList files;
    for (const TMember& m : members_)
        files << m.target;
    return files;
}

}  // namespace lum
