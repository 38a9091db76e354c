/*
 * Registers the program's document kinds with the desktop for the current user by writing plain
 * files under the XDG data and config folders, then running the desktop's update tools.
 * RegisterFileType drives the whole path: it normalizes the extension list into globs, derives a
 * MIME type from the program id, writes the MIME package and icons, merges that type into the one
 * shared desktop entry, and sets the program as the type's default. Every write goes through
 * WriteText or WriteFileAtomically, so a failure throws before a file is half written. Problems
 * with the update tools are collected as messages for the user, not thrown.
 */
#include "shell/file_associations.h"

#include "framework/core/atomic_file.h"
#include "framework/core/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// Kept outside the namespace, where Q_INIT_RESOURCE has to be used; WriteIcon calls it before
// reading any drawing from the resources.
static void InitDocumentIcons() { Q_INIT_RESOURCE(document_icons); }

namespace lum {

namespace {

const QString kDesktopFile = QStringLiteral("qrlumeno.desktop");

QString DataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
QString ConfigHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

void WriteText(const QString& fileName, const QString& text)
{
    // The parent folder is created first because the XDG subfolders may not exist yet for a new
    // user.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw EFCreateError(QStringLiteral("Cannot create the folder of %1").arg(fileName));
    WriteFileAtomically(fileName, text.toUtf8());
}

QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    // A missing or unreadable file reads as empty, so the merges below start from nothing instead
    // of failing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The extensions as lower-case patterns, "." added where missing.
QStringList Globs(const QString& extensions)
{
    QStringList globs;
    // For example "LMR; .lmt;;lmr" gives "*.lmr" and "*.lmt": the empty part is skipped, the dot
    // is added, and the repeated "lmr" is dropped after lower-casing.
    for (QString ext : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        ext = ext.trimmed().toLower();
        if (ext.isEmpty())
            continue;
        if (!ext.startsWith(QLatin1Char('.')))
            ext.prepend(QLatin1Char('.'));
        if (!globs.contains(QLatin1Char('*') + ext))
            globs << QLatin1Char('*') + ext;
    }
    return globs;
}

QString IconName(const QString& mimeType) { return QString(mimeType).replace(QLatin1Char('/'), QLatin1Char('-')); }

void WriteMimePackage(const QString& progId, const QString& mimeType, const QStringList& globs, int iconIndex,
                      const QString& description)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                 "  <mime-type type=\"%1\">\n"
                                 "    <comment>%2</comment>\n")
                      .arg(mimeType, XmlEscaped(description));
    // With a negative iconIndex the package names no icon, and RegisterFileType writes no
    // MIME-type icon either.
    if (iconIndex >= 0)
        xml += QStringLiteral("    <icon name=\"%1\"/>\n").arg(IconName(mimeType));
    for (const QString& glob : globs)
        xml += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(XmlEscaped(glob));
    xml += QStringLiteral("  </mime-type>\n</mime-info>\n");
    // The package file is named per program id, so registering one kind again replaces only its
    // own file.
    WriteText(DataHome() + QStringLiteral("/mime/packages/qrlumeno-%1.xml").arg(progId), xml);
}

// The drawing of iconIndex as the named icon of a context ("mimetypes", "apps").
void WriteIcon(const QString& context, const QString& name, int iconIndex)
{
    InitDocumentIcons();
    QFile icon(QStringLiteral(":/document_icons/document-%1.svg").arg(iconIndex));
    if (!icon.open(QIODevice::ReadOnly))
        return;  // no drawing of that index: the desktop's generic icon shows
    const QString target = DataHome() + QStringLiteral("/icons/hicolor/scalable/%1/%2.svg").arg(context, name);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw EFCreateError(QStringLiteral("Cannot create the folder of %1").arg(target));
    WriteFileAtomically(target, icon.readAll());
}

// The value of key in the entry's first group ("" when absent).
QString EntryValue(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split(QLatin1Char('\n'))) {
        // Reading stops at the first group header other than [Desktop Entry], so keys in the
        // action groups are never taken for the main entry's.
        if (line.startsWith(QLatin1Char('[')) && !line.startsWith(QLatin1String("[Desktop Entry]")))
            break;
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

void WriteDesktopEntry(const QString& exePath, const QString& mimeType)
{
    const QString fileName = DataHome() + QStringLiteral("/applications/") + kDesktopFile;
    // The MIME types already in the entry are read back and kept, so registering each kind in turn
    // adds up to one entry listing all of them.
    QStringList types =
        EntryValue(ReadText(fileName), QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!types.contains(mimeType))
        types << mimeType;
    // Sorting makes the written list independent of the order in which the kinds were registered.
    types.sort();
    const QString program = DesktopExecArgument(exePath);
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=QReport Lumeno\n"
                                         "Comment=Design, preview and print reports\n"
                                         "Exec=%1 %F\n"
                                         "Icon=qrlumeno\n"
                                         "Terminal=false\n"
                                         "Categories=Office;\n"
                                         "MimeType=%2;\n"
                                         "Actions=Preview;Print;\n"
                                         "\n"
                                         "[Desktop Action Preview]\n"
                                         "Name=Preview\n"
                                         "Exec=%1 /PREVIEW %F\n"
                                         "\n"
                                         "[Desktop Action Print]\n"
                                         "Name=Print\n"
                                         "Exec=%1 /PRINT %F\n")
                              .arg(program, types.join(QLatin1Char(';')));
    WriteText(fileName, entry);
}

