#include "framework/data/data_set.h"

#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/data_source.h"
#include "framework/data/session.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum {

// One result column: the values of every row in the storage of its type.
struct TDataSet::TColumn {
    TFieldType type = ftUnknown;
    TStorageKind kind = TStorageKind::String;
    QString name;
    std::vector<int64_t> ints;
    std::vector<double> floats;
    std::vector<QString> strings;
    std::vector<QByteArray> bytes;
    std::vector<uint8_t> nulls;
};

LUM_REGISTER(TDataSet,
    Prop("Active", &Self::Active, &Self::SetActive).Stored(false).Default(false))
LUM_REGISTER(TDBDataSet,
    Prop("DatabaseName", &Self::DatabaseName, &Self::SetDatabaseName))

namespace {

// PostgreSQL type numbers the driver reports for result columns.
TDeclaredType TypeFromPgOid(int oid, int length)
{
    switch (oid) {
    case 16: return {ftBoolean, 0};
    case 17: return {ftBlob, 0};
    case 18: return {ftFixedChar, 1};
    case 20: return {ftLargeint, 0};
    case 21: return {ftSmallint, 0};
    case 23:
    case 26: return {ftInteger, 0};
    case 25: return {ftMemo, 0};
    case 700:
    case 701: return {ftFloat, 0};
    case 790: return {ftCurrency, 0};
    case 1042: return {ftFixedChar, std::max(length, 1)};
    case 1043: return length > 0 ? TDeclaredType{ftString, length} : TDeclaredType{ftMemo, 0};
    case 1082: return {ftDate, 0};
    case 1083:
    case 1266: return {ftTime, 0};
    case 1114:
    case 1184: return {ftDateTime, 0};
    case 1700: return {ftBCD, 0};
    case 2950: return {ftGuid, 38};
    default: return {};
    }
}

TDeclaredType TypeFromMetaType(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool: return {ftBoolean, 0};
    case QMetaType::Short:
    case QMetaType::UShort: return {ftSmallint, 0};
    case QMetaType::Int:
    case QMetaType::UInt: return {ftInteger, 0};
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return {ftLargeint, 0};
    case QMetaType::Double:
    case QMetaType::Float: return {ftFloat, 0};
    case QMetaType::QDate: return {ftDate, 0};
    case QMetaType::QTime: return {ftTime, 0};
    case QMetaType::QDateTime: return {ftDateTime, 0};
    case QMetaType::QByteArray: return {ftBlob, 0};
    default: return f.length() > 0 ? TDeclaredType{ftString, f.length()} : TDeclaredType{ftMemo, 0};
    }
}

