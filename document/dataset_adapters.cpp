/*
 * Implements the data-set adapters and the process-wide chain that picks one by a data set's
 * class. The base class supplies default answers and finds its successor in the chain. The
 * parameter adapter builds one prompt row per bound parameter, chooses a control by the
 * parameter's type, and moves values between the parameter and that control. The table-and-query
 * adapter answers the master and parameter questions. The free functions look the adapter up and
 * hand each question to it.
 */
#include "document/dataset_adapters.h"

#include "document/param_rows.h"
#include "document/param_text.h"
#include "framework/controls/check_box.h"
#include "framework/controls/date_time_picker.h"
#include "framework/controls/edit.h"
#include "framework/data/data_source.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "framework/format/number_format.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

namespace lum {

namespace {

// Shown in the settings' notation, as the user types them.
bool IsFloatType(TFieldType type) { return type == ftFloat || type == ftCurrency || type == ftBCD; }

}  // namespace

// ---- TCustomLumDSInfo

TCustomLumDSInfo::TCustomLumDSInfo(const TMetaClass* dataSetClass) : dataSetClass_(dataSetClass) {}

TCustomLumDSInfo::~TCustomLumDSInfo() = default;

TCustomLumDSInfo* TCustomLumDSInfo::Next() const
{
    // A linear search for this adapter's own entry. With a chain [A, B], A gives B and B gives
    // null; the bound i + 1 < size also makes an empty chain give null.
    const std::vector<TDataSetAdapterEntry>& chain = DataSetAdapters().Entries();
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i].adapter.get() == this)
            return chain[i + 1].adapter.get();
    return nullptr;
}

// The default ignores the data set, so every data set gets the same file.
void TCustomLumDSInfo::GetFieldDefFile(TDataSet*, QString& fileName)
{
    fileName = ExecutableDir() + QStringLiteral("/QRLumeno.FDX");
}

bool TCustomLumDSInfo::ShowBeforeRun(TDataSet*) { return false; }

// ---- TLumParamDataSetInfo

void TLumParamDataSetInfo::AddParamRows(TDataSet* dataSet, TComponent* form, TLumParamInfoList& rows)
{
    // A data set without parameters gets no rows, not even a heading.
    TParams* params = GetParams(dataSet);
    if (!params)
        return;
    // The heading is added lazily. With P1 unbound and P2 bound, rows get a heading named after
    // the data set and then one row for P2; with no bound parameter they get nothing.
    bool headed = false;
    for (int i = 0; i < params->Count(); ++i) {
        TParam* param = params->Items(i);
        if (!param->Bound())
            continue;
        if (!headed) {
            // Each row is added to rows right after creation, and each control below is created
            // with the row as its owner.
            auto* heading = new TLumParamInfo(nullptr);
            rows.Add(heading);
            heading->SetCaption(dataSet->Name());
            headed = true;
        }
        auto* row = new TLumParamInfo(nullptr);
        rows.Add(row);
        row->SetCaption(param->Name());
        row->SetParam(param);
        switch (param->DataType()) {
        case ftBoolean: row->SetControl(new TCheckBox(row)); break;
        case ftDate:
        case ftTime:
        case ftDateTime: {
            auto* picker = new TDateTimePicker(row);
            // The picker's kind follows the type: ftDate shows a date only, ftTime a time only,
            // ftDateTime both.
            picker->SetKind(param->DataType() == ftDate       ? dtkDate
                                : param->DataType() == ftTime ? dtkTime
                                                              : dtkDateTime);
            row->SetControl(picker);
            break;
        }
        default: row->SetControl(new TEdit(row)); break;
        }
        // Both handlers are static, so rows hold no reference to the adapter that made them.
        row->OnInit = TParamRowEvent::FromFunction(&TLumParamDataSetInfo::InitParamRow);
        row->OnApply = TParamRowApplyEvent::FromFunction(&TLumParamDataSetInfo::ApplyParamRow);
    }
}

void TLumParamDataSetInfo::InitParamRow(TLumParamInfo* row)
{
    const TParam* param = row->Param();
    TWinControl* control = row->Control();
    if (!param || !control)
        return;
    // Reading the value can throw on a conversion; the control keeps what it showed and the user
    // hears a beep instead.
    try {
        if (auto* picker = dynamic_cast<TDateTimePicker*>(control)) {
            // A null parameter shows the current moment; otherwise only the part of the type is
            // set.
            if (param->IsNull())
                picker->SetDateTime(Now());
            else if (param->DataType() == ftDate)
                picker->SetDate(param->AsDateTime());
            else if (param->DataType() == ftTime)
                picker->SetTime(param->AsDateTime());
            else
                picker->SetDateTime(param->AsDateTime());
        } else if (auto* box = dynamic_cast<TCheckBox*>(control)) {
            box->SetChecked(!param->IsNull() && param->AsBoolean());
        } else if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
            // Float types go through FloatToStr, so the text uses the same notation the edit's
            // text is read back with.
            if (param->IsNull())
                edit->SetText(QString());
            else if (IsFloatType(param->DataType()))
                edit->SetText(FloatToStr(param->AsFloat()));
            else
                edit->SetText(param->AsString());
        }
    } catch (const std::exception&) {
        Ui().Beep();
    }
}

