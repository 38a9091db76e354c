// TQRGenerator: one report's generation runs. It walks the data through the
// controllers, prints bands where they belong, starts columns and pages when
// space runs out, and drives the report's printer and, when exporting, its
// export filter. Positions are tenths of a millimetre on the page.
//
// Run state (debug builds assert what is said here):
// - available_: no run is going on. CreateReport clears it first and sets it
//   again last, whatever happened; a CreateReport while it is clear does
//   nothing. Every other flag is meaningful only while it is clear.
// - cancelled_: Cancel() was called; the controllers stop at their next
//   record and the job is aborted instead of ended.
// - docBegun_: the printer's BeginDoc ran for this run (Run sets it), so the
//   clean-up must end or abort the job.
// - pageCount_, currentColumn_: the page being filled (0 before the first
//   band starts page 1, which EnsurePage or the first space check does) and
//   its column, 1..Page.Columns. NewPage counts up and resets the column to
//   1 by way of NewColumn; NewColumn moves right or, past the last column,
//   starts a page.
// - currentY_: the top of the next band on the page, -1 before page 1;
//   NewPage puts it below the page header, NewColumn back at columnTop_,
//   EndPage above the page footers, PrintBand below the band it printed.
// - columnTop_: where a column starts on this page (below the header and,
//   on page 1, the title).
// - lastPage_: the run is past its data; EndPage then prints the last page
//   footer only with LastPageFooter.
// - noForceNewPage_, newColumnForced_: a forced page or column right after
//   the report's own header is skipped once (ForcedPageStep and
//   ForcedColumnStep clear them).
// - globalPrepared_, functionsPrepared_: the environments were prepared and
//   UnprepareAll owes them an Unprepare.
// - breakDepth_: the NewPage, NewColumn and EndPage calls under way. Bands
//   printed inside one (page header and footer, column header, group headers
//   printed again) are the page's furniture: they print where they stand and
//   start no page, column or round of their own, so a break never starts
//   another. 0 outside a break; TBreakScope counts it.
// - columnFresh_: true from the end of a break until a band takes room on
//   the column. A band that does not fit a fresh column fits no other, so it
//   prints there, clipped, once.
#pragma once

#include "engine/model/band_kinds.h"
#include "framework/core/date_time.h"
#include "framework/core/object.h"
#include "framework/graphics/geometry.h"

#include <QString>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace lum {

class TControl;
class TCustomQReport;
class TDataSet;
class TQRController;
class TQRControllerRun;
class TQRCustomBand;
class TQRExportFilter;
class TQRPrintable;
class TQRPrinter;

class TQRGenerator {
public:
    explicit TQRGenerator(TCustomQReport& report);
    TQRGenerator(const TQRGenerator&) = delete;
    TQRGenerator& operator=(const TQRGenerator&) = delete;
    ~TQRGenerator();

    TCustomQReport& Report() const { return report_; }

    // One run into the report's printer (a fresh one is made for the run
    // when the report has none). forDesign prepares at design time.
    void CreateReport(bool forDesign = false);

    // The run state.
    bool Available() const { return available_; }
    bool Cancelled() const { return cancelled_; }
    bool LastPage() const { return lastPage_; }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentY(double y) { currentY_ = y; }
    double ColumnTop() const { return columnTop_; }
    int CurrentColumn() const { return currentColumn_; }
    int PageCount() const { return pageCount_; }
    double PageFooterSize() const { return pageFooterSize_; }
    bool ForDesign() const { return forDesign_; }
    // The data sets of the run, which expressions search for fields.
    std::vector<TDataSet*>& DataSets() { return dataSets_; }
    TQRPrinter* Printer() const;
    TQRExportFilter* Filter() const;
    bool FinalPass() const;

    void NewPage();
    void NewColumn();
    // Starts page 1 in column 1 when no page exists yet.
    void EnsurePage();
    void EndPage();
    void PrintBand(TQRCustomBand* band);
    // Whole tenths of a millimetre left above the page footers.
    int AvailableSpace() const;
    // Stops the run at its next record and cancels the printer.
    void Cancel();

    // For printables that grow the band they print in.
    bool CanExpand(TQRCustomBand* band, double extra) const;
    bool ExpandBand(TQRCustomBand* band, double& newExtent, bool& hasExpanded, double extra);
    double Expanded(const TQRCustomBand* band) const;

