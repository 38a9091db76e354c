// The one road a report runs by, for the program, the render tool, the tests
// and the benchmarks: the report file loaded into a form of its own with its
// data modules; the form out of design state with the run's handlers (band
// print conditions, the data sets of linked modules for expressions); the
// start hook, the printer dialog and the parameter prompt; the data sets
// opened masters first; the data-set view; the label run or the report's own
// generation; and, on every way out, the stop hook and the reset that puts
// the form back as it was.
//
// The seams below are program-wide and empty or permissive until a layer
// installs its own (scripting the start and stop hooks, the desktop the
// prompt, the data-set view and the label run); replace them only through a
// TScopedOverride.
#pragma once

#include "document/program_settings.h"
#include "document/report_hooks.h"
#include "framework/core/exceptions.h"

#include <QString>

#include <functional>
#include <memory>

namespace lum {

class TComponent;
class TDataSet;
class TLumDataModule;
class TLumReportForm;
class TQReport;

// A run that cannot be done; the message names the file, module or data set.
LUM_EXCEPTION(ERunError, Exception);

// A report's Tag bit that makes it a label report.
inline constexpr int kTagLabelReport = 8;

// TReportRunSettings and ReportRunSettings() are the run road's part of the
// program settings (document/program_settings.h).

// Asks the values of the form's query parameters (the form's Tag carries the
// ask-parameters bit then); false ends the run quietly. Unset, a run takes
// the values stored in the report.
using TReportParamsPrompt = std::function<bool(TComponent* form)>;
TReportParamsPrompt& ReportParamsPrompt();

// Shows the report's main data set before the run when its adapter asks for
// it (ShowDataSetBeforeRun); false (Cancel) ends the run quietly. Unset,
// nothing is shown.
using TReportDataSetView = std::function<bool(TDataSet* dataSet)>;
TReportDataSetView& ReportDataSetView();

// Runs a label report: sets the report up for the label sheet, calls
// generate, and puts the report back, also on failure. Unset, a label
// report runs as any other.
using TReportLabelRun = std::function<void(TQReport* report, const std::function<void()>& generate)>;
TReportLabelRun& ReportLabelRun();

// What a run makes once the data is open; empty means the report's Preview
// or Print.
using TReportGenerate = std::function<void(TQReport* report)>;

// What a form lends a run of its report when it keeps state of its own (a
// design form): its nested update lock, held while the report prints so
// its window does not repaint meanwhile; its own opening and closing of
// its data sets (masters first); and the parameter list it keeps between
// runs, cleared when a run is over. A form without one runs with every
// data set of the form opened and closed again and no lock.
class TRunFormHost {
public:
    virtual ~TRunFormHost();
    virtual void IncLockCount() = 0;
    virtual void DecLockCount() = 0;
    virtual void OpenDataSets() = 0;
    virtual void CloseDataSets() = 0;
    virtual void ClearParams() = 0;
    // What the run reads besides the form's links: the file the report was
    // read from (empty for a new one) and the data module the form names.
    virtual QString ReportFileName() const { return {}; }
    virtual TLumDataModule* NamedDataModule() const { return nullptr; }
};

enum class TRunOutcome {
    Done,       // the report was generated
    Vetoed,     // the start hook said no
    Cancelled,  // the printer dialog, the prompt or the data-set view was cancelled
};

// One run of the report on a loaded form, to the preview (true; windows
// that stay on top are lowered while it is open) or the printer (false;
// inside the host's update lock), or into generate. The engine's errors
// pass on after the form is reset: every control enabled or not as before
// the run, the report's and bands' own BeforePrint handlers back.
TRunOutcome RunFormReport(TComponent* form, TQReport* report, bool preview, const TReportGenerate& generate = {},
                          TRunFormHost* host = nullptr);

// A report file loaded for a run: a form of its own, freed with all it owns
// when this goes; the data modules it loaded stay with the application for
// later runs. ERunError for a file that is no report or not there, a module
// file that is not found, and the loader's error for a broken file.
class TRunReportFile {
public:
    explicit TRunReportFile(const QString& fileName);
    ~TRunReportFile();
    TRunReportFile(const TRunReportFile&) = delete;
    TRunReportFile& operator=(const TRunReportFile&) = delete;

    TLumReportForm* Form() const;
    // The form's first report; ERunError when it holds none.
    TQReport* Report() const;
    // What the tolerant reader left out of the file and its modules, as the
    // user is told it (saving the file again loses it); empty when nothing.
    const QString& SkippedMessage() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// Loads the report file, tells once what the reader left out of it, runs it
// as RunFormReport does and frees the form.
TRunOutcome RunReportFile(const QString& fileName, bool preview, const TReportGenerate& generate = {});

}  // namespace lum
