/*
 * Implements the band classes and their links. Each band keeps a weak pointer to its report and
 * registers itself there through SetParentReport, which SetParent calls whenever the band is
 * placed. Changes to kind, child or group links call Reorder so the report re-sorts and re-lays
 * out its bands. Pixel heights are converted into the band's TQRBandSize length, with special
 * handling while a file loads. Links to other bands are weak and are cleared through Notification
 * when the target is removed.
 */
#include "engine/model/bands.h"

#include "engine/model/controller_bands.h"
#include "engine/model/design_paint.h"
#include "engine/printables/printable.h"
#include "engine/printables/qr_name.h"

#include <algorithm>

namespace lum {

// HasChild is not stored in files; it is derived from whether a child band exists.
LUM_REGISTER(TQRCustomBand, Prop("AfterPrint", &Self::GetAfterPrint, &Self::SetAfterPrint),
             Prop("AlignToBottom", &Self::AlignToBottom, &Self::SetAlignToBottom).Default(false),
             Prop("BeforePrint", &Self::GetBeforePrint, &Self::SetBeforePrint),
             Prop("ForceNewColumn", &Self::ForceNewColumn, &Self::SetForceNewColumn).Default(false),
             Prop("ForceNewPage", &Self::ForceNewPage, &Self::SetForceNewPage).Default(false),
             Prop("HasChild", &Self::HasChild, &Self::SetHasChild).Stored(false),
             Prop("LinkBand", &Self::LinkBand, &Self::SetLinkBand), Prop("Size", &Self::Size, &Self::SetSize))

LUM_REGISTER(TQRBand, Prop("BandType", &Self::BandType, &Self::SetBandType))

LUM_REGISTER(TQRChildBand, Prop("ParentBand", &Self::ParentBand, &Self::SetParentBand))

LUM_REGISTER(TQRGroup, Prop("Expression", &Self::Expression, &Self::SetExpression),
             Prop("FooterBand", &Self::FooterBand, &Self::SetFooterBand),
             Prop("Master", &Self::Master, &Self::SetMaster),
             Prop("ReprintOnNewPage", &Self::ReprintOnNewPage, &Self::SetReprintOnNewPage).Default(false))

namespace {
constexpr int kNewBandHeight = 40;
}

// ---- TQRCustomBand

TQRCustomBand::TQRCustomBand(TComponent* owner) : TQRBasePanel(owner), size_(std::make_unique<TQRBandSize>(this))
{
    // A new band starts 40 pixels high; SetBounds and Loaded treat that height as "not yet read
    // from the file".
    SetBounds(Left(), Top(), Width(), kNewBandHeight);
}

// BeforeDestruction normally detaches the band first; this covers a band still on a report when it
// is destroyed.
TQRCustomBand::~TQRCustomBand()
{
    if (TCustomQReport* report = report_.Get())
        report->RemoveBand(this);
}

void TQRCustomBand::BeforeDestruction()
{
    SetParentReport(nullptr);
    TQRBasePanel::BeforeDestruction();
}

QString TQRCustomBand::GetBandName() const { return QRBandKindCaption(bandType_); }

QString TQRCustomBand::GetBandCaption() const { return QRBandKindNameBase(bandType_); }

// The weak pointer is set before the old report's RemoveBand and the new report's AddBand run, so
// both see the band's new owner. The size object takes the report's units and zoom before the band
// is added.
void TQRCustomBand::SetParentReport(TCustomQReport* report)
{
    TCustomQReport* old = report_.Get();
    if (old == report)
        return;
    report_ = report;
    size_->SetParentReport(report);
    if (old)
        old->RemoveBand(this);
    if (report) {
        size_->SetUnits(report->Units());
        size_->SetZoom(report->Zoom());
        TQRBasePanel::SetZoom(report->Zoom());
        report->AddBand(this);
    }
}

// An out-of-range or unchanged kind is ignored without reordering.
void TQRCustomBand::SetBandType(TQRBandType kind)
{
    if (kind < rbTitle || kind > rbChild || kind == bandType_)
        return;
    bandType_ = kind;
    Reorder();
    Invalidate();
}

// Walks ParentBand links until a band that is not a child is reached. If a child has no parent, or
// a band repeats, that child's own kind is returned.
TQRBandType TQRCustomBand::EffectiveKind() const
{
    std::set<const TQRCustomBand*> seen;
    const TQRCustomBand* band = this;
    while (auto* child = dynamic_cast<const TQRChildBand*>(band)) {
        if (!seen.insert(band).second || !child->ParentBand())
            return band->bandType_;
        band = child->ParentBand();
    }
    return band->bandType_;
}

void TQRCustomBand::Reorder()
{
    if (TCustomQReport* report = report_.Get()) {
        report->OrderBands();
        report->LayoutBands();
    }
}

// Refused when following LinkBand from the new band reaches this one. For example, if A links to
// B, then setting B's link to A walks A, then B, and is refused.
void TQRCustomBand::SetLinkBand(TQRCustomBand* band)
{
    if (band == linkBand_.Get())
        return;
    if (band && QRChainReaches<TQRCustomBand>(band, this, [](TQRCustomBand* b) { return b->LinkBand(); })) {
        QRCircularLinkRefused(this);
        return;
    }
    linkBand_ = band;
    if (band)
        band->FreeNotification(this);
}

// On a report, the result is cached against TCustomQReport::BandsSerial and found again only when
// the serial changes; the first matching child in BandList wins. Off a report, the parent's
// controls are scanned each time.
TQRChildBand* TQRCustomBand::ChildBand() const
{
    if (TCustomQReport* report = report_.Get()) {
        // Printing asks for every band of every record.
        const uint64_t serial = TCustomQReport::BandsSerial();
        if (childFoundSerial_ == serial)
            return childFound_;
        childFound_ = nullptr;
        for (TQRCustomBand* band : report->BandList()) {
            auto* child = ObjectCast<TQRChildBand>(band);
            if (child && child != this && child->ParentBand() == this) {
                childFound_ = child;
                break;
            }
        }
        childFoundSerial_ = serial;
        return childFound_;
    }
    // Off a report: the parent's controls.
    if (TWinControl* parent = Parent()) {
        for (TControl* c : parent->ControlList()) {
            auto* child = dynamic_cast<TQRChildBand*>(c);
            if (child && child != this && child->ParentBand() == this)
                return child;
        }
    }
    return nullptr;
}

// Ignored while loading, since a stored child band arrives as its own component. When one child is
// removed, its own child is reattached to this band so the chain stays unbroken.
void TQRCustomBand::SetHasChild(bool on)
{
    if (IsLoading())
        return;
    TQRChildBand* child = ChildBand();
    if (on && !child) {
        TComponent* owner = Owner();
        auto* band = new TQRChildBand(owner);
        band->SetName(QRNewComponentName(owner, QRBandKindNameBase(rbChild)));
        // The child is placed before its parent band is set, because SetParentBand is ignored for
        // a band not yet on a report.
        band->SetParent(Parent());
        band->SetParentBand(this);
    } else if (!on && child) {
        if (TQRChildBand* grandChild = child->ChildBand())
            grandChild->SetParentBand(this);
        child->Free();
    }
}

void TQRCustomBand::SetName(const QString& name)
{
    TQRBasePanel::SetName(name);
    QRNamesFollowParent(this);
}

void TQRCustomBand::SetParent(TWinControl* parent)
{
    TQRBasePanel::SetParent(parent);
    SetParentReport(dynamic_cast<TCustomQReport*>(parent));
}

// During the size object's own update or the report's layout, the bounds pass straight through to
// avoid recursion.
void TQRCustomBand::SetBounds(int left, int top, int width, int height)
{
    TCustomQReport* report = report_.Get();
    if (size_->ParentUpdating() || (report && report->LayingOut())) {
        TQRBasePanel::SetBounds(left, top, width, height);
        return;
    }
    // For example, a file read with height 60 keeps the band at 40 and records loadedHeight_ = 60
    // for Loaded.
    if (IsLoading()) {
        // Old files carry only the pixel height; Size's values win when read.
        if (height != kNewBandHeight)
            loadedHeight_ = height;
        TQRBasePanel::SetBounds(left, top, width, Height());
        return;
    }
    const int oldHeight = Height();
    TQRBasePanel::SetBounds(left, top, width, height);
    size_->SaveUnits();
    // Converts the new pixel height into the size's native length, with units saved and restored
    // around the conversion.
    size_->SetNativeLength(size_->ToNative(TQRUnit::Pixels, false, Height()));
    size_->RestoreUnits();
    if (report && Height() != oldHeight) {
        report->LayoutBands();
        report->SetModified(true);
    }
    // The printables that follow the band's height take their places again.
    if (Height() != oldHeight)
        for (TControl* c : std::vector<TControl*>(ControlList()))
            if (auto* printable = ObjectCast<TQRPrintable>(c))
                printable->BandNotify(this, kQRBandSizeChanged);
}

void TQRCustomBand::SetZoom(int zoom)
{
    TQRBasePanel::SetZoom(zoom);
    size_->SetZoom(zoom);
    for (TControl* c : ControlList())
        if (auto* panel = dynamic_cast<TQRBasePanel*>(c))
            panel->SetZoom(zoom);
    QRNamesFollowParent(this);  // the name label's size follows the zoom
}

// If the size object left the height at 40 while a pixel height was recorded, that pixel height
// becomes the band's length.
void TQRCustomBand::Loaded()
{
    TQRBasePanel::Loaded();
    size_->Loaded();
    if (loadedHeight_ != 0 && Height() == kNewBandHeight) {
        size_->SaveUnits();
        size_->SetNativeLength(size_->ToNative(TQRUnit::Pixels, false, loadedHeight_));
        size_->RestoreUnits();
    }
    loadedHeight_ = 0;
    if (TCustomQReport* report = report_.Get(); report && !report->Loading())
        Reorder();
}

void TQRCustomBand::Notification(TComponent* component, TOperation operation)
{
    TQRBasePanel::Notification(component, operation);
    if (operation == opRemove && component == linkBand_.Get())
        linkBand_.Reset();
}

void TQRCustomBand::Paint(TCanvas& canvas) { QRPaintBandDesign(*this, canvas); }

void TQRCustomBand::PaintDesignInfo(TCanvas& canvas, TQRUnit unit)
{
    if (TCustomQReport* report = report_.Get())
        QRPaintRulers(*this, *report->Page(), canvas, unit, false);
}

// ---- TQRChildBand

TQRChildBand::TQRChildBand(TComponent* owner) : TQRCustomBand(owner) { bandType_ = rbChild; }

// Refused when the new parent, followed through its own parent bands, reaches this band.
void TQRChildBand::SetParentBand(TQRCustomBand* band)
{
    if (band == parentBand_.Get())
        return;
    auto next = [](TQRCustomBand* b) -> TQRCustomBand* {
        auto* child = dynamic_cast<TQRChildBand*>(b);
        return child ? child->ParentBand() : nullptr;
    };
    if (band && QRChainReaches<TQRCustomBand>(band, this, next)) {
        QRCircularLinkRefused(this);
        return;
    }
    if (!ParentReport())
        return;
    parentBand_ = band;
    if (band)
        band->FreeNotification(this);
    Reorder();
}

void TQRChildBand::Notification(TComponent* component, TOperation operation)
{
    TQRCustomBand::Notification(component, operation);
    if (operation == opRemove && component == parentBand_.Get())
        parentBand_.Reset();
}

// ---- TQRGroup

TQRGroup::TQRGroup(TComponent* owner) : TQRCustomBand(owner) { bandType_ = rbGroupHeader; }

// Setting a footer also changes that band's kind to rbGroupFooter, which reorders the report.
void TQRGroup::SetFooterBand(TQRBand* band)
{
    if (band == footerBand_.Get())
        return;
    footerBand_ = band;
    if (band) {
        band->FreeNotification(this);
        band->SetBandType(rbGroupFooter);
    }
    Reorder();
}

// Any master that is neither a controller band nor a report is ignored.
void TQRGroup::SetMaster(TComponent* master)
{
    if (master && !dynamic_cast<TQRControllerBand*>(master) && !dynamic_cast<TCustomQReport*>(master))
        return;
    if (master == master_.Get())
        return;
    master_ = master;
    if (master)
        master->FreeNotification(this);
    Reorder();
}

// A group placed on a report with no master takes that report as its master before it registers.
void TQRGroup::SetParentReport(TCustomQReport* report)
{
    // A group without a master serves the report.
    if (report && !master_.Get())
        master_ = report;
    TQRCustomBand::SetParentReport(report);
}

// Clears whichever weak link, footer or master, pointed at the removed component.
void TQRGroup::Notification(TComponent* component, TOperation operation)
{
    TQRCustomBand::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == footerBand_.Get())
        footerBand_.Reset();
    if (component == master_.Get())
        master_.Reset();
}

}  // namespace lum
