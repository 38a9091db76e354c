// Generation for qrlumeno-render: a report run into saved pages or into an
// export filter chosen from the filter library.
#pragma once

#include "tools/render_job.h"

namespace lum {

class TQReport;

class TQRPrinter;

// Runs the report into printer's stored pages, counting its detail records.
// ERenderError ending in what when the run did not finish.
void GenerateInto(TQReport* report, TQRPrinter& printer, TRenderStats& stats,
                  const QString& what = QStringLiteral("nothing was saved"));

// Runs the report into stored pages and saves them as a saved-report file.
// ERenderError when the run did not finish.
void GenerateQrp(TQReport* report, const QString& outputFile, TRenderStats& stats);

// Prints the report on a PDF file printer and puts the file under outputFile.
// ERenderError when the run did not finish.
void GeneratePrint(TQReport* report, const QString& outputFile, TRenderStats& stats);

// The library's index of the filter for the options: by --filter name, else
// the first whose extension is the output file's. ERenderError listing the
// filters when none fits.
int ChooseExportFilter(const TRenderOptions& options);

// Runs the report into the chosen filter; no file is left behind on failure.
void GenerateExport(TQReport* report, const TRenderOptions& options, TRenderStats& stats);

}  // namespace lum
