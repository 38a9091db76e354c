/*
 * Backs the shared table and query panels, which edit a data set's name, database and master data
 * source. The constructor binds the panel's fill, write-back, create and delete handlers to the
 * TLumDsgnPanel hooks, and the control signals mark the panel modified. While filling_ is set,
 * those signals are ignored so that filling does not count as an edit. WriteBack checks the name
 * and the master before it writes anything, and it rolls back on failure. CreateObj makes each
 * data set together with a data source, and DeleteWithSource frees them as a pair.
 */
#include "designer/ui/data_panels/db_data_set_panel.h"

#include "designer/designer.h"
#include "framework/controls/form.h"
#include "framework/core/exceptions.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/session.h"
#include "framework/system/ui_services.h"

#include <QFormLayout>
#include <QLineEdit>

namespace lum {

namespace {

// The smallest n from 1 for which neither prefix + n nor "Ds" + n names a
// component of owner: a new data set and its data source share the number.
int NextFreeDataSetNumber(const TComponent* owner, const QString& prefix)
{
    // The loop always ends because some n is eventually free. For example, with Table1 and Ds2 in
    // the owner and prefix "Table", n=1 fails on Table1, n=2 fails on Ds2, and 3 is returned. A
    // null owner gives 1.
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        if (!owner || (!owner->FindComponent(prefix + number) && !owner->FindComponent(QStringLiteral("Ds") + number)))
            return n;
    }
}

// Deletes a data set only together with the data source that shows it.
void DeleteWithSource(TDataSet* ds, bool& deleted)
{
    // Without an owner, or without a source in the owner that shows ds, nothing is freed and
    // deleted stays false, so the manager knows the data set was kept.
    TComponent* owner = ds->Owner();
    if (!owner)
        return;
    for (TComponent* c : owner->ComponentList())
        if (auto* source = dynamic_cast<TDataSource*>(c); source && source->DataSet() == ds) {
            // The source is freed before the data set it points to, and only the first matching
            // source counts.
            source->Free();
            ds->Free();
            deleted = true;
            return;
        }
}

}  // namespace

const QString& TLumDBDataSetPanel::NoneItem()
{
    // This is a function-local static, so it is built once on first use and the same reference is
    // shared by every panel.
    static const QString none = QStringLiteral("[ None ]");
    return none;
}

TLumDBDataSetPanel::TLumDBDataSetPanel(QWidget* parent) : TLumEditPanel(parent)
{
    edName_ = new QLineEdit(this);
    edName_->setObjectName(QStringLiteral("edName"));
    cbDataBase_ = new TLumPanelCombo(QStringLiteral("cbDataBase"), this);
    cbMaster_ = new TLumPanelCombo(QStringLiteral("cbMaster"), this);
    form_ = new QFormLayout;

    // These hooks are how the manager reaches this panel; TLumDsgnPanel calls each hook only when
    // it is set.
    TLumDsgnPanel& d = DsgnPanel();
    d.OnPanelInit = [this] { InitPanel(); };
    d.OnComponentToPanel = [this] { Fill(); };
    d.OnPanelToComponent = [this] { WriteBack(); };
    d.OnCreateObj = [this](TComponent* owner, TDataSet*& made) { CreateObj(owner, made); };
    d.OnDeleteObj = [](TDataSet* ds, bool& deleted) { DeleteWithSource(ds, deleted); };

    connect(edName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The edit compares against name_, not against the control's previous text. With the query
        // panel, changing "table1" to "Table1" counts as a change; with the table panel it does
        // not.
        if (!filling_ && text.compare(name_, NameCaseMatters() ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            Modified();
    });
    // The text at entry is what onLeave compares against, so typing and then restoring the same
    // text marks nothing.
    cbDataBase_->onEnter = [this] { database_ = cbDataBase_->currentText(); };
    cbDataBase_->onLeave = [this] {
        if (cbDataBase_->currentText() != database_)
            DatabaseEdited(cbDataBase_->currentText());
    };
    // Typing on (or back) is a prefix edit, settled on leaving; choosing
    // another name from the list is a change at once.
    connect(cbDataBase_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Prefix edits are deferred to onLeave. For example, with database_ "DB", typing "DBX" or
        // "D" is skipped, while choosing "Other" from the list applies at once. PanelGuarded is
        // needed because this runs inside a Qt signal.
        if (filling_ || text == database_ || text.startsWith(database_) || database_.startsWith(text))
            return;
        PanelGuarded([&] { DatabaseEdited(text); });
    });
    cbMaster_->onEnter = [this] { FillMasterList(); };
    cbMaster_->onLeave = [this] {
        // MatchFixedString compares without case, so "ds1" is kept when the list holds "Ds1",
        // while text that matches no item is cleared.
        if (cbMaster_->findText(cbMaster_->currentText(), Qt::MatchFixedString) < 0)
            cbMaster_->setEditText(QString());
    };
    // Chosen from the list or typed: a change either way.
    connect(cbMaster_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (filling_)
            return;
        Modified();
        // Item 0 is NoneItem, so only an index above 0 means a data source; NoneItem itself (0)
        // and unknown text (-1) both give false.
        MasterChosen(cbMaster_->findText(text, Qt::MatchFixedString) > 0);
    });
}