void TLumParamDataSetInfo::ApplyParamRow(TLumParamInfo* row, TParam* target)
{
    TWinControl* control = row->Control();
    if (!target || !control)
        return;
    // The type comes from target, which decides the conversion whatever the row's own parameter
    // is.
    const TFieldType type = target->DataType();
    if (auto* picker = dynamic_cast<TDateTimePicker*>(control)) {
        // A picker only writes date or time types; for any other target type the value stays.
        switch (type) {
        case ftDate: target->SetAsDate(picker->Date()); break;
        case ftTime: target->SetAsTime(picker->Time()); break;
        case ftDateTime: target->SetAsDateTime(picker->DateTime()); break;
        default: break;
        }
        return;
    }
    if (auto* box = dynamic_cast<TCheckBox*>(control)) {
        // A check box only writes a boolean target.
        if (type == ftBoolean)
            target->SetAsBoolean(box->Checked());
        return;
    }
    auto* edit = dynamic_cast<TCustomEdit*>(control);
    if (!edit)
        return;
    // A type no text gives keeps its value.
    SetParamFromText(*target, edit->Text(), FormatSettings());
}

// ---- TLumBDEDataSetInfo

TLumBDEDataSetInfo::TLumBDEDataSetInfo() : TLumParamDataSetInfo(TDBDataSet::StaticClass()) {}

// A table gives its MasterSource's data set and a query its DataSource's; without either, master
// is left untouched and the result is false.
bool TLumBDEDataSetInfo::GetMaster(TDataSet* dataSet, TDataSet*& master)
{
    TDataSource* source = nullptr;
    if (auto* table = dynamic_cast<TTable*>(dataSet))
        source = table->MasterSource();
    else if (auto* query = dynamic_cast<TQuery*>(dataSet))
        source = query->DataSource();
    if (!source || !source->DataSet())
        return false;
    master = source->DataSet();
    return true;
}

TParams* TLumBDEDataSetInfo::GetParams(TDataSet* dataSet)
{
    auto* query = dynamic_cast<TQuery*>(dataSet);
    return query ? query->Params() : nullptr;
}

// ---- the chain

TDataSetAdapterChain& DataSetAdapters()
{
    // Built on first use and shared by the whole process.
    static TDataSetAdapterChain chain;
    return chain;
}

void AddDataSetAdapter(std::unique_ptr<TCustomLumDSInfo> adapter)
{
    // A null adapter is ignored. The class is read before the adapter is moved out, which a braced
    // list's left-to-right order makes well defined.
    if (adapter)
        DataSetAdapters().Add({adapter->DataSetClass(), std::move(adapter)});
}

void FreeDataSetAdapters() { DataSetAdapters().Clear(); }

TCustomLumDSInfo* FindDataSetAdapter(const TDataSet* dataSet)
{
    // The chain's Find decides which entry serves the data set's class.
    const TDataSetAdapterEntry* entry = DataSetAdapters().Find(dataSet);
    return entry ? entry->adapter.get() : nullptr;
}

bool GetMasterDataSet(TDataSet* dataSet, TDataSet*& master)
{
    TCustomLumDSInfo* adapter = FindDataSetAdapter(dataSet);
    // Without an adapter, master is not written.
    return adapter && adapter->GetMaster(dataSet, master);
}

bool GetFieldDefFile(TDataSet* dataSet, QString& fileName)
{
    TCustomLumDSInfo* adapter = FindDataSetAdapter(dataSet);
    if (!adapter)
        return false;
    // The adapter always gives a name, so the result is true whenever an adapter exists.
    adapter->GetFieldDefFile(dataSet, fileName);
    return true;
}

void AddParamRows(TDataSet* dataSet, TComponent* form, TLumParamInfoList& rows)
{
    if (TCustomLumDSInfo* adapter = FindDataSetAdapter(dataSet))
        adapter->AddParamRows(dataSet, form, rows);
}

bool ShowDataSetBeforeRun(TDataSet* dataSet)
{
    TCustomLumDSInfo* adapter = FindDataSetAdapter(dataSet);
    return adapter && adapter->ShowBeforeRun(dataSet);
}

}  // namespace lum