// Date and time text as SQLite keeps it: "2024-03-01", "2024-03-01 12:30:00",
// "12:30:00", with "T" or milliseconds allowed.
bool ParseDateTimeText(const QString& text, TFieldType type, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (type == ftTime || (t.size() <= 12 && t.size() >= 5 && t[2] == QLatin1Char(':'))) {
        QTime time = QTime::fromString(t, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QTime::fromString(t, Qt::ISODate);
        if (time.isValid()) {
            out = time.msecsSinceStartOfDay() / kMSecsPerDay;
            return true;
        }
        if (type == ftTime)
            return false;
    }
    QString iso = t;
    if (iso.size() > 10 && iso[10] == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (dt.isValid()) {
        out = FromQDateTime(dt);
        return true;
    }
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    if (d.isValid() && iso.size() == 10) {
        out = FromQDate(d);
        return true;
    }
    return false;
}

}  // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner), fieldDefs_(std::make_unique<TFieldDefs>(this)) {}

TDataSet::~TDataSet()
{
    // Fields that other owners hold stay, without a data set; our own go with us.
    for (TField* f : fields_) {
        f->dataSet_ = nullptr;
        f->fieldNo_ = 0;
    }
    fields_.clear();
    const auto sources = dataSources_;
    for (TDataSource* s : sources)
        s->SetDataSet(nullptr);
}

void TDataSet::SetActive(bool active)
{
    if (IsLoading() || IsReading())
        return;  // a stored Active is not a request to open
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (active_)
        return;
    try {
        QSqlQuery query = OpenCursor();
        LoadResult(query);
        if (fields_.empty())
            CreateDefaultFields();
        BindFields();
    } catch (...) {
        DestroyDefaultFields();
        ClearRows();
        throw;
    }
    active_ = true;
    row_ = 0;
    bof_ = true;
    eof_ = rowCount_ == 0;
    AfterMove();
    DataEvent(TDataEvent::ActiveChanged);
}

void TDataSet::Close()
{
    if (!active_)
        return;
    active_ = false;
    ClearRows();
    DestroyDefaultFields();
    for (TField* f : fields_)
        f->fieldNo_ = 0;
    bof_ = eof_ = true;
    DataEvent(TDataEvent::ActiveChanged);
}

void TDataSet::Requery()
{
    if (!active_ || requerying_)
        return;
    requerying_ = true;
    try {
        QSqlQuery query = OpenCursor();
        LoadResult(query);
        BindFields();
    } catch (...) {
        requerying_ = false;
        Close();
        throw;
    }
    requerying_ = false;
    row_ = 0;
    bof_ = true;
    eof_ = rowCount_ == 0;
    AfterMove();
    DataEvent(TDataEvent::DataSetChanged);
}

void TDataSet::ClearRows()
{
    columns_.clear();
    rowCount_ = 0;
    row_ = 0;
}

TDeclaredType TDataSet::ResultColumnType(const QSqlRecord& record, int column) const
{
    const QSqlField f = record.field(column);
    TDeclaredType t = TypeFromPgOid(f.typeID(), f.length());
    if (t.type == ftUnknown || (f.metaType().id() != QMetaType::UnknownType && f.typeID() <= 0))
        t = TypeFromMetaType(f);
    return t;
}

void TDataSet::LoadResult(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    const int count = record.count();
    std::vector<TColumn> columns(static_cast<size_t>(count));
    TFieldDefs* defs = fieldDefs_.get();
    defs->BeginUpdate();
    defs->Clear();
    for (int c = 0; c < count; ++c) {
        TColumn& col = columns[c];
        TDeclaredType t = ResultColumnType(record, c);
        // A persistent field says how its column is read (an expression
        // column of SQLite has no declared type of its own).
        if (const TField* f = FindField(record.fieldName(c)); f && f->FieldKind() == fkData && f->DataType() != ftUnknown)
            t = {f->DataType(), f->Size()};
        col.type = t.type == ftUnknown ? ftString : t.type;
        col.kind = StorageKindOf(col.type);
        col.name = record.fieldName(c);
        defs->AddFieldDef(col.name, col.type, t.size, record.field(c).requiredStatus() == QSqlField::Required);
    }
    defs->EndUpdate();

    int rows = 0;
    while (query.next()) {
        if (rows == std::numeric_limits<int>::max())
            throw EDatabaseError(QStringLiteral("Too many rows in the result"));
        for (int c = 0; c < count; ++c) {
            TColumn& col = columns[c];
            const QVariant v = query.value(c);
            const bool null = v.isNull();
            col.nulls.push_back(null ? 1 : 0);
            bool ok = true;
            switch (col.kind) {
            case TStorageKind::Integer: {
                int64_t n = 0;
                if (!null) {
                    if (v.metaType().id() == QMetaType::Bool) {
                        n = v.toBool() ? 1 : 0;
                    } else if (v.metaType().id() == QMetaType::QString && col.type == ftBoolean) {
                        const QString s = v.toString().trimmed().toLower();
                        ok = s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("false")
                             || s == QLatin1String("f") || s == QLatin1String("1") || s == QLatin1String("0");
                        n = s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
                    } else {
                        n = v.toLongLong(&ok);
                        if (!ok) {
                            const double d = v.toDouble(&ok);
                            ok = ok && std::fabs(d) < 9.2e18;
                            n = ok ? static_cast<int64_t>(d) : 0;
                        }
                    }
                }
                col.ints.push_back(n);
                break;
            }
            case TStorageKind::Float: {
                double d = 0;
                if (!null) {
                    if (IsDateTimeType(col.type)) {
                        switch (v.metaType().id()) {
                        case QMetaType::QDate: d = FromQDate(v.toDate()); break;
                        case QMetaType::QDateTime: d = FromQDateTime(v.toDateTime()); break;
                        case QMetaType::QTime: d = v.toTime().msecsSinceStartOfDay() / kMSecsPerDay; break;
                        case QMetaType::QString: ok = ParseDateTimeText(v.toString(), col.type, d); break;
                        default: d = v.toDouble(&ok); break;
                        }
                        if (ok && col.type == ftDate)
                            d = DateOf(d);
                    } else {
                        d = v.toDouble(&ok);
                    }
                }
                col.floats.push_back(d);
                break;
            }
            case TStorageKind::String:
                col.strings.push_back(null ? QString() : v.metaType().id() == QMetaType::QByteArray
                                                             ? QString::fromUtf8(v.toByteArray())
                                                             : v.toString());
                break;
            case TStorageKind::Bytes: col.bytes.push_back(null ? QByteArray() : v.toByteArray()); break;
            }
            if (!ok)
                throw EDatabaseError(QStringLiteral("Invalid value '%1' in column '%2'")
                                         .arg(v.toString().left(100), col.name));
        }
        ++rows;
    }
    if (query.lastError().isValid())
        TDatabase::RaiseError(query.lastError());
    columns_ = std::move(columns);
    rowCount_ = rows;
}

void TDataSet::CreateDefaultFields()
{
    for (int i = 0; i < fieldDefs_->Count(); ++i) {
        const TFieldDef* def = fieldDefs_->Items(i);
        if (FieldClassOf(def->DataType()) && !FindField(def->Name()))
            def->CreateField(this, this);
    }
}

void TDataSet::DestroyDefaultFields()
{
    for (size_t i = fields_.size(); i-- > 0;) {
        if (i >= fields_.size())
            continue;
        TField* f = fields_[i];
        if (f->Owner() == this)
            f->Free();
    }
}

void TDataSet::BindFields()
{
    for (TField* f : fields_) {
        f->fieldNo_ = 0;
        if (f->FieldKind() != fkData)
            continue;
        int column = -1;
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].name.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                column = static_cast<int>(c);
                break;
            }
        if (column < 0)
            FieldNotFound(f->FieldName());
        // A persistent field reads its column through its own class's storage.
        if (StorageKindOf(f->DataType()) != columns_[column].kind)
            throw EDatabaseError(QStringLiteral("Type mismatch for field '%1'").arg(f->FieldName()));
        f->fieldNo_ = column + 1;
    }
}

