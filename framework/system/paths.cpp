/*
 * Resolves the running executable's path and, from it, the folders searched for data files. An
 * override held in a function-local static wins over the real path. FindDataFile walks
 * DataSearchDirs in order, asks FindFileInDir in each folder and takes the first hit.
 * DataFileForWriting falls back to the per-user data folder, which UserDataDir creates on each
 * call. The Extract and Change helpers only cut "/"-separated strings, while CanonicalPath and
 * SameFile consult the file system.
 */
#include "framework/system/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>

#ifndef LUM_INSTALL_DATADIR
// Used when the build defines no LUM_INSTALL_DATADIR; it is the third folder DataSearchDirs
// searches.
#define LUM_INSTALL_DATADIR "/usr/local/share/qrlumeno"
#endif

namespace lum {

namespace {

// A function-local static, so the override is ready on first use whatever the static
// initialisation order; empty means no override.
QString& ExecutableOverride()
{
    static QString path;
    return path;
}

}  // namespace

QString ExecutablePath()
{
    // The override comes first. Without it, the application's own answer is used, which needs a
    // QCoreApplication, else the process's /proc link, which gives empty when it cannot be
    // resolved.
    if (!ExecutableOverride().isEmpty())
        return ExecutableOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ExecutableDir() { return ExtractFileDir(ExecutablePath()); }

QString ExecutableName() { return ExtractFileName(ExecutablePath()); }

void SetExecutablePath(const QString& path)
{
    // Stored absolute, resolved against the working folder at the time of the call; an empty path
    // clears the override.
    ExecutableOverride() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString ProgramFileName(const QString& ext)
{
    return QString::fromLatin1(kProgramName) + ext;
}

QStringList DataSearchDirs()
{
    const QStringList candidates = {
        ExecutableDir(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/qrlumeno"),
        QStringLiteral(LUM_INSTALL_DATADIR),
        ExecutableDir() + QStringLiteral("/../share/qrlumeno"),
    };
    QStringList dirs;
    for (const QString& c : candidates) {
        // cleanPath folds the ".." of the last candidate, so an executable in /usr/bin gives
        // /usr/share/qrlumeno. Equal spellings are then dropped as duplicates and empty candidates
        // skipped, keeping the first position.
        const QString clean = QDir::cleanPath(c);
        if (!clean.isEmpty() && !dirs.contains(clean))
            dirs << clean;
    }
    return dirs;
}

QString FindFileInDir(const QString& dir, const QString& fileName)
{
    // Only bare file names are looked up; an empty folder, an empty name or a name with "/" gives
    // empty.
    if (dir.isEmpty() || fileName.isEmpty() || fileName.contains(u'/'))
        return {};
    const QString exact = dir + u'/' + fileName;
    // The exact spelling is tried first, so it wins over any case variant; only then is the folder
    // listed.
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir d(dir);
    // Hidden is included so names starting with a dot are found; the first case-insensitive match
    // in listing order is returned.
    for (const QString& entry : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    return {};
}

QString FindDataFile(const QString& fileName)
{
    for (const QString& dir : DataSearchDirs()) {
        const QString found = FindFileInDir(dir, fileName);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString UserDataDir()
{
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/qrlumeno");
    QDir().mkpath(dir);
    return dir;
}

QString DataFileForWriting(const QString& fileName)
{
    const QString found = FindDataFile(fileName);
    // A copy found in any search folder, even beside the executable, is the one written; only a
    // file found nowhere goes to the user folder.
    return found.isEmpty() ? UserDataDir() + u'/' + fileName : found;
}

QString UserConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QReportLumeno");
}

QString ExtractFileName(const QString& path)
{
    // Without a slash lastIndexOf is -1, so mid starts at 0 and the whole path returns; "a/b/"
    // gives empty.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString ExtractFilePath(const QString& path)
{
    // "/a/b.txt" gives "/a/"; a bare name gives empty because -1 + 1 is 0.
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString ExtractFileDir(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // A slash at index 0 is the root, so "/x" gives "/" rather than empty.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString ExtractFileExt(const QString& path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot is searched only in the last element, so "a.d/file" has none; "x.tar.gz" gives ".gz"
    // and ".bashrc" gives the whole name.
    return dot < 0 ? QString() : name.mid(dot);
}

QString ExtractBaseName(const QString& path)
{
    const QString name = ExtractFileName(path);
    return name.left(name.size() - ExtractFileExt(name).size());
}

QString ChangeFileExt(const QString& path, const QString& ext)
{
    // "a/b.txt" with ".pdf" gives "a/b.pdf"; "a/b" gives "a/b.pdf".
    return path.left(path.size() - ExtractFileExt(path).size()) + ext;
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

bool SameFileExt(const QString& a, const QString& b)
{
    // At most one leading dot is dropped from each side, so ".TXT" and "txt" match.
    const QStringView x = a.startsWith(u'.') ? QStringView(a).mid(1) : QStringView(a);
    const QStringView y = b.startsWith(u'.') ? QStringView(b).mid(1) : QStringView(b);
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

QString LegacyFileName(const QString& name)
{
    // Cuts after whichever of "\", "/" or ":" comes last; when none occurs the max is -1 and the
    // whole name stays, so "C:X.LMD" gives "X.LMD".
    const qsizetype cut = std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'), name.lastIndexOf(u':')});
    return name.mid(cut + 1);
}

QString CanonicalPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so such a path is made absolute against the
    // working folder and cleaned, without following links.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    // encodeName gives the local 8-bit name the system call expects; a failed stat on either path
    // gives false.
    if (a.isEmpty() || b.isEmpty() || ::stat(QFile::encodeName(a).constData(), &first) != 0
        || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    // stat follows links, and the device plus inode pair identifies one file, so a link, a hard
    // link and their target all compare equal.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace lum