TDBDataSet* TLumDBDataSetPanel::DataSet() const
{
    // The cast is needed because DsgnPanel() is non-const; it yields nullptr when no component is
    // set or the component is not a TDBDataSet.
    return dynamic_cast<TDBDataSet*>(const_cast<TLumDBDataSetPanel*>(this)->DsgnPanel().Component());
}

void TLumDBDataSetPanel::InitPanel()
{
    // Any failure to read the session's database names leaves an empty list rather than a failed
    // init.
    filling_ = true;
    TStringList names;
    try {
        Session()->GetDatabaseNames(&names);
    } catch (...) {
        names.Clear();
    }
    cbDataBase_->clear();
    cbDataBase_->addItems(names.ToStringList());
    cbDataBase_->setEditText(QString());
    cbMaster_->clear();
    edName_->clear();
    name_.clear();
    database_.clear();
    filling_ = false;
}

std::vector<std::pair<QString, TDataSource*>> TLumDBDataSetPanel::MasterSources(TDBDataSet* ds)
{
    std::vector<std::pair<QString, TDataSource*>> out;
    // With no data set or no owner there is nothing to search, so the result is empty.
    if (!ds || !ds->Owner())
        return out;
    TStringList found;
    auto* form = dynamic_cast<TCustomForm*>(ds->Owner());
    if (form && form->FormDesigner()) {
        GetComponentNames(form, &found, TDataSource::StaticClass(), true);
    } else {
        // A data set without a designer (a module being loaded, a test):
        // the sources of its own owner.
        for (TComponent* c : ds->Owner()->ComponentList())
            if (dynamic_cast<TDataSource*>(c))
                found.AddObject(c->Name(), c);
    }
    // A source that shows ds itself is left out, so ds is never offered as its own master.
    for (int i = 0; i < found.Count(); ++i)
        if (auto* source = dynamic_cast<TDataSource*>(found.Objects(i)); source && source->DataSet() != ds)
            out.emplace_back(found[i], source);
    return out;
}

void TLumDBDataSetPanel::FillMasterList()
{
    // NoneItem is always first, so indexes above 0 are data sources.
    QStringList items{NoneItem()};
    for (const auto& [name, source] : MasterSources(DataSet()))
        items << name;
    QStringList shown;
    for (int i = 0; i < cbMaster_->count(); ++i)
        shown << cbMaster_->itemText(i);
    // The same list stays as it is: entering again while its popup closes
    // must not take the chosen item away.
    if (shown == items)
        return;
    // The typed text survives the rebuild. wasFilling restores the caller's state, because Fill
    // calls this while already filling.
    const QString text = cbMaster_->currentText();
    const bool wasFilling = filling_;
    filling_ = true;
    cbMaster_->clear();
    cbMaster_->addItems(items);
    cbMaster_->setEditText(text);
    filling_ = wasFilling;
}

void TLumDBDataSetPanel::Fill()
{
    TDBDataSet* ds = DataSet();
    if (!ds)
        return;
    // The catch resets filling_ before rethrowing; otherwise a failure in FillOwn would leave
    // every change handler muted.
    filling_ = true;
    try {
        name_ = ds->Name();
        edName_->setText(name_);
        database_ = ds->DatabaseName();
        cbDataBase_->setEditText(database_);
        FillMasterList();
        QString master;
        // The master's displayed name is found by pointer. A master that is not among
        // MasterSources leaves the text empty.
        if (TDataSource* source = MasterOf(ds))
            for (const auto& [name, s] : MasterSources(ds))
                if (s == source)
                    master = name;
        cbMaster_->setEditText(master);
        FillOwn(ds);
    } catch (...) {
        filling_ = false;
        throw;
    }
    filling_ = false;
}

