/*
 * Runs one controller through a report. Prepare builds an evaluator for each group over the
 * report's Functions and the generator's data sets; Unprepare drops those evaluators and resets a
 * loop band's index. Execute picks the data, loop or strings path by the kind of the served
 * component, and each path prints the detail between the sub-runs given by SetSubRuns, which
 * recurse through Execute under a shared nesting count. Group state in groups_ is ordered
 * outermost first. EvaluateGroups marks the first group whose value changed and every group inside
 * it, and the header and footer printers act on those marks, which ReprintGroupHeaders also sets.
 * RefreshParams copies matching Functions values into a query's parameters before the query is
 * read.
 */
#include "engine/generate/controller_run.h"

#include "engine/expr/environment.h"
#include "engine/expr/evaluator.h"
#include "engine/generate/controller.h"
#include "engine/generate/generator.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/query.h"
#include "framework/format/conversions.h"

#include <algorithm>

namespace lum {

namespace {

// Sub-details nest through their masters; a file whose masters go deeper
// than this is refused rather than walked down the stack.
constexpr int kMaxNesting = 64;

class TNesting {
public:
    // depth_ is static, so it counts frames across all nested runs. Past kMaxNesting, the
    // increment is undone before the throw, because the destructor never runs for a constructor
    // that throws.
    TNesting()
    {
        if (++depth_ > kMaxNesting) {
            --depth_;
            throw EQRError(QStringLiteral("Sub-details nested too deeply"));
        }
    }
    ~TNesting() { --depth_; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

private:
    static inline int depth_ = 0;
};

// A group breaks when its value changes kind or value; an error value is
// no break, so a broken expression prints one long group.
bool Differs(const TQREvValue& old, const TQREvValue& now)
{
    // An error keeps the group unbroken even after a value of another kind, and the old value
    // stays stored, because EvaluateGroups stores a value only on a change.
    if (now.IsError())
        return false;
    if (old.kind != now.kind)
        return true;
    switch (now.kind) {
    case resInt: return old.intResult != now.intResult;
    case resDouble: return old.dblResult != now.dblResult;
    case resString: return old.strResult != now.strResult;
    case resBool: return old.booResult != now.booResult;
    default: return false;
    }
}

}  // namespace

TQRControllerRun::TQRControllerRun(TQRGenerator& generator, TQRController& controller, TComponent* served)
    : generator_(generator), controller_(controller), served_(served)
{}

TQRControllerRun::~TQRControllerRun() = default;

// A run serves the report only when served_ is the generator's report object itself.
bool TQRControllerRun::IsReportController() const { return served_ == &generator_.Report(); }

void TQRControllerRun::SetSubRuns(std::vector<TQRControllerRun*> before, std::vector<TQRControllerRun*> after)
{
    before_ = std::move(before);
    after_ = std::move(after);
}

void TQRControllerRun::Prepare()
{
    groups_.clear();
    prepared_ = true;
    for (TQRGroup* group : controller_.Groups()) {
        TGroupState state;
        state.group = group;
        // Each group gets its own evaluator over the report's Functions and the generator's data
        // sets. It is prepared once here and read on every record by EvaluateGroups and StoreFrom.
        state.evaluator = std::make_unique<TQREvaluator>();
        state.evaluator->SetEnvironment(generator_.Report().Functions());
        state.evaluator->SetDataSets(&generator_.DataSets());
        state.evaluator->Prepare(group->Expression());
        groups_.push_back(std::move(state));
    }
}

void TQRControllerRun::Unprepare()
{
    // An unprepared run does nothing here, so a second Unprepare makes no change.
    if (!prepared_)
        return;
    for (TGroupState& state : groups_)
        state.evaluator->Unprepare();
    groups_.clear();
    // A loop band's index goes back to 0, the value ExecuteLoop also leaves behind.
    if (auto* loop = dynamic_cast<TQRLoopBand*>(served_))
        loop->SetLoopIndex(0);
    prepared_ = false;
}

bool TQRControllerRun::InGroup(const TQRGroup* group) const
{
    // A group this run does not hold counts as not in group.
    for (const TGroupState& state : groups_)
        if (state.group == group)
            return state.inGroup;
    return false;
}

TDataSet* TQRControllerRun::DataSet() const
{
    // The report controller reads the report's data set and a sub-detail reads its own. Loop,
    // strings and other bands have none, so ExecuteData runs without data for them.
    if (IsReportController())
        return generator_.Report().DataSet();
    if (auto* sub = dynamic_cast<TQRSubDetail*>(served_))
        return sub->DataSet();
    return nullptr;
}

bool TQRControllerRun::HasNeedData() const
{
    if (IsReportController())
        return generator_.Report().OnNeedData.Assigned();
    if (auto* sub = dynamic_cast<TQRSubDetail*>(served_))
        return sub->OnNeedData.Assigned();
    return false;
}

bool TQRControllerRun::AskForData(bool& more)
{
    if (IsReportController()) {
        // With no handler, more comes back as the caller passed it. A handler may change it.
        if (generator_.Report().OnNeedData)
            generator_.Report().OnNeedData(served_, more);
    } else if (auto* sub = dynamic_cast<TQRSubDetail*>(served_); sub && sub->OnNeedData) {
        sub->OnNeedData(served_, more);
    }
    return more;
}

int TQRControllerRun::ReportRecordCount() const
{
    // Only a TQReport counts its records. Any other report gives 0, which turns progress off in
    // ExecuteData. A missing or inactive data set, or one whose RecordCount throws, gives 1.
    if (!dynamic_cast<TQReport*>(&generator_.Report()))
        return 0;
    TDataSet* ds = generator_.Report().DataSet();
    if (!ds || !ds->Active())
        return 1;
    try {
        return ds->RecordCount();
    } catch (const Exception&) {
        return 1;
    }
}

bool TQRControllerRun::Stopped() const
{
    // A ForDesign run stops as soon as a second page exists.
    if (generator_.Cancelled())
        return true;
    if (TQRPrinter* printer = generator_.Printer(); printer && printer->Cancelled())
        return true;
    return generator_.ForDesign() && generator_.PageCount() > 1;
}

// Every controller tells the report's clients of its record steps; each
// client keeps only the steps of the controller it aggregates over.
void TQRControllerRun::NotifyClients()
{
    // The client list is copied first, so a BandNotify that adds or removes clients does not
    // disturb the loop.
    for (TObject* client : std::vector<TObject*>(generator_.Report().NotifyClients()))
        if (auto* printable = dynamic_cast<TQRPrintable*>(client))
            printable->BandNotify(&controller_, kQRNextRecord);
}

// ---------------------------------------------------------------- running

void TQRControllerRun::Execute()
{
    // Held for the whole run, so each sub-run started inside counts one level deeper.
    TNesting nesting;
    // A loop band is checked before a strings band. Everything else, the report included, runs on
    // data.
    if (auto* loop = dynamic_cast<TQRLoopBand*>(served_))
        ExecuteLoop(loop->PrintCount());
    else if (dynamic_cast<TQRStringsBand*>(served_))
        ExecuteStrings();
    else
        ExecuteData();
}

void TQRControllerRun::PrintEmpty()
{
    // One pass with no record: header, sub-details, detail and footer, and no group bands at all.
    generator_.PrintBand(controller_.Header());
    PrintBeforeSubDetails();
    PrintDetail();
    PrintAfterSubDetails();
    generator_.PrintBand(controller_.Footer());
}

void TQRControllerRun::PrintDetail() { generator_.PrintBand(controller_.Detail()); }

void TQRControllerRun::PrintBeforeSubDetails()
{
    // Each sub-run goes through its whole detail loop once for every detail of this run.
    for (TQRControllerRun* run : before_)
        run->Execute();
}

void TQRControllerRun::PrintAfterSubDetails()
{
    for (TQRControllerRun* run : after_)
        run->Execute();
}

void TQRControllerRun::ExecuteData()
{
    for (TGroupState& state : groups_)
        state.hasValue = false;
    TDataSet* ds = DataSet();
    const bool withData = ds && ds->Active();
    // With neither an active data set nor an OnNeedData handler, there is nothing to step through.
    if (!withData && !HasNeedData()) {
        if (controller_.PrintIfEmpty())
            PrintEmpty();
        return;
    }
    bool more = true;
    int recordCount = 0;
    // Counting the records runs the query once more: only a printer whose
    // progress someone shows (a preview, a progress window) needs it.
    TQRPrinter* watched = generator_.Printer();
    watched = watched && watched->Client() ? watched : nullptr;
    if (withData) {
        // A query's parameters are refreshed from Functions first. RefreshParams closes and
        // reopens the query only when some parameter names an entry.
        if (auto* query = dynamic_cast<TQuery*>(ds))
            RefreshParams(*query, generator_);
        ds->First();
        more = !ds->Eof();
        if (watched)
            recordCount = ReportRecordCount();
    } else {
        AskForData(more);
    }
    // An empty data set prints only through PrintIfEmpty: no header, group
    // or second footer of its own.
    if (!more) {
        if (controller_.PrintIfEmpty())
            PrintEmpty();
        return;
    }

    // detailNumber_ restarts on every Execute, so a sub-run counts its details afresh for each
    // master record.
    detailNumber_ = 0;
    generator_.SetBandController(controller_.Detail(), this);
    generator_.ProcessMessages();
    if (Stopped())
        return;
    generator_.PrintBand(controller_.Header());
    // Only a header that started a page may swallow the first forced page.
    if (IsReportController() && generator_.PageCount() > 0)
        generator_.SetNoForceNewPage();
    // The column header prints here only while at most one page exists.
    if (IsReportController() && generator_.PageCount() <= 1) {
        TQRCustomBand* columnHeader = generator_.Report().BandOfKind(rbColumnHeader);
        if (columnHeader && columnHeader->Enabled()) {
            generator_.PrintBand(columnHeader);
            generator_.SetNoForceNewPage();
        }
    }
    // hasValue was cleared above, so this first call marks every group as changed, and
    // PrintGroupHeaders prints all headers before the first detail.
    EvaluateGroups();

    // Progress is set only for a TQReport stepping through the report's own data set. Sub-details
    // over other data sets never set it.
    const bool reportsRecords =
        dynamic_cast<TQReport*>(&generator_.Report()) && ds && ds == generator_.Report().DataSet();
    const bool reportsProgress = reportsRecords && recordCount != 0;
    // Progress goes out when messages get their turn, for the records done.
    auto reportProgress = [&] {
        // Example: detail 37 of 200 counted records gives 37 * 100 / 200 = 18 percent. The 64-bit
        // product keeps large counts from overflowing, and the clamp keeps the result within
        // 0..100 when more details print than were counted or the count is negative.
        if (TQRPrinter* printer = generator_.Printer())
            printer->SetProgress(
                std::clamp(static_cast<int>(static_cast<int64_t>(detailNumber_) * 100 / recordCount), 0, 100));
    };
    while (more) {
        if (generator_.ProcessMessages() && reportsProgress)
            reportProgress();
        if (Stopped())
            return;
        // The count rises before the detail prints, so the first detail sees 1.
        ++detailNumber_;
        // Headers of the groups that broke print before the sub-details and the detail of the
        // record that opened them.
        PrintGroupHeaders();
        PrintBeforeSubDetails();
        PrintDetail();
        PrintAfterSubDetails();
        if (withData) {
            ds->Next();
            more = !ds->Eof();
        } else {
            // more is reset before each call, so OnNeedData must set it true again to give another
            // record.
            more = false;
            AskForData(more);
        }
        // The groups are evaluated on the next record, or after the handler's call. A change means
        // the record just printed closed a group.
        if (EvaluateGroups()) {
            // Footers see the last record of the group that closes.
            if (withData)
                ds->Prior();
            PrintGroupFooters();
            // Back to the new record, which the next pass prints under the headers of the groups
            // that broke.
            if (withData)
                ds->Next();
        }
    }
    if (reportsProgress)
        reportProgress();
    else if (TQRPrinter* printer = generator_.Printer(); reportsRecords && !watched && printer)
        printer->SetProgress(100);  // uncounted: all records are done

    // Every open group closes once, innermost first.
    for (TGroupState& state : groups_)
        state.changed = !state.changed;
    // If the last EvaluateGroups found no break, every mark flips on and every footer prints. If a
    // break at group i already printed the footers from i inward, only the groups outside i flip
    // on.
    PrintGroupFooters();
    if (TQRCustomBand* footer = controller_.Footer()) {
        generator_.EnsurePage();
        generator_.PrintBand(footer);
    }
}

void TQRControllerRun::SetLocalVariable(int index, const QString* text)
{
    // Only a controller band has a local variable, the Functions entry named after the band. The
    // report's own run sets nothing.
    auto* band = dynamic_cast<TQRControllerBand*>(served_);
    if (!band)
        return;
    if (auto* loop = dynamic_cast<TQRLoopBand*>(band))
        loop->SetLoopIndex(index);
    TQREvEnvironment& functions = *generator_.Report().Functions();
    TQREvElement* element = functions.FirstElement(band->Name());
    // A strings band stores the current line, a loop band the index itself.
    if (text)
        TQREvEnvironment::PutString(element, QREvCut(*text));
    else
        TQREvEnvironment::PutInteger(element, index);
}

void TQRControllerRun::ExecuteLoop(int count)
{
    generator_.SetBandController(controller_.Detail(), this);
    for (int i = 0; i < count; ++i) {
        generator_.ProcessMessages();
        if (Stopped())
            break;
        SetLocalVariable(i, nullptr);
        PrintBeforeSubDetails();
        PrintDetail();
        PrintAfterSubDetails();
    }
    // The variable and the loop index go back to 0 even when the run stopped early.
    SetLocalVariable(0, nullptr);
}

void TQRControllerRun::ExecuteStrings()
{
    // Execute reaches this method only for a TQRStringsBand, so band is not null here.
    auto* band = dynamic_cast<TQRStringsBand*>(served_);
    generator_.SetBandController(controller_.Detail(), this);
    // The lines are copied: a handler may change them while they print.
    const TStrings* items = band->Items();
    std::vector<QString> lines;
    for (int i = 0; i < items->Count(); ++i)
        lines.push_back(items->Strings(i));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        generator_.ProcessMessages();
        if (Stopped())
            break;
        SetLocalVariable(i, &lines[i]);
        PrintBeforeSubDetails();
        PrintDetail();
        PrintAfterSubDetails();
    }
    // After the lines, index -1 and an empty text are stored, so no line stays current.
    const QString none;
    SetLocalVariable(-1, &none);
}

// ---------------------------------------------------------------- groups

bool TQRControllerRun::EvaluateGroups()
{
    for (size_t i = 0; i < groups_.size(); ++i) {
        TGroupState& state = groups_[i];
        // Example: with groups Country then City, going from (FR, Paris) to (FR, Lyon) leaves
        // Country unmarked and marks City. Going to (DE, Berlin) marks Country, and StoreFrom also
        // marks City without comparing. Groups before the first change keep changed false.
        const TQREvValue value = state.evaluator->Value();
        if (!state.hasValue) {
            state.changed = true;
        } else {
            state.changed = Differs(state.last, value);
        }
        if (state.changed) {
            state.last = value;
            state.hasValue = true;
            StoreFrom(i + 1);
            return true;
        }
    }
    return false;
}

// Below a group that broke, every group breaks too.
void TQRControllerRun::StoreFrom(size_t first)
{
    for (size_t j = first; j < groups_.size(); ++j) {
        TGroupState& state = groups_[j];
        // The new value becomes the base that later records are compared against.
        state.last = state.evaluator->Value();
        state.hasValue = true;
        state.changed = true;
    }
}

void TQRControllerRun::PrintGroupHeaders()
{
    for (TGroupState& state : groups_) {
        if (!state.changed)
            continue;
        generator_.PrintBand(state.group);
        state.inGroup = true;
        // ReprintGroupHeaders compares this page number with the current page to see whether the
        // group's header already shows there.
        state.headerPage = generator_.PageCount();
    }
}

void TQRControllerRun::PrintGroupFooters()
{
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) {
        if (!it->changed)
            continue;
        generator_.PrintBand(it->group->FooterBand());
        it->inGroup = false;
    }
}

