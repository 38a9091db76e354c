// TTable: the rows of one table as an ordered, keyed cursor. The order is the
// chosen index, the index field names, or the primary key; a master source
// narrows the rows to those whose leading index fields equal the master's
// MasterFields.
#pragma once

#include "framework/data/data_set.h"
#include "framework/data/data_source.h"

namespace lum {

class TTable : public TDBDataSet {
    LUM_OBJECT(TTable, TDBDataSet)
public:
    explicit TTable(TComponent* owner);
    ~TTable() override;

    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    const QString& IndexName() const { return indexName_; }
    void SetIndexName(const QString& name);
    const QString& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& names);
    TDataSource* MasterSource() const { return masterLink_.DataSource(); }
    void SetMasterSource(TDataSource* source);  // EDatabaseError for a circular link
    const QString& MasterFields() const { return masterFields_; }
    void SetMasterFields(const QString& fields);

    TIndexDefs* IndexDefs() const { return indexDefs_.get(); }
    void GetIndexNames(TStrings* list);
    // The fields the rows are ordered by, from IndexName, IndexFieldNames or the primary key.
    QStringList IndexFields();

    TDataSet* Master() const override { return masterLink_.DataSet(); }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    TSqlStatement PrepareStatement(bool requery) override;
    void InitFieldDefs() override;
    TDeclaredType ResultColumnType(const QSqlRecord& record, int column) const override;

private:
    friend class TIndexDefs;
    void MasterChanged();
    void CheckInactiveFor(const char* property) const;

    QString tableName_;
    QString indexName_;
    QString indexFieldNames_;
    QString masterFields_;
    TMasterDataLink masterLink_{this, [this] { MasterChanged(); }};
    std::unique_ptr<TIndexDefs> indexDefs_;
    std::unique_ptr<TFieldDefs> catalogDefs_;  // the declared column types, read at each Open
};

}  // namespace lum
