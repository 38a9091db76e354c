// The report's script around a run: the start hook builds a script host on
// the report from the form's script memo, hooks the report's and its bands'
// events to the script's routines and asks "InitializeReport" whether the
// run goes on; the stop hook puts back every property the script wrote and
// frees the host, which unhooks the events.
#pragma once

#include <QString>

#include <optional>

namespace lum {

class TQRScript;
class TQReport;

// The name of the report's script host.
inline constexpr char kReportScriptName[] = "QReportLumenoScript";

// False cancels the run (InitializeReport answered False; the host is gone
// again then) or refuses a second start on a report that has a host. True
// without a host when scripting is not available or the form's memo has no
// lines.
bool StartReportScript(TQReport* report);
// Lets pending messages be handled, puts back what the script wrote and
// frees the host. Always true.
bool StopReportScript(TQReport* report);

// The report's script host; null when it has none.
TQRScript* ReportScriptHost(const TQReport* report);

// How the runs' scripts are watched. A routine of the report's script that
// runs longer than timeLimitMs (0: no limit) is stopped with an error, and
// the run goes on; so is one running when the report's run is cancelled
// (the progress window's Cancel).
struct TReportScriptSettings {
    int timeLimitMs = 0;
};
TReportScriptSettings& ReportScriptSettings();

// The limit of runs nobody can cancel (the render tool, the program
// without a display): a minute; the designer's runs have none.
inline constexpr int kHeadlessScriptTimeLimitMs = 60 * 1000;

// "--script-time-limit SECONDS": fractions allowed, 0 for no limit, at
// most a day; in milliseconds (at least one when not 0). nullopt for any
// other text; kScriptTimeLimitError says what is expected.
std::optional<int> ParseScriptTimeLimit(const QString& seconds);
inline constexpr const char* kScriptTimeLimitError =
    "--script-time-limit expects a number of seconds, 0 for none (at most 86400), got \"%1\"";

// Puts the two as the program-wide start and stop hooks.
void InstallReportScriptHooks();

}  // namespace lum
