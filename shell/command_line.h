// The program's command line: report files to open, the two switches that
// say what to do with them, a request for the usage text, and what is
// neither.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lum {

struct TCommandLine {
    bool preview = false;  // "/PREVIEW" was given
    bool print = false;    // "/PRINT" was given
    bool help = false;     // "--help", "-h", "-?" or "/?"
    QStringList files;     // arguments naming an existing regular file, in order
    QStringList missing;   // other arguments that are not switches
    QStringList unknown;   // switches the program does not know ("-x", "/PRINTER")
    QStringList invalid;   // what is wrong with a switch's value
    // "--script-time-limit SECONDS" (or "=SECONDS"), in milliseconds.
    std::optional<int> scriptTimeLimitMs;

    // The limit of the report scripts' routines: the one given, else none
    // with a display (the progress window's Cancel stops a run) and
    // kHeadlessScriptTimeLimitMs without one.
    int ScriptTimeLimitMs(bool interactive) const;

    // What each file gets: the preview wins when both switches are given,
    // and a file named without a switch is previewed.
    bool PrintsFiles() const { return print && !preview; }
};

// The switches are recognised in any position and any case; an argument
// equal to a switch is never a file. An argument that names no existing
// file and starts with "-", or is "/" and letters only, is an unknown
// switch. arguments excludes the program name. "--script-time-limit" takes
// the next argument, or its value after "=".
TCommandLine ParseCommandLine(const QStringList& arguments);

// Why an argument is not a file the program can open: "NAME: no such
// file", "NAME is a folder, not a report file", "NAME is not a regular file".
QString NotAFileMessage(const QString& argument);

// The text --help prints.
QString CommandLineUsage();

}  // namespace lum
