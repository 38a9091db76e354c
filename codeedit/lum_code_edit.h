// TLumCodeEdit: the highlighting code editor as the program's code editor.
// Its highlighter, when one is chosen by name, belongs to it.
#pragma once

#include "codeedit/code_editor.h"
#include "codeedit/custom_edit.h"

namespace lum {

class TLumCodeEdit : public TceCustomEdit, public ICodeEditor {
    LUM_OBJECT(TLumCodeEdit, TceCustomEdit)
public:
    explicit TLumCodeEdit(TComponent* owner);

    QString GetText() const override;
    void SetText(const QString& value) override;
    // The highlighter's language name, or "Not assigned yet".
    QString GetHighlighterName() const override;
    // "SQL" (which also hides the gutter) or "VBScript"; the same class
    // keeps its instance, any other name removes the highlighter.
    void SetHighlighter(const QString& name) override;
    void SetSelText(const QString& value) override { TceCustomEdit::SetSelText(value); }
    QString GetSelText() const override { return SelText(); }
    void SetOnChange(const TNotifyEvent& handler) override { OnChange = handler; }
};

// Every code editor made from now on is a TLumCodeEdit.
void InstallLumCodeEdit();

}  // namespace lum
