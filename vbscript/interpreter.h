// The running engine's state and the machinery the nodes share: script-level
// variables and routines by name, the named items, frames and calls, error
// handling per statement (On Error Resume Next), the Err object, limits and
// the interrupt poll.
//
// State: `depth` counts routine calls in progress; `entries` counts host
// calls into script code in progress (a routine called while another runs
// nests). `generation` changes whenever a name may resolve differently
// (a new item, a new script-level variable), which makes every dynamic
// site resolve again on its next use.
#pragma once

#include "vbscript/ast.h"
#include "vbscript/errors.h"
#include "vbscript/site.h"
#include "vbscript/value.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace lum {

class TVbsErrObject;
struct TVbsBuiltin;

// Bounds that keep any text from exhausting the machine: deeper recursion
// gives error 28, longer strings and bigger arrays error 7, and so do
// strings and arrays that the variables hold together past maxTotalBytes
// (that error ends the script: On Error Resume Next does not pass over it).
struct TVbsLimits {
    int maxCallDepth = 1000;
    size_t maxStackBytes = 4u << 20;
    int64_t maxStringLength = 32ll << 20;  // characters
    int64_t maxArrayElements = 8ll << 20;
    int64_t maxTotalBytes = 1ll << 30;
};

struct TVbsGlobal {
    QString name;
    TVbsValue value;
    bool readOnly = false;    // a Const
    bool fixedArray = false;  // declared with bounds
};

struct TVbsRoutineSlot {
    QString name;
    const TVbsRoutine* routine = nullptr;  // the latest definition
    int id = 0;                            // its number through the script dispatch
};

struct TVbsItem {
    QString name;
    QString key;
    TVbsRef<IVbsDispatch> object;
    int flags = 0;
};

// The Err object's fields.
struct TVbsErrState {
    int32_t code = 0;
    QString source;
    QString description;
    QString helpFile;
    int32_t helpContext = 0;

    int Number() const { return VbsErrorNumber(code); }
    void Clear() { *this = TVbsErrState(); }
};

class TVbsInterp;

struct TVbsFrame {
    TVbsInterp* in = nullptr;
    TVbsValue* locals = nullptr;
    const TVbsRoutine* routine = nullptr;  // null for script-level code
    const TVbsUnit* unit = nullptr;
    bool resumeNext = false;
};

constexpr int SCRIPTITEM_ISVISIBLE = 0x2;
constexpr int SCRIPTITEM_ISSOURCE = 0x4;
constexpr int SCRIPTITEM_GLOBALMEMBERS = 0x8;

class TVbsInterp {
public:
    TVbsInterp();
    ~TVbsInterp();
    TVbsInterp(const TVbsInterp&) = delete;
    TVbsInterp& operator=(const TVbsInterp&) = delete;

    // ---- names
    // A script-level variable by lower-case name; null when there is none.
    TVbsGlobal* FindGlobal(const QString& key);
    TVbsGlobal& AddGlobal(const QString& name, const QString& key);
    TVbsRoutineSlot* FindRoutine(const QString& key);
    TVbsRoutineSlot& DefineRoutine(const TVbsRoutine* routine);
    const std::deque<TVbsRoutineSlot>& Routines() const { return routines_; }
    bool AddItem(const QString& name, IVbsDispatch* object, int flags);
    const std::vector<TVbsItem>& Items() const { return items_; }
    uint32_t Generation() const { return generation_; }
    void Touch() { ++generation_; }
    // Fills a dynamic name's cache; false when nothing answers the name.
    bool ResolveDynamic(const TVbsNameExpr& name, TVbsFrame& f);
    // The variable a dynamic name stands for (creating an implicit one when
    // the script allows it); null when it is an item or a member.
    TVbsValue* DynamicVariable(const TVbsNameExpr& name, TVbsFrame& f);

    // ---- running
    // Script-level code of a unit, once.
    void RunUnit(TVbsUnit& unit);
    TVbsFlow ExecBlock(TVbsFrame& f, const TVbsBlock& block);
    // A routine called from script code, arguments evaluated in the caller.
    TVbsValue CallRoutine(TVbsFrame& caller, const TVbsRoutineSlot& slot, const TVbsExprList& args);
    // A routine called by the host with values.
    TVbsValue CallRoutine(const TVbsRoutine& routine, std::span<const TVbsValue> args);
    TVbsValue CallBuiltin(TVbsFrame& f, const TVbsBuiltin& builtin, const TVbsExprList& args);

    // Loop back-edges and calls: ends the script when the host asks.
    void Poll()
    {
        if (interrupt_ && interrupt_())
            Stop();
        if (vbsMadeBytes > nextMemoryCheck_)
            CheckMemory();
    }
    // Measures what the script's variables hold (strings and arrays, each
    // shared one once); past the total budget the script ends with error 7.
    // Returns the bytes measured.
    int64_t CheckMemory();
    [[noreturn]] void Stop();
    void SetInterrupt(std::function<bool()> callback) { interrupt_ = std::move(callback); }
    TVbsLimits& Limits() { return limits_; }

    // ---- Err
    TVbsErrState& Err() { return err_; }
    void SetErr(const TVbsError& e);
    IVbsDispatch* ErrObject() const;

    // ---- host
    IVbsSite* Site() const { return site_; }
    void SetSite(IVbsSite* site) { site_ = site; }
    // Rnd's generator.
    uint32_t& RandomSeed() { return rndSeed_; }
    float& LastRandom() { return rndLast_; }

    // Host entries: the outermost one remembers where the stack began.
    void Enter();
    void Leave();
    int Entries() const { return entries_; }

    // Drops every name, item, unit and value.
    void Clear();

    std::vector<std::unique_ptr<TVbsUnit>>& Units() { return units_; }

private:
    void EnterCall();
    // The frames running now, whose variables CheckMemory measures.
    class TFrameScope;
    void InitFrame(TVbsValue* locals, const TVbsRoutine& r);
    TVbsValue RunRoutine(const TVbsRoutine& r, TVbsValue* locals);

    std::deque<TVbsGlobal> globals_;
    QHash<QString, int> globalIndex_;
    std::deque<TVbsRoutineSlot> routines_;
    QHash<QString, int> routineIndex_;
    std::vector<TVbsItem> items_;
    std::vector<std::unique_ptr<TVbsUnit>> units_;
    uint32_t generation_ = 1;

    TVbsLimits limits_;
    std::vector<std::pair<const TVbsValue*, int>> frames_;
    int64_t nextMemoryCheck_ = 0;
    std::function<bool()> interrupt_;
    IVbsSite* site_ = nullptr;
    int depth_ = 0;
    int entries_ = 0;
    const char* stackBase_ = nullptr;
    size_t stackBudget_ = 0;

    TVbsErrState err_;
    TVbsErrObject* errObject_ = nullptr;
    uint32_t rndSeed_ = 0x50000;
    float rndLast_ = 0;
};

// The indices of one array access, each rounded to a Long; the few that
// most accesses have stay off the heap.
class TVbsIndices {
public:
    void Evaluate(TVbsFrame& f, const TVbsExprList& args);
    std::span<const int32_t> Span() const
    {
        return more_.empty() ? std::span<const int32_t>(inline_, count_) : std::span<const int32_t>(more_);
    }

private:
    static constexpr size_t kInline = 4;
    int32_t inline_[kInline] = {};
    size_t count_ = 0;
    std::vector<int32_t> more_;
};
// An array item by evaluated indices; error 9 outside the bounds.
const TVbsValue& VbsArrayItem(const TVbsArray& a, std::span<const int32_t> indices);

}  // namespace lum
