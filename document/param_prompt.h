// The parameter prompt of a run: before a report runs, the values of the
// bound parameters of every query on its form and on the data modules the
// form links are asked in one dialog (param_form.h). The desktop installs
// it as the run road's prompt (ReportParamsPrompt, report_run.h).
#pragma once

namespace lum {

class TComponent;

// True to go on with the run: when the form does not ask for parameters
// (its Tag lacks the ask-parameters bit), when no parameter is bound, and
// when the user pressed OK (every value is then applied). Cancel, or the
// dialog closed otherwise, gives false with nothing changed. An error is
// shown and the run goes on with what it had.
bool AskReportParams(TComponent* form);

}  // namespace lum
