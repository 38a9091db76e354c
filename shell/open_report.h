// Opening a file named on the command line and previewing or printing it:
// a saved report (QRP) shows its stored pages; a report file is run by the
// runner the report-file loader installs.
#pragma once

#include "framework/core/exceptions.h"

#include <QString>

#include <functional>

namespace lum {

LUM_EXCEPTION(EShellError, Exception);

// Runs a report file (LMT, LMR and the older kinds) to the preview (true)
// or the printer (false). Empty until the report-file loader installs it.
using TReportFileRunner = std::function<void(const QString& fileName, bool preview)>;
TReportFileRunner& ReportFileRunner();

// Whether the name's extension is that of a saved report (any case).
bool IsSavedReportFile(const QString& fileName);

// Previews (modally) or prints the file. EShellError for a kind that cannot
// be run; the loaders' errors for a file that is not sound.
void OpenReportFile(const QString& fileName, bool preview);

// The file the last print job wrote, when the printer writes files; else empty.
QString LastPrintedFile();

}  // namespace lum
