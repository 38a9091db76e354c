/*
 * Implements the read-only cursor over a statement's rows: Open prepares a statement, opens a
 * reader, builds column specs and field definitions from its record, makes default fields when
 * none exist, and binds each data field to its column by name. Rows arrive in blocks of kBlockRows
 * kept in a deque window of at most kWindowBlocks blocks; FetchBlock extends it forward, and
 * EnsureRow reopens the reader and skips ahead when a row has fallen out behind. Cursor moves run
 * their reads through Reading, so a failure closes the data set, then refresh calculated fields
 * and notify the attached sources. Lookup searches the window or a reader of its own and reads the
 * result through cellBlock_, leaving the cursor where it is. TDBDataSet takes readers and counts
 * from the session's named database.
 */
#include "framework/data/data_set.h"

#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/data_source.h"
#include "framework/data/session.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace lum {

// clang-format off
LUM_REGISTER(TDataSet,
    Prop("Active", &Self::Active, &Self::SetActive).Stored(false).Default(false))
LUM_REGISTER(TDBDataSet,
    Prop("DatabaseName", &Self::DatabaseName, &Self::SetDatabaseName))
// clang-format on

namespace {

// PostgreSQL type numbers the driver reports for result columns.
TDeclaredType TypeFromPgOid(int oid, int length)
{
    // Numbers not listed here yield an empty TDeclaredType, which makes ResultColumnType fall back
    // to the driver's meta type.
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
    // A reported length of 0 or below still gives a one-character field.
    case 1042: return {ftFixedChar, std::max(length, 1)};
    // Without a positive length the column becomes a memo rather than a zero-sized string.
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
    // Every other meta type is text: length 40 gives {ftString, 40}, and length -1 gives {ftMemo,
    // 0}.
    default: return f.length() > 0 ? TDeclaredType{ftString, f.length()} : TDeclaredType{ftMemo, 0};
    }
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
    // SetDataSet(nullptr) erases the source from dataSources_, so the loop walks a copy.
    const auto sources = dataSources_;
    for (TDataSource* s : sources)
        s->SetDataSet(nullptr);
}

void TDataSet::SetActive(bool active)
{
    // Open and Close are only requested outside loading and reading.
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
    // On failure the fields made here and the reader are dropped; active_ stays false, so the data
    // set remains closed.
    try {
        StartReading(false);
        if (fields_.empty())
            CreateDefaultFields();
        BindFields();
    } catch (...) {
        DestroyDefaultFields();
        ClearRows();
        throw;
    }
    // State is set only after success; an empty result gives Bof and Eof both true right away.
    active_ = true;
    row_ = 0;
    bof_ = true;
    eof_ = !hasRows_;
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
    // Persistent fields survive Close but lose their binding; fieldNo_ is column + 1 and 0 means
    // unbound.
    for (TField* f : fields_)
        f->fieldNo_ = 0;
    bof_ = eof_ = true;
    DataEvent(TDataEvent::ActiveChanged);
}

void TDataSet::Requery()
{
    // A Requery already running is not started again, and a closed data set has nothing to read
    // again.
    if (!active_ || requerying_)
        return;
    requerying_ = true;
    try {
        StartReading(true);
        BindFields();
    } catch (...) {
        // The flag is cleared before Close, so a later Requery is not refused.
        requerying_ = false;
        Close();
        throw;
    }
    requerying_ = false;
    row_ = 0;
    bof_ = true;
    eof_ = !hasRows_;
    AfterMove();
    // DataSetChanged rather than ActiveChanged: the data set stays open with the same fields.
    DataEvent(TDataEvent::DataSetChanged);
}

void TDataSet::ClearRows()
{
    reader_.reset();
    window_.clear();
    columns_.clear();
    statement_ = TSqlStatement();
    windowStart_ = windowRows_ = 0;
    row_ = 0;
    hasRows_ = complete_ = false;
    countCache_ = -1;
}

void TDataSet::StartReading(bool requery)
{
    // The old reader goes first: on a server its cursor closes before the next opens.
    reader_.reset();
    window_.clear();
    windowStart_ = windowRows_ = 0;
    complete_ = hasRows_ = false;
    countCache_ = -1;
    // The order matters: the reader needs the statement, the columns come from the reader's
    // record, and the first block needs the columns.
    statement_ = PrepareStatement(requery);
    reader_ = OpenReader(statement_);
    BuildColumns(reader_->Record());
    FetchBlock();
    // Whether there are rows is known from the first block alone, before the whole result is read.
    hasRows_ = windowRows_ > 0;
}

