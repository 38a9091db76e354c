// TLumReportForm: the smallest form a report file's root can be. It owns the
// report with its bands and printables, the data sets and data sources, the
// data-module links and the script memo. The designer's design form takes
// its place; the file routines ask nothing of the root but that it is a
// component.
#pragma once

#include "document/lum_memo.h"
#include "framework/controls/form.h"

namespace lum {

class TLumReportForm : public TForm {
    LUM_OBJECT(TLumReportForm, TForm)
public:
    explicit TLumReportForm(TComponent* owner);

    // The memo named "LUMSCRIPTMEMO", or nullptr.
    TLumMemo* ScriptMemo() const;
    // As after a load: made when the form has no component of that name.
    TLumMemo* EnsureScriptMemo();
};

class TQReport;

// The form's first report, searching its owned components depth first.
TQReport* FindFormReport(TComponent* form);

}  // namespace lum
