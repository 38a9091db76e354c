// The two program-wide hooks around every run of a report: the start hook
// is asked before anything else happens and may veto the run; the stop hook
// hears of every run the start hook allowed, also of one that failed. By
// default every run is allowed and nothing is done at its end; the script
// layer puts its own in (through a TScopedOverride, or by assignment at
// start-up: the last writer wins).
#pragma once

#include <functional>

namespace lum {

class TQReport;

using TReportStartHook = std::function<bool(TQReport* report)>;
using TReportStopHook = std::function<void(TQReport* report)>;
TReportStartHook& ReportStartHook();
TReportStopHook& ReportStopHook();

// The defaults, for a layer that adds to them.
bool DefaultReportStart(TQReport* report);
void DefaultReportStop(TQReport* report);

}  // namespace lum
