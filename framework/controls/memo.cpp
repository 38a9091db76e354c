/*
 * Keeps a memo's text and its Lines list in step in both directions. TextChanged splits the text
 * into lines and loads them into the list, while LinesChanged joins the list with line feeds and
 * sets the text. The syncing_ flag stops the echo: setting either side fires the other side's
 * handler, which returns at once while the flag is up. Normalized turns CR LF and lone CR into LF
 * before the edit's own normalizing, so splitting on LF sees every break. WantsKey picks which
 * Enter and Tab presses the memo keeps.
 */
#include "framework/controls/memo.h"

#include "framework/controls/standard_props.h"
#include "framework/controls/virtual_keys.h"

namespace lum {

LUM_REGISTER(TCustomMemo)

LUM_REGISTER(TMemo, LUM_PROPS_ALIGN, LUM_PROPS_COLOR(clWindow, false), Prop("Lines", &Self::Lines, &Self::SetLines),
             Prop("MaxLength", &Self::MaxLength, &Self::SetMaxLength).Default(0),
             Prop("ReadOnly", &Self::ReadOnly, &Self::SetReadOnly).Default(false),
             Prop("ScrollBars", &Self::ScrollBars, &Self::SetScrollBars).Default(ssNone), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), Prop("WantReturns", &Self::WantReturns, &Self::SetWantReturns).Default(true),
             Prop("WantTabs", &Self::WantTabs, &Self::SetWantTabs).Default(false),
             Prop("WordWrap", &Self::WordWrap, &Self::SetWordWrap).Default(true), LUM_PROPS_FONT_HINT_VISIBLE,
             Prop("OnChange", &Self::GetOnChange, &Self::SetOnChange), LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS,
             LUM_PROPS_FOCUS_EVENTS)

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TStringList>())
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 185, 89);
    // Edits to Lines reach LinesChanged through this handler. The destructor clears it because the
    // list is freed only after the destructor body, and it must not call back into the memo then.
    lines_->OnChange = TNotifyEvent(this, &TCustomMemo::LinesChanged);
}

TCustomMemo::~TCustomMemo() { lines_->OnChange.Clear(); }

QString TCustomMemo::Normalized(const QString& text) const
{
    QString t = text;
    // CR LF has to be replaced before lone CR, or each CR LF would become two line feeds and add
    // an empty line; "a\r\nb" becomes "a\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return TCustomEdit::Normalized(t);
}

void TCustomMemo::TextChanged()
{
    if (!syncing_) {
        // An empty text has no lines; a last line break opens no line of
        // its own.
        QStringList lines;
        // Example: "a\nb\n" splits into "a", "b" and "", and the trailing empty string is dropped,
        // giving two lines. "\n" splits into two empty strings and keeps one empty line.
        if (!Text().isEmpty()) {
            lines = Text().split(QLatin1Char('\n'));
            if (lines.size() > 1 && lines.last().isEmpty())
                lines.removeLast();
        }
        // The flag is raised before loading the list, so the OnChange the list fires is ignored by
        // LinesChanged instead of writing the text back. On a throw it is lowered before
        // rethrowing, so later syncing is not blocked.
        syncing_ = true;
        try {
            lines_->SetStringList(lines);
        } catch (...) {
            syncing_ = false;
            throw;
        }
        syncing_ = false;
    }
    // Runs whether or not the change came from Lines, so the edit's own handling follows every
    // text change.
    TCustomEdit::TextChanged();
}

void TCustomMemo::LinesChanged(TObject*)
{
    if (syncing_)
        return;
    syncing_ = true;
    try {
        // Example: the lines "a" and "b" become the text "a\nb", with no trailing line feed.
        SetText(lines_->ToStringList().join(QLatin1Char('\n')));
    } catch (...) {
        syncing_ = false;
        throw;
    }
    syncing_ = false;
}

void TCustomMemo::SetWordWrap(bool v)
{
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    Changed();
}

void TCustomMemo::SetScrollBars(TScrollStyle v)
{
    if (v == scrollBars_)
        return;
    scrollBars_ = v;
    Changed();
}

void TCustomMemo::SetWantTabs(bool v)
{
    if (v == wantTabs_)
        return;
    wantTabs_ = v;
    Changed();
}

bool TCustomMemo::WantsKey(uint16_t key, TShiftState shift) const
{
    if (key == VK_RETURN)
        return wantReturns_ || shift.Contains(ssCtrl);
    if (key == VK_TAB)
        return wantTabs_ && !shift.Contains(ssCtrl);
    return false;
}

}  // namespace lum
