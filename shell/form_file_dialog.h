// TfrmDFM: what "Save as form file" asks before a report is written as a
// form file and source unit pair: the kind of form (a basic form, or the
// loader form with more built in), the file name (with a browse button) and
// the form's type name. Filled and read by the save command; it runs
// through the dialog service (Ui().RunDialog).
#pragma once

#include "framework/controls/form.h"

namespace lum {

class TButton;
class TEdit;
class TLabel;
class TLanguage;
class TRadioGroup;

class TfrmDFM : public TForm {
    LUM_OBJECT(TfrmDFM, TForm)
public:
    explicit TfrmDFM(TComponent* owner);

    // Item 0 the basic form, item 1 the loader form.
    TRadioGroup* FormType() const { return formType_; }
    TEdit* edFileName() const { return fileName_; }
    TEdit* edFormTypeName() const { return typeName_; }
    TButton* BrowseButton() const { return browse_; }
    TButton* OkButton() const { return ok_; }
    TButton* CancelButton() const { return cancel_; }
    TButton* HelpButton() const { return help_; }

    // The browse button: a save dialog for form files in the folder of the
    // name shown; the name chosen replaces it.
    void Browse();

private:
    void BrowseClick(TObject* sender);
    void OkClick(TObject* sender);
    void HelpClick(TObject* sender);
    void LanguageInit(TObject* sender);

    TRadioGroup* formType_ = nullptr;
    TLabel* fileNameLabel_ = nullptr;
    TEdit* fileName_ = nullptr;
    TButton* browse_ = nullptr;
    TLabel* typeNameLabel_ = nullptr;
    TEdit* typeName_ = nullptr;
    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
    TButton* help_ = nullptr;
    TLanguage* language_ = nullptr;
};

// The browse dialog's filter and default extension.
inline constexpr char kFormFileFilter[] = "Delphi form PAS and DFM|*.DFM";
inline constexpr char kFormFileExt[] = "DFM";

}  // namespace lum
