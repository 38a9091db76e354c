#include "document/dataset_adapters.h"

#include "document/param_rows.h"
#include "framework/controls/check_box.h"
#include "framework/controls/date_time_picker.h"
#include "framework/controls/edit.h"
#include "framework/data/data_source.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "framework/format/conversions.h"
#include "framework/format/number_format.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <limits>

namespace lum {

namespace {

[[noreturn]] void NotConverted(const TParam* param, const QString& text, const QString& expected)
{
    throw EConvertError(QStringLiteral("Parameter %1: \"%2\" is not %3").arg(param->Name(), text, expected));
}

// A whole number of the parameter's type; a number outside it is refused,
// never wrapped.
int64_t WholeNumber(const TParam* param, const QString& text, int64_t low, int64_t high)
{
    const QString expected = QStringLiteral("a whole number from %1 to %2").arg(low).arg(high);
    int64_t value = 0;
    if (!TryStrToInt64(text, value) || value < low || value > high)
        NotConverted(param, text.trimmed(), expected);
    return value;
}

double Number(const TParam* param, const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text.trimmed(), value))
        NotConverted(param, text.trimmed(), QStringLiteral("a number"));
    return value;
}

bool IsNumericType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD: return true;
    default: return false;
    }
}

// Shown and read in the settings' notation, as the user types them.
bool IsFloatType(TFieldType type) { return type == ftFloat || type == ftCurrency || type == ftBCD; }

}  // namespace

// ---- TCustomLumDSInfo

TCustomLumDSInfo::TCustomLumDSInfo(const TMetaClass* dataSetClass) : dataSetClass_(dataSetClass) {}

TCustomLumDSInfo::~TCustomLumDSInfo() = default;

TCustomLumDSInfo* TCustomLumDSInfo::Next() const
{
    const std::vector<TDataSetAdapterEntry>& chain = DataSetAdapters().Entries();
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i].adapter.get() == this)
            return chain[i + 1].adapter.get();
    return nullptr;
}

void TCustomLumDSInfo::GetFieldDefFile(TDataSet*, QString& fileName)
{
    fileName = ExecutableDir() + QStringLiteral("/QRLumeno.FDX");
}

bool TCustomLumDSInfo::ShowBeforeRun(TDataSet*) { return false; }

// ---- TLumParamDataSetInfo

void TLumParamDataSetInfo::AddParamRows(TDataSet* dataSet, TComponent* form, TLumParamInfoList& rows)
{
    TParams* params = GetParams(dataSet);
    if (!params)
        return;
    bool headed = false;
    for (int i = 0; i < params->Count(); ++i) {
        TParam* param = params->Items(i);
        if (!param->Bound())
            continue;
        if (!headed) {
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
            picker->SetKind(param->DataType() == ftDate       ? dtkDate
                                : param->DataType() == ftTime ? dtkTime
                                                              : dtkDateTime);
            row->SetControl(picker);
            break;
        }
        default: row->SetControl(new TEdit(row)); break;
        }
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
    try {
        if (auto* picker = dynamic_cast<TDateTimePicker*>(control)) {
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
    const TFieldType type = target->DataType();
    if (auto* picker = dynamic_cast<TDateTimePicker*>(control)) {
        switch (type) {
        case ftDate: target->SetAsDate(picker->Date()); break;
        case ftTime: target->SetAsTime(picker->Time()); break;
        case ftDateTime: target->SetAsDateTime(picker->DateTime()); break;
        default: break;
        }
        return;
    }
    if (auto* box = dynamic_cast<TCheckBox*>(control)) {
        if (type == ftBoolean)
            target->SetAsBoolean(box->Checked());
        return;
    }
    auto* edit = dynamic_cast<TCustomEdit*>(control);
    if (!edit)
        return;
    const QString text = edit->Text();
    // A number left empty stays without a value rather than stopping the run.
    if (IsNumericType(type) && text.trimmed().isEmpty()) {
        target->SetValue(Variant::Null());
        return;
    }
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo: target->SetValue(Variant(text)); break;
    case ftUnknown: target->SetAsString(text); break;
    case ftSmallint: target->SetAsSmallInt(static_cast<int16_t>(WholeNumber(target, text, -32768, 32767))); break;
    case ftInteger:
        target->SetAsInteger(static_cast<int32_t>(
            WholeNumber(target, text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        break;
    case ftWord: target->SetAsWord(static_cast<uint16_t>(WholeNumber(target, text, 0, 65535))); break;
    case ftLargeint:
        target->SetAsLargeInt(
            WholeNumber(target, text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
        break;
    case ftFloat: target->SetAsFloat(Number(target, text)); break;
    case ftCurrency: target->SetAsCurrency(Number(target, text)); break;
    case ftBCD: target->SetAsBCD(Number(target, text)); break;
    default: break;
    }
}

// ---- TLumBDEDataSetInfo

TLumBDEDataSetInfo::TLumBDEDataSetInfo() : TLumParamDataSetInfo(TDBDataSet::StaticClass()) {}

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
    static TDataSetAdapterChain chain;
    return chain;
}

void AddDataSetAdapter(std::unique_ptr<TCustomLumDSInfo> adapter)
{
    if (adapter)
        DataSetAdapters().Add({adapter->DataSetClass(), std::move(adapter)});
}

void FreeDataSetAdapters() { DataSetAdapters().Clear(); }

TCustomLumDSInfo* FindDataSetAdapter(const TDataSet* dataSet)
{
    const TDataSetAdapterEntry* entry = DataSetAdapters().Find(dataSet);
    return entry ? entry->adapter.get() : nullptr;
}

bool GetMasterDataSet(TDataSet* dataSet, TDataSet*& master)
{
    TCustomLumDSInfo* adapter = FindDataSetAdapter(dataSet);
    return adapter && adapter->GetMaster(dataSet, master);
}

bool GetFieldDefFile(TDataSet* dataSet, QString& fileName)
{
    TCustomLumDSInfo* adapter = FindDataSetAdapter(dataSet);
    if (!adapter)
        return false;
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
