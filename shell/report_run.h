// Running a report file: the form is loaded with its data modules, the
// report's events are hooked, the printer dialog and the parameter values
// are asked when due, the data sets open masters first, and the report is
// previewed or printed; afterwards the form is reset, whatever happened,
// and freed.
#pragma once

#include "document/report_form.h"

#include <QString>

#include <functional>
#include <vector>

namespace lum {

class TComponent;
class TDataSet;
class TQReport;

// The two settings a run reads: show the printer dialog before a preview,
// and before printing. The configuration sets them once it has loaded.
struct TReportRunSettings {
    bool setUpPreview = false;
    bool setupPrint = true;
};
TReportRunSettings& ReportRunSettings();

// Asks the values of the form's query parameters before a run (the form's
// Tag carries the ask-parameters bit then); false ends the run quietly.
// Unset, a run takes the values stored in the report as they are.
using TReportParamsPrompt = std::function<bool(TComponent* form)>;
TReportParamsPrompt& ReportParamsPrompt();

// Opens dataSet, its master first and that one's master before it. A data
// set that does not open is shown to the user and gives false; the ones
// opened before it stay open.
bool OpenDataSetMastersFirst(TDataSet* dataSet);
// Every data set the form owns, and those of the data modules its links
// name (following links inside modules too), masters first. Every one is
// tried; false when one did not open.
bool OpenFormDataSets(TComponent* form);
// Closes every active data set the form owns, details before their
// masters; one that fails to close beeps and the rest still close.
void CloseFormDataSets(TComponent* form);

// One run of the report on a loaded form, to the preview (true) or the
// printer (false). The engine's errors pass on after the form is reset.
void RunFormReport(TComponent* form, TQReport* report, bool preview);

// Loads a report file (LMT, LMR, and the older QR and DFM) into a form of
// its own, runs it and frees the form. EShellError for a file that is no
// report or holds none; the loader's errors for a broken file.
void RunReportFile(const QString& fileName, bool preview);

// Makes RunReportFile the runner that opening a report file uses.
void InstallReportFileRunner();

}  // namespace lum
