// The files of one run written as one set: the pages and pictures of an
// export that writes more than one file. Each file goes whole into a work
// folder of the set beside it (".<name>.<tag>.tmp/", private to the user and
// locked while the set lives); nothing under a final name changes until
// Commit. Commit syncs what was written in one pass, checks each file's size,
// and only then renames the files into place, one after the other, while it
// holds a lock on their folders: of two sets for the same names one commits
// whole after the other. A rename that fails puts back what the set had
// renamed already. Without Commit (a failure, a cancel, a kill) every old
// file stays as it was; the work folder of a killed run is removed by the
// next set that writes into that folder (one folder scan per folder a set
// uses, not one per file).
//
// Only regular files are replaced: a name that is a symbolic link, a
// folder, a device, a FIFO or a socket is refused before anything is
// written, and so is the set's own name when it is anything but a regular
// file or a free name (a set of files is never written beside /dev/null).
// Every name passes the output check (CheckOutputName).
#pragma once

#include "framework/core/atomic_file.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace lum {

class TAtomicFileSet {
public:
    // fileName: the run's own output, which names the work folders and whose
    // folder the pages usually share. EFCreateError when it is no regular
    // file or free name.
    explicit TAtomicFileSet(const QString& fileName);
    // Without Commit every file of the set goes and every old file stays.
    ~TAtomicFileSet();
    TAtomicFileSet(const TAtomicFileSet&) = delete;
    TAtomicFileSet& operator=(const TAtomicFileSet&) = delete;

    // The whole new contents of fileName (again: replaces what the set had
    // for it). EFCreateError for a refused name, EWriteError when the bytes
    // cannot be written; either fails the set and drops what it wrote.
    void Write(const QString& fileName, QByteArrayView bytes);
    // More bytes at the end of a file this set wrote.
    void Append(const QString& fileName, QByteArrayView bytes);
    // Makes a folder for files of the set, with its missing parents; what it
    // made goes again when the set is not committed. A link is refused.
    void MakeFolder(const QString& path);

    // Puts every file in place; EWriteError leaves every old file.
    void Commit();
    // Drops what was written; idempotent.
    void Cancel() noexcept;
    bool Committed() const { return committed_; }
    // The final names, in the order they were first written.
    QStringList Files() const;

private:
    struct TFolder {
        QString path;  // the target folder, absolute
        QString work;  // the work folder inside it
        int workFd = -1;
    };
    struct TMember {
        QString target;  // absolute
        int folder = 0;
        QByteArray temp;  // the name inside the work folder
        qint64 size = 0;
        bool existed = false;
        mode_t mode = 0;
        uid_t uid = 0;
        gid_t gid = 0;
    };

    int FolderOf(const QString& folder);
    TMember& Member(const QString& fileName, bool create);
    void WriteAll(int fd, const TMember& member, QByteArrayView bytes);
    void PutInPlace();
    [[noreturn]] void Fail(const QString& fileName, const QString& reason, bool create = false);

    QString fileName_;
    QString base_;
    QString tag_;
    std::vector<TFolder> folders_;
    std::vector<TMember> members_;
    QHash<QString, int> index_;
    QStringList madeFolders_;
    QString error_;
    bool committed_ = false;
};

}  // namespace lum
