// TDataSet: rows read from a database, stepped through with a cursor, seen
// through fields. The data layer is read-only.
//
// Rows are read through a forward reader a block at a time, and only a window
// of the last few blocks is kept, so memory stays flat whatever the row count.
// State: `row_` is the current row (0-based) and always lies in the window
// [windowStart_, WindowEnd()) while the data set has rows; `complete_` says the
// reader passed the last row (WindowEnd() is then the row count). Stepping
// forward past the window fetches the next block (FetchBlock); going back
// before it (First, Prior) runs the statement again and skips to the row
// (EnsureRow). A detail whose master moved runs a new statement (Requery).
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/data/field.h"
#include "framework/data/field_defs.h"
#include "framework/data/row_block.h"
#include "framework/data/row_reader.h"

#include <deque>
#include <memory>
#include <vector>

class QSqlRecord;

namespace lum {

class TDataSource;
class TDatabase;
class TStrings;
enum class TDataEvent;

class TDataSet;
using TDataSetNotifyEvent = TEvent<void(TDataSet* dataSet)>;

class TDataSet : public TComponent {
    LUM_OBJECT(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    bool Active() const { return active_; }
    void SetActive(bool active);
    void Open();
    void Close();

    // Cursor: Open and First land on the first row with BOF set; Next on the
    // last row sets EOF and stays there; Prior on the first row sets BOF and
    // stays; Prior after EOF goes back to the row before the last.
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return !hasRows_; }
    // EDatabaseError on a closed data set. Counted by the database while the
    // rows have not all been read.
    int RecordCount() const;
    int RecNo() const;  // 1-based; 0 when empty or closed

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;  // EListError out of bounds
    const std::vector<TField*>& FieldList() const { return fields_; }
    TField* FindField(const QString& name) const;    // without regard to case; nullptr when absent
    TField* FieldByName(const QString& name) const;  // EDatabaseError "Field '%s' not found"
    // Whether the fields were made by the data set at Open (not persistent).
    bool DefaultFields() const { return !fields_.empty() && fields_.front()->Owner() == this; }

    TFieldDefs* FieldDefs() const { return fieldDefs_.get(); }
    // Field names also while closed: the persistent fields, else the definitions.
    void GetFieldNames(TStrings* list);

    // The value of resultField in the first row whose keyFields ("A;B") equal
    // keyValues; Null when none. The cursor does not move; rows outside the
    // window are read through a reader of their own.
    Variant Lookup(const QString& keyFields, const std::vector<Variant>& keyValues, const QString& resultField) const;

    // Calculated fields take their values here, once per row.
    TDataSetNotifyEvent OnCalcFields;
    bool InCalcFields() const { return inCalcFields_; }

    // The sources that show this data set; a data set is the master of the
    // data sets linked to them.
    const std::vector<TDataSource*>& DataSources() const { return dataSources_; }
    // The data set that drives this one (a table's MasterSource, a query's
    // DataSource); nullptr when none.
    virtual TDataSet* Master() const { return nullptr; }
    // Refuses a master source that leads back to this data set
    // (EDatabaseError); an editor checks a choice with it before applying.
    void CheckMasterCycle(TDataSource* source) const;

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;

    // Internal: the cell of a result column in the current row.
    bool ReadCell(int column, TFieldValue& out) const;

    // Rows read and converted per block, and the blocks a data set keeps.
    static constexpr int kBlockRows = 1024;
    static constexpr int kWindowBlocks = 4;

protected:
    // The statement that gives the rows. With requery the data set is read
    // again with the same fields (its master moved); what the catalogue said
    // at Open still holds.
    virtual TSqlStatement PrepareStatement(bool requery) = 0;
    // A reader over the statement's rows, and their number.
    virtual std::unique_ptr<TRowReader> OpenReader(const TSqlStatement& statement) = 0;
    virtual int64_t CountRows(const TSqlStatement& statement) = 0;
    // Fills FieldDefs from the catalogue without opening.
    virtual void InitFieldDefs() {}
    // The field type of a result column; the base reads the driver's metadata.
    virtual TDeclaredType ResultColumnType(const QSqlRecord& record, int column) const;
    // The type a result column was declared with, as the statement being
    // run tells it (SQLite); ftUnknown when it does not.
    TDeclaredType DeclaredColumnType(int column) const;
    virtual void DataEvent(TDataEvent event);
    // Reads the rows again with the same fields (a detail whose master moved).
    void Requery();

    friend class TFieldDefs;
    friend class TIndexDefs;
    friend class TField;
    friend class TDataSource;

private:
    void StartReading(bool requery);
    void BuildColumns(const QSqlRecord& record);
    bool FetchBlock();
    bool EnsureRow(int64_t row);
    int64_t WindowEnd() const { return windowStart_ + windowRows_; }
    int ColumnOf(const QString& name) const;  // -1 when absent
    void CreateDefaultFields();
    void BindFields();
    void DestroyDefaultFields();
    void ClearRows();
    void AfterMove();
    // Runs a step that may read rows; a failure closes the data set.
    template <class F>
    void Reading(F step);
    void AddField(TField* field);
    void RemoveField(TField* field);

    bool active_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool inCalcFields_ = false;
    bool requerying_ = false;
    bool hasRows_ = false;
    bool complete_ = false;
    int64_t row_ = 0;
    int64_t windowStart_ = 0;
    int64_t windowRows_ = 0;
    mutable int64_t countCache_ = -1;
    TSqlStatement statement_;
    std::unique_ptr<TRowReader> reader_;
    std::vector<TColumnSpec> columns_;
    std::deque<TRowBlock> window_;
    // While Lookup reads a result outside the cursor, cells come from here.
    const TRowBlock* cellBlock_ = nullptr;
    int cellRow_ = 0;
    std::vector<TField*> fields_;
    std::vector<TDataSource*> dataSources_;
    std::unique_ptr<TFieldDefs> fieldDefs_;
};

// A data set on a named database of the session.
class TDBDataSet : public TDataSet {
    LUM_OBJECT(TDBDataSet, TDataSet)
public:
    using TDataSet::TDataSet;

    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    // The session's connection for DatabaseName, opened on first use.
    TDatabase* Database() const;

protected:
    std::unique_ptr<TRowReader> OpenReader(const TSqlStatement& statement) override;
    int64_t CountRows(const TSqlStatement& statement) override;
    TDeclaredType ResultColumnType(const QSqlRecord& record, int column) const override;

private:
    QString databaseName_;
};

// The closed data sets from dataSet's top closed master down to dataSet, in
// the order they must open so that each detail finds its master open; empty
// when dataSet is open. EDatabaseError when the masters lead back to it.
std::vector<TDataSet*> ClosedMasterChain(TDataSet* dataSet);

}  // namespace lum
