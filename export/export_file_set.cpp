/*
 * Records the files and folders one export run creates. Write and MakeFolder add to those records,
 * Keep forgets them so everything stays, and Discard, which the destructor also runs, deletes
 * them.
 */
#include "export/export_file_set.h"

#include "framework/core/atomic_file.h"
#include "framework/core/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lum {

TExportFileSet::~TExportFileSet() { Discard(); }

void TExportFileSet::Write(const QString& path, const QByteArray& bytes)
{
    WriteFileAtomically(path, bytes);
    Added(path);
}

void TExportFileSet::Added(const QString& path)
{
    if (!files_.contains(path))
        files_ << path;
}

void TExportFileSet::MakeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return;
    // Only the folders that were missing are ours to remove.
    QStringList missing;
    // Walks up to the first existing ancestor, prepending each missing one; for /a/b/c with only
    // /a present the list becomes /a/b, then /a/b/c.
    for (QString at = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (at == QFileInfo(at).path())
            break;
    }
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw EFCreateError(QStringLiteral("Cannot create folder \"%1\"").arg(path));
    folders_ << missing;
}

void TExportFileSet::Keep()
{
    files_.clear();
    folders_.clear();
}

void TExportFileSet::Discard()
{
    for (auto it = files_.crbegin(); it != files_.crend(); ++it)
        QFile::remove(*it);
    // Folders go in reverse, deepest first, because QDir::rmdir removes only empty folders.
    for (auto it = folders_.crbegin(); it != folders_.crend(); ++it)
        QDir().rmdir(*it);
    Keep();
}

}  // namespace lum
