/*
 * Each run hook is a static made on first use, starting at a default that allows every run or does
 * nothing.
 */
#include "document/report_hooks.h"

namespace lum {

bool DefaultReportStart(TQReport*) { return true; }

void DefaultReportStop(TQReport*) {}

TReportStartHook& ReportStartHook()
{
    static TReportStartHook hook = &DefaultReportStart;
    return hook;
}

TReportStopHook& ReportStopHook()
{
    static TReportStopHook hook = &DefaultReportStop;
    return hook;
}

}  // namespace lum
