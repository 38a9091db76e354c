/*
 * Runs an SQL text with bound parameters as a data set, optionally fed by a master data source.
 * Changing the text closes the query and reparses its parameters. PrepareStatement splits the text
 * at parameters and appends a driver value for each, taken from the parameter itself or, when it
 * is unbound and a master is set, from the master field of the same name. InitFieldDefs describes
 * the query with every parameter null.
 */
#include "framework/data/query.h"

#include "framework/data/data_error.h"
#include "framework/data/session.h"
#include "framework/data/sql_params.h"

#include <QSqlRecord>

namespace lum {

// clang-format off
LUM_REGISTER(TQuery,
    // name          getter / setter                        default
    Prop("DataSource", &Self::DataSource, &Self::SetDataSource),
    Prop("SQL",        &Self::SQL, &Self::SetSQL),
    Prop("Params",     &Self::Params, &Self::SetParams))
// clang-format on

QVariant ParamToSqlValue(const TParam& param, bool sqlite)
{
    // A null parameter becomes an invalid QVariant, which Qt's SQL drivers bind as NULL.
    if (param.IsNull())
        return QVariant();
    const Variant v = param.Value();
    switch (param.DataType()) {
    case ftBoolean: return QVariant(v.AsBoolean());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    // All integer types are widened to 64 bits, and currency and BCD are sent as double.
    case ftLargeint: return QVariant(static_cast<qlonglong>(v.AsInt64()));
    case ftFloat:
    case ftCurrency:
    case ftBCD: return QVariant(v.AsDouble());
    case ftDate:
    case ftTime:
    case ftDateTime: {
        const QDateTime dt = ToQDateTime(v.AsDateTime());
        // Milliseconds are written only when non-zero: 12:30:05.250 gives "12:30:05.250", and
        // 12:30:05.000 gives "12:30:05".
        const bool ms = dt.time().msec() != 0;
        if (param.DataType() == ftDate)
            return sqlite ? QVariant(dt.date().toString(Qt::ISODate)) : QVariant(dt.date());
        if (param.DataType() == ftTime)
            return sqlite
                ? QVariant(dt.time().toString(ms ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")))
                : QVariant(dt.time());
        // SQLite compares dates as text, so the text must be the canonical one.
        return sqlite ? QVariant(dt.toString(ms ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                      : QVariant(dt);
    }
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: return QVariant(param.AsBlob());
    default: return QVariant(v.AsString());
    }
}

TQuery::TQuery(TComponent* owner)
    : TDBDataSet(owner), sql_(std::make_unique<TStringList>()), params_(std::make_unique<TParams>(this))
{
    params_->SetPropName(QStringLiteral("Params"));
    sql_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { SQLChanged(); });
}

// The change handler captures this, so it is detached before the query's members are destroyed.
TQuery::~TQuery() { sql_->OnChange.Clear(); }

void TQuery::SetSQL(TStrings* lines)
{
    if (lines == sql_.get())
        return;
    // The lines are copied into the query's own list, and SQLChanged is then called explicitly.
    if (lines)
        sql_->Assign(lines);
    else
        sql_->Clear();
    SQLChanged();
}

void TQuery::SetParams(TParams* params)
{
    if (params == params_.get())
        return;
    // The query keeps its own parameter collection and copies the given one into it.
    if (params)
        params_->Assign(params);
    else
        params_->Clear();
}

void TQuery::SQLChanged()
{
    // The query is closed first so no open result outlives the text it came from.
    Close();
    params_->ParseSQL(sql_->Text());
}

void TQuery::SetDataSource(TDataSource* source)
{
    if (source == masterLink_.DataSource())
        return;
    CheckMasterCycle(source);
    // Free notification moves from the old source to the new one, so Notification can clear the
    // link when the source is destroyed.
    if (TDataSource* old = masterLink_.DataSource())
        RemoveFreeNotification(old);
    if (source)
        FreeNotification(source);
    masterLink_.SetDataSource(source);
}

void TQuery::Notification(TComponent* component, TOperation operation)
{
    TDBDataSet::Notification(component, operation);
    if (operation == opRemove && component && component == masterLink_.DataSource())
        masterLink_.SetDataSource(nullptr);
}

bool TQuery::FollowsMaster() const
{
    if (!masterLink_.DataSource())
        return false;
    // The query follows its master only while at least one parameter is unbound; fully bound
    // queries ignore master changes.
    for (int i = 0; i < params_->Count(); ++i)
        if (!params_->Items(i)->Bound())
            return true;
    return false;
}

void TQuery::MasterChanged()
{
    if (IsDestroying() || !Active() || !FollowsMaster())
        return;
    Requery();
}

void TQuery::AddParamValues(TSqlStatement& statement, const TSqlParamScan& scan, bool sqlite) const
{
    TDataSet* master = masterLink_.DataSet();
    const bool masterActive = masterLink_.Active();
    // pieces[0] comes before the first parameter and pieces[i + 1] after parameter i, so the scan
    // must hold one more piece than names.
    statement.pieces = QStringList{scan.pieces.front()};
    for (int i = 0; i < scan.names.size(); ++i) {
        const QString& name = scan.names[i];
        // This throws when the text names a parameter absent from the list.
        TParam* p = params_->ParamByName(name);
        if (!p->Bound() && masterLink_.DataSource()) {
            // An unbound parameter takes the master field of its name; a closed
            // master gives no value, so no rows.
            TField* field = masterActive ? master->FindField(name) : nullptr;
            if (masterActive && !field)
                throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
            // A temporary parameter converts the master field's value and type without touching
            // the query's own parameter.
            TParam value(nullptr);
            if (field)
                value.AssignField(field);
            statement.AppendValue(field ? ParamToSqlValue(value, sqlite) : QVariant());
        } else if (!p->Bound()) {
            throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        } else {
            statement.AppendValue(ParamToSqlValue(*p, sqlite));
        }
        statement.Append(scan.pieces[i + 1]);
    }
}

TSqlStatement TQuery::PrepareStatement(bool)
{
    // The bool argument is unused. SQLite receives dates as text and other engines receive date
    // objects.
    const TSqlParamScan scan = ScanSqlParams(ReadingStatement(sql_->Text()));
    TDatabase* database = Database();
    TSqlStatement statement;
    AddParamValues(statement, scan, database->IsSQLite());
    return statement;
}

void TQuery::InitFieldDefs()
{
    // With no statements there is nothing to describe, so the definitions are emptied.
    if (SplitSqlStatements(sql_->Text()).isEmpty()) {
        FieldDefs()->Clear();
        return;
    }
    const TSqlParamScan scan = ScanSqlParams(ReadingStatement(sql_->Text()));
    TSqlStatement statement;
    statement.pieces = QStringList{scan.pieces.front()};
    // Every parameter is bound as NULL so the result columns can be described without values.
    for (int i = 0; i < scan.names.size(); ++i) {
        statement.AppendValue(QVariant());
        statement.Append(scan.pieces[i + 1]);
    }
    Database()->DescribeQuery(statement, FieldDefs());
}

TDeclaredType TQuery::ResultColumnType(const QSqlRecord& record, int column) const
{
    // The driver only knows a few storage classes; the declared column types
    // tell dates, money and sizes apart.
    if (const TDeclaredType declared = DeclaredColumnType(column); declared.type != ftUnknown)
        return declared;
    return TDBDataSet::ResultColumnType(record, column);
}

}  // namespace lum
