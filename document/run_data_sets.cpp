#include "document/run_data_sets.h"

#include "document/data_module.h"
#include "document/report_run.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

#include <algorithm>
#include <set>

namespace lum {

namespace {

// Each module once, so modules that link each other end.
void CollectModuleDataSets(TLumDataModule* module, std::vector<TDataSet*>& out, std::set<TComponent*>& modules)
{
    if (!module || !modules.insert(module).second)
        return;
    for (TComponent* c : module->ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            out.push_back(dataSet);
        else if (auto* link = dynamic_cast<TLumDataModuleLink*>(c))
            CollectModuleDataSets(link->DataModule(), out, modules);
    }
}

// How many masters stand above the data set (a chain that turns back on
// itself counts as far as it goes once round).
int MasterDepth(const TDataSet* dataSet)
{
    std::set<const TDataSet*> seen;
    int depth = 0;
    for (const TDataSet* d = dataSet->Master(); d && seen.insert(d).second; d = d->Master())
        ++depth;
    return depth;
}

QString DoesNotOpen(const TDataSet* dataSet, const QString& why)
{
    return QStringLiteral("Data set %1 does not open: %2").arg(dataSet->Name(), why);
}

}  // namespace

std::vector<TDataSet*> FormDataSets(TComponent* form)
{
    std::vector<TDataSet*> out;
    if (!form)
        return out;
    std::set<TComponent*> modules;
    for (TComponent* c : form->ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            out.push_back(dataSet);
        else if (auto* link = dynamic_cast<TLumDataModuleLink*>(c))
            CollectModuleDataSets(link->DataModule(), out, modules);
    }
    return out;
}

void OpenDataSetMastersFirstOrRaise(TDataSet* dataSet)
{
    if (!dataSet)
        return;
    std::vector<TDataSet*> chain;
    try {
        chain = ClosedMasterChain(dataSet);
    } catch (const Exception& e) {
        throw ERunError(e.Message());
    }
    for (TDataSet* d : chain) {
        try {
            d->Open();
        } catch (const Exception& e) {
            throw ERunError(DoesNotOpen(d, e.Message()));
        } catch (const std::exception& e) {
            throw ERunError(DoesNotOpen(d, QString::fromLocal8Bit(e.what())));
        }
    }
}

bool OpenDataSetMastersFirst(TDataSet* dataSet)
{
    if (!dataSet)
        return false;
    try {
        OpenDataSetMastersFirstOrRaise(dataSet);
    } catch (const ERunError& e) {
        Ui().MessageBox(e.Message(), QString(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool OpenFormDataSets(TComponent* form)
{
    if (!form)
        return false;
    bool all = true;
    for (TDataSet* dataSet : FormDataSets(form))
        all = OpenDataSetMastersFirst(dataSet) && all;
    return all;
}

void CloseFormDataSets(TComponent* form)
{
    if (!form)
        return;
    std::vector<TWeak<TDataSet>> active;
    for (TComponent* c : form->ComponentList())
        if (auto* dataSet = dynamic_cast<TDataSet*>(c); dataSet && dataSet->Active())
            active.emplace_back(dataSet);
    // A detail closed before its master does not follow the master's closing.
    std::stable_sort(active.begin(), active.end(), [](const TWeak<TDataSet>& a, const TWeak<TDataSet>& b) {
        return MasterDepth(a.Get()) > MasterDepth(b.Get());
    });
    for (const TWeak<TDataSet>& weak : active) {
        TDataSet* dataSet = weak.Get();
        if (!dataSet)
            continue;
        try {
            dataSet->Close();
        } catch (...) {
            Ui().Beep();
        }
    }
}

}  // namespace lum
