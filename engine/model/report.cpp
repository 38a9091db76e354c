/*
 * Builds a report as a panel that owns its controller, expression environment, description, band
 * flags, page, printer settings, generator and jobs. Print, preview, export and band expansion
 * pass straight to the generator or the jobs. Bands join and leave through AddBand and RemoveBand;
 * each change reorders the list with OrderBands and stacks the bands with LayoutBands. LayoutBands
 * places them from the page's native margins and converts the result to pixels. Unit and zoom
 * changes are pushed down to the page, the bands and every printable beneath. TQReportBands turns
 * the Has* properties into creating or freeing bands of one kind.
 */
#include "engine/model/report.h"

#include "engine/expr/environment.h"
#include "engine/pages/printer_settings.h"
#include "engine/model/bands.h"
#include "engine/generate/controller.h"
#include "engine/model/controller_bands.h"
#include "engine/model/design_paint.h"
#include "engine/generate/generator.h"
#include "engine/printables/printable.h"
#include "engine/generate/report_jobs.h"
#include "framework/data/data_set.h"
#include "framework/graphics/canvas.h"
#include "framework/system/ui_services.h"

#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <atomic>

namespace lum {

LUM_REGISTER(TQRBasePanel,
    Prop("Frame", &Self::Frame, &Self::SetFrame))

LUM_REGISTER(TCustomQReport)

LUM_REGISTER(TQReport,
    Prop("Bands", &Self::Bands, &Self::SetBands),
    Prop("DataSet", &Self::DataSet, &Self::SetDataSet),
    Prop("Description", &Self::Description, &Self::SetDescription).Stored(&Self::IsDescriptionStored),
    Prop("Functions", &Self::Functions, &Self::SetFunctions),
    Prop("Options", &Self::Options, &Self::SetOptions).Default(TQROptions{FirstPageHeader, LastPageFooter}),
    Prop("Page", &Self::Page, &Self::SetPage),
    Prop("PrinterSettings", &Self::PrinterSettings, &Self::SetPrinterSettings),
    Prop("PrintIfEmpty", &Self::PrintIfEmpty, &Self::SetPrintIfEmpty).Default(true),
    Prop("ReportTitle", &Self::ReportTitle, &Self::SetReportTitle),
    Prop("ShowProgress", &Self::ShowProgress, &Self::SetShowProgress).Default(true),
    Prop("SnapToGrid", &Self::SnapToGrid, &Self::SetSnapToGrid).Default(true),
    Prop("Units", &Self::Units, &Self::SetUnits),
    Prop("Zoom", &Self::Zoom, &Self::SetZoom).Default(100),
    Prop("BeforePrint", &Self::GetBeforePrint, &Self::SetBeforePrint),
    Prop("AfterPrint", &Self::GetAfterPrint, &Self::SetAfterPrint),
    Prop("AfterPreview", &Self::GetAfterPreview, &Self::SetAfterPreview),
    Prop("OnNeedData", &Self::GetOnNeedData, &Self::SetOnNeedData),
    Prop("OnPreview", &Self::GetOnPreview, &Self::SetOnPreview),
    Prop("OnStartPage", &Self::GetOnStartPage, &Self::SetOnStartPage),
    Prop("OnEndPage", &Self::GetOnEndPage, &Self::SetOnEndPage))

LUM_REGISTER(TQReportBands,
    PropIndexed("HasTitle", 1, &Self::HasBand, &Self::SetHasBand).Stored(false),
    PropIndexed("HasPageHeader", 2, &Self::HasBand, &Self::SetHasBand).Stored(false),
    PropIndexed("HasColumnHeader", 3, &Self::HasBand, &Self::SetHasBand).Stored(false),
    PropIndexed("HasDetail", 4, &Self::HasBand, &Self::SetHasBand).Stored(false),
    PropIndexed("HasPageFooter", 6, &Self::HasBand, &Self::SetHasBand).Stored(false),
    PropIndexed("HasSummary", 7, &Self::HasBand, &Self::SetHasBand).Stored(false))

// ---- names and messages

TQRDesignerNameHook& QRDesignerUniqueName()
{
    static TQRDesignerNameHook hook;
    return hook;
}

QString QRUniqueName(const TComponent* owner, const QString& base)
{
    // Tries base1, base2, … until the owner has no component of that name; with no owner base1 is
    // returned at once.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!owner || !owner->FindComponent(name))
            return name;
    }
}

