// What goes wrong in the script host: the stored error of a script (as the
// engine reported it, with the text of its line), the exception that shows
// it, and the two exceptions of the named-item lists.
#pragma once

#include "framework/core/exceptions.h"

#include <QString>

#include <cstdint>

namespace lum {

LUM_EXCEPTION(EQrScriptError, Exception);
LUM_EXCEPTION(EQRDuplicateDispatch, Exception);
LUM_EXCEPTION(EQRDispatchObjectNotFound, Exception);

// One error report of the engine. `line` is counted from 0 as the engine
// gives it; `lineText` is that line of the script, empty beyond its end.
struct TQRScriptError {
    int32_t code = 0;
    QString source;
    QString description;
    QString helpFile;
    int helpContext = 0;
    int character = 0;
    int line = 0;
    QString lineText;
};

// "Script Error", the description, "At line" and the line shown counted
// from 1, then the line's text.
QString ScriptErrorMessage(const TQRScriptError& error);
// Line `line` (from 0) of a text whose lines end in CR LF, LF or CR; empty
// when the text has fewer lines.
QString ScriptLine(const QString& text, int line);

// The texts of the two list errors (the first keeps its two blanks).
QString DuplicateDispatchMessage(const QString& name);
QString DispatchNotFoundMessage(const QString& name);

}  // namespace lum
