// The backup made before a file is overwritten (report.LMR becomes
// report.~LM) and the atomic save around it: the new contents go to a
// temporary file in the same folder, then the backup is made, then the
// temporary file is renamed into place. On failure the old file stays.
#pragma once

#include "framework/streams/stream.h"

#include <QByteArray>
#include <QString>

namespace lum {

// The name with its extension replaced by ".~" and the extension's first two
// characters; ".~" is appended to a name without extension.
QString BackupFileName(const QString& fileName);

// Moves an existing file to its backup name, replacing an older backup. A
// failed rename is told to the user and saving goes on; nothing is raised.
// True when the file was moved.
bool BackupFile(const QString& fileName);

// Backs up fileName and renames tempName into its place; when that rename
// fails the backup is moved back and EFCreateError is raised.
void ReplaceWithBackup(const QString& tempName, const QString& fileName);

// Writes bytes to a temporary file beside fileName, then ReplaceWithBackup.
// EFCreateError / EWriteError leave fileName as it was.
void SaveFileAtomically(const QString& fileName, const QByteArray& bytes);

// A stream whose bytes reach its file only by Commit; dropped without it.
class TAtomicFileStream : public TMemoryStream {
public:
    explicit TAtomicFileStream(QString fileName) : fileName_(std::move(fileName)) {}
    const QString& FileName() const { return fileName_; }
    bool Committed() const { return committed_; }
    void Commit();

private:
    QString fileName_;
    bool committed_ = false;
};

}  // namespace lum
