// TfrmLumMemo: the dialog in which memo lines and, in script mode, the
// report's script are edited. Its editor is made from the program-wide
// code-editor class and used only through ICodeEditor. The window keeps its
// place in the settings store, one place for memos ("MEMO") and one for
// scripts ("Script"). It runs through the dialog service (Ui().RunDialog).
#pragma once

#include "framework/controls/form.h"

namespace lum {

class ICodeEditor;
class TLanguage;
class TPanel;
class TSpeedButton;

// The store's section of each mode and the first place of the window.
inline constexpr char kMemoSection[] = "MEMO";
inline constexpr char kScriptSection[] = "Script";
inline constexpr int kMemoDefaultWidth = 430;
inline constexpr int kMemoDefaultHeight = 350;

class TfrmLumMemo : public TForm {
    LUM_OBJECT(TfrmLumMemo, TForm)
public:
    explicit TfrmLumMemo(TComponent* owner);

    // The editor filling the client area below the buttons, and its
    // interface (nullptr when the class in force offers none).
    TWinControl* Editor() const { return editor_; }
    ICodeEditor* CodeEditor() const;
    const QString& Section() const { return section_; }
    TSpeedButton* OkButton() const { return sbOk_; }
    TSpeedButton* CancelButton() const { return sbCancel_; }
    TSpeedButton* ExprBuilderButton() const { return exprBuilder_; }

    // Edits a script: the VBScript highlighting, the caption "VB Script" and
    // the window's place under "Script" (read again at once).
    void SetScriptMode();
    // Whether the expression-builder button may show; it shows only while
    // a builder is installed as well.
    void SetExprBuilderAllowed(bool allowed);

    // The window's place from the store under Section(), brought onto the
    // screen; the first show does it.
    void ReadPlace();
    // The place back into the store (once it was read); the owner calls it
    // before freeing the form.
    void WritePlace() const;

    // The selected text through the expression builder, with the design
    // form's data sets open meanwhile; an accepted expression replaces it.
    void ExprBuilderClick(TObject* sender);

    // The dialog on text: true with the edited text on OK. The place is
    // written back either way. owner is the component's owner (the design
    // form, whose data sets the builder offers).
    static bool Edit(TComponent* owner, QString& text, bool scriptMode, bool exprBuilderAllowed);

    // Escape cancels, as the window's Cancel button does.
    bool DialogKey(uint16_t key, TShiftState shift) override;

private:
    void LanguageInit(TObject* sender);
    void FormShow(TObject* sender);
    void OkClick(TObject* sender);
    void CancelClick(TObject* sender);
    void UpdateExprBuilder();

    TPanel* buttons_ = nullptr;
    TSpeedButton* sbOk_ = nullptr;
    TSpeedButton* sbCancel_ = nullptr;
    TSpeedButton* exprBuilder_ = nullptr;
    TLanguage* language_ = nullptr;
    TWinControl* editor_ = nullptr;
    QString section_ = QString::fromLatin1(kMemoSection);
    bool firstShow_ = true;
    bool placeRead_ = false;
    bool scriptMode_ = false;
    bool exprBuilderAllowed_ = true;
};

}  // namespace lum
