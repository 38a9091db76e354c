#include "document/document_init.h"

#include "document/data_module.h"
#include "document/lum_memo.h"
#include "document/lum_reader.h"
#include "document/report_form.h"

namespace lum {

void InitializeDocuments()
{
    RegisterClasses({TLumMemo::StaticClass(), TLumDataModule::StaticClass(), TLumDataModuleLink::StaticClass(),
                     TLumReportForm::StaticClass()});
    InstallFindAppComponent();
}

void FinalizeDocuments()
{
    UninstallFindAppComponent();
}

}  // namespace lum
