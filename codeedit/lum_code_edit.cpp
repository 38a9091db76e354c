/*
 * Adapts the highlighting editor to the ICodeEditor interface. Text is read line by line with CRLF
 * endings. A highlighter is chosen by language name, created with the editor as owner, and swapped
 * only when the class changes.
 */
#include "codeedit/lum_code_edit.h"

#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"

namespace lum {

LUM_REGISTER(TLumCodeEdit)

TLumCodeEdit::TLumCodeEdit(TComponent* owner) : TceCustomEdit(owner) {}

QString TLumCodeEdit::GetText() const
{
    QString text;
    const int count = LineCount();
    for (int i = 0; i < count; ++i) {
        text += EditList()->Get(i);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TLumCodeEdit::SetText(const QString& value) { TceCustomEdit::SetText(value); }

QString TLumCodeEdit::GetHighlighterName() const
{
    return HighLighter() ? HighLighter()->GetLanguageName() : QStringLiteral("Not assigned yet");
}

void TLumCodeEdit::SetHighlighter(const QString& name)
{
    const TMetaClass* wanted = nullptr;
    if (name.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0) {
        wanted = TwmSQLSyn::StaticClass();
        // The gutter is hidden before the same-class check, so this happens even when the SQL
        // highlighter is already installed.
        Gutter()->SetWidth(0);
    } else if (name.compare(QLatin1String("VBScript"), Qt::CaseInsensitive) == 0) {
        wanted = TlbVbsSyn::StaticClass();
    }
    TceCustomHighLighter* current = HighLighter();
    // The same class is already installed, so the existing instance and its settings are kept.
    if (wanted && current && current->ClassType() == wanted)
        return;
    if (current) {
        // The highlighter is detached before it is deleted, so the editor never holds a pointer to
        // a freed object.
        SetHighLighter(nullptr);
        delete current;  // its owner, if another, hears of it
    }
    if (wanted)
        SetHighLighter(static_cast<TceCustomHighLighter*>(wanted->Create(this)));
}

void InstallLumCodeEdit() { detail::SetCodeEditorClass(TLumCodeEdit::StaticClass()); }

}  // namespace lum