TDeclaredType TDataSet::ResultColumnType(const QSqlRecord& record, int column) const
{
    const QSqlField f = record.field(column);
    TDeclaredType t = TypeFromPgOid(f.typeID(), f.length());
    // The meta type is also used when the driver gives a known meta type but no positive type
    // number.
    if (t.type == ftUnknown || (f.metaType().id() != QMetaType::UnknownType && f.typeID() <= 0))
        t = TypeFromMetaType(f);
    return t;
}

TDeclaredType TDataSet::DeclaredColumnType(int column) const
{
    return reader_ ? reader_->DeclaredType(column) : TDeclaredType{};
}

void TDataSet::BuildColumns(const QSqlRecord& record)
{
    const int count = record.count();
    // The column specs are built in full and swapped in at the end, so columns_ never holds a
    // half-built list.
    std::vector<TColumnSpec> columns(static_cast<size_t>(count));
    TFieldDefs* defs = fieldDefs_.get();
    defs->BeginUpdate();
    defs->Clear();
    for (int c = 0; c < count; ++c) {
        TColumnSpec& col = columns[c];
        TDeclaredType t = ResultColumnType(record, c);
        // A persistent field says how its column is read (an expression
        // column of SQLite has no declared type of its own).
        if (const TField* f = FindField(record.fieldName(c));
            f && f->FieldKind() == fkData && f->DataType() != ftUnknown)
            t = {f->DataType(), f->Size()};
        // An unknown type is read as a string, so every column gets a storage kind.
        col.type = t.type == ftUnknown ? ftString : t.type;
        col.kind = StorageKindOf(col.type);
        col.name = record.fieldName(c);
        // A definition is marked required when the driver reports the column as Required.
        defs->AddFieldDef(col.name, col.type, t.size, record.field(c).requiredStatus() == QSqlField::Required);
    }
    defs->EndUpdate();
    columns_ = std::move(columns);
}

// With 2500 rows, three calls read 1024, 1024 and 452 rows; the short third block sets complete_,
// and any later call returns false at once. With exactly 2048 rows, the third call reads nothing,
// sets complete_ and returns false.
bool TDataSet::FetchBlock()
{
    if (complete_ || !reader_)
        return false;
    TRowBlock block(columns_, kBlockRows);
    while (block.Rows() < kBlockRows && reader_->Next())
        block.AppendRow(columns_, *reader_);
    if (block.Rows() < kBlockRows) {
        complete_ = true;
        reader_.reset();  // all read: let the database go
    }
    if (block.Rows() == 0)
        return false;
    // Row numbers must stay within int, because RecNo and RecordCount return int.
    if (WindowEnd() + block.Rows() > std::numeric_limits<int>::max())
        throw EDatabaseError(QStringLiteral("Too many rows in the result"));
    windowRows_ += block.Rows();
    window_.push_back(std::move(block));
    // Adding a fifth block drops the front one: windowStart_ moves from 0 to 1024 and windowRows_
    // stays at 4096.
    while (static_cast<int>(window_.size()) > kWindowBlocks) {
        windowStart_ += window_.front().Rows();
        windowRows_ -= window_.front().Rows();
        window_.pop_front();
    }
    return true;
}

bool TDataSet::EnsureRow(int64_t row)
{
    if (row < 0)
        return false;
    if (row < windowStart_) {
        // Gone from the window: read again from the start, skipping whole
        // blocks, so that the window ends with the block of the row.
        reader_.reset();
        window_.clear();
        windowStart_ = windowRows_ = 0;
        complete_ = false;
        reader_ = OpenReader(statement_);
        // For row 5000: 5000 / 1024 = 4, 4 - 3 = 1, so 1024 rows are skipped, and the fetches
        // below fill rows 1024 to 5119 in four blocks, with 5000 in the last. For row 100 the
        // result is negative, clamped to 0.
        const int64_t skip = std::max<int64_t>(0, row / kBlockRows - (kWindowBlocks - 1)) * kBlockRows;
        // Skip reports how many rows it really passed, which becomes the new window start.
        windowStart_ = reader_->Skip(skip);
        if (windowStart_ < skip) {
            complete_ = true;  // fewer rows than before: the data changed meanwhile
            reader_.reset();
        }
    }
    // Returns false when the result ends before the row, leaving the window on the last rows read.
    while (row >= WindowEnd())
        if (!FetchBlock())
            return false;
    return true;
}

template <class F>
void TDataSet::Reading(F step)
{
    try {
        // Close runs before the rethrow, so the caller gets the original error from a closed data
        // set.
        step();
    } catch (...) {
        Close();
        throw;
    }
}

