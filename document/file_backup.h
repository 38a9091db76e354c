// The backup made before a file is overwritten (report.LMR becomes
// report.~LM), as an option of the atomic-file road: the new contents go to
// a temporary file in the same folder, then the backup is made (a hard link
// or a copy, so the old file keeps its name), then one rename puts the new
// file in place. On failure the old file stays.
#pragma once

#include "framework/core/atomic_file.h"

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

// The atomic-file option that backs the old file up just before the new one
// takes its name (for TAtomicFile and TAtomicFileStream).
TAtomicFile::Options WithBackup();

// Writes bytes to a temporary file beside fileName, backs fileName up, then
// renames the new file into place. EFCreateError / EWriteError leave
// fileName as it was.
void SaveFileAtomically(const QString& fileName, const QByteArray& bytes);

}  // namespace lum
