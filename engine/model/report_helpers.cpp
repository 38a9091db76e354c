/*
 * Fills a string list with the fixed font sizes a font box offers, and gathers the data sets a
 * report can use. Those are the data sets found under a root component, descending only through
 * windowed controls, followed by those held directly by each data module the installed source
 * returns.
 */
#include "engine/model/report_helpers.h"

#include "framework/controls/win_control.h"
#include "framework/data/data_set.h"

namespace lum {

void FillQRFontSizes(TStrings& items)
{
    static const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    items.BeginUpdate();
    items.Clear();
    for (int size : kSizes)
        items.Add(QString::number(size));
    items.EndUpdate();
}

TQRDataModuleSource& QRDataModuleSource()
{
    static TQRDataModuleSource source;
    return source;
}

namespace {
void CollectDataSets(TComponent* root, TStringList& list, int depth)
{
    // Depth 64 bounds the recursion through nested windowed controls.
    if (!root || depth > 64)
        return;
    for (TComponent* c : root->ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            list.AddObject(dataSet->Name(), dataSet);
        else if (dynamic_cast<TWinControl*>(c))
            CollectDataSets(c, list, depth + 1);
    }
}
}  // namespace

std::unique_ptr<TStringList> GetDataSetList(TComponent* root, bool withModules)
{
    auto list = std::make_unique<TStringList>();
    CollectDataSets(root, *list, 0);
    // An empty source function is never called, so without a data-module layer only the data sets
    // under root are listed.
    if (withModules && QRDataModuleSource()) {
        for (TComponent* module : QRDataModuleSource()()) {
            if (!module)
                continue;
            for (TComponent* c : module->ComponentList())
                if (auto* dataSet = dynamic_cast<TDataSet*>(c))
                    list->AddObject(dataSet->Name(), dataSet);
        }
    }
    return list;
}

}  // namespace lum
