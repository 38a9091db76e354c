// The backup made before a file is overwritten (report.LMR becomes
// report.~LM) and the atomic save around it: the new contents go to a
// temporary file in the same folder, then the backup is made (a hard link or
// a copy, so the old file keeps its name), then one rename puts the new file
// in place. On failure the old file stays.
#pragma once

#include "framework/streams/stream.h"

#include <QByteArray>
#include <QString>

namespace lum {

// The name with its extension replaced by ".~" and the extension's first two
// characters; ".~" is appended to a name without extension.
QString BackupFileName(const QString& fileName);

// Keeps a copy of an existing regular file under its backup name, replacing
// an older backup; the file itself stays. A backup that cannot be made is
// told to the user and saving goes on; nothing is raised. True when made.
bool BackupFile(const QString& fileName);

// Writes bytes to a temporary file beside fileName, backs fileName up, then
// renames the new file into place. EFCreateError / EWriteError leave
// fileName as it was.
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
