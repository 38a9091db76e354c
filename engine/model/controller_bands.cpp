/*
 * Defines the bands that each own a TQRController and hand it their master, header and footer
 * bands: a base controller band, a sub-detail with optional group header and footer bands, a loop
 * band and a strings band. Master, name and parent changes are all routed through the band so that
 * the controller's master, the band order (Reorder) and the report's Functions entry stay in step.
 * Weak references plus FreeNotification let Notification clear the master, data set, header or
 * footer when that component is removed. SetupController must run before printing so the
 * controller sees the current header, footer and master.
 */
#include "engine/model/controller_bands.h"

#include "engine/expr/environment.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"

namespace lum {

LUM_REGISTER(TQRControllerBand,
    Prop("Master", &Self::Master, &Self::SetMaster))

LUM_REGISTER(TQRSubDetailGroupBands,
    Prop("HasHeader", &Self::HasHeader, &Self::SetHasHeader).Stored(false),
    Prop("HasFooter", &Self::HasFooter, &Self::SetHasFooter).Stored(false))

LUM_REGISTER(TQRSubDetail,
    Prop("Bands", &Self::Bands, &Self::SetBands),
    Prop("DataSet", &Self::DataSet, &Self::SetDataSet),
    Prop("FooterBand", &Self::FooterBand, &Self::SetFooterBand),
    Prop("HeaderBand", &Self::HeaderBand, &Self::SetHeaderBand),
    Prop("OnNeedData", &Self::GetOnNeedData, &Self::SetOnNeedData),
    Prop("PrintBefore", &Self::PrintBefore, &Self::SetPrintBefore).Default(false),
    Prop("PrintIfEmpty", &Self::PrintIfEmpty, &Self::SetPrintIfEmpty).Default(true))

LUM_REGISTER(TQRLoopBand,
    Prop("PrintBefore", &Self::PrintBefore, &Self::SetPrintBefore).Default(false),
    Prop("PrintCount", &Self::PrintCount, &Self::SetPrintCount).Default(0))

LUM_REGISTER(TQRStringsBand,
    Prop("Items", &Self::Items, &Self::SetItems),
    Prop("PrintBefore", &Self::PrintBefore, &Self::SetPrintBefore).Default(false))

// ---- TQRControllerBand

TQRControllerBand::TQRControllerBand(TComponent* owner) : TQRCustomBand(owner)
{
    // Every controller band starts as a sub-detail type. CreateController is virtual, but a call
    // made inside this constructor runs this class's version, not a subclass override.
    bandType_ = rbSubDetail;
    CreateController();
}

TQRControllerBand::~TQRControllerBand() = default;

void TQRControllerBand::CreateController()
{
    // The band owns the controller for its whole life; it is created before any master is set, so
    // the controller starts with none.
    controller_ = std::make_unique<TQRController>(this);
    controller_->SetDetail(this);
}

// Called again before printing because the master may have changed or been cleared since
// construction.
void TQRControllerBand::SetupController()
{
    controller_->SetDetail(this);
    controller_->SetMaster(Master());
}

void TQRControllerBand::RegisterBands(TQRBandOrder& order) { controller_->RegisterBands(order); }

// Refused values (a wrong type or a loop) leave master_, the controller and the order untouched,
// with no signal except the notice for a loop.
void TQRControllerBand::SetMaster(TComponent* master)
{
    if (master == master_.Get())
        return;
    if (master && !dynamic_cast<TCustomQReport*>(master) && !dynamic_cast<TQRController*>(master) &&
        !dynamic_cast<TQRControllerBand*>(master))
        return;
    // Each step follows the Master of a controller band; any other component ends the chain, so a
    // report or plain controller stops the walk.
    auto next = [](TComponent* c) -> TComponent* {
        auto* band = dynamic_cast<TQRControllerBand*>(c);
        return band ? band->Master() : nullptr;
    };
    // For example, setting A's master to B while B's master is A would make A its own master
    // through B, so it is refused.
    if (master && QRChainReaches<TComponent>(master, this, next)) {
        QRCircularLinkRefused(this);
        return;
    }
    master_ = master;
    controller_->SetMaster(master);
    // Registering makes Notification run when the master is destroyed, so master_ never outlives
    // it.
    if (master)
        master->FreeNotification(this);
    // The print position depends on the master, so the band order is rebuilt.
    Reorder();
}

void TQRControllerBand::SetPrintBefore(bool v)
{
    if (v == printBefore_)
        return;
    printBefore_ = v;
    // PrintBefore decides whether this band comes before or after its master's bands, so the order
    // is rebuilt.
    Reorder();
}

void TQRControllerBand::AddLocalVariable()
{
    TCustomQReport* report = ParentReport();
    const QString expression = GetLocalVariableExpression();
    // The base expression is empty, so a plain controller band never adds an entry. An unnamed
    // band or one outside a report also adds nothing.
    if (!report || Name().isEmpty() || expression.isEmpty())
        return;
    report->Functions()->AddExpression(Name(), expression);
    // The name is kept because a later rename must remove the entry under the old name, not the
    // new one.
    variableName_ = Name();
}

void TQRControllerBand::RemoveLocalVariable()
{
    if (TCustomQReport* report = ParentReport(); report && !variableName_.isEmpty())
        report->Functions()->RemoveExpression(variableName_);
    // Cleared even without a report, so a later Remove after a failed Add does nothing.
    variableName_.clear();
}

void TQRControllerBand::SetName(const QString& name)
{
    const QString old = Name();
    TQRCustomBand::SetName(name);  // may refuse the name
    // Only a name that actually changed moves the Functions entry; a refused or identical name
    // leaves it as it is.
    if (Name() != old) {
        RemoveLocalVariable();
        AddLocalVariable();
    }
}

void TQRControllerBand::SetParentReport(TCustomQReport* report)
{
    // The local variable is removed while ParentReport still returns the old report, so it leaves
    // the right Functions.
    if (report == ParentReport())
        return;
    RemoveLocalVariable();
    // A controller band without a master serves the report.
    if (report && !master_.Get()) {
        master_ = report;
        controller_->SetMaster(report);
    }
    TQRCustomBand::SetParentReport(report);
    // Added after the base call so the entry goes into the new report; with a null report it adds
    // nothing.
    AddLocalVariable();
}

void TQRControllerBand::Notification(TComponent* component, TOperation operation)
{
    // The base runs first; then a removed master clears both the weak reference and the
    // controller's copy, so neither refers to it any longer.
    TQRCustomBand::Notification(component, operation);
    if (operation == opRemove && component == master_.Get()) {
        master_.Reset();
        controller_->SetMaster(nullptr);
    }
}

// ---- TQRSubDetailGroupBands

bool TQRSubDetailGroupBands::HasHeader() const { return owner_ && owner_->HeaderBand(); }

// Both switches are derived from whether the owner has the band and are not stored; the band
// properties themselves persist the state.
bool TQRSubDetailGroupBands::HasFooter() const { return owner_ && owner_->FooterBand(); }

namespace {
// Returns null when the sub-detail is not in a report, or when the created band is not a TQRBand;
// the caller then sets a null header or footer.
TQRBand* AddGroupBand(TQRSubDetail* owner, TQRBandType kind)
{
    TCustomQReport* report = owner->ParentReport();
    if (!report)
        return nullptr;
    return dynamic_cast<TQRBand*>(report->CreateBand(kind));
}
}  // namespace

void TQRSubDetailGroupBands::SetHasHeader(bool on)
{
    // Ignored while the owner loads, because the stored HeaderBand property restores the state.
    // The equality check also ensures the off branch only runs when a header exists, so
    // HeaderBand() is not null there.
    if (!owner_ || owner_->IsLoading() || on == HasHeader())
        return;
    if (on)
        owner_->SetHeaderBand(AddGroupBand(owner_, rbGroupHeader));
    else
        owner_->HeaderBand()->Free();
}

void TQRSubDetailGroupBands::SetHasFooter(bool on)
{
    // Mirrors SetHasHeader for the footer, with the same loading and no-change guards.
    if (!owner_ || owner_->IsLoading() || on == HasFooter())
        return;
    if (on)
        owner_->SetFooterBand(AddGroupBand(owner_, rbGroupFooter));
    else
        owner_->FooterBand()->Free();
}

// Reports the sub-detail as owner, so the switches belong to it when persisted.
TPersistent* TQRSubDetailGroupBands::GetOwner() const { return owner_; }

// ---- TQRSubDetail

TQRSubDetail::TQRSubDetail(TComponent* owner)
    : TQRControllerBand(owner), bands_(std::make_unique<TQRSubDetailGroupBands>(this))
{
}

TQRSubDetail::~TQRSubDetail() = default;

// Copies the switches from another object instead of taking it; the owned bands_ is never
// replaced. A null or identical argument does nothing.
void TQRSubDetail::SetBands(TQRSubDetailGroupBands* bands)
{
    if (!bands || bands == bands_.get())
        return;
    bands_->SetHasHeader(bands->HasHeader());
    bands_->SetHasFooter(bands->HasFooter());
}

TDataSet* TQRSubDetail::DataSet() const { return dataSet_.Get(); }

// No equality check, so setting the same data set registers the free notification again.
void TQRSubDetail::SetDataSet(TDataSet* dataSet)
{
    dataSet_ = dataSet;
    if (dataSet)
        dataSet->FreeNotification(this);
}

// Any band assigned here is retyped as a group header, so a detail band given as header stops
// being a detail band.
void TQRSubDetail::SetHeaderBand(TQRBand* band)
{
    if (band == headerBand_.Get())
        return;
    headerBand_ = band;
    if (band) {
        band->FreeNotification(this);
        band->SetBandType(rbGroupHeader);
    }
    // Header and footer positions change, so the band order is rebuilt.
    Reorder();
}

void TQRSubDetail::SetFooterBand(TQRBand* band)
{
    if (band == footerBand_.Get())
        return;
    // As for the header: the band is forced to a group footer and the order rebuilt.
    footerBand_ = band;
    if (band) {
        band->FreeNotification(this);
        band->SetBandType(rbGroupFooter);
    }
    Reorder();
}

// The flag lives only in the controller, so it follows the controller rather than a field of the
// band.
bool TQRSubDetail::PrintIfEmpty() const { return controller_->PrintIfEmpty(); }

void TQRSubDetail::SetPrintIfEmpty(bool v) { controller_->SetPrintIfEmpty(v); }

// The base passes itself and the master; the group bands are added on top.
void TQRSubDetail::SetupController()
{
    TQRControllerBand::SetupController();
    controller_->SetHeader(HeaderBand());
    controller_->SetFooter(FooterBand());
}

void TQRSubDetail::Notification(TComponent* component, TOperation operation)
{
    // The base clears a removed master first. Then each of the three weak references is checked on
    // its own, since one component could fill more than one role.
    TQRControllerBand::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == dataSet_.Get())
        dataSet_.Reset();
    if (component == headerBand_.Get())
        headerBand_.Reset();
    if (component == footerBand_.Get())
        footerBand_.Reset();
}

