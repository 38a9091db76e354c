/*
 * A modal dialog for one control's settings, kept in step with a TPropertiesModel. Open copies the
 * model's values into the widgets and enables or disables them. Each edit goes back to the model
 * as it happens: the expression, the lock boxes and the four size fields. The name is tried
 * through NameEntered and shown in red when refused. A TFreeWatch rejects the dialog when the
 * watched control is freed, so Execute reports success only when OK was pressed and the model
 * still holds a control.
 */
#include "designer/ui/properties_dialog.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "designer/sel_list.h"
#include "designer/ui/dialog_buttons.h"
#include "document/translation.h"
#include "framework/controls/control.h"
#include "framework/system/ui_services.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lum {

namespace {

// Names of the size fields' labels and edits, in TPropertiesModel::TField order.
constexpr std::array<const char*, TPropertiesModel::kFieldCount> kLabelNames = {"lbTop", "lbLeft", "lbWidth",
                                                                                "lbHeight"};
constexpr std::array<const char*, TPropertiesModel::kFieldCount> kFieldNames = {"edTop", "edLeft", "edWidth",
                                                                                "edHeight"};
// Text ids for the four size labels, passed to LngText in Translate.
constexpr std::array<int, TPropertiesModel::kFieldCount> kFieldTexts = {33566, 33567, 33568, 33569};

// The look of a refused name: white on pure red.
constexpr QRgb kRefusedBackground = 0xFF0000;

// The box writes its lock bit straight into the model on each click; model must outlive the box,
// as the dialog's own member does.
QCheckBox* LockBox(QWidget* parent, const char* name, int bit, TPropertiesModel& model)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    QObject::connect(box, &QCheckBox::clicked, parent, [&model, bit](bool on) { model.SetLocked(bit, on); });
    return box;
}

}  // namespace

