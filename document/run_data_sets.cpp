#include "document/run_data_sets.h"

#include "document/data_module.h"
#include "document/dataset_adapters.h"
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

TDataSet* MasterOf(TDataSet* dataSet)
{
    TDataSet* master = nullptr;
    return GetMasterDataSet(dataSet, master) ? master : nullptr;
}

// How many masters stand above the data set (a chain that turns back on
// itself counts as far as it goes once round).
int MasterDepth(TDataSet* dataSet)
{
    std::set<const TDataSet*> seen{dataSet};
    int depth = 0;
    for (TDataSet* d = MasterOf(dataSet); d && seen.insert(d).second; d = MasterOf(d))
        ++depth;
    return depth;
}

void Tell(const TDataSetErrorSink& onError, TDataSet* dataSet, const QString& message)
{
    if (onError)
        onError(dataSet, message);
    else
        ShowException(message);
}

QString ErrorText()
{
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The data set and the masters above it, from the top: open ones (for
// opening) or closed ones (for closing) end the walk. Empty after telling
// of masters that lead back to the data set.
std::vector<TDataSet*> MasterChain(TDataSet* dataSet, bool opening, const TDataSetErrorSink& onError, bool& ok)
{
    std::vector<TDataSet*> chain;
    ok = true;
    for (TDataSet* d = dataSet; d && d->Active() != opening; d = MasterOf(d)) {
        if (std::find(chain.begin(), chain.end(), d) != chain.end()) {
            Tell(onError, dataSet, QStringLiteral("Data set %1: its masters lead back to it").arg(dataSet->Name()));
            ok = false;
            return {};
        }
        chain.push_back(d);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Opens or closes the data set and the masters above it, the top master
// first. A detail whose master did not open would show rows of no master:
// the first failure ends the walk.
bool SetChainActive(TDataSet* dataSet, bool opening, const TDataSetErrorSink& onError)
{
    if (!dataSet)
        return false;
    bool ok = true;
    const std::vector<TDataSet*> chain = MasterChain(dataSet, opening, onError, ok);
    if (!ok)
        return false;
    for (TDataSet* d : chain) {
        try {
            if (opening)
                d->Open();
            else
                d->Close();
        } catch (...) {
            Tell(onError, d,
                 QStringLiteral("Data set %1 does not %2: %3")
                     .arg(d->Name(), opening ? QStringLiteral("open") : QStringLiteral("close"), ErrorText()));
            return false;
        }
    }
    return true;
}

bool OpenAll(TComponent* component, const TDataSetErrorSink& onError, std::set<TComponent*>& modules)
{
    bool all = true;
    // What an opening data set does (a detail following its master) may
    // change the list; walk a copy of it.
    std::vector<TWeak<TComponent>> owned(component->ComponentList().begin(), component->ComponentList().end());
    for (const TWeak<TComponent>& weak : owned) {
        TComponent* c = weak.Get();
        if (auto* link = dynamic_cast<TLumDataModuleLink*>(c)) {
            if (TLumDataModule* module = link->DataModule(); module && modules.insert(module).second)
                OpenAll(module, onError, modules);
        } else if (auto* dataSet = dynamic_cast<TDataSet*>(c)) {
            all = OpenDataSet(dataSet, onError) && all;
        }
    }
    return all;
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

bool OpenDataSet(TDataSet* dataSet, const TDataSetErrorSink& onError) { return SetChainActive(dataSet, true, onError); }

bool CloseDataSet(TDataSet* dataSet, const TDataSetErrorSink& onError)
{
    return SetChainActive(dataSet, false, onError);
}

bool OpenAllDataSets(TComponent* component, const TDataSetErrorSink& onError)
{
    if (!component)
        return false;
    std::set<TComponent*> modules{component};
    return OpenAll(component, onError, modules);
}

bool CloseAllDataSets(TComponent* component)
{
    if (!component)
        return false;
    std::vector<TWeak<TDataSet>> active;
    for (TComponent* c : component->ComponentList())
        if (auto* dataSet = dynamic_cast<TDataSet*>(c); dataSet && dataSet->Active())
            active.emplace_back(dataSet);
    // A detail closed before its master does not follow the master's closing.
    std::vector<std::pair<int, TWeak<TDataSet>>> ordered;
    for (const TWeak<TDataSet>& weak : active)
        ordered.emplace_back(MasterDepth(weak.Get()), weak);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    bool all = true;
    for (const auto& [depth, weak] : ordered) {
        TDataSet* dataSet = weak.Get();
        if (!dataSet || !dataSet->Active())
            continue;
        try {
            dataSet->Close();
        } catch (...) {
            Ui().Beep();
            all = false;
        }
    }
    return all;
}

void RaiseDataSetError(TDataSet*, const QString& message) { throw ERunError(message); }

void OpenDataSetOrRaise(TDataSet* dataSet) { OpenDataSet(dataSet, &RaiseDataSetError); }

}  // namespace lum
