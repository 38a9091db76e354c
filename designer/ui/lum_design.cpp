/*
 * The design form builds its report host and status bar and keeps them through load and save. The
 * scroll box is made in the constructor. After a load, AfterLoad adopts the first loaded scroll
 * box and reparents the report into it. BeforeLoad frees the status bar, and SetupReportHost
 * rebuilds it when it is missing. ClearComponents frees every other component. DesignStatusText
 * formats the one-line description that SetStatusText puts in the bar.
 */
#include "designer/ui/lum_design.h"

#include "designer/palette_registry.h"
#include "engine/model/bands.h"
#include "engine/printables/printable.h"
#include "framework/format/number_format.h"

namespace lum {

LUM_REGISTER(TfrmLumDesign)

namespace {

const QString kStatusName = QStringLiteral("Status");
const QString kReportOwnerName = QStringLiteral("ReportOwner");

QString UnitName(TQRUnit unit)
{
    switch (unit) {
    case TQRUnit::MM: return QStringLiteral("MM");
    case TQRUnit::Inches: return QStringLiteral("Inch");
    case TQRUnit::Pixels: return QStringLiteral("Pixels");
    case TQRUnit::Characters: return QStringLiteral("Char");
    case TQRUnit::Native: return QStringLiteral("Native");
    }
    // Reached only for a unit value that none of the cases names.
    return QStringLiteral("??");
}

QString Fixed4(double value) { return FormatFloat(QStringLiteral("0.0000"), value); }

// Only the window's own scroll box may carry the name; a loaded one that
// took it keeps it.
void NameIfFree(TComponent* owner, TComponent* component, const QString& name)
{
    // A name is given only when the component has none and the owner has no component by that
    // name. Otherwise the component stays unnamed and no duplicate name arises.
    if (component->Name().isEmpty() && !owner->FindComponent(name))
        component->SetName(name);
}

}  // namespace

QString DesignStatusText(const TQReport* report, const TComponent* component)
{
    // A null report or component yields an empty string, which clears the status text.
    if (!report || !component)
        return {};
    const QString unit = UnitName(report->Units());
    const QString hint = GetLumComponentInfo(component->ClassName()).hint;
    if (const auto* printable = dynamic_cast<const TQRPrintable*>(component)) {
        // Example: a printable at Left 12.5 and Top 3 in millimetres starts "12.5000 / 3.0000 MM",
        // followed by the class hint, the name and the control's own hint.
        return Fixed4(printable->Size()->Left()) + QStringLiteral(" / ") + Fixed4(printable->Size()->Top()) +
            QLatin1Char(' ') + unit + QStringLiteral("  ") + hint + QStringLiteral("   ") + printable->Name() +
            QStringLiteral("  ") + printable->Hint() + QStringLiteral("  ");
    }
    if (const auto* band = dynamic_cast<const TQRCustomBand*>(component)) {
        return hint + QStringLiteral("  ") + Fixed4(band->Size()->Width()) + QStringLiteral(" / ") +
            Fixed4(band->Size()->Height()) + QLatin1Char(' ') + unit + QStringLiteral("  ") + band->Name() +
            QStringLiteral("   ");
    }
    // The report itself shows only its class hint and name. Any other component type yields an
    // empty string.
    if (dynamic_cast<const TCustomQReport*>(component))
        return hint + QStringLiteral("  ") + component->Name() + QStringLiteral("   ");
    return {};
}

TfrmLumDesign::TfrmLumDesign(TComponent* owner) : TCustomLumDesignForm(owner)
{
    auto* box = new TScrollBox(this);
    // Named directly, since no loaded component exists yet to hold the name.
    box->SetName(kReportOwnerName);
    box->SetParent(this);
    box->SetAlign(alClient);
    reportOwner_ = box;
    MakeStatusBar();
    // The report is placed in the scroll box here and again after each load.
    if (TQReport* report = Report())
        report->SetParent(box);
    SetHelpContext(kDesignFormHelpContext);
    // Key preview lets FormKeyDown see keys typed on any child control before that control does.
    SetKeyPreview(true);
    OnClose = TCloseEvent(this, &TfrmLumDesign::FormClose);
    OnCloseQuery = TCloseQueryEvent(this, &TfrmLumDesign::FormCloseQuery);
    OnKeyDown = TKeyEvent(this, &TfrmLumDesign::FormKeyDown);
}

void TfrmLumDesign::MakeStatusBar()
{
    auto* bar = new TStatusBar(this);
    NameIfFree(this, bar, kStatusName);
    bar->SetSimplePanel(true);
    bar->SetParent(this);
    bar->SetAlign(alBottom);
    status_ = bar;
}

// True only for the status bar currently held, and never for null.
bool TfrmLumDesign::KeptOnLoad(const TComponent* component) const { return component && component == status_.Get(); }

void TfrmLumDesign::ReleaseReportHost()
{
    if (TScrollBox* box = reportOwner_.Get())
        box->Free();
}

void TfrmLumDesign::AfterLoad()
{
    TCustomLumDesignForm::AfterLoad();
    TScrollBox* box = nullptr;
    // The first scroll box among the loaded components becomes the host. A new one is made only
    // when the file held none.
    for (TComponent* c : ComponentList())
        if ((box = dynamic_cast<TScrollBox*>(c)))
            break;
    if (!box) {
        box = new TScrollBox(this);
        NameIfFree(this, box, kReportOwnerName);
    }
    reportOwner_ = box;
    box->SetParent(this);
    box->SetAlign(alClient);
    if (TQReport* report = Report()) {
        report->SetParent(box);
        // Both scroll bars return to 0 before the report moves to (0,0), so that position is
        // measured from the unscrolled origin.
        box->HorzScrollBar()->SetPosition(0);
        box->VertScrollBar()->SetPosition(0);
        report->SetBounds(0, 0, report->Width(), report->Height());
    }
    SetHelpContext(kDesignFormHelpContext);
}

void TfrmLumDesign::BeforeLoad()
{
    // The scroll position is reset before the base class runs, so the saved layout does not carry
    // the user's scroll.
    if (TScrollBox* box = reportOwner_.Get()) {
        box->HorzScrollBar()->SetPosition(0);
        box->VertScrollBar()->SetPosition(0);
    }
    TCustomLumDesignForm::BeforeLoad();
    // Clears the active control before the status bar is freed, so focus never rests on a freed
    // control.
    SetActiveControl(nullptr);
    if (TStatusBar* bar = status_.Get())
        bar->Free();
}

void TfrmLumDesign::SetupReportHost()
{
    TQReport* report = Report();
    if (TScrollBox* box = reportOwner_.Get(); box && report)
        report->SetParent(box);
    // The status bar is remade only when missing, so calling this repeatedly does not add bars.
    if (!status_)
        MakeStatusBar();
}

void TfrmLumDesign::ClearComponents()
{
    SelList().Clear();
    // Children go with their parent: what went with an earlier one is
    // skipped.
    std::vector<TWeak<TComponent>> components;
    // Weak references turn null when a parent frees its children, so components already gone are
    // skipped rather than freed twice.
    for (TComponent* c : ComponentList())
        components.emplace_back(c);
    // Freed in reverse order of the component list.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        TComponent* c = it->Get();
        // The report host and the status bar survive, so the form stays usable after clearing.
        if (!c || c == reportOwner_.Get() || c == status_.Get())
            continue;
        c->Free();
    }
}

void TfrmLumDesign::SetStatusText(TComponent* component)
{
    TStatusBar* bar = status_.Get();
    if (!Report() || !bar || !component)
        return;
    bar->SetSimpleText(DesignStatusText(Report(), component));
    // Updated only when text was actually written.
    lastDescribed_ = component;
}

// A closed design form is freed, not hidden.
void TfrmLumDesign::FormClose(TObject*, TCloseAction& action) { action = caFree; }

// Closing goes ahead with no question when nothing is modified. Otherwise it depends on the answer
// to AskSaveChanges.
void TfrmLumDesign::FormCloseQuery(TObject*, bool& canClose) { canClose = !IsModified() || AskSaveChanges(); }

}  // namespace lum
