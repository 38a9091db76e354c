// The data-set adapters: the chain through which the program asks the
// questions whose answers depend on the class of a data set: which data set
// drives it as master, which parameters it takes (and how they are asked for
// before a run), which field-definition file describes it, and whether it is
// shown to the user before a run. Each adapter serves one data-set class and
// its descendants; the newest adapter is asked first. The document layer
// puts in the one for tables and queries at start-up and frees the chain at
// shut-down.
#pragma once

#include "framework/core/per_class_registry.h"

#include <QString>

#include <memory>

namespace lum {

class TComponent;
class TDataSet;
class TLumParamInfo;
class TLumParamInfoList;
class TMetaClass;
class TParam;
class TParams;

class TCustomLumDSInfo {
public:
    explicit TCustomLumDSInfo(const TMetaClass* dataSetClass);
    virtual ~TCustomLumDSInfo();
    TCustomLumDSInfo(const TCustomLumDSInfo&) = delete;
    TCustomLumDSInfo& operator=(const TCustomLumDSInfo&) = delete;

    const TMetaClass* DataSetClass() const { return dataSetClass_; }
    // The adapter asked after this one in the program's chain; null at its
    // end or when this one is not in it.
    TCustomLumDSInfo* Next() const;

    // The data set that drives dataSet as master, and whether there is one.
    virtual bool GetMaster(TDataSet* dataSet, TDataSet*& master) = 0;
    // The file of field definitions: QRLumeno.FDX in the program's folder.
    virtual void GetFieldDefFile(TDataSet* dataSet, QString& fileName);
    // The rows that ask dataSet's parameters before a run, owned by rows;
    // their controls show on form.
    virtual void AddParamRows(TDataSet* dataSet, TComponent* form, TLumParamInfoList& rows) = 0;
    // Whether the data set is shown to the user before a run (who may cancel
    // the run there).
    virtual bool ShowBeforeRun(TDataSet* dataSet);

private:
    const TMetaClass* dataSetClass_;
};

// An adapter of data sets that take parameters: one prompt row per bound
// parameter, under a heading with the data set's name.
class TLumParamDataSetInfo : public TCustomLumDSInfo {
public:
    using TCustomLumDSInfo::TCustomLumDSInfo;

    void AddParamRows(TDataSet* dataSet, TComponent* form, TLumParamInfoList& rows) override;
    // The data set's parameters; nullptr when it has none.
    virtual TParams* GetParams(TDataSet* dataSet) = 0;

    // The row's control shows the parameter's value (a null one as empty,
    // unchecked or now); a value the control cannot show beeps.
    static void InitParamRow(TLumParamInfo* row);
    // The control's value into target, converted to target's type (an
    // edit's text by SetParamFromText); EConvertError naming the parameter
    // when the text does not convert (target is then unchanged).
    static void ApplyParamRow(TLumParamInfo* row, TParam* target);
};

// Tables and queries: a table's master is the data set of its MasterSource,
// a query's that of its DataSource; only a query has parameters.
class TLumBDEDataSetInfo : public TLumParamDataSetInfo {
public:
    TLumBDEDataSetInfo();

    bool GetMaster(TDataSet* dataSet, TDataSet*& master) override;
    TParams* GetParams(TDataSet* dataSet) override;
};

struct TDataSetAdapterEntry {
    const TMetaClass* objectClass;
    std::unique_ptr<TCustomLumDSInfo> adapter;
};
// The chain: the newest adapter first, whatever its class. Adding puts an
// adapter in front; freeing drops them all. Tests replace the whole chain
// through a TScopedOverride on DataSetAdapters().
using TDataSetAdapterChain =
    TPerClassRegistry<TDataSetAdapterEntry, TClassPlacement::NewestFirst, TSameClass::NewestWins>;
TDataSetAdapterChain& DataSetAdapters();
void AddDataSetAdapter(std::unique_ptr<TCustomLumDSInfo> adapter);
void FreeDataSetAdapters();
// The first adapter whose class dataSet belongs to; nullptr when none.
TCustomLumDSInfo* FindDataSetAdapter(const TDataSet* dataSet);

// The questions, handed to the data set's adapter. Without one: no master,
// no file name (false), no rows, not shown.
bool GetMasterDataSet(TDataSet* dataSet, TDataSet*& master);
bool GetFieldDefFile(TDataSet* dataSet, QString& fileName);
void AddParamRows(TDataSet* dataSet, TComponent* form, TLumParamInfoList& rows);
bool ShowDataSetBeforeRun(TDataSet* dataSet);

}  // namespace lum