QString QRNewComponentName(TComponent* owner, const QString& base)
{
    // A designer hook, when set and giving a non-empty name, wins over the numbered fallback.
    if (const TQRDesignerNameHook& hook = QRDesignerUniqueName()) {
        const QString name = hook(owner, base);
        if (!name.isEmpty())
            return name;
    }
    return QRUniqueName(owner, base);
}

void QRCircularLinkRefused(const TComponent* component)
{
    // The message is shown only at design time; otherwise the refusal is silent.
    if (component && component->IsDesigning())
        Ui().ShowMessage(QStringLiteral("Circular linking not allowed"));
}

// ---- TQRBasePanel

TQRBasePanel::TQRBasePanel(TComponent* owner) : TCustomPanel(owner), frame_(std::make_unique<TQRFrame>(this))
{
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetParentColor(false);
    SetColor(clWhite);
}

TQRBasePanel::~TQRBasePanel() = default;

void TQRBasePanel::SetZoom(int zoom)
{
    zoom_ = zoom;
    Invalidate();
}

void TQRBasePanel::PaintDesignInfo(TCanvas& canvas, TQRUnit unit) {}

// ---- TCustomQReport

TCustomQReport::TCustomQReport(TComponent* owner) : TQRBasePanel(owner)
{
    // Must run first: page_ is read just below, and Units() and the band setters all go through
    // members created there.
    CreateReportComponent();
    SetParentFont(false);
    // Japanese locales take the application's font family and keep the default size; others get
    // Arial at 10.
    if (QLocale::system().language() == QLocale::Japanese) {
        Font()->SetName(QGuiApplication::font().family());
    } else {
        Font()->SetName(QStringLiteral("Arial"));
        Font()->SetSize(10);
    }
    // The size is unchanged, so no custom-paper feedback runs; the next line then sets the pixel
    // size from the page.
    SetBounds(0, 0, Width(), Height());
    page_->ApplyToParent();
}

TCustomQReport::~TCustomQReport() = default;

void TCustomQReport::CreateReportComponent()
{
    controller_ = std::make_unique<TQRController>(this);
    functions_ = std::make_unique<TQREvEnvironment>();
    // Seeds the expression environment with placeholder values for the page number, column number
    // and title.
    functions_->AddExpression(QStringLiteral("PAGENUMBER"), QStringLiteral("0"));
    functions_->AddExpression(QStringLiteral("COLUMNNUMBER"), QStringLiteral("0"));
    functions_->AddExpression(QStringLiteral("REPORTTITLE"), QStringLiteral("''"));
    description_ = std::make_unique<TStringList>();
    bands_ = std::make_unique<TQReportBands>(this);
    page_ = std::make_unique<TQRPage>();
    // The page needs its report before SetPaperSize, so a printer paper resizes this report at
    // once.
    page_->SetParentReport(this);
    if (const TQRPrinterPaperHook& hook = QRPrinterPaper()) {
        if (const std::optional<TQRPaperSize> paper = hook())
            page_->SetPaperSize(*paper);
    }
    printerSettings_ = std::make_unique<TQReportPrinterSettings>();
    generator_ = std::make_unique<TQRGenerator>(*this);
    // The jobs hold the generator by reference, so it must be created first.
    jobs_ = std::make_unique<TQRReportJobs>(*this, *generator_);
}

