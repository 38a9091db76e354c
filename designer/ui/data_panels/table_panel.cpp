/*
 * Lays out the name with a primary toggle, the database, table and index combos, the master, and a
 * master-detail button. Table and index names are loaded when the user enters their combo. Each
 * list is cached for the database, or database and table, it came from, and is dropped when those
 * change. Writing back sets the table and index names, turning the primary item or empty text into
 * no index, and returns a closure that restores the old values. The master-detail button writes
 * back, runs the link dialog and refills the panel when the user confirms.
 */
#include "designer/ui/data_panels/table_panel.h"

#include "designer/ui/data_panels/master_detail_dialog.h"
#include "document/translation.h"
#include "framework/core/strings.h"
#include "framework/data/session.h"
#include "framework/data/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lum {

TTablePanel::TTablePanel(QWidget* parent) : TLumDBDataSetPanel(parent)
{
    setObjectName(QStringLiteral("TTablePanel"));
    cbTableName_ = new TLumPanelCombo(QStringLiteral("cbTableName"), this);
    cbIndex_ = new TLumPanelCombo(QStringLiteral("cbIndex"), this);
    btnMasterDetail_ = new QPushButton(this);
    btnMasterDetail_->setObjectName(QStringLiteral("btnMasterDetail"));
    btnMasterDetail_->setEnabled(false);
    speedButton1_ = new QToolButton(this);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setCheckable(true);
    speedButton1_->setText(QStringLiteral("\u2605"));
    // Stays hidden until FillOwn knows whether the table belongs to a data module.
    speedButton1_->setVisible(false);
    nameLabel_ = new QLabel(this);
    for (QLabel*& label : labels_)
        label = new QLabel(this);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(edName(), 1);
    nameRow->addWidget(speedButton1_);
    Form()->addRow(nameLabel_, nameRow);
    Form()->addRow(labels_[0], cbDataBase());
    Form()->addRow(labels_[1], cbTableName_);
    Form()->addRow(labels_[2], cbIndex_);
    Form()->addRow(labels_[3], cbMaster());
    Form()->addRow(labels_[4], btnMasterDetail_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Form());
    layout->addStretch();

    cbTableName_->onEnter = [this] {
        // The text on entry is remembered so onLeave can tell whether the table really changed.
        tableName_ = cbTableName_->currentText();
        LoadTableNames();
    };
    cbTableName_->onLeave = [this] {
        // Leaving with the same text changes nothing. A different table marks the panel modified
        // and drops the index list and index text, which belonged to the old table.
        if (cbTableName_->currentText() == tableName_)
            return;
        tableName_ = cbTableName_->currentText();
        Modified();
        ForgetIndexes();
        cbIndex_->setEditText(QString());
    };
    cbIndex_->onEnter = [this] { LoadIndexNames(); };
    // Typing an index marks the panel modified, except while the panel is being filled.
    connect(cbIndex_, &QComboBox::editTextChanged, this, [this] {
        if (!Filling())
            Modified();
    });
    connect(btnMasterDetail_, &QPushButton::clicked, this, [this] { PanelGuarded([this] { MasterDetailClicked(); }); });
    connect(speedButton1_, &QToolButton::clicked, this,
            [this](bool down) { PanelGuarded([this, down] { PrimaryToggled(down); }); });
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

TTablePanel::~TTablePanel() { RemoveLanguageNotify(languageNotify_); }

// The list entry for the primary index. WriteOwn turns it into an empty IndexName.
QString TTablePanel::PrimaryItem() { return QStringLiteral("[ ") + LngText(33029) + QStringLiteral(" ]"); }

TTable* TTablePanel::Table() const { return dynamic_cast<TTable*>(DataSet()); }

void TTablePanel::Translate()
{
    nameLabel_->setText(LngText(33329));
    // Each label uses one id for its text and the next id for its tooltip. For example, labels_[1]
    // gets 33365 and 33366.
    const int ids[] = {33363, 33365, 33367, 33369};
    for (int i = 0; i < 4; ++i) {
        labels_[i]->setText(LngText(ids[i]));
        labels_[i]->setToolTip(LngText(ids[i] + 1));
    }
    cbDataBase()->setToolTip(LngText(33364));
    cbTableName_->setToolTip(LngText(33366));
    cbIndex_->setToolTip(LngText(33368));
    cbMaster()->setToolTip(LngText(33370));
    btnMasterDetail_->setText(LngText(33371));
    btnMasterDetail_->setToolTip(LngText(33372));
    speedButton1_->setToolTip(LngText(33616));
}

TDBDataSet* TTablePanel::NewDataSet(TComponent* owner) const { return new TTable(owner); }

TDataSource* TTablePanel::MasterOf(TDBDataSet* ds) const
{
    auto* t = dynamic_cast<TTable*>(ds);
    return t ? t->MasterSource() : nullptr;
}

void TTablePanel::SetMasterOf(TDBDataSet* ds, TDataSource* source) const
{
    if (auto* t = dynamic_cast<TTable*>(ds))
        t->SetMasterSource(source);
}

void TTablePanel::LoadTableNames()
{
    const QString database = cbDataBase()->currentText();
    // Names are fetched once per database. Entering again with the same database reuses the list.
    if (tablesLoaded_ && tablesOf_ == database)
        return;
    tablesLoaded_ = true;
    tablesOf_ = database;
    TStringList names;
    // A failed lookup or an empty database gives an empty list but still counts as loaded, so it
    // is not retried until the database changes.
    try {
        if (!database.isEmpty())
            Session()->GetTableNames(database, QStringLiteral("*.*"), false, true, &names);
    } catch (...) {
        names.Clear();
    }
    // clear() also wipes the editable text, so the typed name is saved and put back.
    const QString text = cbTableName_->currentText();
    cbTableName_->clear();
    cbTableName_->addItems(names.ToStringList());
    cbTableName_->setEditText(text);
}

void TTablePanel::LoadIndexNames()
{
    // The key joins database and table with a newline. FillOwn builds the same key to decide
    // whether the cached indexes still apply.
    const QString key = cbDataBase()->currentText() + QLatin1Char('\n') + cbTableName_->currentText();
    if (indexesLoaded_ && indexesOf_ == key)
        return;
    indexesLoaded_ = true;
    indexesOf_ = key;
    QStringList items;
    try {
        // A throwaway table, owned and freed at the end of the scope, reads the index names
        // without touching the edited table.
        TOwned<TTable> probe(new TTable(nullptr));
        probe->SetDatabaseName(cbDataBase()->currentText());
        probe->SetTableName(cbTableName_->currentText());
        TStringList names;
        probe->GetIndexNames(&names);
        // The primary item comes first. A failure leaves the list empty, not even the primary
        // item.
        items << PrimaryItem() << names.ToStringList();
    } catch (...) {
        items.clear();
    }
    const QString text = cbIndex_->currentText();
    // The blocker keeps the refill from firing editTextChanged, and with it Modified.
    const QSignalBlocker quiet(cbIndex_);
    cbIndex_->clear();
    cbIndex_->addItems(items);
    cbIndex_->setEditText(text);
}

void TTablePanel::ForgetIndexes()
{
    indexesLoaded_ = false;
    cbIndex_->clear();
}

void TTablePanel::DatabaseChanged()
{
    // A new database invalidates the table list, the chosen table and the index list together.
    tablesLoaded_ = false;
    cbTableName_->clear();
    cbTableName_->setEditText(QString());
    tableName_.clear();
    ForgetIndexes();
}

void TTablePanel::MasterChosen(bool some) { btnMasterDetail_->setEnabled(some); }

void TTablePanel::FillOwn(TDBDataSet* ds)
{
    auto* t = static_cast<TTable*>(ds);
    const bool module = DsgnPanel().ReportDataSet(t, TLumDsgnPanel::kIsDataModule);
    speedButton1_->setVisible(!module);
    speedButton1_->setChecked(!module && DsgnPanel().ReportDataSet(t, TLumDsgnPanel::kIsPrimary));
    // Only a different database invalidates the table list. The index list is dropped when either
    // the database or the table differs from the ones it was loaded for.
    if (tablesOf_ != t->DatabaseName())
        tablesLoaded_ = false;
    tableName_ = t->TableName();
    cbTableName_->setEditText(tableName_);
    if (indexesOf_ != t->DatabaseName() + QLatin1Char('\n') + t->TableName())
        ForgetIndexes();
    // A stored index name is shown. Otherwise the first list entry is selected (the primary item
    // when indexes are loaded), or the text is left empty.
    if (!t->IndexName().isEmpty())
        cbIndex_->setEditText(t->IndexName());
    else if (cbIndex_->count() > 0)
        cbIndex_->setCurrentIndex(0);
    else
        cbIndex_->setEditText(QString());
    // The button is enabled only for a master source that has a data set.
    btnMasterDetail_->setEnabled(t->MasterSource() && t->MasterSource()->DataSet());
}

std::function<void()> TTablePanel::WriteOwn(TDBDataSet* ds)
{
    auto* t = static_cast<TTable*>(ds);
    const QString oldTable = t->TableName();
    const QString oldIndex = t->IndexName();
    const QString oldFields = t->IndexFieldNames();
    t->SetTableName(cbTableName_->currentText().trimmed());
    const QString index = cbIndex_->currentText().trimmed();
    // The primary item and empty text both mean no index name. Any other text is taken as the
    // index name.
    if (index == PrimaryItem())
        t->SetIndexName(QString());
    else if (!index.isEmpty())
        t->SetIndexName(index);
    else
        t->SetIndexName(QString());
    // The undo puts back the table and index names. It restores IndexFieldNames only when the old
    // index name was empty.
    return [t, oldTable, oldIndex, oldFields] {
        t->SetTableName(oldTable);
        t->SetIndexName(oldIndex);
        if (oldIndex.isEmpty())
            t->SetIndexFieldNames(oldFields);
    };
}

void TTablePanel::MasterDetailClicked()
{
    // Writing back first lets the dialog see the table and index as currently typed.
    WriteBack();
    TTable* t = Table();
    if (!t)
        return;
    TDataSet* master = t->MasterSource() ? t->MasterSource()->DataSet() : nullptr;
    // On confirmation the panel is marked modified and refilled from the component, which the
    // dialog has changed.
    if (TfrmMasterDetail::Execute(master, t, this)) {
        Modified();
        DsgnPanel().OnComponentToPanel();
    }
}

void TTablePanel::PrimaryToggled(bool down)
{
    // The toggle is recorded on the report's data set, not on the table.
    if (TTable* t = Table())
        DsgnPanel().ReportDataSet(t, TLumDsgnPanel::kSetPrimary, down);
}

}  // namespace lum
