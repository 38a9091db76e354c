// TfrmLumDesign: the design form of the program. Its window holds a status
// bar Status (one simple panel describing the control under the mouse) and
// the scroll box ReportOwner that hosts the report; the form host shows the
// report on a scroll area in it. Registered, so report files may name it.
//
// The status bar never reaches a report file: saving frees it first
// (BeforeLoad) and makes it again after (SetupReportHost). The scroll box
// does, and loading finds it again (AfterLoad).
#pragma once

#include "designer/design_form.h"

#include "framework/controls/form.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/status_bar.h"

namespace lum {

class TfrmLumDesign : public TCustomLumDesignForm {
    LUM_OBJECT(TfrmLumDesign, TCustomLumDesignForm)
public:
    explicit TfrmLumDesign(TComponent* owner);

    TStatusBar* Status() const { return status_.Get(); }
    TScrollBox* ReportOwner() const { return reportOwner_.Get(); }
    // The component the status bar last described.
    TComponent* LastDescribed() const { return lastDescribed_.Get(); }

    void ReleaseReportHost() override;
    void AfterLoad() override;
    void BeforeLoad() override;
    void SetupReportHost() override;
    void ClearComponents() override;
    // Left / Top (printables) or size (bands) in the report's units with 4
    // decimals, the palette hint of its class and its name.
    void SetStatusText(TComponent* component) override;

    // Events.
    void FormClose(TObject* sender, TCloseAction& action);
    void FormCloseQuery(TObject* sender, bool& canClose);
    // Arrows move (Ctrl) or size (Shift) the selection or scroll the report;
    // Delete deletes it; numpad + and - zoom; letters and digits go to the
    // property panel (lum_design_keys.cpp).
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);

protected:
    bool KeptOnLoad(const TComponent* component) const override;

private:
    void MakeStatusBar();

    TWeak<TStatusBar> status_;
    TWeak<TScrollBox> reportOwner_;
    TWeak<TComponent> lastDescribed_;
};

// The status text of a component, as SetStatusText writes it; empty without
// report or component.
QString DesignStatusText(const TQReport* report, const TComponent* component);

}  // namespace lum
