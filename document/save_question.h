// TfrmYNC: the Yes / No / Cancel question the program asks before
// something changed is dropped: a design form that closes with unsaved
// changes, and a changed data module at shut-down or when the database
// manager lets it go. It runs through the dialog service (Ui().RunDialog),
// so tests answer it and a program without a display cancels it. It lives
// with the documents so that the design forms and the database manager,
// which ask it, reach it as the main window does.
#pragma once

#include "framework/controls/form.h"

#include <functional>

namespace lum {

class TButton;
class TLabel;
class TLanguage;
class TLumDataModule;

class TfrmYNC : public TForm {
    LUM_OBJECT(TfrmYNC, TForm)
public:
    explicit TfrmYNC(TComponent* owner);

    // The question; an empty text asks the default one ("Save changes ?").
    void SetQuestion(const QString& text);
    TLabel* QuestionLabel() const { return text_; }
    TButton* YesButton() const { return yes_; }
    TButton* NoButton() const { return no_; }
    TButton* CancelButton() const { return cancel_; }

    // Asks modally: IDYES (6), IDNO (7) or IDCANCEL (2); closing the window
    // any other way is Cancel.
    static int Ask(const QString& text = {});

    // Whether an open form still links the module (a design form holds a
    // TLumDataModuleLink to it): then it cannot be let go.
    using TModuleLinked = std::function<bool(const TLumDataModule* module)>;

    // Before a data module is let go: 6 to go on, 2 to keep it. An unchanged
    // module is not asked about; a changed one is ("Datamodule <name> has
    // changed." and "Save ?" on the next line): Yes saves it and goes on
    // only when the save succeeded, No goes on, Cancel keeps it. A module
    // that a form still links is kept either way.
    static int AskSaveDataModule(TLumDataModule* module, const TModuleLinked& linked = {});

private:
    void LanguageInit(TObject* sender);
    void Arrange();

    TLabel* text_ = nullptr;
    TButton* yes_ = nullptr;
    TButton* no_ = nullptr;
    TButton* cancel_ = nullptr;
    TLanguage* language_ = nullptr;
    bool defaultText_ = true;
};

// The default of AskSaveDataModule: true when a component of the
// application other than a data module owns a link to the module.
bool ModuleLinkedByOpenForm(const TLumDataModule* module);

}  // namespace lum