void TDataSet::CreateDefaultFields()
{
    for (int i = 0; i < fieldDefs_->Count(); ++i) {
        const TFieldDef* def = fieldDefs_->Items(i);
        // A default field is made only for a type that has a field class and a name no field
        // already has; its owner is this data set, which is how DefaultFields and
        // DestroyDefaultFields recognise it.
        if (FieldClassOf(def->DataType()) && !FindField(def->Name()))
            def->CreateField(this, this);
    }
}

void TDataSet::DestroyDefaultFields()
{
    // The loop walks backwards, and the index check skips positions past the end in case the list
    // shrank while a field was freed.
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
        // Calculated and other non-data fields keep fieldNo_ 0 and read no column.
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
    // While Lookup's valueAt runs, every cell read comes from the chosen block row instead of the
    // cursor.
    if (cellBlock_) {
        cellBlock_->ReadCell(column, cellRow_, out);
        return true;
    }
    if (!active_ || !hasRows_ || column < 0 || column >= static_cast<int>(columns_.size()))
        return false;
    // The row is made relative to the window, so rows that left it read as absent.
    const int64_t index = row_ - windowStart_;
    if (index < 0 || index >= windowRows_)
        return false;
    // Every block but the last is full.
    window_[static_cast<size_t>(index / kBlockRows)].ReadCell(column, static_cast<int>(index % kBlockRows), out);
    return true;
}

int TDataSet::ColumnOf(const QString& name) const
{
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    return -1;
}

