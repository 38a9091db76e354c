#include "startup/start_up.h"

#include "document/document_init.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "engine/expr/environment.h"
#include "engine/expr/function_library.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/model/report.h"
#include "engine/printables/barcode.h"
#include "engine/printables/db_text.h"
#include "engine/printables/expr_memo.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/images.h"
#include "engine/printables/qr_name.h"
#include "engine/printables/rich_text.h"
#include "engine/printables/rotated_label.h"
#include "engine/printables/shapes.h"
#include "engine/printables/sys_data.h"
#include "engine/printables/text_controls.h"
#include "export/register_ks_filters.h"
#include "export/register_text_filters.h"
#include "framework/controls/standard_controls.h"
#include "framework/core/application.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "framework/richedit/rich_edit.h"
#include "framework/system/registry.h"
#include "scripting/scripting_init.h"

namespace lum {

void StartUpCore()
{
    static bool started = false;
    if (started)
        return;
    started = true;

    // What report and data-module files name, by class.
    RegisterFieldClasses();
    RegisterClasses({TTable::StaticClass(), TQuery::StaticClass(), TDataSource::StaticClass()});
    RegisterClasses({TQReport::StaticClass(), TQRBand::StaticClass(), TQRChildBand::StaticClass(),
                     TQRGroup::StaticClass(), TQRSubDetail::StaticClass(), TQRLoopBand::StaticClass(),
                     TQRStringsBand::StaticClass()});
    RegisterClasses({TQRLabel::StaticClass(), TQRMemo::StaticClass(), TQRDBText::StaticClass(), TQRExpr::StaticClass(),
                     TQRSysData::StaticClass(), TQRExprMemo::StaticClass()});
    RegisterClasses({TQRShape::StaticClass(), TQRImage::StaticClass(), TQRDBImage::StaticClass(),
                     TQRRichText::StaticClass(), TQRDBRichText::StaticClass(), TRichEdit::StaticClass()});
    // The program's own printables of the "Extra" page.
    RegisterClasses({TQRBarcode::StaticClass(), TQrRLabel::StaticClass()});
    // The band's name label: stored in report files, never printed.
    RegisterClass(TQRName::StaticClass());
    RegisterStandardControls();
    // The modules, their links, the script memo and the component lookup.
    InitializeDocuments();
    // The function registry fills itself with the built-ins and the program's
    // own when made; APPSTARTTIME and APPSTARTDATE are taken when the global
    // environment is made.
    QRFunctionLibrary();
    QRGlobalEnvironment();
    RegisterTextExportFilters();
    // The enhanced filters follow the engine's text filters in the library.
    RegisterKsQRExportFilters();
    // The script adapters, the classes scripts create and QRGLOBAL.
    RegisterScripting();

    Application()->SetTitle(QStringLiteral("QReport Lumeno"));
}

}  // namespace lum

namespace lum {

bool ApplyConfiguredLanguage(QString* error)
{
    const QString code = ConfiguredLanguage(TRegIniFile(QLatin1String(kConfigKey)), QString());
    if (code.isEmpty())
        return true;
    // The language files are named after the index the language menu reads.
    BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    return SelectLanguage(code, kLanguageBaseId, error);
}

}  // namespace lum
