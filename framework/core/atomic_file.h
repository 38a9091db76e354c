// The one road by which the program writes a file a user or the program
// names: reports, data modules, saved pages, exports, settings, INI files,
// printed PDF files. A regular file is replaced in one step: the new bytes go
// to a temporary file beside it, are flushed and checked against what was
// written, and one rename puts them under the name; until then the old file
// stays whole, and on any failure only the temporary file this object made is
// removed. (The folder is not synced after the rename: after a power loss
// the name holds the old or the new file, each whole.) A character device or a FIFO is written through (never replaced);
// a folder, block device or socket is refused.
//
// A failure names the file and the system's reason ("No space left on
// device"). Tests inject failures through TFileFaultScope.
#pragma once

#include "framework/core/exceptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

#include <ctime>

#include <functional>
#include <memory>

class QIODevice;

namespace lum {

class TAtomicFile {
public:
    struct Options {
        // Called once the new contents are safely on disk and just before
        // they take the name of an existing regular file (the resolved
        // target), so a backup copy can be kept. Not called for new files
        // or devices. What it throws fails the save.
        std::function<void(const QString& target)> beforeReplace;
    };

    // Opens the output. EFCreateError (naming the file and the reason) when
    // it cannot be written: a folder, no such folder, no permission, a name
    // the output check refuses...
    explicit TAtomicFile(const QString& fileName);
    TAtomicFile(const QString& fileName, Options options);
    // Without Commit the temporary file goes and the old file stays.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    const QString& FileName() const { return fileName_; }
    // The file really written: fileName with symbolic links followed.
    const QString& TargetName() const { return target_; }
    // True for a device or FIFO, written as it is.
    bool WritesThrough() const { return through_; }

    // EWriteError when the bytes cannot be written; the error sticks, and
    // Commit fails with it too.
    void Write(const char* data, qint64 size);
    void Write(QByteArrayView bytes) { Write(bytes.data(), bytes.size()); }
    qint64 Pos() const { return pos_; }
    qint64 Size() const { return size_; }
    // EStreamError for a negative position or on a device.
    void Seek(qint64 pos);
    void Resize(qint64 size);

    // The file as a write-only device, for writers that take one. Its write
    // errors are kept and make Commit fail.
    QIODevice* Device();

    // Before anything is written: the file source (complete, flushed) is to
    // be the new contents, taken by a hard link instead of a copy, so Commit
    // puts it under the name without writing its bytes again. False when
    // it cannot be (another file system, links not allowed, a device is
    // written through): then nothing changed and the bytes are written as
    // usual. source keeps its own name and later changes to it reach the
    // saved file: its owner must not change it in place afterwards.
    bool TakeFile(const QString& source);

    // Flushes, syncs and checks that every byte reached the file, so that a
    // later Commit only puts it in place (a file committed together with
    // another fails before either moves). EWriteError drops what was written.
    void Prepare();
    // Flushes, checks that every byte reached the file, and puts it in
    // place. EWriteError leaves the old file as it was.
    void Commit();
    // Drops what was written; idempotent.
    void Cancel() noexcept;
    bool Committed() const { return committed_; }

private:
    void OpenTemporary();
    void FlushBuffer();
    void WriteOut(const char* data, qint64 size, qint64 at);
    [[noreturn]] void Fail(const QString& reason);

    QString fileName_;
    QString target_;
    QString temp_;
    Options options_;
    int fd_ = -1;
    bool through_ = false;
    bool existed_ = false;
    bool committed_ = false;
    bool prepared_ = false;
    mode_t mode_ = 0;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    dev_t tempDev_ = 0;
    ino_t tempIno_ = 0;
    QByteArray buffer_;
    qint64 bufferAt_ = 0;  // file position of buffer_'s first byte
    qint64 pos_ = 0;
    qint64 size_ = 0;
    QString error_;  // the first write failure
    std::unique_ptr<QIODevice> device_;
};

// Writes the whole file through TAtomicFile.
void WriteFileAtomically(const QString& fileName, QByteArrayView bytes, TAtomicFile::Options options = {});

// A check every output name passes before anything is written under it; it
// throws an Exception naming why to refuse the name. The render tool refuses
// the files a run reads. Installed for its lifetime, the previous one put
// back after.
using TOutputCheck = std::function<void(const QString& fileName)>;

class TOutputCheckScope {
public:
    explicit TOutputCheckScope(TOutputCheck check);
    ~TOutputCheckScope();
    TOutputCheckScope(const TOutputCheckScope&) = delete;
    TOutputCheckScope& operator=(const TOutputCheckScope&) = delete;

private:
    TOutputCheck previous_;
};

// Runs the installed output check on fileName.
void CheckOutputName(const QString& fileName);

// Names and messages the file roads share. A temporary name is
// ".<base>.<tag>.tmp": base is the target's name cut to fit the file
// system, tag a short random text, unique enough that two writers rarely
// meet (an exclusive create settles it when they do).
QString TemporaryTag();
bool IsTemporaryTag(QStringView text);
QString TemporaryBase(const QString& target);
// A temporary file nobody holds and nobody touched for this long was left
// by a run that was killed; a younger one may be a run that just made it.
constexpr time_t kLeftoverAgeSeconds = 2;
// What a killed run leaves: a temporary file, or a work folder of files.
enum class TLeftoverKind { File, Folder };
// Removes, in one scan of folder, the leftovers of that kind whose names
// start with prefix and whose rest matches: those no live run holds locked
// (a run holds its temporary file or work folder with flock) and nobody
// touched for kLeftoverAgeSeconds. What another process still writes stays.
void RemoveLeftovers(const QString& folder, const QString& prefix, TLeftoverKind kind,
                     const std::function<bool(QStringView rest)>& matches);
// strerror's text for an errno value.
QString SystemReason(int error);
// "Cannot create file "NAME". REASON" and "Cannot write file ...".
QString CreateFileMessage(const QString& fileName, const QString& reason);
QString WriteFileMessage(const QString& fileName, const QString& reason);

// Keeps a copy of from under the name to: an existing "to" is removed, then
// a hard link is made, or a copy where the file system has no hard links.
// Returns the reason when it fails, empty on success.
QString LinkOrCopyFile(const QString& from, const QString& to);

// The file a path names once symbolic links are followed (also when the last
// link leads nowhere); absolute.
QString ResolveSymLinks(const QString& path);

// The steps at which a test can make the file system fail. Scan is a
// folder listed for leftovers: the hook sees it (tests count the scans), its
// answer is not used.
enum class TFileStep { Create, Write, Sync, Backup, Rename, Scan };

// Returns an errno value to fail the step with, or 0 to go on. bytes is the
// size of a write, else 0.
using TFileFaultHook = std::function<int(TFileStep step, const QString& target, qint64 bytes)>;

// Installs a fault hook for its lifetime and puts the previous one back.
class TFileFaultScope {
public:
    explicit TFileFaultScope(TFileFaultHook hook);
    ~TFileFaultScope();
    TFileFaultScope(const TFileFaultScope&) = delete;
    TFileFaultScope& operator=(const TFileFaultScope&) = delete;

private:
    TFileFaultHook previous_;
};

// What the installed fault hook answers for a step: an errno value or 0.
int FileFault(TFileStep step, const QString& target, qint64 bytes = 0);

// A hook for a disk that takes bytesLeft more bytes (all files together) and
// then fails every write with "No space left on device".
TFileFaultHook DiskFullAfter(qint64 bytesLeft);

}  // namespace lum
