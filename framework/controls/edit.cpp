/*
 * Keeps an edit's text normalized and its selection inside it. Text set by code, by SetSelText or
 * by the peer's UserEdited passes through Normalized, case first and then MaxLength. TextChanged
 * clamps the selection before OnChange, so its handler sees a selection within the text.
 */
#include "framework/controls/edit.h"

#include "framework/controls/standard_props.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TCustomEdit)

LUM_REGISTER(TEdit, Prop("AutoSelect", &Self::AutoSelect, &Self::SetAutoSelect).Default(true),
             Prop("CharCase", &Self::CharCase, &Self::SetCharCase).Default(ecNormal), LUM_PROPS_COLOR(clWindow, false),
             Prop("MaxLength", &Self::MaxLength, &Self::SetMaxLength).Default(0),
             Prop("PasswordChar", &Self::PasswordChar, &Self::SetPasswordChar).Default(QChar()),
             Prop("ReadOnly", &Self::ReadOnly, &Self::SetReadOnly).Default(false), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), Prop("Text", &Self::Text, &Self::SetText), LUM_PROPS_FONT_HINT_VISIBLE,
             Prop("OnChange", &Self::GetOnChange, &Self::SetOnChange), LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS,
             LUM_PROPS_FOCUS_EVENTS)

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

QString TCustomEdit::Normalized(const QString& text) const
{
    QString t = charCase_ == ecUpperCase ? text.toUpper() : charCase_ == ecLowerCase ? text.toLower() : text;
    if (maxLength_ > 0 && t.size() > maxLength_) {
        qsizetype cut = maxLength_;
        // A cut that would split a surrogate pair drops the high half too: MaxLength 3 where units
        // 3 and 4 form one character keeps 2 units.
        if (t[cut - 1].isHighSurrogate())
            --cut;  // never half a character
        t.truncate(cut);
    }
    return t;
}

void TCustomEdit::SetText(const QString& v) { TWinControl::SetText(Normalized(v)); }

void TCustomEdit::TextChanged()
{
    ClampSelection();
    TWinControl::TextChanged();
    Change();
}

void TCustomEdit::Change()
{
    // Held back while loading, so streamed-in text fires no OnChange.
    if (!IsLoading() && OnChange)
        OnChange(this);
}

void TCustomEdit::SetMaxLength(int v)
{
    v = std::max(v, 0);
    if (v == maxLength_)
        return;
    maxLength_ = v;
    // Re-applies Normalized under the new limit; raising the limit does not bring back text
    // already cut.
    SetText(Text());  // cut what is too long now
    Changed();
}

void TCustomEdit::SetReadOnly(bool v)
{
    if (v == readOnly_)
        return;
    readOnly_ = v;
    Changed();
}

void TCustomEdit::SetPasswordChar(QChar v)
{
    if (v == passwordChar_)
        return;
    passwordChar_ = v;
    Changed();
}

void TCustomEdit::SetCharCase(TEditCharCase v)
{
    if (v == charCase_)
        return;
    charCase_ = v;
    SetText(Text());
    Changed();
}

void TCustomEdit::ClampSelection()
{
    const int length = static_cast<int>(Text().size());
    selStart_ = std::clamp(selStart_, 0, length);
    // Start is clamped first so the length uses what remains: text of 5, start 7, length 3 become
    // 5 and 0.
    selLength_ = std::clamp(selLength_, 0, length - selStart_);
}

void TCustomEdit::SetSelStart(int v)
{
    selStart_ = v;
    selLength_ = 0;
    ClampSelection();
    Changed();
}

void TCustomEdit::SetSelLength(int v)
{
    selLength_ = v;
    ClampSelection();
    Changed();
}

QString TCustomEdit::SelText() const { return Text().mid(selStart_, selLength_); }

void TCustomEdit::SetSelText(const QString& v)
{
    const QString text = Text();
    const QString before = text.left(selStart_);
    QString inserted = v;
    QString result = Normalized(before + inserted + text.mid(selStart_ + selLength_));
    // The caret goes after the insertion, limited to the result in case MaxLength cut it: 'abcd'
    // with MaxLength 4, start 2, inserting 'xyz' gives 'abxy' and caret 4.
    selStart_ = std::min(static_cast<int>(result.size()), static_cast<int>((before + inserted).size()));
    selLength_ = 0;
    SetText(result);
    Changed();
}

void TCustomEdit::SelectAll()
{
    selStart_ = 0;
    selLength_ = static_cast<int>(Text().size());
    Changed();
}

void TCustomEdit::UserEdited(const QString& text, int selStart, int selLength)
{
    // The caret first, so the widget and the model agree when the new text
    // is shown.
    selStart_ = selStart;
    selLength_ = selLength;
    const QString normalized = Normalized(text);
    // Only a user edit that changes the normalized text raises Modified; here, code setting Text
    // never does.
    if (normalized != Text())
        modified_ = true;
    SetText(normalized);
    // Clamped again since the reported selection may lie past text Normalized cut, and an
    // unchanged text may not reach TextChanged.
    ClampSelection();
}

void TCustomEdit::UserSelected(int selStart, int selLength)
{
    selStart_ = selStart;
    selLength_ = selLength;
    ClampSelection();
}

}  // namespace lum
