/*
 * Provides the settings dialogs for printable labels. The base form edits a control's text, size,
 * autosize, stretch and transparency through its label editor. The derived form renames the text
 * row to Expression and adds a format mask and a button that opens the expression builder. Changes
 * reach the control only when OK is pressed, through Apply, which shows any failure and keeps the
 * dialog open. ExecuteQRLabelEditorForm picks the form by editor type, and
 * InstallQRLabelEditorForms registers that choice as the label settings dialog.
 */
#include "engine/ui/qr_label_editor_form.h"

#include "engine/printables/custom_label.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/printable_editor.h"
#include "engine/ui/qr_expression_builder.h"
#include "framework/format/conversions.h"
#include "framework/format/number_format.h"
#include "framework/system/ui_services.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

namespace {

// Shows the value with at most four decimals and records the shown text, so Apply can tell whether
// the user changed it.
QLineEdit* SizeEdit(QWidget* parent, const char* name, double value, QString& shown)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    shown = FormatFloat(QStringLiteral("0.####"), value);
    edit->setText(shown);
    return edit;
}

QCheckBox* Check(QWidget* parent, const QString& caption, const char* name, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// The form that holds control: the top of its parent chain, else its owner.
TComponent* HoldingForm(TControl* control)
{
    // Climbs the parent chain to its top; a control without a parent falls back to its owner
    // component.
    TWinControl* top = control->Parent();
    while (top && top->Parent())
        top = top->Parent();
    if (top)
        return top;
    return control->Owner();
}

}  // namespace

TQRLabelEditorForm::TQRLabelEditorForm(TQRLabelEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("QRLabelEditorForm"));
    setWindowTitle(QStringLiteral("Text Settings"));
    TQRPrintable* control = editor.Control();
    // Autosize and stretch apply only to custom labels; for other printables both boxes start
    // unchecked and Apply ignores them.
    auto* label = dynamic_cast<TQRCustomLabel*>(control);

    lblValue_ = new QLabel(QStringLiteral("Text"), this);
    lblValue_->setObjectName(QStringLiteral("lblValue"));
    // The text starts from the editor's value, which Apply writes back through SetValue.
    edValue_ = new QLineEdit(editor.GetValue(), this);
    edValue_->setObjectName(QStringLiteral("edValue"));
    edWidth_ = SizeEdit(this, "edWidth", control->Size()->Width(), shownWidth_);
    edHeight_ = SizeEdit(this, "edHeight", control->Size()->Height(), shownHeight_);
    cbAutoSize_ = Check(this, QStringLiteral("Autosize"), "cbAutoSize", label && label->AutoSize());
    cbStretch_ = Check(this, QStringLiteral("Stretch"), "cbStretch", label && label->AutoStretch());
    cbTransparent_ = Check(this, QStringLiteral("Transparent"), "cbTransparent", control->Transparent());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    // The layout is named so that the expression form can find it and rebuild its first row.
    form->setObjectName(QStringLiteral("fields"));
    form->addRow(lblValue_, edValue_);
    form->addRow(QStringLiteral("Width"), edWidth_);
    form->addRow(QStringLiteral("Height"), edHeight_);
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbAutoSize_);
    flags->addWidget(cbStretch_);
    flags->addWidget(cbTransparent_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(flags);
    layout->addLayout(buttons);

    // OK closes the dialog only when Apply succeeded; otherwise the form stays open for
    // correction.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TQRLabelEditorForm::Apply()
{
    double width = 0;
    double height = 0;
    try {
        // Both sizes are parsed before anything is written, so an invalid number leaves the
        // control unchanged.
        width = StrToFloat(edWidth_->text());
        height = StrToFloat(edHeight_->text());
        TQRPrintable* control = editor_.Control();
        editor_.SetValue(edValue_->text());
        // An untouched size keeps its exact value rather than the rounded text.
        if (edWidth_->text() != shownWidth_)
            control->Size()->SetWidth(width);
        if (edHeight_->text() != shownHeight_)
            control->Size()->SetHeight(height);
        if (auto* label = dynamic_cast<TQRCustomLabel*>(control)) {
            label->SetAutoSize(cbAutoSize_->isChecked());
            label->SetAutoStretch(cbStretch_->isChecked());
        }
        control->SetTransparent(cbTransparent_->isChecked());
        // edMask_ exists only in the expression form; the base form leaves it null.
        if (edMask_)
            if (auto* expr = dynamic_cast<TQRExpr*>(control))
                expr->SetMask(edMask_->text());
    } catch (...) {
        ShowCurrentException();
        return false;
    }
    return true;
}

TQRExprEditorForm::TQRExprEditorForm(TQRLabelEditor& editor, QWidget* parent) : TQRLabelEditorForm(editor, parent)
{
    setObjectName(QStringLiteral("QRExprEditorForm"));
    setWindowTitle(QStringLiteral("Expression settings"));
    lblValue_->setText(QStringLiteral("Expression"));
    auto* expr = dynamic_cast<TQRExpr*>(editor.Control());
    edMask_ = new QLineEdit(expr ? expr->Mask() : QString(), this);
    edMask_->setObjectName(QStringLiteral("edMask"));
    auto* builder = new QPushButton(QStringLiteral("..."), this);
    builder->setObjectName(QStringLiteral("btnBuilder"));
    builder->setAutoDefault(false);
    builder->setFixedWidth(24);

    auto* form = findChild<QFormLayout*>(QStringLiteral("fields"));
    // The value row gets the builder button beside the edit.
    auto* valueRow = new QHBoxLayout;
    // takeRow(0) detaches the text row made by the base constructor, and its label and edit are
    // reused in the new row.
    const QFormLayout::TakeRowResult taken = form->takeRow(0);
    delete taken.labelItem;  // the items only, the widgets stay
    delete taken.fieldItem;
    valueRow->addWidget(edValue_);
    valueRow->addWidget(builder);
    form->insertRow(0, lblValue_, valueRow);
    form->addRow(QStringLiteral("Format mask"), edMask_);

    connect(builder, &QPushButton::clicked, this, [this] {
        try {
            BuildExpression();
        } catch (...) {
            ShowCurrentException();
        }
    });
}

void TQRExprEditorForm::BuildExpression()
{
    // A local copy is passed because GetExpressionIn empties it on cancel; the edit changes only
    // on OK.
    QString expression = edValue_->text();
    // A null host runs the builder modally; it offers the data sets of the form that holds the
    // control, and with no local environment only the global variables.
    if (GetExpressionIn(nullptr, QString(), expression, HoldingForm(editor_.Control()), nullptr))
        edValue_->setText(expression);
}

bool ExecuteQRLabelEditorForm(TQRLabelEditor& editor, QWidget* parent)
{
    // Expression editors get the form with the mask and the builder button; any other label editor
    // gets the base form.
    if (dynamic_cast<TQRExprEditor*>(&editor)) {
        TQRExprEditorForm form(editor, parent);
        return Ui().RunQtDialog(form) == QDialog::Accepted;
    }
    TQRLabelEditorForm form(editor, parent);
    return Ui().RunQtDialog(form) == QDialog::Accepted;
}

void InstallQRLabelEditorForms()
{
    // The hook is set by assignment, so each call replaces the previous dialog.
    QRLabelSettingsDialog() = [](TQRLabelEditor& editor) { return ExecuteQRLabelEditorForm(editor); };
}

}  // namespace lum