    // Set after the report's own header so that one forced page right after
    // the title does not leave an empty page.
    void SetNoForceNewPage() { noForceNewPage_ = true; }
    // The controller told when band prints.
    void SetBandController(TQRCustomBand* band, TQRControllerRun* run);
    // The run of a controller (made at prepare time), or nullptr.
    TQRControllerRun* RunOf(const TQRController* controller) const;
    // Gives waiting messages a turn, so a progress window's Cancel is heard:
    // at the first call of a run and then once an EventInterval has passed.
    // True when it did, which is also when progress is worth reporting.
    bool ProcessMessages();
    // Milliseconds between two turns (50 unless set; 0 gives every call a turn).
    int EventInterval() const { return eventInterval_; }
    void SetEventInterval(int milliseconds) { eventInterval_ = std::max(0, milliseconds); }

    // Called right after the printer's job began, before the first band: the
    // preview shows here, so page 1 appears while generation goes on.
    std::function<void()> OnDocBegun;

    // The report's generator; nullptr for no report.
    static TQRGenerator* Of(const TCustomQReport* report);

private:
    struct TBandState {
        double expanded = 0;
        // Where the band printed last, in tenths of a millimetre: its frame
        // in device pixels is worked out only when it is drawn or asked for.
        double left = 0;
        double top = 0;
        double width = 0;
        double length = 0;
        TQRControllerRun* controller = nullptr;
        // The band's printables as listed from its controls, kept from
        // record to record while the controls stay the same.
        std::vector<TWeak<TControl>> listedControls;
        std::vector<TWeak<TQRPrintable>> printables;
        bool walking = false;  // printables is being walked (a band inside itself lists anew)
    };

    void Run(bool forDesign);
    void CleanUp();
    void PassSettingsToPrinter();
    void CollectDataSets();
    void BuildRuns();
    void PrepareAll();
    void UnprepareAll();
    void PrintBandAs(TQRCustomBand* band, TQRBandType kind);
    void PrintContents(TQRCustomBand* band, TBandState& state);
    // The band's frame as it last printed, in the printer's device pixels.
    static TRect FrameRect(const TQRPrinter& printer, const TBandState& state);
    double NeededSpace(const TQRCustomBand* band) const;
    void CheckSpace(TQRCustomBand* band, TQRBandType kind);
    void ForcedPageStep();
    void ForcedColumnStep();
    void SetColumnNumber();
    double PaperLength() const;
    double PaperWidth() const;
    TQRCustomBand* BandOfKind(TQRBandType kind) const;
    class TBreakScope;

    TCustomQReport& report_;
    // When messages last had a turn, by the clock; unset before a run's first.
    std::optional<TDateTime> lastMessages_;
    int eventInterval_ = 50;
    bool available_ = true;
    bool cancelled_ = false;
    bool lastPage_ = false;
    bool forDesign_ = false;
    double currentX_ = 0;
    double currentY_ = -1;
    double columnTop_ = 0;
    int currentColumn_ = 1;
    int pageCount_ = 0;
    double pageFooterSize_ = 0;
    bool noForceNewPage_ = false;
    bool newColumnForced_ = false;
    int breakDepth_ = 0;
    bool columnFresh_ = false;
    QString printingName_;  // the band printing last, for the break guard's message
    std::vector<TDataSet*> dataSets_;
    std::map<const TQRCustomBand*, TBandState> bandStates_;
    // The printables of a band printed again inside its own print (its
    // overflow prints the page footer and header, which may be itself), one
    // list a nesting depth, kept for their storage from record to record; a
    // band printed once keeps its list in its state.
    std::deque<std::vector<TWeak<TQRPrintable>>> printableLists_;
    size_t contentsDepth_ = 0;
    std::map<const TQRController*, std::unique_ptr<TQRControllerRun>> runs_;
    TQRControllerRun* reportRun_ = nullptr;
    std::unique_ptr<TQRPrinter> ownPrinter_;
    std::vector<TWeak<TQRPrintable>> preparedPrintables_;
    bool globalPrepared_ = false;
    bool functionsPrepared_ = false;
    bool docBegun_ = false;
};

}  // namespace lum