void TDataSet::AddField(TField* field)
{
    fields_.push_back(field);
    field->dataSet_ = this;
}

void TDataSet::RemoveField(TField* field)
{
    fields_.erase(std::remove(fields_.begin(), fields_.end(), field), fields_.end());
    field->dataSet_ = nullptr;
    field->fieldNo_ = 0;
}

bool TDataSet::ReadCell(int column, TFieldValue& out) const
{
    if (!active_ || column < 0 || column >= static_cast<int>(columns_.size()) || row_ >= rowCount_)
        return false;
    const TColumn& col = columns_[column];
    out = TFieldValue();
    out.null = col.nulls[row_] != 0;
    if (out.null)
        return true;
    switch (col.kind) {
    case TStorageKind::Integer: out.i = col.ints[row_]; break;
    case TStorageKind::Float: out.f = col.floats[row_]; break;
    case TStorageKind::String: out.s = col.strings[row_]; break;
    case TStorageKind::Bytes: out.b = col.bytes[row_]; break;
    }
    return true;
}

void TDataSet::AfterMove()
{
    if (OnCalcFields) {
        for (TField* f : fields_)
            if (f->FieldKind() == fkCalculated)
                f->calcValue_ = TFieldValue();
        if (rowCount_ > 0) {
            inCalcFields_ = true;
            try {
                OnCalcFields(this);
            } catch (...) {
                inCalcFields_ = false;
                throw;
            }
            inCalcFields_ = false;
        }
    }
}

namespace {
[[noreturn]] void ThrowClosed() { throw EDatabaseError(ClosedDataSetText()); }
}  // namespace

void TDataSet::First()
{
    if (!active_)
        ThrowClosed();
    row_ = 0;
    bof_ = true;
    eof_ = rowCount_ == 0;
    AfterMove();
    DataEvent(TDataEvent::Scrolled);
}

void TDataSet::Last()
{
    if (!active_)
        ThrowClosed();
    row_ = std::max(rowCount_ - 1, 0);
    bof_ = rowCount_ == 0;
    eof_ = true;
    AfterMove();
    DataEvent(TDataEvent::Scrolled);
}

void TDataSet::Next()
{
    if (!active_)
        ThrowClosed();
    if (row_ + 1 < rowCount_) {
        ++row_;
        bof_ = eof_ = false;
        AfterMove();
        DataEvent(TDataEvent::Scrolled);
    } else {
        eof_ = true;
        if (rowCount_ > 0)
            bof_ = false;
    }
}

void TDataSet::Prior()
{
    if (!active_)
        ThrowClosed();
    if (row_ > 0) {
        --row_;
        bof_ = eof_ = false;
        AfterMove();
        DataEvent(TDataEvent::Scrolled);
    } else {
        bof_ = true;
        if (rowCount_ > 0)
            eof_ = false;
    }
}

int TDataSet::RecordCount() const
{
    if (!active_)
        ThrowClosed();
    return rowCount_;
}

