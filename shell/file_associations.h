// The program's document kinds associated with it on the desktop: a MIME
// type per kind with its file-name patterns and icon, the program's desktop
// entry opening, previewing and printing them, and the program as their
// default application; per user, in the XDG folders.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lum {

// One kind the association dialog offers.
struct TFileTypeRow {
    const char* box;  // the dialog's check box
    int textId;       // its caption
    QString extensions;
    QString progId;
    int iconIndex;
    QString description;
};
// Data module, text report, binary report: the order they are written in.
const std::vector<TFileTypeRow>& FileTypeRows();

// The MIME type a program id stands for ("LumenoLMTFile" ->
// "application/x-qrlumeno-report-text").
QString MimeTypeOfProgId(const QString& progId);

// Writes one association: the MIME package with one lower-case glob per
// extension (";"-separated, "." added when missing) and the icon of
// iconIndex, the desktop entry running exePath (its MIME types merged),
// the default-application lines; then updates the desktop's databases.
// Nothing for an empty extension list or program path. Every file is
// replaced atomically; what a second run writes is the same. Returns what
// the user should be told (a missing update tool names its package);
// EFCreateError / EWriteError when a file cannot be written.
QStringList RegisterFileType(const QString& extensions, const QString& exePath, const QString& progId, int iconIndex,
                             const QString& description);

// An Exec argument quoted by the desktop-entry rules.
QString DesktopExecArgument(const QString& argument);

}  // namespace lum
