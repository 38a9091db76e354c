// TDataSet: rows read from a database, stepped through with a cursor, seen
// through fields. The data layer is read-only: the whole result is fetched at
// Open and held column by column.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/data/field.h"
#include "framework/data/field_defs.h"

#include <QSqlQuery>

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
    bool IsEmpty() const { return rowCount_ == 0; }
    int RecordCount() const;  // EDatabaseError on a closed data set
    int RecNo() const;        // 1-based; 0 when empty or closed

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;  // EListError out of bounds
    const std::vector<TField*>& FieldList() const { return fields_; }
    TField* FindField(const QString& name) const;  // without regard to case; nullptr when absent
    TField* FieldByName(const QString& name) const;  // EDatabaseError "Field '%s' not found"
    // Whether the fields were made by the data set at Open (not persistent).
    bool DefaultFields() const { return !fields_.empty() && fields_.front()->Owner() == this; }

    TFieldDefs* FieldDefs() const { return fieldDefs_.get(); }
    // Field names also while closed: the persistent fields, else the definitions.
    void GetFieldNames(TStrings* list);

    // The value of resultField in the first row whose keyFields ("A;B") equal
    // keyValues; Null when none. The cursor does not move.
    Variant Lookup(const QString& keyFields, const std::vector<Variant>& keyValues,
                   const QString& resultField) const;

    // Calculated fields take their values here, once per row.
    TDataSetNotifyEvent OnCalcFields;
    bool InCalcFields() const { return inCalcFields_; }

    // The sources that show this data set; a data set is the master of the
    // data sets linked to them.
    const std::vector<TDataSource*>& DataSources() const { return dataSources_; }
    // The data set that drives this one (a table's MasterSource, a query's
    // DataSource); nullptr when none.
    virtual TDataSet* Master() const { return nullptr; }

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;

    // Internal: the cell of a result column in the current row.
    bool ReadCell(int column, TFieldValue& out) const;

protected:
    // Runs the statement of the data set and returns it ready to fetch.
    virtual QSqlQuery OpenCursor() = 0;
    // Fills FieldDefs from the catalogue without opening.
    virtual void InitFieldDefs() {}
    // The field type of a result column; the base reads the driver's metadata.
    virtual TDeclaredType ResultColumnType(const QSqlRecord& record, int column) const;
    virtual void DataEvent(TDataEvent event);
    // Reads the rows again with the same fields (a detail whose master moved).
    void Requery();
    // Refuses a master source that leads back to this data set.
    void CheckMasterCycle(TDataSource* source) const;

    friend class TFieldDefs;
    friend class TIndexDefs;
    friend class TField;
    friend class TDataSource;

private:
    struct TColumn;
    void LoadResult(QSqlQuery& query);
    void CreateDefaultFields();
    void BindFields();
    void DestroyDefaultFields();
    void ClearRows();
    void AfterMove();
    void AddField(TField* field);
    void RemoveField(TField* field);

    bool active_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool inCalcFields_ = false;
    bool requerying_ = false;
    int rowCount_ = 0;
    int row_ = 0;
    std::vector<TColumn> columns_;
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

private:
    QString databaseName_;
};

// The closed data sets from dataSet's top closed master down to dataSet, in
// the order they must open so that each detail finds its master open; empty
// when dataSet is open. EDatabaseError when the masters lead back to it.
std::vector<TDataSet*> ClosedMasterChain(TDataSet* dataSet);

}  // namespace lum