void TCustomQReport::CreateReport(bool forDesign) { generator_->CreateReport(forDesign); }
void TCustomQReport::Print() { jobs_->Print(); }
void TCustomQReport::Preview() { jobs_->Preview(); }
void TCustomQReport::ExportToFilter(TQRExportFilter* filter) { jobs_->ExportToFilter(filter); }
bool TCustomQReport::PrinterSetup() { return jobs_->PrinterSetup(); }
void TCustomQReport::Cancel() { generator_->Cancel(); }
bool TCustomQReport::CanExpand(TQRCustomBand* band, double extra) const { return generator_->CanExpand(band, extra); }
bool TCustomQReport::ExpandBand(TQRCustomBand* band, double& newExtent, bool& hasExpanded, double extra)
{
    return generator_->ExpandBand(band, newExtent, hasExpanded, extra);
}
int TCustomQReport::AvailableSpace() const { return generator_->AvailableSpace(); }
void TCustomQReport::NewPage() { generator_->NewPage(); }
void TCustomQReport::NewColumn() { generator_->NewColumn(); }
void TCustomQReport::PrintBand(TQRCustomBand* band) { generator_->PrintBand(band); }

void TCustomQReport::BeforeDestruction()
{
    // Bands left on the report must not reach back into a report that goes.
    for (TQRCustomBand* band : std::vector<TQRCustomBand*>(bandList_))
        band->SetParentReport(nullptr);
    bandList_.clear();
    TQRBasePanel::BeforeDestruction();
}

TQRUnit TCustomQReport::Units() const { return page_->Units(); }

namespace {
// Every printable below control, through panels that are not bands.
template <class F>
void ForEachPrintable(TWinControl* parent, F f, int depth = 0)
{
    // Stops 64 levels deep, so a very deep control tree is only partly visited.
    if (depth > 64)
        return;
    for (TControl* c : parent->ControlList()) {
        if (auto* p = dynamic_cast<TQRPrintable*>(c))
            f(p);
        // Every windowed child is searched, so a printable that holds controls is visited and so
        // are its children.
        if (auto* w = dynamic_cast<TWinControl*>(c))
            ForEachPrintable(w, f, depth + 1);
    }
}
}  // namespace

void TCustomQReport::SetUnits(TQRUnit unit)
{
    page_->SetUnits(unit);
    for (TQRCustomBand* band : bandList_)
        band->Size()->SetUnits(unit);
    ForEachPrintable(this, [unit](TQRPrintable* p) { p->Size()->SetUnits(unit); });
    Invalidate();
}

void TCustomQReport::SetZoom(int zoom)
{
    // Zooms outside 1 to 300 are ignored with no change.
    if (zoom < 1 || zoom > 300)
        return;
    TQRBasePanel::SetZoom(zoom);
    page_->SetZoom(zoom);
    // Only direct child panels are rezoomed here; printables at any depth are handled just below.
    for (TControl* c : ControlList()) {
        if (auto* panel = dynamic_cast<TQRBasePanel*>(c))
            panel->SetZoom(zoom);
    }
    ForEachPrintable(this, [zoom](TQRPrintable* p) {
        p->Size()->SetZoom(zoom);
        p->Size()->ApplyToParent();
    });
    // The report's pixel size and the band bounds both depend on the zoom, so they are recomputed
    // last.
    page_->ApplyToParent();
    LayoutBands();
}

void TCustomQReport::SetBands(TQReportBands* bands)
{
    if (!bands || bands == bands_.get())
        return;
    // Only the presence flags are copied; setting them creates or frees bands on this report.
    for (int i : {1, 2, 3, 4, 6, 7})
        bands_->SetHasBand(i, bands->HasBand(i));
}

void TCustomQReport::SetFunctions(TQREvEnvironment* functions)
{
    if (functions && functions != functions_.get())
        functions_->Assign(functions);
}

TStrings* TCustomQReport::Description() const { return description_.get(); }

void TCustomQReport::SetDescription(TStrings* lines)
{
    if (lines && lines != description_.get())
        description_->Assign(lines);
}

