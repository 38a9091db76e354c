/*
 * Manages the label library in a dialog with two lists: groups on one side, and on the other the
 * sheets of the current group with the selected sheet's sizes below. shown_ holds the current
 * group's sheets in list order, and Selected() indexes it by the sheet list's current row, so
 * every reload or edit must keep the two in step. Each library write goes through Change, which
 * turns an Exception into a message box, and the lists are updated only after a write succeeds.
 * After OK, ApplyToReport copies the selected sheet onto a report. InstallLabelSheetManager wires
 * the dialog into the designer's hook.
 */
#include "shell/ui/label_manager.h"

#include "designer/component_editors.h"
#include "designer/design_form.h"
#include "document/translation.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "framework/system/ui_services.h"
#include "shell/ui/label_editor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

namespace {

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Asks a yes/no question built from text textId with name formatted in; only IDYES returns true.
bool AskYes(int textId, const QString& name)
{
    return Ui().MessageBox(LngFormat(textId, {Variant(name)}), LngText(33284), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

TfrmLumEtikManager::TfrmLumEtikManager(std::unique_ptr<TLabelLibrary> library, QWidget* parent)
    : QDialog(parent), library_(std::move(library))
{
    setObjectName(QStringLiteral("frmLumEtikManager"));
    setWindowTitle(LngText(33130));

    auto* groupBox = new QGroupBox(QStringLiteral("Groups"), this);
    groups_ = new QListWidget(groupBox);
    groups_->setObjectName(QStringLiteral("Groups"));
    edGroup_ = new QLineEdit(groupBox);
    edGroup_->setObjectName(QStringLiteral("edGroup"));
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(NewButton(groupBox, "btnAddGroup", QStringLiteral("Add")));
    groupButtons->addWidget(NewButton(groupBox, "btnEditGroup", QStringLiteral("Rename")));
    groupButtons->addWidget(NewButton(groupBox, "btnDelGroup", QStringLiteral("Delete")));
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addWidget(groups_);
    groupLayout->addWidget(edGroup_);
    groupLayout->addLayout(groupButtons);

    auto* sheetBox = new QGroupBox(QStringLiteral("Label sheets"), this);
    sheets_ = new QListWidget(sheetBox);
    sheets_->setObjectName(QStringLiteral("lbEtik"));
    auto* sheetButtons = new QHBoxLayout;
    sheetButtons->addWidget(NewButton(sheetBox, "btnAdd", QStringLiteral("New")));
    sheetButtons->addWidget(NewButton(sheetBox, "btnEdit", QStringLiteral("Edit")));
    sheetButtons->addWidget(NewButton(sheetBox, "btnDelete", QStringLiteral("Delete")));
    isMM_ = new QCheckBox(QStringLiteral("Millimetres"), sheetBox);
    isMM_->setObjectName(QStringLiteral("IsMM"));
    isMM_->setChecked(!QRImperialLocale());
    auto* facts = new QFormLayout;
    const char* captions[kInfoCount] = {"Labels", "Label width", "Label height", "Paper width", "Paper length"};
    for (int i = 0; i < kInfoCount; ++i) {
        info_[i] = new QLabel(sheetBox);
        info_[i]->setObjectName(QStringLiteral("lblInfo%1").arg(i));
        facts->addRow(QLatin1String(captions[i]), info_[i]);
    }
    auto* sheetLayout = new QVBoxLayout(sheetBox);
    sheetLayout->addWidget(sheets_);
    sheetLayout->addLayout(sheetButtons);
    sheetLayout->addWidget(isMM_);
    sheetLayout->addLayout(facts);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = NewButton(this, "btnOK", LngText(33264));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(NewButton(this, "btnCancel", LngText(33266)), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lists = new QHBoxLayout;
    lists->addWidget(groupBox);
    lists->addWidget(sheetBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(buttons);

    // Exceptions never cross the event loop: every change goes through Change.
    connect(groups_, &QListWidget::currentRowChanged, this, [this](int row) { SelectGroup(row); });
    connect(sheets_, &QListWidget::currentRowChanged, this, [this] { ShowInfo(); });
    connect(sheets_, &QListWidget::itemDoubleClicked, this, [this] { EditClick(); });
    connect(edGroup_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(isMM_, &QCheckBox::toggled, this, [this] { ShowInfo(); });
    connect(Button("btnAddGroup"), &QPushButton::clicked, this, [this] { AddGroupClick(); });
    connect(Button("btnEditGroup"), &QPushButton::clicked, this, [this] { RenameGroupClick(); });
    connect(Button("btnDelGroup"), &QPushButton::clicked, this, [this] { DeleteGroupClick(); });
    connect(Button("btnAdd"), &QPushButton::clicked, this, [this] { AddClick(); });
    connect(Button("btnEdit"), &QPushButton::clicked, this, [this] { EditClick(); });
    connect(Button("btnDelete"), &QPushButton::clicked, this, [this] { DeleteClick(); });

    groups_->addItems(library_->GroupNames());
    // currentRowChanged is already connected here, so selecting row 0 loads that group through
    // SelectGroup. The LoadGroup call after it handles an empty library, where the row stays -1,
    // no signal fires, and the buttons still need setting.
    groups_->setCurrentRow(groups_->count() > 0 ? 0 : -1);
    LoadGroup();
}

// Finds a child button by the object name NewButton gave it.
QPushButton* TfrmLumEtikManager::Button(const char* name) const { return findChild<QPushButton*>(QLatin1String(name)); }

QString TfrmLumEtikManager::GroupName() const
{
    return groups_->currentItem() ? groups_->currentItem()->text() : QString();
}

// Returns null when no sheet row is current or the row lies past shown_. The pointer points into
// shown_, so it no longer refers to the same sheet once LoadGroup replaces shown_.
const TLumEtikInfo* TfrmLumEtikManager::Selected() const
{
    const int row = sheets_->currentRow();
    return row >= 0 && row < static_cast<int>(shown_.size()) ? &shown_[static_cast<size_t>(row)] : nullptr;
}

// This runs both from the group list's signal and from code. A different index only moves the list
// row; the signal that follows re-enters here with a matching index, which fills the name field
// and loads the sheets.
void TfrmLumEtikManager::SelectGroup(int index)
{
    if (index != groups_->currentRow()) {
        groups_->setCurrentRow(index);
        return;  // the list's signal comes back here
    }
    edGroup_->setText(GroupName());
    LoadGroup();
}

void TfrmLumEtikManager::LoadGroup()
{
    shown_ = library_->Definitions(GroupName());
    // The blocker stops the clear-and-refill from calling ShowInfo on every row change; ShowInfo
    // runs once at the end instead.
    const QSignalBlocker quiet(sheets_);
    sheets_->clear();
    for (const TLumEtikInfo& sheet : shown_)
        sheets_->addItem(sheet.ListedName());
    sheets_->setCurrentRow(shown_.empty() ? -1 : 0);
    ShowInfo();
}

void TfrmLumEtikManager::ShowInfo()
{
    const TLumEtikInfo* sheet = Selected();
    // Every fact is cleared first, so with no selection, or with a paper that has no size, those
    // fields stay blank.
    for (QLabel* label : info_)
        label->clear();
    if (sheet) {
        const bool mm = isMM_->isChecked();
        info_[kSize]->setText(QStringLiteral("%1 x %2").arg(sheet->columns).arg(sheet->rows));
        info_[kLabelWidth]->setText(LengthText(ShownLength(sheet->width, mm), mm));
        info_[kLabelHeight]->setText(LengthText(ShownLength(sheet->vpitch, mm), mm));
        // Custom paper has no size of its own.
        const auto paper = static_cast<TQRPaperSize>(sheet->paper);
        if (sheet->paper >= 1 && sheet->paper <= 27 && QRPaperWidthMM(paper) > 0) {
            // Paper sizes come in millimetres and are divided by 25.4 for inches, so 210 mm shows
            // as about 8.27.
            const double factor = mm ? 1 : 1 / 25.4;
            info_[kPaperWidth]->setText(LengthText(QRPaperWidthMM(paper) * factor, mm));
            info_[kPaperLength]->setText(LengthText(QRPaperLengthMM(paper) * factor, mm));
        }
    }
    UpdateButtons();
}

void TfrmLumEtikManager::UpdateButtons()
{
    const QString name = edGroup_->text();
    // A group name is free when it is a valid label name and the library has no group by that
    // name. Add needs a free name, and Rename needs a free name and a current group.
    const bool free = IsValidLabelName(name) && library_->GroupGuid(name).isEmpty();
    Button("btnAddGroup")->setEnabled(free);
    Button("btnEditGroup")->setEnabled(free && groups_->currentItem());
    Button("btnDelGroup")->setEnabled(groups_->currentItem() != nullptr);
    Button("btnAdd")->setEnabled(groups_->currentItem() != nullptr);
    // Edit and Delete are enabled whenever the group has sheets; their handlers return early when
    // no sheet is selected.
    Button("btnEdit")->setEnabled(!shown_.empty());
    Button("btnDelete")->setEnabled(!shown_.empty());
}

template <class F>
bool TfrmLumEtikManager::Change(F change)
{
    // Returns true after change runs. If change throws an Exception, this shows an error box with
    // the dialog's title and returns false, so callers touch the lists only on success.
    try {
        change();
        return true;
    } catch (const Exception& e) {
        Ui().MessageBox(e.Message(), windowTitle(), MB_OK | MB_ICONERROR);
        return false;
    }
}

void TfrmLumEtikManager::AddGroupClick()
{
    const QString name = edGroup_->text();
    if (!Change([&] { library_->AddGroup(name); }))
        return;
    // The new group goes at the end of the list. Selecting it re-enters SelectGroup, which puts
    // the name back into edGroup_ and loads the group's sheets.
    groups_->addItem(name);
    edGroup_->clear();
    groups_->setCurrentRow(groups_->count() - 1);
}

void TfrmLumEtikManager::RenameGroupClick()
{
    const QString name = edGroup_->text();
    if (!groups_->currentItem() || !Change([&] { library_->RenameGroup(GroupName(), name); }))
        return;
    groups_->currentItem()->setText(name);
    UpdateButtons();
}

void TfrmLumEtikManager::DeleteGroupClick()
{
    const QString name = GroupName();
    if (name.isEmpty() || !AskYes(33632, name) || !Change([&] { library_->DeleteGroup(name); }))
        return;
    // takeItem hands over the item, so it is deleted here. The first remaining group is then
    // selected and the sheets are reloaded.
    delete groups_->takeItem(groups_->currentRow());
    groups_->setCurrentRow(groups_->count() > 0 ? 0 : -1);
    LoadGroup();
}

void TfrmLumEtikManager::AddClick()
{
    if (GroupName().isEmpty())
        return;
    // A new sheet starts as a copy of the selected one, or as the built-in values when nothing is
    // selected. It always gets a fresh guid, so it never shares the guid of the sheet it copied.
    TLumEtikInfo sheet = Selected() ? *Selected() : TLumEtikInfo{{}, 9, {}, 100, 100, 600, 650, 3, 7, 380};
    sheet.guid = Ui().CreateGuid();
    if (!TfrmEtikConf::EditEtik(sheet, isMM_->isChecked(), this))
        return;
    if (!Change([&] { library_->WriteDefinition(GroupName(), sheet); }))
        return;
    // After the reload the new sheet sits wherever the library lists it, and the loop selects it
    // by guid.
    LoadGroup();
    for (size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].guid == sheet.guid)
            sheets_->setCurrentRow(static_cast<int>(i));
}

void TfrmLumEtikManager::EditClick()
{
    if (!Selected())
        return;
    // The row is saved before the editor runs. After a successful write, only that row of shown_
    // and of the list is replaced, without reloading the group.
    const int row = sheets_->currentRow();
    TLumEtikInfo sheet = *Selected();
    if (!TfrmEtikConf::EditEtik(sheet, isMM_->isChecked(), this))
        return;
    if (!Change([&] { library_->WriteDefinition(GroupName(), sheet); }))
        return;
    shown_[static_cast<size_t>(row)] = sheet;
    sheets_->item(row)->setText(sheet.ListedName());
    ShowInfo();
}

void TfrmLumEtikManager::DeleteClick()
{
    const TLumEtikInfo* sheet = Selected();
    if (!sheet || !AskYes(33633, sheet->name))
        return;
    // The guid is copied out of shown_ before the write; LoadGroup then rebuilds the list without
    // the deleted sheet.
    const QString guid = sheet->guid;
    if (Change([&] { library_->DeleteDefinition(GroupName(), guid); }))
        LoadGroup();
}

// Each library change is written as it happens, so changes made in the dialog stay even when it
// closes with Cancel.
bool TfrmLumEtikManager::Execute() { return Ui().RunQtDialog(*this) == QDialog::Accepted; }

// Returns false for a null report, for no selected sheet, or for an Exception from
// ApplyLabelSheet, which is reported in a message first.
bool TfrmLumEtikManager::ApplyToReport(TCustomQReport* report)
{
    const TLumEtikInfo* sheet = Selected();
    if (!report || !sheet)
        return false;
    return Change([&] { ApplyLabelSheet(report, *sheet); });
}

void InstallLabelSheetManager()
{
    // The manager exists only for the duration of the hook call. When OK closes it and the sheet
    // applies, a report owned by a design form marks that form modified and refreshes its handles.
    SetLabelSheetManagerHook([](TCustomQReport* report) {
        TfrmLumEtikManager manager;
        if (!manager.Execute() || !manager.ApplyToReport(report))
            return;
        if (auto* form = dynamic_cast<TCustomLumDesignForm*>(report->Owner())) {
            form->Modified();
            form->RefreshHandles();
        }
    });
}

}  // namespace lum
