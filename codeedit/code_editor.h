// How forms edit SQL and script text without knowing the editor: they make
// the program-wide code-editor class with themselves as owner and talk to it
// through ICodeEditor. The class is the plain memo until the program
// installs the highlighting editor at start-up (InstallLumCodeEdit).
#pragma once

#include "framework/controls/memo.h"

namespace lum {

// The owner component governs an editor's life; the interface never frees it.
class ICodeEditor {
public:
    // The whole text; the highlighting editor ends every line with CR LF.
    virtual QString GetText() const = 0;
    // Replaces the text (in the highlighting editor nothing is left to undo).
    virtual void SetText(const QString& value) = 0;
    virtual QString GetHighlighterName() const = 0;
    // "SQL" or "VBScript", in any case; any other name plain text.
    virtual void SetHighlighter(const QString& name) = 0;
    virtual void SetSelText(const QString& value) = 0;
    virtual QString GetSelText() const = 0;
    virtual void SetOnChange(const TNotifyEvent& handler) = 0;

protected:
    ~ICodeEditor() = default;
};

// The component's own answer to "are you a code editor"; nullptr when not.
ICodeEditor* QueryCodeEditor(TComponent* component);

// The class forms create their editors from: TLumStandardMemo at first.
const TMetaClass* CodeEditorClass();
// A new editor of that class owned by owner.
TWinControl* CreateCodeEditor(TComponent* owner);

// A plain multi-line memo as a code editor (shown as the platform's own
// multi-line edit); it knows no highlighting.
class TLumStandardMemo : public TMemo, public ICodeEditor {
    LUM_OBJECT(TLumStandardMemo, TMemo)
public:
    explicit TLumStandardMemo(TComponent* owner);

    QString GetText() const override;
    void SetText(const QString& value) override;
    QString GetHighlighterName() const override { return QStringLiteral("Standard memo"); }
    void SetHighlighter(const QString&) override {}
    void SetSelText(const QString& value) override { TMemo::SetSelText(value); }
    // The whole selection (not cut at 1023 characters).
    QString GetSelText() const override { return SelText(); }
    void SetOnChange(const TNotifyEvent& handler) override { OnChange = handler; }
};

namespace detail {
// For InstallLumCodeEdit and tests that put the class back.
void SetCodeEditorClass(const TMetaClass* meta);
}  // namespace detail

}  // namespace lum