// ---- TQRLoopBand

TQRLoopBand::TQRLoopBand(TComponent* owner) : TQRControllerBand(owner) {}

// The display name and caption are fixed texts that do not depend on the band's state.
QString TQRLoopBand::GetBandName() const { return QStringLiteral("Loop Band"); }

QString TQRLoopBand::GetBandCaption() const { return QStringLiteral("LoopBand"); }

// The value is fixed when AddLocalVariable runs, e.g. "0" with loopIndex_ at 0; it is not reread
// as the index changes.
QString TQRLoopBand::GetLocalVariableExpression() const { return QString::number(loopIndex_); }

// ---- TQRStringsBand

TQRStringsBand::TQRStringsBand(TComponent* owner)
    : TQRControllerBand(owner), items_(std::make_unique<TStringList>())
{
}

TQRStringsBand::~TQRStringsBand() = default;

// Swapped like the loop band's: the name base must be a valid name.
QString TQRStringsBand::GetBandName() const { return QStringLiteral("Strings Band"); }

QString TQRStringsBand::GetBandCaption() const { return QStringLiteral("StringsBand"); }

// A non-empty expression, so AddLocalVariable goes ahead and creates the entry for a strings band.
QString TQRStringsBand::GetLocalVariableExpression() const { return QStringLiteral("''"); }

TStrings* TQRStringsBand::Items() const { return items_.get(); }

// Copies the lines into the owned list; a null list or the list itself is ignored, so items_ is
// never replaced.
void TQRStringsBand::SetItems(TStrings* items)
{
    if (items && items != items_.get())
        items_->Assign(items);
}

}  // namespace lum
