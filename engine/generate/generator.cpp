/*
 * Drives one report generation run. CreateReport saves the page and unit settings, resets the run
 * state and lends the report a printer when it has none. Run then begins the printer job, builds
 * one controller run per controller, prepares the environments and printables, and executes the
 * report's controller run, which calls back into PrintBand for each band. PrintBand walks a band
 * and its child chain, choosing a forced page, a forced column or a space check before
 * PrintContents prints the band's printables, overflowing onto new columns while they report
 * unfinished. NewPage, NewColumn and EndPage are the breaks: TBreakScope counts them in
 * breakDepth_ so that bands printed inside a break start no break of their own. Whatever fails,
 * CreateReport unprepares, ends or aborts the job, restores the saved settings and rethrows the
 * first error.
 */
#include "engine/generate/generator.h"

#include "engine/errors.h"
#include "engine/expr/environment.h"
#include "engine/expr/report_functions.h"
#include "engine/generate/controller.h"
#include "engine/generate/controller_run.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/model/report.h"
#include "engine/pages/export_filter.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/data/data_set.h"
#include "framework/graphics/canvas.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <set>

namespace lum {

namespace {

// A control that keeps printing without ever growing its band is clipped
// after this many rounds at the latest.
constexpr int kMaxRounds = 10000;
// Deeper child chains than this are a broken file, not a report.
constexpr int kMaxChildDepth = 256;
// A page break holds at most a column break, a page break and a page end;
// deeper means an event handler keeps breaking pages from within one.
constexpr int kMaxBreakDepth = 8;

// Appends the printables under parent depth first in control order, descending into every window
// control, so a window control that is also a printable is both listed and walked. Past depth 64
// the recursion stops and deeper controls are left out.
void CollectPrintables(TWinControl* parent, std::vector<TWeak<TQRPrintable>>& out, int depth = 0)
{
    if (depth > 64)
        return;
    for (TControl* c : parent->ControlList()) {
        if (auto* p = ObjectCast<TQRPrintable>(c))
            out.emplace_back(p);
        if (auto* w = dynamic_cast<TWinControl*>(c))
            CollectPrintables(w, out, depth + 1);
    }
}

// Lists the data sets owned by owner, recursing only into owned window controls that are not data
// sets themselves; past depth 64 deeper components are left out.
void CollectOwnedDataSets(TComponent* owner, std::vector<TDataSet*>& out, int depth = 0)
{
    if (depth > 64)
        return;
    for (TComponent* c : owner->ComponentList()) {
        if (auto* ds = dynamic_cast<TDataSet*>(c))
            out.push_back(ds);
        else if (dynamic_cast<TWinControl*>(c))
            CollectOwnedDataSets(c, out, depth + 1);
    }
}

// Bands of these kinds are page furniture: PrintBandAs never applies their ForceNewPage or
// ForceNewColumn.
bool SpecialKind(TQRBandType kind)
{
    return kind == rbTitle || kind == rbPageHeader || kind == rbPageFooter || kind == rbOverlay;
}

}  // namespace

// Marks a page or column break under way; see the note in the header.
class TQRGenerator::TBreakScope {
public:
    // The throw comes before the increment, so only a scope that counted is undone by the
    // destructor; with kMaxBreakDepth at 8, the ninth nested break throws, naming the band
    // printing last.
    explicit TBreakScope(TQRGenerator& generator) : generator_(generator)
    {
        if (generator_.breakDepth_ >= kMaxBreakDepth)
            throw EQRError(QStringLiteral("Band %1 starts page after page").arg(generator_.printingName_));
        ++generator_.breakDepth_;
    }
    ~TBreakScope() { --generator_.breakDepth_; }
    TBreakScope(const TBreakScope&) = delete;
    TBreakScope& operator=(const TBreakScope&) = delete;

private:
    TQRGenerator& generator_;
};

TQRGenerator::TQRGenerator(TCustomQReport& report) : report_(report) {}

TQRGenerator::~TQRGenerator() = default;

TQRGenerator* TQRGenerator::Of(const TCustomQReport* report) { return report ? &report->Generator() : nullptr; }

TQRPrinter* TQRGenerator::Printer() const { return report_.QRPrinter(); }

TQRExportFilter* TQRGenerator::Filter() const { return report_.ExportFilter(); }

bool TQRGenerator::FinalPass() const { return report_.FinalPass(); }

TQRCustomBand* TQRGenerator::BandOfKind(TQRBandType kind) const { return report_.BandOfKind(kind); }

double TQRGenerator::PaperLength() const { return report_.Page()->Native(TQRPage::kLength); }

double TQRGenerator::PaperWidth() const { return report_.Page()->Native(TQRPage::kWidth); }

bool TQRGenerator::ProcessMessages()
{
    // A turn on every record would cost more than the record; a few a
    // second keep Cancel and the preview answering.
    // A clock set back counts as the interval gone, so turns never stop.
    const TDateTime now = Now();
    // The first call of a run finds lastMessages_ unset and takes a turn. With an interval of 50,
    // a call 30 ms after the last turn returns false and a call 50 ms or more after it takes one;
    // a negative span falls through to a turn.
    if (lastMessages_) {
        const qint64 since = MilliSecondsBetween(*lastMessages_, now);
        if (since >= 0 && since < eventInterval_)
            return false;
    }
    lastMessages_ = now;
    // Without an application object no events are processed, yet the time is still stored and true
    // returned.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return true;
}

void TQRGenerator::Cancel()
{
    // The flag is checked by PrintContents between rounds and by the clean-up, which then aborts
    // the job instead of ending it.
    cancelled_ = true;
    if (TQRPrinter* printer = Printer())
        printer->Cancel();
}

// ---------------------------------------------------------------- the run

void TQRGenerator::CreateReport(bool forDesign)
{
    // A call made while a run is going, from one of its own event handlers for instance, returns
    // at once.
    if (!available_)
        return;
    const bool visible = report_.Visible();
    report_.SetPreviewPage(QImage());
    TQRPage& page = *report_.Page();
    // Every page setting is saved by index, so the margins zeroed below and anything a handler
    // changes are put back after the run.
    double savedPage[TQRPage::kCount];
    for (int i = 0; i < TQRPage::kCount; ++i)
        savedPage[i] = page.Native(i);
    const TQRUnit savedUnits = report_.Units();
    const bool savedPreparing = report_.Preparing();

    available_ = false;
    cancelled_ = false;
    lastMessages_.reset();
    lastPage_ = false;
    noForceNewPage_ = false;
    newColumnForced_ = false;
    breakDepth_ = 0;
    columnFresh_ = false;
    printingName_.clear();
    forDesign_ = forDesign;
    docBegun_ = false;
    bandStates_.clear();
    currentY_ = -1;
    pageCount_ = 0;

    // The lent printer is detached from the report again after the run; ownPrinter_ itself lives
    // until the next run replaces it or the generator goes.
    TQRPrinter* givenPrinter = report_.QRPrinter();
    if (!givenPrinter) {
        ownPrinter_ = std::make_unique<TQRPrinter>();
        report_.SetQRPrinter(ownPrinter_.get());
    }

    // Holds the first exception only; errors in the clean-up are kept just when nothing failed
    // before them.
    std::exception_ptr error;
    bool unitsSwitched = false;
    try {
        // A page whose margins leave no room prints without them.
        if (page.Native(TQRPage::kWidth) - page.Native(TQRPage::kLeftMargin) - page.Native(TQRPage::kRightMargin) < 0) {
            page.SetNative(TQRPage::kLeftMargin, 0);
            page.SetNative(TQRPage::kRightMargin, 0);
        }
        if (page.Native(TQRPage::kLength) - page.Native(TQRPage::kTopMargin) - page.Native(TQRPage::kBottomMargin) <
            0) {
            page.SetNative(TQRPage::kTopMargin, 0);
            page.SetNative(TQRPage::kBottomMargin, 0);
        }
        CollectDataSets();
        bool printReport = true;
        // BeforePrint may set printReport false; Run is then skipped, but the clean-up below still
        // runs.
        if (!report_.IsDesigning() && report_.BeforePrint)
            report_.BeforePrint(&report_, printReport);
        if (printReport) {
            // In native units every measurement during the run is in tenths of a millimetre;
            // unitsSwitched makes the clean-up restore units only when they were switched.
            report_.SetUnits(TQRUnit::Native);
            unitsSwitched = true;
            if (forDesign)
                report_.SetPreparing(true);
            Run(forDesign);
        }
    } catch (...) {
        error = std::current_exception();
    }

    // The clean-up runs whatever happened above, so the next run starts from
    // the report as it was.
    try {
        if (unitsSwitched)
            report_.SetUnits(savedUnits);
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    // Never throws: UnprepareAll swallows the errors of its steps.
    UnprepareAll();
    if (docBegun_) {
        TQRPrinter* printer = Printer();
        try {
            // A job is aborted when cancelled or on error, ended for design or on the final pass,
            // and aborted otherwise, so a pass that is not final never ends its job.
            if (printer && printer->Status() == mpBusy) {
                if (cancelled_ || printer->Cancelled() || error)
                    printer->Abort();
                else if (forDesign || FinalPass())
                    printer->EndDoc();
                else
                    printer->Abort();
            }
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    for (int i = 0; i < TQRPage::kCount; ++i)
        page.SetNative(i, savedPage[i]);
    report_.SetPreparing(savedPreparing);
    dataSets_.clear();
    // Clearing runs_ destroys the controller runs, so reportRun_, which points into it, is cleared
    // with it.
    runs_.clear();
    reportRun_ = nullptr;
    if (!givenPrinter)
        report_.SetQRPrinter(nullptr);
    report_.SetVisible(visible);
    assert(!globalPrepared_ && !functionsPrepared_ && preparedPrintables_.empty() &&
           "the clean-up unprepares whatever was prepared");
    assert(breakDepth_ == 0 && "every page break ended with the run");
    // Set before rethrowing, so a failed run does not block the next CreateReport.
    available_ = true;
    if (error)
        std::rethrow_exception(error);
}

void TQRGenerator::Run(bool forDesign)
{
    // CreateReport has made sure a printer exists before calling here.
    TQRPrinter& printer = *Printer();
    TQRPage& page = *report_.Page();
    if (forDesign) {
        currentColumn_ = 1;
        // At design time the job begins only when the printer is ready; docBegun_ then tells the
        // clean-up whether it owes EndDoc or Abort.
        if (printer.Status() == mpReady) {
            printer.BeginDoc();
            docBegun_ = true;
        }
    } else {
        PassSettingsToPrinter();
        printer.BeginDoc();
        docBegun_ = true;
        // The first band's space check then starts page 1.
        currentColumn_ = page.Columns();
    }
    currentY_ = -1;
    pageCount_ = 0;
    if (OnDocBegun)
        OnDocBegun();

    // An export filter is started only when not already active, with the page size rounded to
    // whole tenths of a millimetre.
    if (TQRExportFilter* filter = Filter(); filter && !filter->Active())
        filter->Start(RoundClamped(page.Native(TQRPage::kWidth)), RoundClamped(page.Native(TQRPage::kLength)),
                      report_.Font());

    pageFooterSize_ = 0;
    // Adds up every enabled page footer with its child chain, children counted whatever their own
    // Enabled; example: a footer of 100 with a child of 50 reserves 150. The seen set ends the
    // walk at a band met before.
    for (TQRCustomBand* band : report_.BandList()) {
        if (band->BandType() != rbPageFooter || !band->Enabled())
            continue;
        std::set<const TQRCustomBand*> seen;
        for (TQRCustomBand* b = band; b && seen.insert(b).second; b = b->ChildBand())
            pageFooterSize_ += b->Size()->NativeLength();
    }

    // Walks a copy of the control list, so changes to the report's controls during the loop do not
    // disturb it.
    for (TControl* c : std::vector<TControl*>(report_.ControlList()))
        if (auto* band = dynamic_cast<TQRCustomBand*>(c))
            band->SetParentReport(&report_);
    currentX_ = page.Native(TQRPage::kLeftMargin);
    // The runs must exist before PrepareAll, which prepares each of them.
    BuildRuns();
    PrepareAll();

    report_.SetupController();
    reportRun_->Execute();

    // Closes the last page with lastPage_ set, so its footer prints only with LastPageFooter; a
    // cancelled run neither closes it nor finishes the filter.
    if (!forDesign) {
        currentX_ = page.Native(TQRPage::kLeftMargin);
        lastPage_ = true;
        const bool cancelled = cancelled_ || printer.Cancelled();
        if (!cancelled) {
            EndPage();
            if (TQRExportFilter* filter = Filter())
                filter->Finish();
        }
    } else if (report_.Tag() == 999) {
        lastPage_ = true;
        EndPage();
    }
}

// Copies the report's page and printer settings to the printer before BeginDoc; width and length
// are passed only for a custom paper size.
void TQRGenerator::PassSettingsToPrinter()
{
    TQRPrinter& printer = *Printer();
    const TQRPage& page = *report_.Page();
    const TQReportPrinterSettings& settings = *report_.PrinterSettings();
    printer.SetPrinterIndex(settings.PrinterIndex());
    printer.SetPaperSize(page.PaperSize());
    if (page.PaperSize() == TQRPaperSize::Custom) {
        printer.Settings().SetPaperWidth(RoundClamped(page.Native(TQRPage::kWidth)));
        printer.Settings().SetPaperLength(RoundClamped(page.Native(TQRPage::kLength)));
    }
    printer.SetOrientation(page.Orientation());
    printer.Settings().SetCopies(settings.Copies());
    printer.Settings().SetOutputBin(settings.OutputBin());
    printer.SetFirstPage(settings.FirstPage());
    printer.SetLastPage(settings.LastPage());
    printer.SetTitle(report_.ReportTitle());
    printer.SetCompression(report_.Options().Contains(Compression));
}

void TQRGenerator::CollectDataSets()
{
    dataSets_.clear();
    // Searches the report's owner, or the report itself when it has none.
    CollectOwnedDataSets(report_.Owner() ? report_.Owner() : &report_, dataSets_);
}

// Makes one run per distinct controller, the report's own first; controller bands sharing a
// controller share one run. Each run then gets its sub-detail runs split by PrintBefore, skipping
// sub-details without a run and the run itself.
void TQRGenerator::BuildRuns()
{
    runs_.clear();
    const std::vector<TQRCustomBand*>& bands = report_.BandList();
    report_.SetupController();
    report_.Controller()->BuildLists(bands);
    auto reportRun = std::make_unique<TQRControllerRun>(*this, *report_.Controller(), &report_);
    reportRun_ = reportRun.get();
    // runs_ is ordered by controller address, which is also the order PrepareAll and UnprepareAll
    // walk it.
    runs_[report_.Controller()] = std::move(reportRun);
    for (TQRCustomBand* band : bands) {
        auto* cb = dynamic_cast<TQRControllerBand*>(band);
        if (!cb || runs_.count(cb->Controller()))
            continue;
        cb->SetupController();
        cb->Controller()->BuildLists(bands);
        runs_[cb->Controller()] = std::make_unique<TQRControllerRun>(*this, *cb->Controller(), cb);
    }
    for (auto& [controller, run] : runs_) {
        std::vector<TQRControllerRun*> before, after;
        for (TQRControllerBand* sub : controller->SubDetails()) {
            TQRControllerRun* subRun = RunOf(sub->Controller());
            if (!subRun || subRun == run.get())
                continue;
            (sub->PrintBefore() ? before : after).push_back(subRun);
        }
        run->SetSubRuns(std::move(before), std::move(after));
    }
}

TQRControllerRun* TQRGenerator::RunOf(const TQRController* controller) const
{
    auto it = runs_.find(controller);
    return it == runs_.end() ? nullptr : it->second.get();
}

void TQRGenerator::PrepareAll()
{
    // Prepares the global environment, then the report functions with the run's data sets, then
    // every run, then the printables; each flag is set right after its step, so UnprepareAll
    // undoes only what was prepared.
    TQREvEnvironment& global = QRGlobalEnvironment();
    global.Prepare();
    globalPrepared_ = true;
    TQREvEnvironment& functions = *report_.Functions();
    functions.SetDataSets(&dataSets_);
    functions.Prepare();
    functionsPrepared_ = true;
    QRSetReportTitle(functions, report_.ReportTitle());
    QRSetPageNumber(functions, 0);

    for (auto& [controller, run] : runs_)
        run->Prepare();
    std::vector<TWeak<TQRPrintable>> printables;
    CollectPrintables(&report_, printables);
    // Each printable is listed before its Prepare, so one whose Prepare throws is still
    // unprepared.
    for (const TWeak<TQRPrintable>& p : printables) {
        preparedPrintables_.push_back(p);
        p->Prepare();
    }
}

void TQRGenerator::UnprepareAll()
{
    std::exception_ptr error;
    // Runs one step catching its exception, so a failing Unprepare does not keep the rest from
    // theirs; only the first error is kept.
    auto guarded = [&error](auto f) {
        try {
            f();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    };
    // Printables destroyed since they were prepared are skipped through their weak references.
    for (const TWeak<TQRPrintable>& p : preparedPrintables_)
        if (TQRPrintable* printable = p.Get())
            guarded([printable] { printable->Unprepare(); });
    preparedPrintables_.clear();
    for (auto& entry : runs_)
        guarded([&entry] { entry.second->Unprepare(); });
    if (functionsPrepared_) {
        TQREvEnvironment& functions = *report_.Functions();
        guarded([&functions] { functions.Unprepare(); });
        // The functions drop their pointer to dataSets_, which CreateReport clears after this.
        functions.SetDataSets(nullptr);
        functionsPrepared_ = false;
    }
    if (globalPrepared_) {
        guarded([] { QRGlobalEnvironment().Unprepare(); });
        globalPrepared_ = false;
    }
    // Unprepare errors are not worth more than the run's own outcome.
    (void)error;
}

// ---------------------------------------------------------------- pages and columns

void TQRGenerator::SetColumnNumber()
{
    // Column numbers reach the functions only while they are prepared.
    if (functionsPrepared_)
        QRSetColumnNumber(*report_.Functions(), currentColumn_);
}

void TQRGenerator::EnsurePage()
{
    if (pageCount_ > 0)
        return;
    // Column 1 at the left margin, then NewPage counts page 1 and prints its header.
    currentColumn_ = 1;
    currentX_ = report_.Page()->Native(TQRPage::kLeftMargin);
    NewPage();
    SetColumnNumber();
}

// Ends the page in hand, which does nothing but the filter's EndPage before page 1, then counts
// the new page. The printer gets a page on every final-pass page and on page 1 of any pass. The
// page header prints on page 1 only with FirstPageHeader.
void TQRGenerator::NewPage()
{
    assert(!available_ && "a page starts only inside a run");
    TBreakScope scope(*this);
    EndPage();
    if (TQRExportFilter* filter = Filter())
        filter->NewPage();
    ++pageCount_;
    if (functionsPrepared_)
        QRSetPageNumber(*report_.Functions(), pageCount_);
    if (FinalPass() || pageCount_ == 1)
        Printer()->NewPage();
    const TQRPage& page = *report_.Page();
    currentY_ = page.Native(TQRPage::kTopMargin);
    if (!report_.IsDesigning() && report_.OnStartPage)
        report_.OnStartPage(&report_);
    if (pageCount_ > 1 || report_.Options().Contains(FirstPageHeader))
        PrintBand(BandOfKind(rbPageHeader));
    columnTop_ = currentY_;
    // On page 1 the title's length is reserved below the header, so columns after the first start
    // below the title too.
    if (pageCount_ == 1)
        if (TQRCustomBand* title = BandOfKind(rbTitle))
            columnTop_ += title->Size()->NativeLength();
    columnFresh_ = true;
}

// Past the last column this starts a page in column 1; otherwise it moves right by the column
// space plus the detail band's width, or an even share of the room. Example: width 2100, margins
// 100 and 100, space 50 and 3 columns give (2100 - 200 - 100) / 3 = 600, so x moves by 650.
void TQRGenerator::NewColumn()
{
    TBreakScope scope(*this);
    const TQRPage& page = *report_.Page();
    if (currentColumn_ >= page.Columns()) {
        currentColumn_ = 1;
        currentX_ = page.Native(TQRPage::kLeftMargin);
        NewPage();
    } else {
        double columnWidth;
        if (TQRCustomBand* detail = BandOfKind(rbDetail))
            columnWidth = detail->Size()->NativeWidth();
        else
            columnWidth = std::trunc((page.Native(TQRPage::kWidth) -
                                      (page.Native(TQRPage::kLeftMargin) + page.Native(TQRPage::kRightMargin)) -
                                      RoundClamped(page.Native(TQRPage::kColumnSpace)) * (page.Columns() - 1)) /
                                     page.Columns());
        currentX_ += RoundClamped(page.Native(TQRPage::kColumnSpace)) + columnWidth;
        currentY_ = columnTop_;
        ++currentColumn_;
    }
    assert(currentColumn_ >= 1 && currentColumn_ <= std::max(page.Columns(), 1));
    SetColumnNumber();
    // The column header and the group headers are printed again in every column except the first
    // column of page 1.
    if (!(currentColumn_ == 1 && pageCount_ == 1)) {
        PrintBand(BandOfKind(rbColumnHeader));
        if (reportRun_)
            reportRun_->ReprintGroupHeaders();
    }
    columnFresh_ = true;
}

// With no page yet, only the filter's EndPage runs.
void TQRGenerator::EndPage()
{
    TBreakScope scope(*this);
    if (pageCount_ > 0) {
        const TQRPage& page = *report_.Page();
        // Footers taller than the room between the margins start at the top
        // margin, not above the page where nothing of them would show.
        currentY_ = std::max(page.Native(TQRPage::kLength) - page.Native(TQRPage::kBottomMargin) - pageFooterSize_,
                             page.Native(TQRPage::kTopMargin));
        currentX_ = page.Native(TQRPage::kLeftMargin);
        if (!lastPage_ || report_.Options().Contains(LastPageFooter))
            PrintBand(BandOfKind(rbPageFooter));
        // Printables placed straight on the report print once a page, at offset 0,0, after the
        // footers.
        for (TControl* c : std::vector<TControl*>(report_.ControlList()))
            if (auto* p = ObjectCast<TQRPrintable>(c); p && p->Enabled())
                p->Print(0, 0);
        TQRPrinter* printer = Printer();
        // The report's frame is drawn around the margins on final-pass pages only.
        if (FinalPass() && printer && printer->Canvas() && report_.Frame()->AnyFrame()) {
            const TRect r =
                Rect(printer->XPos(page.Native(TQRPage::kLeftMargin)), printer->YPos(page.Native(TQRPage::kTopMargin)),
                     printer->XPos(page.Native(TQRPage::kWidth) - page.Native(TQRPage::kRightMargin)),
                     printer->YPos(page.Native(TQRPage::kLength) - page.Native(TQRPage::kBottomMargin)));
            report_.Frame()->PaintIt(*printer->Canvas(), r, printer->XFactor(), printer->YFactor());
        }
        if (!report_.IsDesigning() && report_.OnEndPage)
            report_.OnEndPage(&report_);
    }
    if (TQRExportFilter* filter = Filter())
        filter->EndPage();
}

int TQRGenerator::AvailableSpace() const
{
    // Gives 0 outside a run and before page 1.
    if (available_ || currentY_ == -1)
        return 0;
    // While the filter reports flag 0, the whole paper length counts as available.
    if (TQRExportFilter* filter = Filter(); filter && filter->QueryFlag(0))
        return RoundClamped(PaperLength());
    // Example: length 2970, bottom margin 100, footers of 150 and y at 2500 leave 220.
    return RoundClamped(PaperLength() - report_.Page()->Native(TQRPage::kBottomMargin) - pageFooterSize_ - currentY_);
}

// Skips one forced page after SetNoForceNewPage. Otherwise it steps columns until NewColumn wraps
// to column 1 of a new page, at most columns + 1 steps; example: 3 columns, in column 2, steps to
// 3 and then wraps.
void TQRGenerator::ForcedPageStep()
{
    if (noForceNewPage_) {
        noForceNewPage_ = false;
        return;
    }
    const int columns = std::max(report_.Page()->Columns(), 1);
    for (int i = 0; i <= columns; ++i) {
        NewColumn();
        if (currentColumn_ == 1)
            break;
    }
}

void TQRGenerator::ForcedColumnStep()
{
    // The first forced column met while in column 1 only sets newColumnForced_; every later one,
    // or one in a column past 1, starts a column.
    if (newColumnForced_ || currentColumn_ > 1)
        NewColumn();
    else
        newColumnForced_ = true;
}

// ---------------------------------------------------------------- bands

double TQRGenerator::NeededSpace(const TQRCustomBand* band) const
{
    // Most bands link none: no set of the chain for them, once a record.
    if (band && !band->LinkBand())
        return band->Size()->NativeLength();
    // Sums the band and its linked chain, stopping at a band met before; example: 80 linked to 40
    // needs 120.
    double needed = 0;
    std::set<const TQRCustomBand*> seen;
    for (const TQRCustomBand* b = band; b && seen.insert(b).second; b = b->LinkBand())
        needed += b->Size()->NativeLength();
    return needed;
}

void TQRGenerator::CheckSpace(TQRCustomBand* band, TQRBandType kind)
{
    // Before the first page there is nowhere to print: start one.
    if (pageCount_ == 0) {
        EnsurePage();
        return;
    }
    const TQRPage& page = *report_.Page();
    // Row-by-row printing over several columns makes no space check here.
    if (page.PrintOrder() == TQRPrintOrder::RowByRow && page.Columns() > 1)
        return;
    // A band that does not fit a fresh column fits no other: it prints
    // there, clipped, instead of turning column after column.
    if (kind != rbPageFooter && !columnFresh_ && RoundClamped(NeededSpace(band)) > AvailableSpace())
        NewColumn();
}

void TQRGenerator::SetBandController(TQRCustomBand* band, TQRControllerRun* run)
{
    // Creates the band's state when it has none.
    if (band)
        bandStates_[band].controller = run;
}

void TQRGenerator::PrintBand(TQRCustomBand* band)
{
    if (band)
        PrintBandAs(band, band->BandType());
}

void TQRGenerator::PrintBandAs(TQRCustomBand* band, TQRBandType kind)
{
    // Walks the band and its children, at most kMaxChildDepth bands; after the first, kind becomes
    // rbChild except in a page footer's chain.
    for (int depth = 0; band && depth < kMaxChildDepth; ++depth) {
        // An aligned band moves down to just above the footers, never up. A summary without
        // LastPageFooter zeroes pageFooterSize_ for the rest of the run and so aligns to the
        // bottom margin.
        if (band->AlignToBottom()) {
            const TQRPage& page = *report_.Page();
            if (kind == rbSummary && !report_.Options().Contains(LastPageFooter))
                pageFooterSize_ = 0;
            currentY_ = std::max<double>(currentY_,
                                         RoundClamped(PaperLength() - page.Native(TQRPage::kBottomMargin) -
                                                      band->Size()->NativeLength() - pageFooterSize_));
        }
        const bool designing = report_.IsDesigning();
        bool print = band->Enabled();
        // BeforePrint can veto printing; a vetoed band notifies no controller but still gets
        // AfterPrint.
        if (print && !designing && band->BeforePrint)
            band->BeforePrint(band, print);
        if (print) {
            printingName_ = band->Name();
            // Furniture of a break prints where the break put it.
            if (breakDepth_ == 0) {
                if (band->ForceNewPage() && !SpecialKind(kind) && pageCount_ > 0)
                    ForcedPageStep();
                else if (band->ForceNewColumn() && !SpecialKind(kind) && pageCount_ > 0)
                    ForcedColumnStep();
                else
                    CheckSpace(band, kind);
            }
            // The state stays where it is while other bands are added.
            TBandState& state = bandStates_[band];
            if (TQRControllerRun* run = state.controller)
                run->NotifyClients();
            PrintContents(band, state);
        } else if (!band->Enabled()) {
            if (TQRControllerRun* run = bandStates_[band].controller)
                run->NotifyClients();
        }
        // AfterPrint hears whether the band printed.
        if (!designing && band->AfterPrint)
            band->AfterPrint(band, print);
        // A child continues its band; a page footer's child is printed as a
        // page footer itself.
        band = band->ChildBand();
        if (kind != rbPageFooter)
            kind = rbChild;
    }
}

namespace {

// Whether listed are still the controls, all alive and in the same order.
bool SameControls(const std::vector<TWeak<TControl>>& listed, const std::vector<TControl*>& controls)
{
    // Compares by position and identity; a control destroyed since listing reads as null and so
    // differs.
    if (listed.size() != controls.size())
        return false;
    for (size_t i = 0; i < controls.size(); ++i)
        if (listed[i].Get() != controls[i])
            return false;
    return true;
}

}  // namespace

// Records where the band prints for FrameRect; a band of zero length or a disabled one returns
// here without moving y or taking the column.
void TQRGenerator::PrintContents(TQRCustomBand* band, TBandState& state)
{
    TQRPrinter* printer = Printer();
    TQRBandSize& size = *band->Size();
    const double width = size.NativeWidth();
    const double remembered = size.NativeLength();
    state.left = currentX_;
    state.top = currentY_;
    state.width = width;
    state.length = remembered;
    if (remembered <= 0 || !band->Enabled())
        return;
    // A column header opens a column wherever it prints: the column stays fresh.
    if (breakDepth_ == 0 && band->BandType() != rbColumnHeader)
        columnFresh_ = false;
    // The band's colour fills its frame on final-pass pages only.
    if (FinalPass()) {
        if (TCanvas* canvas = printer->Canvas()) {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(band->Color());
            canvas->FillRect(FrameRect(*printer, state));
        }
    }
    // Growth restarts from zero on each print; printables add to it through ExpandBand.
    state.expanded = 0;
    // A band printed inside itself lists its printables into the list of
    // its depth, not into the one its outer print is walking.
    const bool own = !state.walking;
    std::vector<TWeak<TQRPrintable>>* scratch = nullptr;
    if (!own) {
        // Growing at the end keeps the outer depths' lists where they are.
        if (printableLists_.size() <= contentsDepth_)
            printableLists_.resize(contentsDepth_ + 1);
        scratch = &printableLists_[contentsDepth_];
    }
    std::vector<TWeak<TQRPrintable>>& printables = own ? state.printables : *scratch;
    struct TDepth {
        size_t& depth;
        std::vector<TWeak<TQRPrintable>>* scratch;
        bool& walking;
        ~TDepth()
        {
            if (scratch)
                scratch->clear();
            else
                walking = false;
            --depth;
        }
    } depth{++contentsDepth_, scratch, state.walking};
    // Lists again when nested, since the scratch list is emptied after each use, or when the
    // band's controls changed.
    if (!own || !SameControls(state.listedControls, band->ControlList())) {
        printables.clear();
        if (own)
            state.listedControls.assign(band->ControlList().begin(), band->ControlList().end());
        for (TControl* c : band->ControlList())
            if (auto* p = ObjectCast<TQRPrintable>(c))
                printables.emplace_back(p);
    }
    if (own)
        state.walking = true;
    // Round 1 prints every enabled printable and later rounds only the unfinished ones; the frame
    // is drawn each round over the grown length plus one.
    for (int round = 1;; ++round) {
        bool allFinished = true;
        for (const TWeak<TQRPrintable>& weak : printables) {
            TQRPrintable* p = weak.Get();
            if (!p || !p->Enabled())
                continue;
            if (round == 1 || !p->Finished())
                p->Print(currentX_, currentY_);
            allFinished = allFinished && p->Finished();
        }
        if (FinalPass()) {
            if (TCanvas* canvas = printer->Canvas(); canvas && band->Frame()->AnyFrame()) {
                const TRect r =
                    Rect(printer->XPos(currentX_), printer->YPos(currentY_), printer->XPos(currentX_ + width),
                         printer->YPos(currentY_ + size.NativeLength() + state.expanded + 1));
                band->Frame()->PaintIt(*canvas, r, printer->XFactor(), printer->YFactor());
            }
        }
        if (allFinished)
            break;
        // A control that did not grow the band on a fresh column never will:
        // it is clipped rather than printed on column after column. Nor
        // does the furniture of a break start another break. A text going
        // on over many pages can still be cancelled between them.
        if (round > 1)
            ProcessMessages();
        // Ends when a later round grew nothing, after kMaxRounds, inside a break or on cancel;
        // marking all finished keeps them from carrying on into the next band.
        if ((round > 1 && state.expanded == 0) || round >= kMaxRounds || breakDepth_ > 0 || cancelled_ ||
            printer->Cancelled()) {
            for (const TWeak<TQRPrintable>& weak : printables)
                if (TQRPrintable* p = weak.Get())
                    p->SetFinished(true);
            break;
        }
        // Otherwise the rest goes to a new column with the band's length and growth reset.
        NewColumn();
        size.SetNativeLength(remembered);
        state.expanded = 0;
    }
    // y moves below the band and its growth; the length is restored since printables may have
    // changed it.
    currentY_ += size.NativeLength() + state.expanded;
    size.SetNativeLength(remembered);
}

bool TQRGenerator::CanExpand(TQRCustomBand* band, double extra) const
{
    if (!band)
        return false;
    // Example: length 200, grown by 50 and extra 30 need 280 available.
    return AvailableSpace() >= RoundClamped(band->Size()->NativeLength() + Expanded(band) + extra);
}

// Gives false without growing when the band would not fit. On the first call of a print, an extra
// below the growth so far reports that growth and returns true without growing; otherwise the
// extra is added and false returned. Example: grown by 100, extra 40 gives 100 and true; extra 150
// gives 250 and false.
bool TQRGenerator::ExpandBand(TQRCustomBand* band, double& newExtent, bool& hasExpanded, double extra)
{
    if (!band || !CanExpand(band, extra))
        return false;
    TBandState& state = bandStates_[band];
    if (!hasExpanded && extra < state.expanded) {
        newExtent = state.expanded;
        hasExpanded = true;
        return true;
    }
    state.expanded += extra;
    newExtent = state.expanded;
    hasExpanded = true;
    return false;
}

double TQRGenerator::Expanded(const TQRCustomBand* band) const
{
    auto it = bandStates_.find(band);
    return it == bandStates_.end() ? 0 : it->second.expanded;
}

// Converts the stored position and size through the printer's XPos and YPos.
TRect TQRGenerator::FrameRect(const TQRPrinter& printer, const TBandState& state)
{
    return Rect(printer.XPos(state.left), printer.YPos(state.top), printer.XPos(state.left + state.width),
                printer.YPos(state.top + state.length));
}

}  // namespace lum