void TQRControllerRun::ReprintGroupHeaders()
{
    // Reprinting works by setting changed marks, so it runs only when no group is already marked.
    for (const TGroupState& state : groups_)
        if (state.changed)
            return;
    // Recursion into sub-runs shares the nesting limit with Execute.
    TNesting nesting;
    for (TQRControllerRun* run : before_)
        run->ReprintGroupHeaders();
    bool any = false;
    for (size_t i = 0; i < groups_.size(); ++i) {
        TGroupState& state = groups_[i];
        // Only the first group that asks to be reprinted, is open and has no header on this page
        // is marked. StoreFrom marks every group inside it, so the headers print from that group
        // inward.
        if (state.group->ReprintOnNewPage() && state.inGroup && state.headerPage != generator_.PageCount()) {
            state.changed = true;
            state.headerPage = generator_.PageCount();
            StoreFrom(i + 1);
            any = true;
            break;
        }
    }
    if (any)
        PrintGroupHeaders();
    for (TQRControllerRun* run : after_)
        run->ReprintGroupHeaders();
}

// ---------------------------------------------------------------- parameters

bool TQRControllerRun::RefreshParams(TQuery& query, TQRGenerator& generator)
{
    TQREvEnvironment& functions = *generator.Report().Functions();
    TParams& params = *query.Params();
    // A parameter matches when its upper-cased name is an entry of Functions. Null and unnamed
    // parameters never match.
    auto named = [&functions](const TParam* param) {
        return param && !param->Name().isEmpty() && functions.IndexOf(param->Name().toUpper()) >= 0;
    };
    bool any = false;
    for (int i = 0; i < params.Count(); ++i)
        any = any || named(params.Items(i));
    // With no match, the query is neither closed nor changed.
    if (!any)
        return false;
    // The query is closed before its values change and opened again after all of them are set.
    query.Close();
    for (int i = 0; i < params.Count(); ++i) {
        TParam* param = params.Items(i);
        if (!named(param))
            continue;
        const TQREvValue value = functions.ValueOf(param->Name().toUpper());
        // A value is set only when its kind fits the parameter's type; otherwise the old value
        // stays. For example, integer 5 for an ftFloat parameter is skipped, since only a float
        // fits. Dates and times are parsed from string values.
        switch (param->DataType()) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftMemo:
            if (value.kind == resString)
                param->SetAsString(value.strResult);
            break;
        case ftSmallint:
            // The cast keeps the low 16 bits, so 70000 becomes 4464.
            if (value.kind == resInt)
                param->SetAsSmallInt(static_cast<int16_t>(value.intResult));
            break;
        case ftInteger:
            if (value.kind == resInt)
                param->SetAsInteger(value.intResult);
            break;
        case ftWord:
            if (value.kind == resInt)
                param->SetAsWord(static_cast<uint16_t>(value.intResult));
            break;
        case ftBoolean:
            if (value.kind == resBool)
                param->SetAsBoolean(value.booResult);
            break;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            if (value.kind == resDouble) {
                if (param->DataType() == ftFloat)
                    param->SetAsFloat(value.dblResult);
                else if (param->DataType() == ftCurrency)
                    param->SetAsCurrency(value.dblResult);
                else
                    param->SetAsBCD(value.dblResult);
            }
            break;
        case ftDate:
            if (value.kind == resString)
                param->SetAsDate(StrToDate(value.strResult));
            break;
        case ftTime:
            if (value.kind == resString)
                param->SetAsTime(StrToTime(value.strResult));
            break;
        case ftDateTime:
            if (value.kind == resString)
                param->SetAsDateTime(StrToDateTime(value.strResult));
            break;
        default: break;
        }
    }
    query.Open();
    return true;
}

}  // namespace lum
