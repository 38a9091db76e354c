/*
 * Registers TQRLabel's Caption and TQRMemo's Lines as properties and adapts the memo's caption. A
 * memo prints its lines, so the caption that holds its name is cleared while lines exist and
 * during a run, and it is set back to the name afterwards.
 */
#include "engine/printables/text_controls.h"

#include "engine/printables/db_text.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/expr_memo.h"
#include "engine/printables/printable_editor.h"
#include "engine/printables/sys_data.h"
#include "framework/core/colors.h"

namespace lum {

LUM_REGISTER(TQRLabel,
    LUM_QR_TEXT_PROPS,
    Prop("Caption", &Self::Caption, &Self::SetCaption))

LUM_REGISTER(TQRMemo,
    LUM_QR_TEXT_PROPS,
    Prop("Lines", &Self::Lines, &Self::SetLines))

TQRLabel::TQRLabel(TComponent* owner) : TQRCustomLabel(owner) {}

const TMetaClass* TQRLabel::GetEditorClass() const { return TQRLabelEditor::StaticClass(); }

TQRMemo::TQRMemo(TComponent* owner) : TQRCustomLabel(owner) {}

void TQRMemo::FormatLines()
{
    // Both conditions must hold; an empty caption or no lines falls through to the usual
    // formatting.
    if (Lines()->Count() > 0 && !Caption().isEmpty()) {
        TControl::SetCaption(QString());  // formats again through TextChanged
        return;
    }
    TQRCustomLabel::FormatLines();
}

void TQRMemo::Prepare()
{
    TQRCustomLabel::Prepare();
    TControl::SetCaption(QString());
}

void TQRMemo::Unprepare()
{
    TQRCustomLabel::Unprepare();
    SetCaption(Name());
}

}  // namespace lum
