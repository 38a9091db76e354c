/*
 * TTable turns its properties into one SELECT over one table; the properties are registered by
 * name through LUM_REGISTER. TableName may change only while closed and clears the cached
 * definitions. The index and master setters requery an open table. PrepareStatement reloads the
 * catalog field and index definitions, takes the order from IndexFields, adds a WHERE that equates
 * the leading index fields with the master's current values, and adds an ORDER BY. catalogDefs_
 * then supplies the declared column types to ResultColumnType. The master link calls MasterChanged
 * when the master moves.
 */
#include "framework/data/table.h"

#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/session.h"

#include <QSqlDriver>
#include <QSqlRecord>

namespace lum {

// clang-format off
LUM_REGISTER(TTable,
    // name              getter / setter                                      default
    Prop("IndexFieldNames", &Self::IndexFieldNames, &Self::SetIndexFieldNames),
    Prop("IndexName",       &Self::IndexName, &Self::SetIndexName),
    Prop("MasterFields",    &Self::MasterFields, &Self::SetMasterFields),
    Prop("MasterSource",    &Self::MasterSource, &Self::SetMasterSource),
    Prop("TableName",       &Self::TableName, &Self::SetTableName))
// clang-format on

TTable::TTable(TComponent* owner)
    : TDBDataSet(owner), indexDefs_(std::make_unique<TIndexDefs>(this)), catalogDefs_(std::make_unique<TFieldDefs>())
{}

TTable::~TTable() = default;

void TTable::CheckInactiveFor(const char* property) const
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot change %1 of an open dataset").arg(QLatin1String(property)));
}

// An unchanged name returns before the open-check, so setting the same name on an open table does
// not throw. The definitions are cleared so they are read again for the new table.
void TTable::SetTableName(const QString& name)
{
    if (name == tableName_)
        return;
    CheckInactiveFor("TableName");
    tableName_ = name;
    FieldDefs()->Clear();
    indexDefs_->Clear();
}

// IndexName and IndexFieldNames exclude each other: a non-empty value clears the other one. An
// empty value leaves the other in force.
void TTable::SetIndexName(const QString& name)
{
    if (name == indexName_)
        return;
    indexName_ = name;
    if (!name.isEmpty())
        indexFieldNames_.clear();
    if (Active())
        Requery();
}

void TTable::SetIndexFieldNames(const QString& names)
{
    if (names == indexFieldNames_)
        return;
    indexFieldNames_ = names;
    if (!names.isEmpty())
        indexName_.clear();
    if (Active())
        Requery();
}

void TTable::SetMasterSource(TDataSource* source)
{
    if (source == masterLink_.DataSource())
        return;
    // The cycle check runs before anything changes, so a throw leaves the old link intact.
    CheckMasterCycle(source);
    if (TDataSource* old = masterLink_.DataSource())
        RemoveFreeNotification(old);
    // Registering for notification lets Notification hear when the source is destroyed.
    if (source)
        FreeNotification(source);
    masterLink_.SetDataSource(source);  // reads the rows again when open
}

void TTable::SetMasterFields(const QString& fields)
{
    if (fields == masterFields_)
        return;
    masterFields_ = fields;
    if (Active())
        Requery();
}

void TTable::Notification(TComponent* component, TOperation operation)
{
    TDBDataSet::Notification(component, operation);
    // Drops the link when the master source is removed, so the table never follows a destroyed
    // source.
    if (operation == opRemove && component && component == masterLink_.DataSource())
        masterLink_.SetDataSource(nullptr);
}

// Fills both FieldDefs and the index definitions from the database catalog; an empty TableName
// throws.
void TTable::InitFieldDefs()
{
    if (tableName_.isEmpty())
        throw EDatabaseError(QStringLiteral("Missing TableName property"));
    TDatabase* db = Database();
    db->GetFieldDefs(tableName_, FieldDefs());
    db->GetIndexDefs(tableName_, indexDefs_.get());
}

void TTable::GetIndexNames(TStrings* list)
{
    // Index definitions load lazily on the first call.
    if (indexDefs_->Count() == 0)
        InitFieldDefs();
    list->BeginUpdate();
    list->Clear();
    for (int i = 0; i < indexDefs_->Count(); ++i)
        list->Add(indexDefs_->Items(i)->Name());
    list->EndUpdate();
}

