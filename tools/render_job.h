// One run of qrlumeno-render: the report file loaded and run by the program's
// run road, with the database names and query parameters of the command line,
// into saved pages or an export filter; or the report saved again. Headless:
// no window is shown and no question is asked.
#pragma once

#include "tools/render_options.h"

#include <QStringList>

#include <cstdint>

namespace lum {

struct TRenderStats {
    int pages = 0;
    int64_t detailRecords = 0;  // prints of the report's own detail band
    double wallSeconds = 0;
    int64_t peakMemoryKB = 0;  // of the whole process so far
    QStringList files;         // every file the run wrote, in order
};

// The program's headless start-up (StartUpCore); later calls do nothing.
void InitializeRenderTool();

// Does what options ask. Messages the loaders would have shown in a box are
// collected in messages; one shown while the report loads fails the run.
// The errors of the report's script are collected in scriptErrors as the
// host shows them; the run goes on after them. The output file is written
// completely or not at all; a run the script cancels writes nothing.
// ERenderUsage for an --export-option that names no setting or gives it a
// value it cannot take.
TRenderStats RunRender(const TRenderOptions& options, QStringList* messages = nullptr,
                       QStringList* scriptErrors = nullptr);

// "script error: " and the text with its line breaks as " / ".
QString OneLineScriptError(const QString& text);

// The process's peak resident memory in KiB (0 when unknown).
int64_t PeakMemoryKB();

// "pages 12, detail records 240, wall 0.41 s, 2.1 pages/s ..., peak memory 61.3 MiB"
QString FormatRenderStats(const TRenderStats& stats);

}  // namespace lum
