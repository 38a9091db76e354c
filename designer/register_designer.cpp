#include "designer/register_designer.h"

#include "designer/component_editors.h"
#include "designer/design_form.h"
#include "designer/palette_registry.h"
#include "document/data_module.h"
#include "document/translation.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/model/report.h"
#include "engine/printables/barcode.h"
#include "engine/printables/db_text.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/images.h"
#include "engine/printables/qr_name.h"
#include "engine/printables/rich_text.h"
#include "engine/printables/rotated_label.h"
#include "engine/printables/shapes.h"
#include "engine/printables/sys_data.h"
#include "engine/printables/text_controls.h"
#include "export/ks_printables.h"
#include "framework/core/application.h"
#include "framework/core/object.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/data/query.h"
#include "framework/data/table.h"

#include <vector>

namespace lum {

namespace {

// Text ids of the page names.
constexpr int kBandsPage = 33035;
constexpr int kControlsPage = 33034;
constexpr int kExtraPage = 33036;

struct THintText {
    const char* className;
    int textId;
};

// The hint of each palette class, by text id.
constexpr THintText kHints[] = {
    {"TQrSubDetail", 33490}, {"TQrBand", 33491},   {"TQrStringsBand", 33492}, {"TQrLoopBand", 33493},
    {"TQrChildBand", 33494}, {"TQrGroup", 33495},  {"TQrLabel", 33496},       {"TQrExpr", 33497},
    {"TQrSysData", 33498},   {"TQrMemo", 33499},   {"TQrRichText", 33500},    {"TLumQrRichText", 33501},
    {"TQrShape", 33502},     {"TQrImage", 33503},  {"TQrDBText", 33504},      {"TQrDBRichText", 33505},
    {"TQrDBImage", 33506},   {"TQrHeader", 33507}, {"TQrLine", 33508},        {"TQrFooter", 33509},
    {"TLumQrDBText", 33504}, {"TQRRLabel", 33598}, {"TQRBarcode", 33595},
};

}  // namespace

void UpdatePaletteHints()
{
    for (const THintText& h : kHints) {
        const TMetaClass* meta = FindLumComponentClass(QLatin1String(h.className));
        if (!meta)
            continue;  // not on the palette (yet)
        const QString text = LngText(h.textId);
        SetLumComponentHint(meta->ClassName(), text.isEmpty() ? meta->ClassName() : text);
    }
}

void RegisterDesignerPalette()
{
    // The palette pages in bar order; classes still to come (the table
    // rules, check boxes and the program's own printables of the "Extra"
    // page) take their places here as they are built.
    RegisterLumComponents(LngText(kBandsPage),
                          {TQRSubDetail::StaticClass(), TQRBand::StaticClass(), TQRChildBand::StaticClass(),
                           TQRGroup::StaticClass(), TQRStringsBand::StaticClass(), TQRLoopBand::StaticClass()});
    RegisterLumComponents(LngText(kControlsPage),
                          {TQRLabel::StaticClass(), TQRDBText::StaticClass(), TQRExpr::StaticClass(),
                           TQRSysData::StaticClass(), TQRMemo::StaticClass(), TQRRichText::StaticClass(),
                           TQRDBRichText::StaticClass(), TQRShape::StaticClass(), TQRImage::StaticClass(),
                           TQRDBImage::StaticClass()});
    RegisterLumComponents(LngText(kExtraPage), {TQRBarcode::StaticClass(), TQrRLabel::StaticClass()});
    // The printables that report to the document exports, on a page of their own.
    RegisterLumComponents(QStringLiteral("Kestrin"),
                          {TKsQRLabel::StaticClass(), TKsQRDBText::StaticClass(), TKsQRExpr::StaticClass(),
                           TKsQRSysData::StaticClass(), TKsQRExprMemo::StaticClass(), TKsQRMemo::StaticClass(),
                           TKsQRRichText::StaticClass(), TKsQRDBRichText::StaticClass(), TKsQRShape::StaticClass(),
                           TKsQRImage::StaticClass(), TKsQRDBImage::StaticClass()});
    // Classes report files name but no bar shows.
    RegisterLumComponents(QString(),
                          {TTable::StaticClass(), TQuery::StaticClass(), TQReport::StaticClass(),
                           TQRName::StaticClass(), TDataSource::StaticClass()});
    UpdatePaletteHints();
}

void RegisterDesigner()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    RegisterDesignerPalette();
    AddLanguageNotify(&UpdatePaletteHints);
    // An untitled report's form is named in the language in force.
    AddLanguageNotify([] {
        for (TComponent* c : std::vector<TComponent*>(Application()->ComponentList()))
            if (auto* form = dynamic_cast<TCustomLumDesignForm*>(c))
                form->UpdateCaption();
    });
    RegisterClasses({TLumDataModuleLink::StaticClass(), TLumDataModule::StaticClass()});
    RegisterFieldClasses();
    // The engine's text filters are in the filter library already (the
    // export layer registers them once).
    RegisterComponentEditor(TQReport::StaticClass(), TQReportCompEditor::StaticClass());
}

}  // namespace lum
