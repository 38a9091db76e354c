// The render tool's start: work every run needs, begun before the run asks
// for it, so that it is done beside the report's loading instead of in
// front of it.
#pragma once

#include "tools/render_options.h"

#include <thread>

namespace lum {

// Fills the font database (the font configuration read, the installed fonts
// listed) on a thread of its own while the main thread reads the report.
// The first font the main thread asks for waits under the database's own
// lock until the database is filled: the work is done once either way.
// Made after the QGuiApplication; the thread is joined before the object
// goes.
class TFontDatabaseWarmUp {
public:
    TFontDatabaseWarmUp();
    ~TFontDatabaseWarmUp();
    TFontDatabaseWarmUp(const TFontDatabaseWarmUp&) = delete;
    TFontDatabaseWarmUp& operator=(const TFontDatabaseWarmUp&) = delete;

private:
    std::thread thread_;
};

// Loads the SQLite driver when the command line names SQLite files (--db):
// the run opens one of them as soon as its report is loaded.
void PreloadRenderDrivers(const TRenderOptions& options);

}  // namespace lum
