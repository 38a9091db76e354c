/*
 * Implements the designer's in-place editors. The base names TQRPrintable as the class it edits.
 * The label editor reads and writes a control's caption, colour, font and alignment. The
 * expression editor uses TQRExpr's Expression in place of the caption, and Edit goes through one
 * shared settings dialog.
 */
#include "engine/printables/printable_editor.h"

#include "engine/printables/expr_text.h"
#include "engine/printables/printable.h"
#include "engine/printables/text_controls.h"

namespace lum {

LUM_REGISTER(TQRPrintableEditor)
LUM_REGISTER(TQRLabelEditor)
LUM_REGISTER(TQRExprEditor)

const TMetaClass* TQRPrintableEditor::GetPrintableClass() const { return TQRPrintable::StaticClass(); }

TQRLabelSettingsDialog& QRLabelSettingsDialog()
{
    // There is a single function object for the whole program, empty until something assigns it.
    static TQRLabelSettingsDialog dialog;
    return dialog;
}

TColor TQRLabelEditor::GetColor() const { return Control()->Color(); }

TFont* TQRLabelEditor::GetFont() const { return Control()->Font(); }

const TMetaClass* TQRLabelEditor::GetPrintableClass() const { return TQRLabel::StaticClass(); }

QString TQRLabelEditor::GetValue() const { return Control()->Caption(); }

TAlignment TQRLabelEditor::GetAlignment() const { return Control()->Alignment(); }

void TQRLabelEditor::SetAlignment(TAlignment value) { Control()->SetAlignment(value); }

void TQRLabelEditor::SetColor(TColor value) { Control()->SetColor(value); }

void TQRLabelEditor::SetFont(TFont* value) { Control()->SetFont(value); }

void TQRLabelEditor::SetValue(const QString& value)
{
    // A text control's caption goes through the label, which lays its lines out again.
    if (auto* label = dynamic_cast<TQRCustomLabel*>(Control()))
        label->SetCaption(value);
    else
        Control()->SetCaption(value);
}

// The emptiness check stops Edit from calling an unset function, so without a dialog Edit answers
// false.
bool TQRLabelEditor::Edit() { return QRLabelSettingsDialog() && QRLabelSettingsDialog()(*this); }

const TMetaClass* TQRExprEditor::GetPrintableClass() const { return TQRExpr::StaticClass(); }

QString TQRExprEditor::GetValue() const
{
    // A control that is not a TQRExpr reads as empty, and SetValue leaves it untouched.
    auto* expr = dynamic_cast<TQRExpr*>(Control());
    return expr ? expr->Expression() : QString();
}

void TQRExprEditor::SetValue(const QString& value)
{
    if (auto* expr = dynamic_cast<TQRExpr*>(Control()))
        expr->SetExpression(value);
}

}  // namespace lum
