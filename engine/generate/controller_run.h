// TQRControllerRun: one controller during a run. It steps through its data
// set (or asks OnNeedData, or counts a loop, or walks a list of strings),
// prints its header, detail and footer, keeps its groups in step with the
// data and runs the sub-details printed before and after each detail.
#pragma once

#include "engine/expr/value.h"

#include <memory>
#include <vector>

namespace lum {

class TComponent;
class TDataSet;
class TQRController;
class TQRCustomBand;
class TQREvaluator;
class TQRGenerator;
class TQRGroup;
class TQuery;

class TQRControllerRun {
public:
    // served: the report or the controller band the controller belongs to.
    TQRControllerRun(TQRGenerator& generator, TQRController& controller, TComponent* served);
    ~TQRControllerRun();
    TQRControllerRun(const TQRControllerRun&) = delete;
    TQRControllerRun& operator=(const TQRControllerRun&) = delete;

    TQRController& Controller() const { return controller_; }
    TComponent* Served() const { return served_; }
    bool IsReportController() const;
    int DetailNumber() const { return detailNumber_; }

    // The sub-controllers this one runs before and after each detail.
    void SetSubRuns(std::vector<TQRControllerRun*> before, std::vector<TQRControllerRun*> after);
    // Group evaluators and the local variable; Unprepare undoes exactly that.
    void Prepare();
    void Unprepare();

    // The detail loop of this controller.
    void Execute();
    // After a column header on a fresh column: the headers of the groups
    // that asked to be repeated, also in the sub-controllers.
    void ReprintGroupHeaders();
    // Operation 0 to every object that asked to follow the records.
    void NotifyClients();

    // The value a group holds now, and whether its header printed and its
    // footer has not (for tests and printables).
    bool InGroup(const TQRGroup* group) const;

    // Refreshes the query's parameters that name an entry of the report's
    // Functions; false (and nothing done) when none does.
    static bool RefreshParams(TQuery& query, TQRGenerator& generator);

private:
    struct TGroupState {
        TQRGroup* group = nullptr;
        std::unique_ptr<TQREvaluator> evaluator;
        TQREvValue last;
        bool hasValue = false;
        bool changed = false;
        bool inGroup = false;
        int headerPage = 0;
    };

    void ExecuteData();
    void ExecuteLoop(int count);
    void ExecuteStrings();
    void PrintEmpty();
    void PrintBeforeSubDetails();
    void PrintAfterSubDetails();
    bool EvaluateGroups();
    void StoreFrom(size_t first);
    void PrintGroupHeaders();
    void PrintGroupFooters();
    bool Stopped() const;
    TDataSet* DataSet() const;
    bool AskForData(bool& more);
    bool HasNeedData() const;
    int ReportRecordCount() const;
    void SetLocalVariable(int index, const QString* text);
    void PrintDetail();

    TQRGenerator& generator_;
    TQRController& controller_;
    TComponent* served_;
    std::vector<TQRControllerRun*> before_;
    std::vector<TQRControllerRun*> after_;
    std::vector<TGroupState> groups_;
    int detailNumber_ = 0;
    bool prepared_ = false;
};

}  // namespace lum
