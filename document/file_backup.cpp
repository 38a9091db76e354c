#include "document/file_backup.h"

#include "framework/core/exceptions.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace lum {

namespace {

bool RenameReplacing(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

QString BackupFileName(const QString& fileName)
{
    const QString ext = ExtractFileExt(fileName);
    return ChangeFileExt(fileName, QStringLiteral(".~") + ext.mid(1, 2));
}

bool BackupFile(const QString& fileName)
{
    try {
        if (fileName.isEmpty() || !QFileInfo::exists(fileName))
            return false;
        const QString backup = BackupFileName(fileName);
        if (QFileInfo::exists(backup))
            QFile::remove(backup);
        if (RenameReplacing(fileName, backup))
            return true;
        Ui().ShowMessage(QStringLiteral("Error! No backup file created!\n") + backup + QStringLiteral("\nfor ") +
                         fileName);
    } catch (...) {
        // A backup problem never stops the save itself.
    }
    return false;
}

void ReplaceWithBackup(const QString& tempName, const QString& fileName)
{
    const bool movedAway = BackupFile(fileName);
    if (RenameReplacing(tempName, fileName))
        return;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (movedAway)
        RenameReplacing(BackupFileName(fileName), fileName);
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    const QFileInfo target(fileName);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, temp.errorString()));
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, temp.errorString()));
    const QFileDevice::Permissions permissions =
        target.exists() ? QFile::permissions(fileName)
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther;
    temp.setPermissions(permissions);
    temp.close();
    ReplaceWithBackup(temp.fileName(), fileName);
    temp.setAutoRemove(false);  // it is the file now
}

void TAtomicFileStream::Commit()
{
    SaveFileAtomically(fileName_, Bytes());
    committed_ = true;
}

}  // namespace lum
