// The settings dialogs of the text controls: TQRLabelEditorForm ("Text
// Settings") edits a label's text, size in report units and flags;
// TQRExprEditorForm ("Expression settings") an expression's, with its format
// mask and the expression builder. TQRLabelEditor::Edit shows them once
// InstallQRLabelEditorForms ran.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace lum {

class TQRLabelEditor;

class TQRLabelEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TQRLabelEditorForm(TQRLabelEditor& editor, QWidget* parent = nullptr);

    // Checks every value, then writes them all; false (with the conversion
    // message shown) writes nothing.
    bool Apply();

protected:
    TQRLabelEditor& editor_;
    QLabel* lblValue_ = nullptr;
    QLineEdit* edValue_ = nullptr;
    QLineEdit* edWidth_ = nullptr;
    QLineEdit* edHeight_ = nullptr;
    QCheckBox* cbAutoSize_ = nullptr;
    QCheckBox* cbStretch_ = nullptr;
    QCheckBox* cbTransparent_ = nullptr;
    QLineEdit* edMask_ = nullptr;  // the expression form's only

private:
    QString shownWidth_;
    QString shownHeight_;
};

class TQRExprEditorForm : public TQRLabelEditorForm {
    Q_OBJECT
public:
    explicit TQRExprEditorForm(TQRLabelEditor& editor, QWidget* parent = nullptr);

private:
    void BuildExpression();
};

// Shows the dialog that fits the editor's control; true on OK.
bool ExecuteQRLabelEditorForm(TQRLabelEditor& editor, QWidget* parent = nullptr);
// Lets TQRLabelEditor::Edit show the dialogs.
void InstallQRLabelEditorForms();

}  // namespace lum