// mimeapps.list with the program as the type's default; every other line kept.
void WriteDefaultApplication(const QString& mimeType)
{
    const QString fileName = ConfigHome() + QStringLiteral("/mimeapps.list");
    // Trailing empty lines are dropped here and a single newline is appended when writing, so
    // repeated runs do not grow blank lines at the end of the file.
    QStringList lines = ReadText(fileName).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString line = mimeType + QLatin1Char('=') + kDesktopFile + QLatin1Char(';');
    qsizetype section = lines.indexOf(QStringLiteral("[Default Applications]"));
    // Without a [Default Applications] section, one is appended at the end, after a blank line
    // when the file has other content.
    if (section < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("[Default Applications]");
        section = lines.size() - 1;
    }
    qsizetype end = section + 1;
    while (end < lines.size() && !lines[end].startsWith(QLatin1Char('[')))
        ++end;
    bool done = false;
    // Every existing line for this type inside the section is overwritten, so the type's earlier
    // default is replaced rather than duplicated.
    for (qsizetype i = section + 1; i < end; ++i)
        if (lines[i].startsWith(mimeType + QLatin1Char('='))) {
            lines[i] = line;
            done = true;
        }
    if (!done) {
        // After the section's last entry, before the blank lines that close it.
        qsizetype at = end;
        // For lines ["[Default Applications]", "a=x;", "", "[Added Associations]"], end is 3 and
        // at backs up to 2, so the new line follows "a=x;" and the blank line before the next
        // group stays.
        while (at > section + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
    }
    WriteText(fileName, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Runs a database tool; a missing one is named with its package.
void RunTool(const QString& tool, const QString& folder, const QString& package, QStringList& messages)
{
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        messages << QStringLiteral("%1 was not found: install the package %2 so the desktop learns the file types.")
                        .arg(tool, package);
        return;
    }
    QProcess process;
    process.start(tool, {folder});
    // Waits up to 60 seconds. A timeout, a crash or a non-zero exit becomes a message that
    // includes the tool's trimmed standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        messages << QStringLiteral("%1 %2 failed: %3")
                        .arg(tool, folder, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
}

}  // namespace

const std::vector<TFileTypeRow>& FileTypeRows()
{
    // Built once on first use; the check box names and caption ids tie each row to the association
    // dialog.
    static const std::vector<TFileTypeRow> rows{
        {"cbADM", 33040, QStringLiteral(".LMD"), QStringLiteral("LumenoDMFile"), 1,
         QStringLiteral("QR Lumeno DataModule")},
        {"cbATX", 33041, QStringLiteral(".LMT"), QStringLiteral("LumenoLMTFile"), 3,
         QStringLiteral("QR Lumeno Report TXT")},
        {"cbARP", 33042, QStringLiteral(".LMR"), QStringLiteral("LumenoLMRFile"), 2,
         QStringLiteral("QR Lumeno Report BIN")},
    };
    return rows;
}

QString MimeTypeOfProgId(const QString& progId)
{
    if (progId == QLatin1String("LumenoDMFile"))
        return QStringLiteral("application/x-qrlumeno-datamodule");
    if (progId == QLatin1String("LumenoLMTFile"))
        return QStringLiteral("application/x-qrlumeno-report-text");
    if (progId == QLatin1String("LumenoLMRFile"))
        return QStringLiteral("application/x-qrlumeno-report-binary");
    // Unknown ids are lower-cased and stripped to letters, digits and hyphens; for example
    // "My_File 2" gives "application/x-qrlumeno-myfile2".
    QString id;
    for (const QChar c : progId.toLower())
        if (c.isLetterOrNumber() || c == u'-')
            id += c;
    return QStringLiteral("application/x-qrlumeno-") + id;
}

QString DesktopExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // Quote, backquote, dollar and backslash are escaped inside the double quotes, as quoted
        // Exec arguments require.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The entry's string escape comes on top of the quoting; "%" is a field code.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList RegisterFileType(const QString& extensions, const QString& exePath, const QString& progId, int iconIndex,
                             const QString& description)
{
    const QStringList globs = Globs(extensions);
    // Nothing is written for an empty glob list, program path or program id; an empty message list
    // is returned.
    if (globs.isEmpty() || exePath.isEmpty() || progId.isEmpty())
        return {};
    const QString mimeType = MimeTypeOfProgId(progId);
    WriteMimePackage(progId, mimeType, globs, iconIndex, description);
    if (iconIndex >= 0)
        WriteIcon(QStringLiteral("mimetypes"), IconName(mimeType), iconIndex);
    // The program's own icon is the binary report's drawing.
    WriteIcon(QStringLiteral("apps"), QStringLiteral("qrlumeno"), 2);
    // The absolute path is used so the entry still runs the program when it is launched from
    // another working folder.
    WriteDesktopEntry(QFileInfo(exePath).absoluteFilePath(), mimeType);
    WriteDefaultApplication(mimeType);
    QStringList messages;
    // The databases are updated only after every file is written, so each tool sees the complete
    // set.
    RunTool(QStringLiteral("update-mime-database"), DataHome() + QStringLiteral("/mime"),
            QStringLiteral("shared-mime-info"), messages);
    RunTool(QStringLiteral("update-desktop-database"), DataHome() + QStringLiteral("/applications"),
            QStringLiteral("desktop-file-utils"), messages);
    return messages;
}

}  // namespace lum