void TDataSet::AfterMove()
{
    if (OnCalcFields) {
        // Calculated values are cleared on every move, also when there is no row, so none survives
        // from the previous row.
        for (TField* f : fields_)
            if (f->FieldKind() == fkCalculated)
                f->calcValue_ = TFieldValue();
        if (hasRows_) {
            inCalcFields_ = true;
            try {
                OnCalcFields(this);
            } catch (...) {
                // The flag is cleared before the rethrow, so InCalcFields is never left true after
                // a failing handler.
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
    if (hasRows_)
        Reading([&] { EnsureRow(0); });
    row_ = 0;
    bof_ = true;
    eof_ = !hasRows_;
    AfterMove();
    DataEvent(TDataEvent::Scrolled);
}

void TDataSet::Last()
{
    if (!active_)
        ThrowClosed();
    Reading([&] {
        // Reads to the end; the window then holds only the last blocks, and the cursor goes to the
        // last row, or stays at 0 when the result is empty.
        while (FetchBlock()) {
        }
    });
    row_ = std::max<int64_t>(WindowEnd() - 1, 0);
    bof_ = !hasRows_;
    eof_ = true;
    AfterMove();
    DataEvent(TDataEvent::Scrolled);
}

void TDataSet::Next()
{
    if (!active_)
        ThrowClosed();
    bool moved = false;
    // On the last of 2500 rows, EnsureRow(2500) fails because the reader is done, so row_ stays at
    // 2499 and only eof_ is set.
    Reading([&] { moved = hasRows_ && EnsureRow(row_ + 1); });
    if (moved) {
        ++row_;
        bof_ = eof_ = false;
        AfterMove();
        DataEvent(TDataEvent::Scrolled);
    } else {
        eof_ = true;
        // On an empty data set Bof is left as it was.
        if (hasRows_)
            bof_ = false;
    }
}

void TDataSet::Prior()
{
    if (!active_)
        ThrowClosed();
    bool moved = false;
    // At row 0 nothing is read; only bof_ is set.
    Reading([&] { moved = row_ > 0 && EnsureRow(row_ - 1); });
    if (moved) {
        --row_;
        bof_ = eof_ = false;
        AfterMove();
        DataEvent(TDataEvent::Scrolled);
    } else {
        bof_ = true;
        if (hasRows_)
            eof_ = false;
    }
}

int TDataSet::RecordCount() const
{
    if (!active_)
        ThrowClosed();
    // With every row read, the window's end is the row count.
    if (complete_)
        return static_cast<int>(WindowEnd());
    if (countCache_ < 0)
        countCache_ = const_cast<TDataSet*>(this)->CountRows(statement_);
    return static_cast<int>(std::min<int64_t>(countCache_, std::numeric_limits<int>::max()));
}

int TDataSet::RecNo() const { return active_ && hasRows_ ? static_cast<int>(row_ + 1) : 0; }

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
        // Definitions are read from the catalogue only when closed; an open data set already has
        // them from its columns.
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
    // Each key name needs exactly one value; an empty name list is refused too.
    if (names.isEmpty() || names.size() != static_cast<int>(keyValues.size()))
        throw EDatabaseError(QStringLiteral("Lookup needs one value for each of the fields '%1'").arg(keyFields));
    std::vector<int> cols;
    for (const QString& n : names) {
        // Keys are matched against result columns, while the result must be a field, so a
        // calculated field can be a result but not a key.
        const int col = ColumnOf(n);
        if (col < 0)
            FieldNotFound(n);
        cols.push_back(col);
    }
    TField* result = FieldByName(resultField);
    // An empty or null key value matches no row, so Null comes back without a search.
    for (const Variant& v : keyValues)
        if (v.IsEmptyOrNull())
            return Variant::Null();
    if (!hasRows_)
        return Variant::Null();

    // The first matching row of a block, or -1.
    const auto match = [&](const TRowBlock& block) {
        for (int row = 0; row < block.Rows(); ++row) {
            bool all = true;
            for (size_t k = 0; k < cols.size() && all; ++k)
                all = block.CellEquals(cols[k], row, keyValues[k]);
            if (all)
                return row;
        }
        return -1;
    };
    // Reads the result through the field at that row without moving the cursor.
    auto* self = const_cast<TDataSet*>(this);
    const auto valueAt = [&](const TRowBlock& block, int row) {
        self->cellBlock_ = &block;
        self->cellRow_ = row;
        Variant value;
        try {
            value = result->Value();
        } catch (...) {
            self->cellBlock_ = nullptr;
            throw;
        }
        self->cellBlock_ = nullptr;
        return value;
    };
    // The window alone is searched only when it holds the whole result: all rows read and none
    // dropped from the front.
    if (complete_ && windowStart_ == 0) {
        // Every row is in the window.
        for (const TRowBlock& block : window_)
            if (const int row = match(block); row >= 0)
                return valueAt(block, row);
        return Variant::Null();
    }
    // A reader of its own scans from the first row block by block, leaving the cursor's reader and
    // window untouched.
    const std::unique_ptr<TRowReader> reader = self->OpenReader(statement_);
    while (true) {
        TRowBlock block(columns_, kBlockRows);
        while (block.Rows() < kBlockRows && reader->Next())
            block.AppendRow(columns_, *reader);
        if (const int row = match(block); row >= 0)
            return valueAt(block, row);
        // A short block ends the result; with a multiple of 1024 rows, the last pass reads an
        // empty block and ends here.
        if (block.Rows() < kBlockRows)
            return Variant::Null();
    }
}

void TDataSet::DataEvent(TDataEvent event)
{
    // A source may detach while it is told, so the loop walks a copy, skips sources that left and
    // skips disabled ones.
    const auto sources = dataSources_;
    for (TDataSource* s : sources)
        if (std::find(dataSources_.begin(), dataSources_.end(), s) != dataSources_.end() && s->Enabled())
            s->DataEvent(event);
}

void TDataSet::CheckMasterCycle(TDataSource* source) const
{
    std::vector<const TDataSet*> seen;
    // If A is the master of B and the source shows B, checking on A walks B, then A, and throws;
    // the seen list stops a loop that does not reach this data set.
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
    // The same name returns early, even while the data set is open.
    if (name == databaseName_)
        return;
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot change DatabaseName of an open dataset"));
    databaseName_ = name;
}

TDatabase* TDBDataSet::Database() const
{
    // The message names the component, or its class when it has no name.
    if (databaseName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No database name for %1").arg(Name().isEmpty() ? ClassName() : Name()));
    return Session()->OpenDatabase(databaseName_);
}

std::unique_ptr<TRowReader> TDBDataSet::OpenReader(const TSqlStatement& statement)
{
    // The database opens the reader and is given the block size.
    return Database()->OpenReader(statement, kBlockRows);
}

int64_t TDBDataSet::CountRows(const TSqlStatement& statement) { return Database()->CountRows(statement); }

TDeclaredType TDBDataSet::ResultColumnType(const QSqlRecord& record, int column) const
{
    const TDeclaredType t = TDataSet::ResultColumnType(record, column);
    // Text without a declared type (an expression column) is a string on SQLite.
    if (t.type == ftMemo && Database()->IsSQLite())
        return {ftString, kSqliteTextSize};
    return t;
}

std::vector<TDataSet*> ClosedMasterChain(TDataSet* dataSet)
{
    std::vector<TDataSet*> chain;
    // The walk stops at the first open data set or at the top: with A open and details B and C of
    // A and B both closed, the result is B, then C.
    for (TDataSet* d = dataSet; d && !d->Active(); d = d->Master()) {
        if (std::find(chain.begin(), chain.end(), d) != chain.end())
            throw EDatabaseError(QStringLiteral("Data set %1: its masters lead back to it").arg(dataSet->Name()));
        chain.push_back(d);
    }
    // Reversed so that each master comes before its details.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace lum
