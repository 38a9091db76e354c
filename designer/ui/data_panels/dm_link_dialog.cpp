/*
 * Lists the data modules that a report form links (left) and the application's other data modules
 * (right). Each item carries its object pointer in a custom data role. The link and unlink buttons
 * create or free TLumDataModuleLink components owned by the form, mark the form changed, and then
 * Refill rebuilds both lists from the current components, so a stale item pointer is never used
 * after a change. The form is held weakly, and every step checks that it still exists. Arrange
 * lays the widgets out by hand on each resize.
 */
#include "designer/ui/data_panels/dm_link_dialog.h"

#include "document/data_module.h"
#include "document/lum_reader.h"
#include "document/translation.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace lum {

namespace {

constexpr int kMargin = 6;
constexpr int kButtonWidth = 40;
// This role stores the raw TObject pointer for each list item, one role above Qt::UserRole.
constexpr int kObjectRole = Qt::UserRole + 1;

template <class T>
T* ObjectOf(const QListWidgetItem* item)
{
    // A null item gives null, and dynamic_cast gives null when the stored object is not of type T.
    return item ? dynamic_cast<T*>(static_cast<TObject*>(item->data(kObjectRole).value<void*>())) : nullptr;
}

void AddObjectItem(QListWidget* list, const QString& text, TObject* object)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(kObjectRole, QVariant::fromValue<void*>(object));
}

}  // namespace

TfrmDmLink::TfrmDmLink(TComponent* reportForm, QWidget* parent) : QDialog(parent), form_(reportForm)
{
    setObjectName(QStringLiteral("TfrmDmLink"));
    setWindowTitle(QStringLiteral("DataModules"));
    lbForm_ = new QListWidget(this);
    lbForm_->setObjectName(QStringLiteral("lbForm"));
    lbApp_ = new QListWidget(this);
    lbApp_->setObjectName(QStringLiteral("lbApp"));
    for (QListWidget* list : {lbForm_, lbApp_})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    buttonColumn_ = new QWidget(this);
    link_ = new QPushButton(QStringLiteral("<"), buttonColumn_);
    unlink_ = new QPushButton(QStringLiteral(">"), buttonColumn_);
    auto* column = new QVBoxLayout(buttonColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    column->addWidget(link_);
    column->addWidget(unlink_);
    column->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LngText(33264), QDialogButtonBox::AcceptRole);
    okBar_ = buttons;
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(link_, &QPushButton::clicked, this, &TfrmDmLink::LinkSelected);
    connect(unlink_, &QPushButton::clicked, this, &TfrmDmLink::UnlinkSelected);
    connect(lbForm_, &QListWidget::itemSelectionChanged, this, &TfrmDmLink::UpdateButtons);
    connect(lbApp_, &QListWidget::itemSelectionChanged, this, &TfrmDmLink::UpdateButtons);
    resize(420, 260);
    // The lists and the button states are filled once here; every later change goes through Refill
    // again.
    Refill();
}

void TfrmDmLink::Execute(TComponent* reportForm, QWidget* parent)
{
    // Without a report form the dialog is not shown at all.
    if (!reportForm)
        return;
    TfrmDmLink dialog(reportForm, parent);
    Ui().RunQtDialog(dialog);
}

void TfrmDmLink::Refill()
{
    lbForm_->clear();
    lbApp_->clear();
    // Modules already linked by the form are collected here so that they are left out of the
    // right-hand list.
    std::vector<const TLumDataModule*> linked;
    if (TComponent* form = form_.Get())
        for (TComponent* c : form->ComponentList())
            if (auto* link = dynamic_cast<TLumDataModuleLink*>(c)) {
                AddObjectItem(lbForm_, link->DmName(), link);
                linked.push_back(link->DataModule());
            }
    // Only the application's own components are scanned, so a data module is offered only once it
    // is loaded.
    for (TComponent* c : Application()->ComponentList())
        if (auto* module = dynamic_cast<TLumDataModule*>(c);
            module && std::find(linked.begin(), linked.end(), module) == linked.end())
            AddObjectItem(lbApp_, module->Name(), module);
    UpdateButtons();
}

void TfrmDmLink::LinkSelected()
{
    TComponent* form = form_.Get();
    if (!form)
        return;
    // Each selected module gets a new link with a name unique in the form. UpdateButtons enables
    // this button only when something is selected.
    for (QListWidgetItem* item : lbApp_->selectedItems())
        if (auto* module = ObjectOf<TLumDataModule>(item)) {
            auto* link = new TLumDataModuleLink(form);
            link->SetName(UniqueComponentName(form, link));
            link->SetDataModule(module);
        }
    SetChangedMark(form, true);
    // After Refill, the newly linked modules move from the right list to the left one.
    Refill();
}

void TfrmDmLink::UnlinkSelected()
{
    for (QListWidgetItem* item : lbForm_->selectedItems())
        if (auto* link = ObjectOf<TLumDataModuleLink>(item))
            link->Free();
    // The weak form may be gone by now; in that case only the lists are rebuilt.
    if (TComponent* form = form_.Get())
        SetChangedMark(form, true);
    Refill();
}

void TfrmDmLink::UpdateButtons()
{
    link_->setEnabled(!lbApp_->selectedItems().isEmpty());
    unlink_->setEnabled(!lbForm_->selectedItems().isEmpty());
}

void TfrmDmLink::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Arrange();
}

// lbForm takes half of the width beside the button column, lbApp the rest.
void TfrmDmLink::Arrange()
{
    // For example, at width 420 the free width is 420-24-40=356. lbForm then gets 178 at x=6, the
    // button column sits at x=190, and lbApp gets 178 at x=236; with an odd free width, lbApp
    // takes the extra pixel.
    const int w = width();
    const int okHeight = okBar_->sizeHint().height();
    const int listHeight = std::max(0, height() - 3 * kMargin - okHeight);
    const int free = std::max(0, w - 4 * kMargin - kButtonWidth);
    const int formWidth = free / 2;
    lbForm_->setGeometry(kMargin, kMargin, formWidth, listHeight);
    buttonColumn_->setGeometry(2 * kMargin + formWidth, kMargin, kButtonWidth, listHeight);
    lbApp_->setGeometry(3 * kMargin + formWidth + kButtonWidth, kMargin, free - formWidth, listHeight);
    okBar_->setGeometry(kMargin, height() - kMargin - okHeight, w - 2 * kMargin, okHeight);
}

}  // namespace lum
