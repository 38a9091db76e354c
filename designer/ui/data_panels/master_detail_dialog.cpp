/*
 * Edits a table's master link: its fields from an index are paired with the master data set's
 * fields. The three lists are the unpaired detail fields of the chosen index, the unpaired master
 * fields, and the joined pairs, each joined as detail text, kArrow, master text. A master that was
 * closed is opened for the dialog, and ReleaseMaster closes it again afterwards. Construction
 * fills the indexes, the fields and the pairs already stored in MasterFields. Accepting calls
 * Apply, which writes MasterFields and IndexName to the table; an error is shown and the dialog
 * stays open.
 */
#include "designer/ui/data_panels/master_detail_dialog.h"

#include "document/run_data_sets.h"
#include "document/translation.h"
#include "framework/core/strings.h"
#include "framework/data/field_defs.h"
#include "framework/data/table.h"
#include "framework/system/ui_services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

namespace {

QListWidget* FieldList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

// A null item reads as empty text, so callers need no null check.
QString TextOf(const QListWidgetItem* item) { return item ? item->text() : QString(); }

}  // namespace

TfrmMasterDetail::TfrmMasterDetail(TDataSet* master, TTable* table, QWidget* parent)
    : QDialog(parent), masterSet_(master), table_(table)
{
    setObjectName(QStringLiteral("TfrmMasterDetail"));
    setWindowTitle(LngText(33255));
    indexes_ = new QComboBox(this);
    indexes_->setObjectName(QStringLiteral("Indexes"));
    detail_ = FieldList(this, "Detail");
    master_ = FieldList(this, "Master");
    joined_ = FieldList(this, "JoinedFields");
    add_ = new QPushButton(QStringLiteral("&Add"), this);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    clear_ = new QPushButton(QStringLiteral("C&lear"), this);
    add_->setObjectName(QStringLiteral("btnAdd"));
    delete_->setObjectName(QStringLiteral("btnDelete"));
    clear_->setObjectName(QStringLiteral("btnClear"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LngText(33264), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(LngText(33266), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available indexes"), this), 0, 0, 1, 2);
    grid->addWidget(indexes_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Detail fields"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Master fields"), this), 2, 2);
    grid->addWidget(detail_, 3, 0);
    auto* addColumn = new QVBoxLayout;
    addColumn->addStretch();
    addColumn->addWidget(add_);
    addColumn->addStretch();
    grid->addLayout(addColumn, 3, 1);
    grid->addWidget(master_, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Joined fields"), this), 4, 0, 1, 3);
    grid->addWidget(joined_, 5, 0, 1, 2);
    auto* pairColumn = new QVBoxLayout;
    pairColumn->addWidget(delete_);
    pairColumn->addWidget(clear_);
    pairColumn->addStretch();
    grid->addLayout(pairColumn, 5, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(add_, &QPushButton::clicked, this, &TfrmMasterDetail::AddPair);
    connect(delete_, &QPushButton::clicked, this, &TfrmMasterDetail::DeletePair);
    connect(clear_, &QPushButton::clicked, this, &TfrmMasterDetail::ClearPairs);
    connect(detail_, &QListWidget::itemSelectionChanged, this, &TfrmMasterDetail::UpdateButtons);
    connect(master_, &QListWidget::itemSelectionChanged, this, &TfrmMasterDetail::UpdateButtons);
    connect(joined_, &QListWidget::itemSelectionChanged, this, &TfrmMasterDetail::UpdateButtons);
    // accept runs only after Apply succeeds; otherwise the error is shown and the user can correct
    // the pairs.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        try {
            Apply();
            accept();
        } catch (...) {
            ShowCurrentException();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A set-up that fails half-way leaves what it filled, still usable.
    try {
        // The master is closed again later only if it was closed before and opening it succeeded;
        // a failed open clears the flag.
        closeMaster_ = !masterSet_->Active();
        if (!OpenDataSet(masterSet_, [](TDataSet*, const QString& message) { Ui().ShowMessage(message); }))
            closeMaster_ = false;
    } catch (...) {
        ShowCurrentException();
    }
    try {
        FillIndexes();
        FillFields();
        RestorePairs();
    } catch (...) {
        ShowCurrentException();
    }
    // This is connected only after the initial fill, so selecting the table's index in FillIndexes
    // cannot clear the pairs that RestorePairs restored.
    connect(indexes_, &QComboBox::currentIndexChanged, this, [this] {
        try {
            IndexChanged();
        } catch (...) {
            ShowCurrentException();
        }
    });
    UpdateButtons();
}

TfrmMasterDetail::~TfrmMasterDetail() = default;

bool TfrmMasterDetail::Execute(TDataSet* master, TTable* table, QWidget* parent)
{
    if (!master || !table) {
        Ui().ShowMessage(QStringLiteral("Master not assigned"));
        return false;
    }
    TfrmMasterDetail dialog(master, table, parent);
    const bool ok = Ui().RunQtDialog(dialog) == QDialog::Accepted;
    // ReleaseMaster runs whether the dialog was accepted or cancelled.
    dialog.ReleaseMaster();
    return ok;
}

void TfrmMasterDetail::ReleaseMaster()
{
    if (closeMaster_ && masterSet_) {
        // Clearing the flag first makes a second call do nothing.
        closeMaster_ = false;
        CloseDataSet(masterSet_, [](TDataSet*, const QString& message) { Ui().ShowMessage(message); });
    }
}

void TfrmMasterDetail::FillIndexes()
{
    const QSignalBlocker block(indexes_);
    indexes_->clear();
    // Row 0 is the fixed entry that FillFields reads as the table's primary index.
    indexes_->addItem(LngText(33029));
    TIndexDefs* defs = table_->IndexDefs();
    // The definitions are refreshed only when none are loaded yet.
    if (defs->Count() == 0)
        defs->Update();
    // The primary index is the first entry; a table without a primary key
    // keeps all its indexes.
    for (int i = 0; i < defs->Count(); ++i)
        if (!defs->Items(i)->Options().Contains(ixPrimary))
            indexes_->addItem(defs->Items(i)->Name());
    // For example, if IndexName "ByCust" lands in row 2, row 2 is selected; an empty or unknown
    // name (-1) selects row 0.
    const int current = table_->IndexName().isEmpty() ? -1 : indexes_->findText(table_->IndexName());
    indexes_->setCurrentIndex(current > 0 ? current : 0);
}

void TfrmMasterDetail::FillFields()
{
    detail_->clear();
    master_->clear();
    TIndexDefs* defs = table_->IndexDefs();
    const TIndexDef* index = nullptr;
    // An index name that is not found gives no detail fields at all.
    if (indexes_->currentIndex() > 0) {
        const int at = defs->IndexOf(indexes_->currentText());
        index = at >= 0 ? defs->Items(at) : nullptr;
    } else
        index = defs->Primary();
    if (index)
        detail_->addItems(SplitFieldNames(index->Fields()));
    master_->addItems(MasterFieldNames());
}

QStringList TfrmMasterDetail::MasterFieldNames() const
{
    TStringList names;
    masterSet_->GetFieldNames(&names);
    return names.ToStringList();
}

void TfrmMasterDetail::RestorePairs()
{
    // Pairs are rebuilt in order: each master field found, compared without case, takes the
    // current first detail field. For example, MasterFields "A;B" with index fields X;Y restores X
    // with A and Y with B. A master field that is not found uses no detail field.
    for (const QString& masterField : SplitFieldNames(table_->MasterFields())) {
        const QList<QListWidgetItem*> found = master_->findItems(masterField, Qt::MatchFixedString);
        if (found.isEmpty() || detail_->count() == 0)
            continue;
        const QString detailField = detail_->item(0)->text();
        joined_->addItem(detailField + QLatin1String(kArrow) + found.front()->text());
        delete detail_->takeItem(0);
        delete master_->takeItem(master_->row(found.front()));
    }
}

void TfrmMasterDetail::IndexChanged()
{
    // Pairs made for the old index are dropped, because the detail fields change with the index.
    joined_->clear();
    FillFields();
    UpdateButtons();
}

void TfrmMasterDetail::AddPair()
{
    QListWidgetItem* d = detail_->currentItem();
    QListWidgetItem* m = master_->currentItem();
    // Both lists need a current item that is also selected; an item that is only current is not
    // enough.
    if (!d || !m || !d->isSelected() || !m->isSelected())
        return;
    joined_->addItem(d->text() + QLatin1String(kArrow) + m->text());
    delete detail_->takeItem(detail_->row(d));
    delete master_->takeItem(master_->row(m));
    UpdateButtons();
}

void TfrmMasterDetail::DeletePair()
{
    QListWidgetItem* pair = joined_->currentItem();
    if (!pair)
        return;
    const QString text = pair->text();
    // The text is split at the first kArrow. The detail field goes back on top and the master
    // field goes to the end.
    const int arrow = text.indexOf(QLatin1String(kArrow));
    detail_->insertItem(0, text.left(arrow));
    master_->addItem(text.mid(arrow + int(qstrlen(kArrow))));
    delete joined_->takeItem(joined_->row(pair));
    UpdateButtons();
}

void TfrmMasterDetail::ClearPairs()
{
    while (joined_->count() > 0) {
        // Deleting from the last pair puts the detail fields back in their index order: with pairs
        // X/A and Y/B, Y goes back first and X is then inserted above it.
        joined_->setCurrentRow(joined_->count() - 1);
        DeletePair();
    }
}

void TfrmMasterDetail::Apply()
{
    QStringList masterFields;
    // Only the master side of each pair is kept, in joined order; the detail side follows from the
    // index's field order. For example, X/A and Y/B give "A;B".
    for (int i = 0; i < joined_->count(); ++i) {
        const QString text = joined_->item(i)->text();
        masterFields << text.mid(text.indexOf(QLatin1String(kArrow)) + int(qstrlen(kArrow)));
    }
    // The table is closed before its link properties change. IndexFieldNames is cleared so that
    // IndexName takes effect, and row 0 writes an empty name, which selects the primary index.
    table_->Close();
    table_->SetMasterFields(masterFields.join(QLatin1Char(';')));
    table_->SetIndexFieldNames(QString());
    table_->SetIndexName(indexes_->currentIndex() > 0 ? indexes_->currentText() : QString());
}

void TfrmMasterDetail::UpdateButtons()
{
    // Add is enabled only when both field lists have a selected, non-empty current item, which
    // matches the check in AddPair.
    add_->setEnabled(!TextOf(detail_->currentItem()).isEmpty() && !TextOf(master_->currentItem()).isEmpty() &&
                     detail_->currentItem()->isSelected() && master_->currentItem()->isSelected());
    delete_->setEnabled(joined_->currentItem() != nullptr);
    clear_->setEnabled(joined_->count() > 0);
}

}  // namespace lum
