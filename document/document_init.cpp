#include "document/document_init.h"

#include "document/data_module.h"
#include "document/dataset_adapters.h"
#include "document/form_export.h"
#include "document/lum_memo.h"
#include "document/lum_reader.h"
#include "document/report_form.h"
#include "document/run_inputs.h"
#include "document/shared_texts.h"
#include "document/translation.h"
#include "engine/generate/report_jobs.h"
#include "engine/model/engine_texts.h"
#include "engine/model/report_helpers.h"
#include "framework/core/application.h"

#include <utility>

namespace lum {

namespace {

int& EngineTextsNotify()
{
    static int number = 0;
    return number;
}

}  // namespace

void InitializeDocuments()
{
    RegisterClasses({TLumMemo::StaticClass(), TLumDataModule::StaticClass(), TLumDataModuleLink::StaticClass(),
                     TLumReportForm::StaticClass(), TLanguage::StaticClass()});
    InstallFindAppComponent();
    // The report model lists the data sets of the open modules.
    QRDataModuleSource() = [] {
        std::vector<TComponent*> modules;
        for (TComponent* c : Application()->ComponentList())
            if (dynamic_cast<TLumDataModule*>(c))
                modules.push_back(c);
        return modules;
    };
    if (DataSetAdapters().Empty())
        AddDataSetAdapter(std::make_unique<TLumBDEDataSetInfo>());
    InstallSharedTexts();
    InstallFormExport();
    // The preview's Save never writes over what the report's run reads.
    InstallReportOutputCheck();
    // The engine's windows take their texts from the language in force.
    QRTextLookup() = [](int id) { return LngText(id); };
    if (!EngineTextsNotify())
        EngineTextsNotify() = AddLanguageNotify(&QRTextsChanged);
}

void FinalizeDocuments()
{
    UninstallSharedTexts();
    UninstallFormExport();
    RemoveLanguageNotify(std::exchange(EngineTextsNotify(), 0));
    QRTextLookup() = nullptr;
    QROutputCheck() = nullptr;
    FreeDataSetAdapters();
    QRDataModuleSource() = nullptr;
    UninstallFindAppComponent();
}

}  // namespace lum
