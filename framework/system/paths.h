// Where the program's files are: the executable's folder, the data folders
// searched for files placed "next to the executable", the per-user folders,
// and the path helpers the program uses on file names.
#pragma once

#include <QString>
#include <QStringList>

namespace lum {

// The program's own name; files named after it are "qrlumeno.INI" and so on.
inline constexpr const char* kProgramName = "qrlumeno";

// The running executable (as the application reports it, else /proc/self/exe)
// unless replaced with SetExecutablePath, which tests and tools use.
QString ExecutablePath();
QString ExecutableDir();   // without a trailing "/"
QString ExecutableName();  // file name without folder
void SetExecutablePath(const QString& path);  // empty: back to the real one

// The program's file name with another extension: ProgramFileName(".INI") is
// "qrlumeno.INI" (a name, not a path).
QString ProgramFileName(const QString& ext);

// Folders searched, in order, for files the program keeps beside itself: the
// executable's folder, $XDG_DATA_HOME/qrlumeno, the installed data folder.
QStringList DataSearchDirs();
// The first match of a file name in those folders: the exact name first, then
// a name equal without regard to case. Empty when none.
QString FindDataFile(const QString& fileName);
// The per-user folder for files the program writes ($XDG_DATA_HOME/qrlumeno);
// created when missing.
QString UserDataDir();
// Where a data file is read from when it exists anywhere, else where it will
// be written (in the user data folder).
QString DataFileForWriting(const QString& fileName);
// The per-user settings folder ($XDG_CONFIG_HOME/QReportLumeno).
QString UserConfigDir();

// A file in a folder, matched exactly, else without regard to case; empty
// when none. Only the file name's case is ever folded, never the folder's.
QString FindFileInDir(const QString& dir, const QString& fileName);

// Path helpers on "/"-separated paths.
QString ExtractFilePath(const QString& path);  // folder with trailing "/" ("" when none)
QString ExtractFileDir(const QString& path);   // folder without trailing "/" ("/" for the root)
QString ExtractFileName(const QString& path);  // last element
QString ExtractFileExt(const QString& path);   // ".ext" of the last element, "" when none
QString ExtractBaseName(const QString& path);  // last element without its extension
// Replaces (or adds, or with an empty ext removes) the last element's extension.
QString ChangeFileExt(const QString& path, const QString& ext);
QString IncludeTrailingPathDelimiter(const QString& path);
// True when both extensions are equal without regard to case (a leading dot
// on either is optional).
bool SameFileExt(const QString& a, const QString& b);
// The file part of a name from an older file ("C:\DATA\X.LMD" gives "X.LMD").
QString LegacyFileName(const QString& name);
// The one spelling of a file's path that paths are compared by: absolute,
// "." and ".." resolved, links followed when the file exists; never
// case-folded. Empty for an empty name.
QString CanonicalPath(const QString& path);
// True when both paths name one existing file once links are followed
// (hard links too); false when either does not exist.
bool SameFile(const QString& a, const QString& b);

}  // namespace lum
