// TCustomEdit and TEdit: one line of text shown by a widget peer. The model
// keeps the text, the selection and the modified flag; the peer reports what
// the user types through UserEdited and shows every change of the model.
#pragma once

#include "framework/controls/win_control.h"

namespace lum {

LUM_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)

class TCustomEdit : public TWinControl {
    LUM_OBJECT(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* owner);

    // Setting the text (by code or by the user) fires OnChange once when it
    // differs; a text longer than MaxLength is cut, CharCase is applied.
    void SetText(const QString& v);
    int MaxLength() const { return maxLength_; }
    // 0 is no limit; below 0 counts as 0.
    void SetMaxLength(int v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar v);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase v);

    // The selection, in characters of Text; clamped into the text.
    int SelStart() const { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    QString SelText() const;
    // Replaces the selection; the caret ends after the new text.
    void SetSelText(const QString& v);
    void SelectAll();
    void ClearSelection() { SetSelText(QString()); }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    // What the peer reports: the user typed (the text with its caret and
    // selection after the edit), or moved the selection.
    void UserEdited(const QString& text, int selStart, int selLength);
    void UserSelected(int selStart, int selLength);

    TNotifyEvent OnChange;
    const TNotifyEvent& GetOnChange() const { return OnChange; }
    void SetOnChange(const TNotifyEvent& e) { OnChange = e; }

protected:
    void TextChanged() override;
    virtual void Change();
    // The text as this edit holds it: case applied, cut to MaxLength.
    virtual QString Normalized(const QString& text) const;

private:
    void ClampSelection();

    int maxLength_ = 0;
    bool readOnly_ = false;
    QChar passwordChar_;
    bool autoSelect_ = true;
    TEditCharCase charCase_ = ecNormal;
    int selStart_ = 0;
    int selLength_ = 0;
    bool modified_ = false;
};

class TEdit : public TCustomEdit {
    LUM_OBJECT(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};

}  // namespace lum