bool TCustomQReport::IsDescriptionStored() const { return description_->Count() > 0; }

void TCustomQReport::SetPrinterSettings(TQReportPrinterSettings* settings)
{
    if (settings && settings != printerSettings_.get())
        printerSettings_->Assign(settings);
}

TDataSet* TCustomQReport::DataSet() const { return dataSet_.Get(); }

void TCustomQReport::SetDataSet(TDataSet* dataSet)
{
    // The old data set stops notifying this report, and the new one notifies it, so Notification
    // can clear the pointer when it is freed.
    if (TDataSet* old = dataSet_.Get(); old && old != dataSet)
        old->RemoveFreeNotification(this);
    dataSet_ = dataSet;
    if (dataSet)
        dataSet->FreeNotification(this);
}

bool TCustomQReport::PrintIfEmpty() const { return controller_->PrintIfEmpty(); }

void TCustomQReport::SetPrintIfEmpty(bool value) { controller_->SetPrintIfEmpty(value); }

void TCustomQReport::SetHideBands(int v)
{
    hideBands_ = v;
    LayoutBands();
}

void TCustomQReport::SetRotateBands(int v)
{
    rotateBands_ = v;
    OrderBands();
    LayoutBands();
}

void TCustomQReport::AddNotifyClient(TObject* client)
{
    if (client && std::find(notifyClients_.begin(), notifyClients_.end(), client) == notifyClients_.end())
        notifyClients_.push_back(client);
}

void TCustomQReport::RemoveNotifyClient(TObject* client)
{
    notifyClients_.erase(std::remove(notifyClients_.begin(), notifyClients_.end(), client), notifyClients_.end());
}