// Precedence: IndexName, then IndexFieldNames, then the primary key; the result is an empty list
// when none applies.
QStringList TTable::IndexFields()
{
    if (!indexName_.isEmpty()) {
        // An unknown index name triggers a catalog reload before the lookup.
        if (indexDefs_->IndexOf(indexName_) < 0)
            InitFieldDefs();
        return indexDefs_->Find(indexName_)->FieldList();
    }
    if (!indexFieldNames_.isEmpty())
        return SplitFieldNames(indexFieldNames_);
    // Loads only when a table name is set, since InitFieldDefs throws without one.
    if (indexDefs_->Count() == 0 && !tableName_.isEmpty())
        InitFieldDefs();
    const TIndexDef* primary = indexDefs_->Primary();
    return primary ? primary->FieldList() : QStringList();
}

void TTable::MasterChanged()
{
    // No requery while the table is being destroyed or is closed.
    if (IsDestroying() || !Active())
        return;
    Requery();
}

TSqlStatement TTable::PrepareStatement(bool requery)
{
    if (tableName_.isEmpty())
        throw EDatabaseError(QStringLiteral("Missing TableName property"));
    TDatabase* database = Database();
    QSqlDatabase db = database->Connection();
    // On a first open, or when the catalog definitions are empty, they are read again; a requery
    // otherwise reuses them.
    if (!requery || catalogDefs_->Count() == 0) {
        database->GetFieldDefs(tableName_, catalogDefs_.get());
        database->GetIndexDefs(tableName_, indexDefs_.get());
    }
    const QStringList order = IndexFields();
    // Identifiers are quoted by the driver's own rules.
    const auto quote = [&](const QString& id) { return db.driver()->escapeIdentifier(id, QSqlDriver::FieldName); };

    TSqlStatement statement;
    statement.Append(
        QStringLiteral("SELECT * FROM %1").arg(db.driver()->escapeIdentifier(tableName_, QSqlDriver::TableName)));
    // Master fields map by position to the leading index fields, not by name. With MasterFields
    // "CustId" and order [CustNo, OrderNo], the text is SELECT * FROM orders WHERE CustNo = value
    // ORDER BY CustNo, OrderNo, with quoting as the driver escapes it.
    const QStringList masterFields = SplitFieldNames(masterFields_);
    if (masterLink_.DataSource() && !masterFields.isEmpty()) {
        // The detail's rows: its leading index fields equal the master's fields.
        if (order.size() < masterFields.size())
            throw EDatabaseError(QStringLiteral("Table %1 needs an index on at least %2 fields to follow %3")
                                     .arg(tableName_)
                                     .arg(masterFields.size())
                                     .arg(masterFields_));
        TDataSet* master = masterLink_.DataSet();
        // Values are taken only when the master is open and has rows.
        const bool masterRows = masterLink_.Active() && !master->IsEmpty();
        statement.Append(QStringLiteral(" WHERE "));
        for (int i = 0; i < masterFields.size(); ++i) {
            if (i > 0)
                statement.Append(QStringLiteral(" AND "));
            statement.Append(quote(order[i]) + QStringLiteral(" = "));
            if (masterRows) {
                TParam value(nullptr);
                value.AssignField(master->FieldByName(masterFields[i]));
                // Each value is appended through AppendValue after ParamToSqlValue, which is told
                // whether the connection is SQLite.
                statement.AppendValue(ParamToSqlValue(value, database->IsSQLite()));
            } else {
                statement.AppendValue(QVariant());  // a closed or empty master has no details
            }
        }
    }
    if (!order.isEmpty()) {
        QStringList keys;
        for (const QString& f : order)
            keys << quote(f);
        statement.Append(QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", ")));
    }
    return statement;
}

// A known declared catalog type takes precedence; otherwise the base class derives the type from
// the result record.
TDeclaredType TTable::ResultColumnType(const QSqlRecord& record, int column) const
{
    const int i = catalogDefs_->IndexOf(record.fieldName(column));
    if (i >= 0 && catalogDefs_->Items(i)->DataType() != ftUnknown)
        return {catalogDefs_->Items(i)->DataType(), catalogDefs_->Items(i)->Size()};
    return TDBDataSet::ResultColumnType(record, column);
}

}  // namespace lum
