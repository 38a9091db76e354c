/*
 * Derives backup names and makes backups, plugging them into the atomic write as the step just
 * before the new file takes the old one's name.
 */
#include "document/file_backup.h"

#include "framework/core/atomic_file.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QFileInfo>

namespace lum {

QString BackupFileName(const QString& fileName)
{
    const QString ext = ExtractFileExt(fileName);
    // For "report.LMR", ExtractFileExt gives ".LMR" and mid(1, 2) gives "LM", so the backup is
    // "report.~LM".
    return ChangeFileExt(fileName, QStringLiteral(".~") + ext.mid(1, 2));
}

bool BackupFile(const QString& fileName)
{
    try {
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            return false;
        // Beside the file itself when the name is a link to it.
        const QString target = ResolveSymLinks(fileName);
        const QString backup = BackupFileName(target);
        // A backup under the file's own name would overwrite the file itself.
        if (backup == target)
            return false;
        // An empty result means the link or copy was made.
        if (LinkOrCopyFile(target, backup).isEmpty())
            return true;
        Ui().ShowMessage(QStringLiteral("Error! No backup file created!\n") + backup + QStringLiteral("\nfor ") +
                         fileName);
    } catch (...) {
        // A backup problem never stops the save itself.
    }
    return false;
}

TAtomicFile::Options WithBackup()
{
    TAtomicFile::Options options;
    // BackupFile's result is ignored, so the replace goes ahead without a backup.
    options.beforeReplace = [](const QString& target) { BackupFile(target); };
    return options;
}

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    WriteFileAtomically(fileName, bytes, WithBackup());
}

}  // namespace lum
