// Page images for qrlumeno-render: a report run into stored pages, each
// page drawn onto an image at the resolution asked for and saved as PNG
// under the page-file rule (OUT.png gives OUT0001.png, OUT0002.png, ...).
#pragma once

#include "tools/render_job.h"

#include <QString>

namespace lum {

class TQReport;

// The file of page n for the output name: the name less its extension,
// the page number in at least four digits, the extension.
QString PageImageFileName(const QString& outputFile, int page);

// Runs the report and writes one PNG per page; the page files come out
// whole or not at all, and a failure removes those already written.
void GeneratePng(TQReport* report, const TRenderOptions& options, TRenderStats& stats);

}  // namespace lum
