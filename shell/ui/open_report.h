// Opening a file named on the command line and previewing or printing it:
// a saved report (QRP) shows or prints its stored pages; a report file runs
// by the run road.
#pragma once

#include "framework/core/exceptions.h"

#include <QString>

namespace lum {

LUM_EXCEPTION(EShellError, Exception);

// Whether the name's extension is that of a saved report (any case).
bool IsSavedReportFile(const QString& fileName);

// Previews (modally) or prints the file. EShellError or ERunError for a file
// that cannot be run; the loaders' errors for a file that is not sound.
void OpenReportFile(const QString& fileName, bool preview);

// The file the last print job wrote, when the printer writes files; else empty.
QString LastPrintedFile();

}  // namespace lum