int TDataSet::RecNo() const { return active_ && rowCount_ > 0 ? row_ + 1 : 0; }

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return fields_[index];
}

TField* TDataSet::FindField(const QString& name) const
{
    for (TField* f : fields_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        FieldNotFound(name);
    return f;
}

void TDataSet::GetFieldNames(TStrings* list)
{
    list->BeginUpdate();
    list->Clear();
    if (!fields_.empty()) {
        for (TField* f : fields_)
            list->Add(f->FieldName());
    } else {
        if (!active_)
            InitFieldDefs();
        for (const QString& name : fieldDefs_->Names())
            list->Add(name);
    }
    list->EndUpdate();
}

Variant TDataSet::Lookup(const QString& keyFields, const std::vector<Variant>& keyValues,
                         const QString& resultField) const
{
    if (!active_)
        ThrowClosed();
    const QStringList names = SplitFieldNames(keyFields);
    if (names.isEmpty() || names.size() != static_cast<int>(keyValues.size()))
        throw EDatabaseError(QStringLiteral("Lookup needs one value for each of the fields '%1'").arg(keyFields));
    std::vector<int> cols;
    for (const QString& n : names) {
        int col = -1;
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].name.compare(n, Qt::CaseInsensitive) == 0)
                col = static_cast<int>(c);
        if (col < 0)
            FieldNotFound(n);
        cols.push_back(col);
    }
    TField* result = FieldByName(resultField);
    for (const Variant& v : keyValues)
        if (v.IsEmptyOrNull())
            return Variant::Null();

    // Compare each key in the column's own storage.
    const auto matches = [&](int row) {
        for (size_t k = 0; k < cols.size(); ++k) {
            const TColumn& col = columns_[cols[k]];
            if (col.nulls[row])
                return false;
            const Variant& key = keyValues[k];
            try {
                switch (col.kind) {
                case TStorageKind::Integer:
                    if (col.ints[row] != (key.Type() == VarType::Boolean ? (key.AsBoolean() ? 1 : 0) : key.AsInt64()))
                        return false;
                    break;
                case TStorageKind::Float:
                    if (col.floats[row] != key.AsDouble())
                        return false;
                    break;
                case TStorageKind::String:
                    if (col.strings[row] != key.AsString())
                        return false;
                    break;
                case TStorageKind::Bytes:
                    if (col.bytes[row] != key.AsString().toUtf8())
                        return false;
                    break;
                }
            } catch (const EVariantError&) {
                return false;
            }
        }
        return true;
    };
    for (int row = 0; row < rowCount_; ++row) {
        if (!matches(row))
            continue;
        // Read the result through the field at that row without moving the cursor.
        auto* self = const_cast<TDataSet*>(this);
        const int saved = row_;
        self->row_ = row;
        Variant value;
        try {
            value = result->Value();
        } catch (...) {
            self->row_ = saved;
            throw;
        }
        self->row_ = saved;
        return value;
    }
    return Variant::Null();
}

void TDataSet::DataEvent(TDataEvent event)
{
    const auto sources = dataSources_;
    for (TDataSource* s : sources)
        if (std::find(dataSources_.begin(), dataSources_.end(), s) != dataSources_.end() && s->Enabled())
            s->DataEvent(event);
}

void TDataSet::CheckMasterCycle(TDataSource* source) const
{
    std::vector<const TDataSet*> seen;
    for (const TDataSet* d = source ? source->DataSet() : nullptr; d; d = d->Master()) {
        if (d == this)
            throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
        if (std::find(seen.begin(), seen.end(), d) != seen.end())
            break;
        seen.push_back(d);
    }
}

void TDataSet::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    for (TField* f : fields_)
        if (f->Owner() == root)
            proc(f);
}

void TDataSet::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
}

// ---- TDBDataSet

void TDBDataSet::SetDatabaseName(const QString& name)
{
    if (name == databaseName_)
        return;
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot change DatabaseName of an open dataset"));
    databaseName_ = name;
}

TDatabase* TDBDataSet::Database() const
{
    if (databaseName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No database name for %1").arg(Name().isEmpty() ? ClassName() : Name()));
    return Session()->OpenDatabase(databaseName_);
}

std::vector<TDataSet*> ClosedMasterChain(TDataSet* dataSet)
{
    std::vector<TDataSet*> chain;
    for (TDataSet* d = dataSet; d && !d->Active(); d = d->Master()) {
        if (std::find(chain.begin(), chain.end(), d) != chain.end())
            throw EDatabaseError(QStringLiteral("Data set %1: its masters lead back to it").arg(dataSet->Name()));
        chain.push_back(d);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace lum
