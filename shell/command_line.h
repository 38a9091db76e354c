// The program's command line: report files to open and the two switches
// that say what to do with them.
#pragma once

#include <QString>
#include <QStringList>

namespace lum {

struct TCommandLine {
    bool preview = false;  // "/PREVIEW" was given
    bool print = false;    // "/PRINT" was given
    QStringList files;     // arguments naming an existing regular file, in order
    QStringList missing;   // other arguments that are not switches

    // What each file gets: the preview wins when both switches are given,
    // and a file named without a switch is previewed.
    bool PrintsFiles() const { return print && !preview; }
};

// The switches are recognised in any position and any case; an argument
// equal to a switch is never a file. arguments excludes the program name.
TCommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace lum