// Every value is checked before any is written, so a refused one leaves the
// data set as it was.
void TLumDBDataSetPanel::WriteBack()
{
    TDBDataSet* ds = DataSet();
    // TDsgnUpdate defers every Modified raised while writing to a single notice at the end of the
    // scope, including when an exception leaves it.
    if (filling_ || !ds)
        return;
    TDsgnUpdate update(DsgnPanel());
    ds->Close();

    const QString name = edName_->text().trimmed();
    TComponent* sameName = ds->Owner() ? ds->Owner()->FindComponent(name) : nullptr;
    // Finding ds itself under the name is allowed, so an unchanged name passes. Focus and
    // selection let the user retype at once.
    if (name.isEmpty() || !IsValidIdent(name) || (sameName && sameName != ds)) {
        edName_->setFocus();
        edName_->selectAll();
        if (RaisesOnBadName())
            throw EComponentError(name.isEmpty() || !IsValidIdent(name)
                                      ? QStringLiteral("'%1' is not a valid component name").arg(name)
                                      : QStringLiteral("A component named %1 already exists").arg(name));
        Ui().Beep();
        return;
    }
    TDataSource* master = nullptr;
    // An empty text or NoneItem leaves master null, which clears the master. A name is matched
    // without case, and a later equal name wins.
    if (const QString text = cbMaster_->currentText(); !text.isEmpty() && text != NoneItem())
        for (const auto& [masterName, source] : MasterSources(ds))
            if (masterName.compare(text, Qt::CaseInsensitive) == 0)
                master = source;
    try {
        // The cycle check runs before anything is written, so a refused master changes nothing.
        ds->CheckMasterCycle(master);
    } catch (...) {
        if (cbMaster_->lineEdit()) {
            cbMaster_->setFocus();
            cbMaster_->lineEdit()->selectAll();
        }
        throw;
    }

    // The old values are captured for the rollback below, which undoes the steps in reverse order
    // of writing.
    const QString oldName = ds->Name();
    const QString oldDatabase = ds->DatabaseName();
    TDataSource* oldMaster = MasterOf(ds);
    std::function<void()> restoreOwn;
    try {
        ds->SetName(name);
        ds->SetDatabaseName(cbDataBase_->currentText().trimmed());
        restoreOwn = WriteOwn(ds);
        SetMasterOf(ds, master);
    } catch (...) {
        // Not expected once the values were checked; still nothing stays
        // half-written.
        if (restoreOwn)
            restoreOwn();
        SetMasterOf(ds, oldMaster);
        ds->SetDatabaseName(oldDatabase);
        ds->SetName(oldName);
        throw;
    }
    // The remembered values follow the written ones, so later edits are compared with what the
    // data set now holds.
    name_ = ds->Name();
    database_ = ds->DatabaseName();
}

void TLumDBDataSetPanel::CreateObj(TComponent* owner, TDataSet*& made)
{
    if (!owner)
        return;
    // The data set and its source share n, for example Table3 with Ds3. The database is copied
    // from the first TDBDataSet in the owner, or left empty when there is none.
    const int n = NextFreeDataSetNumber(owner, NamePrefix());
    QString database;
    for (TComponent* c : owner->ComponentList())
        if (auto* other = dynamic_cast<TDBDataSet*>(c)) {
            database = other->DatabaseName();
            break;
        }
    TDBDataSet* ds = NewDataSet(owner);
    ds->SetName(NamePrefix() + QString::number(n));
    ds->SetDatabaseName(database);
    auto* source = new TDataSource(owner);
    source->SetName(QStringLiteral("Ds") + QString::number(n));
    source->SetDataSet(ds);
    made = ds;
}

void TLumDBDataSetPanel::DatabaseEdited(const QString& text)
{
    // database_ is updated first, so the onLeave check and the prefix test in editTextChanged
    // compare against the new text.
    database_ = text;
    Modified();
    DatabaseChanged();
}

}  // namespace lum
