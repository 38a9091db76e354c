/*
 * Builds the configuration dialog over TConfigModel: every check box, spin box and the
 * character-set box starts from the model's stored value. The widgets are read back only in
 * OkClick, which copies them into the model and calls Apply before closing. The character set
 * works differently: CharSetChosen hands it to the model as soon as the user picks one, so it
 * stays stored even after Cancel. Execute runs the dialog modally through the UI service and
 * reports whether OK closed it.
 */
#include "shell/ui/config_dialog.h"

#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lum {

namespace {

// The caption is text textId and the tooltip is the text after it, textId + 1; the object name
// lets tests find the box.
QCheckBox* CheckBox(QWidget* parent, const char* name, int textId, bool checked)
{
    auto* box = new QCheckBox(LngText(textId), parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(LngText(textId + 1));
    box->setChecked(checked);
    return box;
}

// The range is 0 to kMaxGridSize and the tooltip is textId + 1. The box has no caption of its own,
// because the form row it sits in supplies the label.
QSpinBox* UpDown(QWidget* parent, const char* name, int textId, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, kMaxGridSize);
    spin->setValue(value);
    spin->setToolTip(LngText(textId + 1));
    return spin;
}

QPushButton* Button(QWidget* parent, const char* name, int textId)
{
    auto* button = new QPushButton(LngText(textId), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// The model is built first, from the stay-on-top callback, so that each widget below can start
// from the model's field.
TfrmConfig::TfrmConfig(std::function<void(bool)> setStayOnTop, QWidget* parent)
    : QDialog(parent), model_(std::move(setStayOnTop))
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(LngText(33393));
    setToolTip(LngText(33416));

    auto* mainWindow = new QGroupBox(LngText(33405), this);
    cbAutoHide_ = CheckBox(mainWindow, "cbAutoHide", 33406, model_.autoHide);
    (new QVBoxLayout(mainWindow))->addWidget(cbAutoHide_);

    auto* designer = new QGroupBox(LngText(33394), this);
    cbKeepInParent_ = CheckBox(designer, "cbKeepInParent", 33395, model_.keepInParent);
    cbGridOn_ = CheckBox(designer, "cbGridOn", 33397, model_.gridOn);
    cbShowBandNames_ = CheckBox(designer, "cbShowBandNames", 33399, model_.showBandNames);
    udGridX_ = UpDown(designer, "udGridX", 33401, model_.gridX);
    udGridY_ = UpDown(designer, "udGridY", 33403, model_.gridY);
    auto* designerLayout = new QFormLayout(designer);
    designerLayout->addRow(cbKeepInParent_);
    designerLayout->addRow(cbGridOn_);
    designerLayout->addRow(cbShowBandNames_);
    designerLayout->addRow(LngText(33401), udGridX_);
    designerLayout->addRow(LngText(33403), udGridY_);

    auto* printing = new QGroupBox(LngText(33408), this);
    cbSetUpPreview_ = CheckBox(printing, "cbSetUpPreview", 33409, model_.setUpPreview);
    cbSetupPrint_ = CheckBox(printing, "cbSetupPrint", 33411, model_.setupPrint);
    auto* printingLayout = new QVBoxLayout(printing);
    printingLayout->addWidget(cbSetUpPreview_);
    printingLayout->addWidget(cbSetupPrint_);

    auto* newReports = new QGroupBox(LngText(33413), this);
    cbCharSet_ = new QComboBox(newReports);
    cbCharSet_->setObjectName(QStringLiteral("cbCharSet"));
    cbCharSet_->setToolTip(LngText(33415));
    cbCharSet_->addItems(TConfigModel::CharSets());
    // findText gives -1 for a stored name that CharSets() does not list, which leaves the box with
    // nothing selected.
    cbCharSet_->setCurrentIndex(cbCharSet_->findText(model_.CharSet()));
    // Only the user's choice stores; filling the box does not.
    connect(cbCharSet_, &QComboBox::activated, this, [this](int index) { CharSetChosen(index); });
    (new QFormLayout(newReports))->addRow(LngText(33414), cbCharSet_);

    btnOK_ = Button(this, "btnOK", 33264);
    btnCancel_ = Button(this, "btnCancel", 33266);
    btnHelp_ = Button(this, "btnHelp", 33268);
    btnOK_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOK_, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(btnHelp_, QDialogButtonBox::HelpRole);
    // Exceptions never cross the event loop; these handlers raise none.
    connect(btnOK_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp_, &QPushButton::clicked, this, [this] { HelpClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainWindow);
    layout->addWidget(designer);
    layout->addWidget(printing);
    layout->addWidget(newReports);
    layout->addWidget(buttons);
    // The size is fixed to the layout's hint, so this must come after every group and the button
    // box are in the layout.
    setFixedSize(sizeHint());
}

bool TfrmConfig::Execute(std::function<void(bool)> setStayOnTop, QWidget* parent)
{
    TfrmConfig dialog(std::move(setStayOnTop), parent);
    return Ui().RunQtDialog(dialog) == QDialog::Accepted;
}

// When the model refuses the chosen set, the box goes back to the set the model still holds.
// Picking an entry that SetCharSet rejects therefore shows the previous name again.
void TfrmConfig::CharSetChosen(int index)
{
    if (!model_.SetCharSet(cbCharSet_->itemText(index)))
        cbCharSet_->setCurrentIndex(cbCharSet_->findText(model_.CharSet()));
}

// The character set is not read here, because CharSetChosen already stored it. Apply runs only
// after every field has been copied, and accept then closes the dialog with OK.
void TfrmConfig::OkClick()
{
    model_.autoHide = cbAutoHide_->isChecked();
    model_.keepInParent = cbKeepInParent_->isChecked();
    model_.gridOn = cbGridOn_->isChecked();
    model_.showBandNames = cbShowBandNames_->isChecked();
    model_.setUpPreview = cbSetUpPreview_->isChecked();
    model_.setupPrint = cbSetupPrint_->isChecked();
    model_.gridX = udGridX_->value();
    model_.gridY = udGridY_->value();
    model_.Apply();
    accept();
}

void TfrmConfig::HelpClick() { ShowHelpNotInstalled(windowTitle()); }

}  // namespace lum