namespace {
// One counter shared by every report, bumped on each band change so observers can tell that some
// band list changed.
std::atomic<uint64_t> gBandsSerial{1};
void BandsChanged() { gBandsSerial.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

uint64_t TCustomQReport::BandsSerial() { return gBandsSerial.load(std::memory_order_relaxed); }

void TCustomQReport::AddBand(TQRCustomBand* band)
{
    // The serial is bumped even for a null or duplicate band that is then ignored.
    BandsChanged();
    if (!band || std::find(bandList_.begin(), bandList_.end(), band) != bandList_.end())
        return;
    bandList_.push_back(band);
    OrderBands();
    LayoutBands();
}

void TCustomQReport::RemoveBand(TQRCustomBand* band)
{
    BandsChanged();
    auto it = std::find(bandList_.begin(), bandList_.end(), band);
    if (it == bandList_.end())
        return;
    bandList_.erase(it);
    // While the report is destroyed the band is only dropped from the list, with no reordering or
    // layout.
    if (IsDestroying())
        return;
    OrderBands();
    LayoutBands();
}

TQRCustomBand* TCustomQReport::BandOfKind(TQRBandType kind) const
{
    for (TQRCustomBand* band : bandList_)
        if (band->BandType() == kind)
            return band;
    return nullptr;
}

TQRCustomBand* TCustomQReport::CreateBand(TQRBandType kind)
{
    // Bands belong to the report's owner when it has one, so their names are unique among that
    // owner's components.
    TComponent* owner = Owner() ? Owner() : this;
    auto* band = new TQRBand(owner);
    band->SetName(QRNewComponentName(owner, QRBandKindNameBase(kind)));
    band->SetBandType(kind);
    band->SetParent(this);
    return band;
}

void TCustomQReport::OrderBands()
{
    BandsChanged();
    // ordering_ blocks re-entry from calls made while the list is rebuilt.
    if (ordering_)
        return;
    ordering_ = true;
    if (!Loading()) {
        // Each controller collects its bands before registration, so RegisterBands can place the
        // data bands in order.
        SetupController();
        controller_->BuildLists(bandList_);
        for (TQRCustomBand* band : bandList_) {
            if (auto* cb = dynamic_cast<TQRControllerBand*>(band)) {
                cb->SetupController();
                cb->Controller()->BuildLists(bandList_);
            }
        }
        TQRBandOrder order(bandList_);
        auto registerKind = [&](TQRBandType kind) {
            for (TQRCustomBand* band : bandList_)
                if (band->BandType() == kind)
                    order.Register(band);
        };
        // Order: page header, title, column header, the controller's bands, page footer, then
        // every band in its current order.
        registerKind(rbPageHeader);
        registerKind(rbTitle);
        registerKind(rbColumnHeader);
        controller_->RegisterBands(order);
        registerKind(rbPageFooter);
        for (TQRCustomBand* band : bandList_)
            order.Register(band);
        bandList_ = order.List();
    }
    // Runs while loading too. Example: 5 bands with rotateBands_ 7 gives 2 turns, so the third
    // band comes first.
    if (!bandList_.empty() && rotateBands_ > 0) {
        const int turns = rotateBands_ % static_cast<int>(bandList_.size());
        std::rotate(bandList_.begin(), bandList_.begin() + turns, bandList_.end());
    }
    ordering_ = false;
}

void TCustomQReport::LayoutBands()
{
    // layingOut_ stops the bands' own SetBounds from re-entering this loop.
    if (Loading() || IsDestroying() || layingOut_)
        return;
    layingOut_ = true;
    const bool rowByRow = page_->PrintOrder() == TQRPrintOrder::RowByRow;
    const double left = page_->Native(TQRPage::kLeftMargin);
    const double fullWidth = page_->PrintableWidth();
    const double columnWidth = page_->ColumnWidth();
    double top = page_->Native(TQRPage::kTopMargin);
    auto px = [this](bool horizontal, double v) {
        return RoundClamped(page_->FromNative(TQRUnit::Pixels, horizontal, v));
    };
    try {
        for (TQRCustomBand* band : bandList_) {
            // Depending on its kind and the print order, a band spans the whole printable width or
            // takes one column's width.
            const double width = QRBandKindSpansPage(band->EffectiveKind(), rowByRow) ? fullWidth : columnWidth;
            band->Size()->SetNativeWidth(width);
            const double length = band->Size()->NativeLength();
            // A non-zero hideBands_ puts every band at the page length, below the page; otherwise
            // bands stack down from the top margin. Example: top margin 100 and lengths 150 and
            // 200 give tops 100 and 250.
            const double bandTop = hideBands_ ? page_->Native(TQRPage::kLength) : top;
            band->SetBounds(px(true, left), px(false, bandTop), px(true, width), px(false, length));
            top += length;
        }
    } catch (...) {
        // The flag is cleared before rethrowing, so later layouts are not blocked.
        layingOut_ = false;
        throw;
    }
    layingOut_ = false;
    Invalidate();
}

int TCustomQReport::TextHeight(const TFont* font, const QString&) const
{
    TMeasureCanvas canvas(ScreenPixelsPerInch(), ScreenPixelsPerInch());
    if (font)
        canvas.SetFont(font);
    // The height of "A" in the given font; the text argument is not used.
    return canvas.TextHeight(QStringLiteral("A"));
}

int TCustomQReport::TextWidth(const TFont* font, const QString& text) const
{
    try {
        TMeasureCanvas canvas(ScreenPixelsPerInch(), ScreenPixelsPerInch());
        if (font)
            canvas.SetFont(font);
        // One pixel is added to the measured width; any Exception gives 0.
        return canvas.TextWidth(text) + 1;
    } catch (const Exception&) {
        return 0;
    }
}

void TCustomQReport::SetModified(bool v)
{
    // While preparing at design time, a request to mark the report modified is ignored.
    if (v && preparing_ && IsDesigning())
        return;
    modified_ = v;
    if (v) {
        // Marking it modified drops the cached preview image and repaints.
        previewPage_ = QImage();
        Invalidate();
    }
}

void TCustomQReport::SetBounds(int left, int top, int width, int height)
{
    const bool resized = width != Width() || height != Height();
    TQRBasePanel::SetBounds(left, top, width, height);
    // A custom paper follows the report's size.
    if (resized && page_ && !page_->ParentUpdating() && !Loading() &&
        page_->PaperSize() == TQRPaperSize::Custom) {
        // A custom paper takes its size from the report's pixels, unless the page is itself
        // resizing the report or the report is loading.
        page_->SetNative(TQRPage::kWidth, page_->ToNative(TQRUnit::Pixels, true, Width()));
        page_->SetNative(TQRPage::kLength, page_->ToNative(TQRUnit::Pixels, false, Height()));
        LayoutBands();
    }
}

void TCustomQReport::Loaded()
{
    inLoaded_ = true;
    try {
        TQRBasePanel::Loaded();
        page_->Loaded();
        // Bands are ordered and laid out only here, after the base class and the page have
        // finished loading.
        OrderBands();
        LayoutBands();
    } catch (...) {
        // inLoaded_ is cleared before the exception goes on.
        inLoaded_ = false;
        throw;
    }
    inLoaded_ = false;
}

void TCustomQReport::Notification(TComponent* component, TOperation operation)
{
    TQRBasePanel::Notification(component, operation);
    if (operation == opRemove) {
        if (component == dataSet_.Get())
            dataSet_.Reset();
        // A freed component leaves the notify list whether or not it was the data set.
        notifyClients_.erase(std::remove(notifyClients_.begin(), notifyClients_.end(), component),
                             notifyClients_.end());
    }
}

void TCustomQReport::Paint(TCanvas& canvas) { QRPaintReportDesign(*this, canvas); }

void TCustomQReport::PaintDesignInfo(TCanvas& canvas, TQRUnit unit) { QRPaintRulers(*this, *page_, canvas, unit, true); }

void TCustomQReport::PaintColumns(TCanvas& canvas) { QRPaintColumnMarks(*this, canvas); }

void TCustomQReport::PaintMargins(TCanvas& canvas) { QRPaintMargins(*this, canvas); }

void TCustomQReport::PaintFrame(TCanvas& canvas) { QRPaintReportFrame(*this, canvas); }

// ---- TQReport

TQReport::TQReport(TComponent* owner) : TCustomQReport(owner) {}

void TQReport::SetupController()
{
    // Called from OrderBands: the detail band becomes the controller's detail, the title its
    // header and the summary its footer; a missing kind sets null.
    Controller()->SetDetail(BandOfKind(rbDetail));
    Controller()->SetHeader(BandOfKind(rbTitle));
    Controller()->SetFooter(BandOfKind(rbSummary));
}

// ---- TQReportBands

namespace {
bool BandIndexKind(int index, TQRBandType& kind)
{
    switch (index) {
    case 1: kind = rbTitle; return true;
    case 2: kind = rbPageHeader; return true;
    case 3: kind = rbColumnHeader; return true;
    case 4: kind = rbDetail; return true;
    case 6: kind = rbPageFooter; return true;
    case 7: kind = rbSummary; return true;
    default: return false;
    }
}
}  // namespace

bool TQReportBands::HasBand(int index) const
{
    TQRBandType kind;
    // False with no report, for an unmapped index, or when no band of that kind exists.
    return report_ && BandIndexKind(index, kind) && report_->BandOfKind(kind) != nullptr;
}

void TQReportBands::SetHasBand(int index, bool on)
{
    TQRBandType kind;
    // Ignored while the report is loading, so stored band flags don't create bands twice.
    if (!report_ || report_->IsLoading() || !BandIndexKind(index, kind))
        return;
    TQRCustomBand* existing = report_->BandOfKind(kind);
    // A new band is created through CreateBand and joins the report when parented; an existing one
    // is freed. Asking for the state it already has does nothing.
    if (on && !existing)
        report_->CreateBand(kind);
    else if (!on && existing)
        existing->Free();
}

TPersistent* TQReportBands::GetOwner() const { return report_; }

}  // namespace lum
