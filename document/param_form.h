// TfrmParamSet: the dialog that asks the values of a report's query
// parameters before a run. Its rows (a bold heading per data set, then a
// label and an input control per parameter) sit in the scroll box Panel;
// OK checks every row before any value is applied, and an error keeps the
// dialog open with the focus on the row at fault.
#pragma once

#include "document/param_rows.h"
#include "framework/controls/form.h"

namespace lum {

class TButton;
class TLanguage;
class TPanel;
class TScrollBox;

class TfrmParamSet : public TForm {
    LUM_OBJECT(TfrmParamSet, TForm)
public:
    explicit TfrmParamSet(TComponent* owner);
    ~TfrmParamSet() override;

    TScrollBox* Panel() const { return panel_; }
    TButton* OkButton() const { return ok_; }
    TButton* CancelButton() const { return cancel_; }
    TButton* HelpButton() const { return help_; }
    TLanguage* Language() const { return language_; }
    TLumParamInfoList& Rows() { return rows_; }

    // Puts the rows on the panel: 20 pixels apart, labels from top 4 (a
    // heading bold at left 10, a parameter at left 20 with the accelerators
    // A to Y), controls from top 0 right of the widest label, each showing
    // its parameter's value. The form takes their size, within the screen's.
    void ArrangeRows();
    // The first row's control; nullptr without parameter rows.
    TWinControl* FirstControl() const;

    // OK's check: every row's value converts. The first that does not is
    // shown, its control takes the focus, and the result is false.
    bool CheckRows();
    // Every row's value into its parameter.
    void ApplyRows();

protected:
    void BeforeDestruction() override;

private:
    void OkClick(TObject* sender);
    void CancelClick(TObject* sender);
    void HelpClick(TObject* sender);
    void LanguageInit(TObject* sender);
    void PlaceButtons();

    TScrollBox* panel_ = nullptr;
    TPanel* buttons_ = nullptr;
    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
    TButton* help_ = nullptr;
    TLanguage* language_ = nullptr;
    TLumParamInfoList rows_;
};

// The pixels ArrangeRows works with.
inline constexpr int kParamRowHeight = 20;
inline constexpr int kParamButtonStrip = 40;

}  // namespace lum