TfrmProperties::TfrmProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    // Rejecting on the control's freeing makes Execute return false instead of leaving the dialog
    // over a vanished control.
    watch_.SetOnGone([this](TComponent*) { reject(); });

    lbName_ = new QLabel(this);
    lbName_->setObjectName(QStringLiteral("lbName"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    // Leaving the field tries a name once; Enter tries it again.
    connect(edit1_, &QLineEdit::editingFinished, this, [this] {
        if (edit1_->text() != triedName_)
            NameEntered();
    });
    // The filter lets Enter rename in place instead of pressing the dialog's default button.
    edit1_->installEventFilter(this);

    lbHint_ = new QLabel(this);
    lbHint_->setObjectName(QStringLiteral("lbHint"));
    expression_ = new QLineEdit(this);
    expression_->setObjectName(QStringLiteral("Expression"));
    connect(expression_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.SetExpression(text); });
    btnBuilder_ = new QToolButton(this);
    btnBuilder_->setObjectName(QStringLiteral("btnBuilder"));
    btnBuilder_->setText(QStringLiteral("..."));
    connect(btnBuilder_, &QToolButton::clicked, this, [this] {
        try {
            BuilderClick();
        } catch (...) {
            ShowCurrentException();
        }
    });

    cbCantDelete_ = LockBox(this, "cbCantDelete", kLockDelete, model_);
    cbCantEdit_ = LockBox(this, "cbCantEdit", kLockResize, model_);
    cbCantMove_ = LockBox(this, "cbCantMove", kLockMove, model_);

    position_ = new QGroupBox(this);
    position_->setObjectName(QStringLiteral("gbPosition"));
    auto* sizes = new QGridLayout(position_);
    for (int i = 0; i < TPropertiesModel::kFieldCount; ++i) {
        labels_[i] = new QLabel(position_);
        labels_[i]->setObjectName(QLatin1String(kLabelNames[i]));
        fields_[i] = new QLineEdit(position_);
        fields_[i]->setObjectName(QLatin1String(kFieldNames[i]));
        const auto field = static_cast<TPropertiesModel::TField>(i);
        connect(fields_[i], &QLineEdit::textEdited, this,
                [this, field](const QString& text) { model_.EditField(field, text); });
        // Two fields per row: Top at row 0, columns 0 and 1; Left at row 0, columns 2 and 3; Width
        // and Height the same on row 1.
        sizes->addWidget(labels_[i], i / 2, (i % 2) * 2);
        sizes->addWidget(fields_[i], i / 2, (i % 2) * 2 + 1);
    }

    buttons_ = std::make_unique<TDialogButtons>(this, false);

    auto* top = new QGridLayout;
    top->addWidget(lbName_, 0, 0);
    top->addWidget(edit1_, 0, 1, 1, 2);
    top->addWidget(lbHint_, 1, 0);
    top->addWidget(expression_, 1, 1);
    top->addWidget(btnBuilder_, 1, 2);
    auto* locks = new QVBoxLayout;
    locks->addWidget(cbCantDelete_);
    locks->addWidget(cbCantEdit_);
    locks->addWidget(cbCantMove_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(locks);
    layout->addWidget(position_);
    layout->addWidget(buttons_->Box());
    // Registered only after every translated widget exists; the destructor removes it so no
    // language change reaches a destroyed dialog.
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

TfrmProperties::~TfrmProperties() { RemoveLanguageNotify(languageNotify_); }

bool TfrmProperties::Open(TControl* control)
{
    if (!model_.Open(control))
        return false;
    watch_.Watch(control);
    edit1_->setText(model_.Name());
    // Counts the shown name as already tried, so leaving the untouched field renames nothing.
    triedName_ = model_.Name();
    // Clears any red look left from an earlier opening.
    ShowName(false);
    expression_->setText(model_.Expression());
    const bool band = model_.ExpressionEnabled();
    lbHint_->setEnabled(band);
    expression_->setEnabled(band);
    btnBuilder_->setEnabled(model_.BuilderAvailable());
    cbCantDelete_->setChecked(model_.Locked(kLockDelete));
    cbCantEdit_->setChecked(model_.Locked(kLockResize));
    cbCantMove_->setChecked(model_.Locked(kLockMove));
    position_->setEnabled(model_.PositionEnabled());
    for (int i = 0; i < TPropertiesModel::kFieldCount; ++i) {
        const auto field = static_cast<TPropertiesModel::TField>(i);
        fields_[i]->setText(model_.FieldText(field));
        fields_[i]->setEnabled(model_.FieldEnabled(field));
        labels_[i]->setEnabled(model_.FieldEnabled(field));
    }
    return true;
}

bool TfrmProperties::Execute(TControl* control)
{
    if (!Open(control))
        return false;
    const bool ok = Ui().RunQtDialog(*this) == QDialog::Accepted;
    // The model's control is checked again because the watch may have cleared it while the dialog
    // ran.
    return ok && model_.Control();
}

void TfrmProperties::NameEntered()
{
    if (!model_.Control())
        return;
    // Recorded before the rename, whatever its outcome, so focus loss after a refusal does not
    // retry the same text.
    triedName_ = edit1_->text();
    if (model_.Rename(triedName_)) {
        ShowName(false);
        return;
    }
    ShowName(true);
    Ui().Beep();
}

bool TfrmProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            NameEntered();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmProperties::ShowName(bool refused)
{
    nameRefused_ = refused;
    // Starts from the dialog's palette each time, so an accepted name drops the red colours again.
    QPalette colors = palette();
    if (refused) {
        colors.setColor(QPalette::Base, QColor::fromRgb(kRefusedBackground));
        colors.setColor(QPalette::Text, Qt::white);
    }
    edit1_->setPalette(colors);
}

void TfrmProperties::BuilderClick()
{
    TCustomLumForm* main = LumMainForm();
    // Without a main form the builder gets nullptr; the expression field is refreshed only when
    // the builder reports a change.
    if (model_.RunBuilder(main ? main->ActiveDesignForm() : nullptr))
        expression_->setText(model_.Expression());
}

void TfrmProperties::Translate()
{
    setWindowTitle(LngText(33562));
    lbName_->setText(LngText(33560));
    lbHint_->setText(LngText(33561));
    // Each box takes its caption from id and its tooltip from id + 1.
    const std::pair<QCheckBox*, int> boxes[] = {{cbCantDelete_, 33554}, {cbCantMove_, 33556}, {cbCantEdit_, 33558}};
    for (const auto& [box, id] : boxes) {
        box->setText(LngText(id));
        box->setToolTip(LngText(id + 1));
    }
    btnBuilder_->setToolTip(LngText(33565));
    for (int i = 0; i < TPropertiesModel::kFieldCount; ++i)
        labels_[i]->setText(LngText(kFieldTexts[i]));
    buttons_->Translate();
}

}  // namespace lum
