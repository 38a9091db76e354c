// TQuery: the rows of an SQL statement with ":name" parameters. With a data
// source as master, its unbound parameters named like master fields take the
// master's values and the rows are read again when the master moves.
#pragma once

#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/params.h"
#include "framework/data/sql_params.h"

namespace lum {

class TQuery : public TDBDataSet {
    LUM_OBJECT(TQuery, TDBDataSet)
public:
    explicit TQuery(TComponent* owner);
    ~TQuery() override;

    TStrings* SQL() const { return sql_.get(); }
    void SetSQL(TStrings* lines);
    TParams* Params() const { return params_.get(); }
    void SetParams(TParams* params);
    int ParamCount() const { return params_->Count(); }
    TParam* ParamByName(const QString& name) const { return params_->ParamByName(name); }
    TDataSource* DataSource() const { return masterLink_.DataSource(); }
    void SetDataSource(TDataSource* source);  // EDatabaseError for a circular link

    TDataSet* Master() const override { return masterLink_.DataSet(); }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    TSqlStatement PrepareStatement(bool requery) override;
    void InitFieldDefs() override;
    TDeclaredType ResultColumnType(const QSqlRecord& record, int column) const override;

private:
    void SQLChanged();
    void MasterChanged();
    // The parameter values in their order of occurrence.
    void AddParamValues(TSqlStatement& statement, const TSqlParamScan& scan, bool sqlite) const;
    bool FollowsMaster() const;

    std::unique_ptr<TStringList> sql_;
    std::unique_ptr<TParams> params_;
    TMasterDataLink masterLink_{this, [this] { MasterChanged(); }};
};

// How a parameter value is handed to the driver: date and time values as
// canonical text for SQLite, as dates and times for other engines.
QVariant ParamToSqlValue(const TParam& param, bool sqlite);

}  // namespace lum
