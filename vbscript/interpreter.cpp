/*
 * Runs parsed VBScript: it keeps script-level variables, routines and host items by lower-case
 * key, resolves dynamic names into per-site caches that are stamped with a generation number, and
 * executes statement blocks with per-statement error handling. Calls go through CallRoutine or
 * CallBuiltin. Each routine call polls the host, checks call depth and stack use, and builds a
 * frame of local slots. TFrameScope lists every live frame so that CheckMemory can measure what
 * globals and locals hold. Enter and Leave bracket host entries, and the outermost entry fixes the
 * stack base that EnterCall measures against.
 */
#include "vbscript/interpreter.h"

#include "framework/core/exceptions.h"
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/err_object.h"

#include <QtGlobal>

#include <QSet>

#include <algorithm>
#include <exception>

#include <pthread.h>

namespace lum {

namespace {

// A frame's slots: small frames live on the C++ stack.
class TLocals {
public:
    // Frames of up to kInline slots use the inline array. Larger ones get a heap array, and data_
    // is redirected to it.
    explicit TLocals(int count)
    {
        if (count > kInline) {
            heap_ = std::make_unique<TVbsValue[]>(static_cast<size_t>(count));
            data_ = heap_.get();
        }
    }
    TVbsValue* Data() { return data_; }
    TVbsValue& operator[](size_t i) { return data_[i]; }

private:
    static constexpr int kInline = 8;
    TVbsValue inline_[kInline];
    std::unique_ptr<TVbsValue[]> heap_;
    // Defaults to the inline slots, so a small frame never allocates.
    TVbsValue* data_ = inline_;
};

// Only undoes the increment that EnterCall made. It is constructed after EnterCall succeeds, so a
// refused call never decrements depth.
class TCallScope {
public:
    explicit TCallScope(int& depth) : depth_(depth) {}
    ~TCallScope() { --depth_; }

private:
    int& depth_;
};

// A ByRef argument that is an array item: copied in, written back after.
struct TWriteBack {
    // The name expression whose array item was passed, its evaluated indices, and the callee slot
    // that holds the copy.
    const TVbsNameExpr* name;
    TVbsIndices indices;
    size_t slot;
};

// The bytes of this thread's stack below `here`, so that a thread with a
// small stack stops recursion before it runs out.
size_t StackRoom(const char* here)
{
    // Asking for the bounds reads the process's memory map (for the main
    // thread), far dearer than a call from the host: once per thread.
    thread_local const char* const low = [] {
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0)
            return static_cast<const char*>(nullptr);
        void* bottom = nullptr;
        size_t size = 0;
        const bool known = pthread_attr_getstack(&attr, &bottom, &size) == 0;
        pthread_attr_destroy(&attr);
        return known ? static_cast<const char*>(bottom) : nullptr;
    }();
    // When the bounds are unknown, the room counts as unlimited, so only maxStackBytes caps the
    // budget.
    if (!low || here <= low)
        return SIZE_MAX;
    return static_cast<size_t>(here - low);
}

// Any exception from the object is read as "no such member", so a failing probe just moves
// resolution on to the next item.
TVbsDispId ProbeMember(IVbsDispatch* object, const QString& name)
{
    try {
        return object->GetIDsOfNames(name);
    } catch (...) {
        return DISPID_UNKNOWN;
    }
}

}  // namespace

TVbsInterp::TVbsInterp() : errObject_(new TVbsErrObject(&err_)) {}

// Values are cleared while the Err object is still attached. Only after that is it detached from
// err_ and released.
TVbsInterp::~TVbsInterp()
{
    Clear();
    errObject_->Detach();
    errObject_->Release();
}

IVbsDispatch* TVbsInterp::ErrObject() const { return errObject_; }

// ---- names

TVbsGlobal* TVbsInterp::FindGlobal(const QString& key)
{
    const auto it = globalIndex_.constFind(key);
    // globals_ is a deque, so the pointers returned here and cached by dynamic sites stay valid as
    // more globals are appended.
    return it == globalIndex_.constEnd() ? nullptr : &globals_[static_cast<size_t>(it.value())];
}

TVbsGlobal& TVbsInterp::AddGlobal(const QString& name, const QString& key)
{
    // Does not check for an existing key; a second call with the same key repoints the index at
    // the new entry.
    globalIndex_.insert(key, static_cast<int>(globals_.size()));
    globals_.push_back({name, TVbsValue(), false, false});
    return globals_.back();
}

TVbsRoutineSlot* TVbsInterp::FindRoutine(const QString& key)
{
    const auto it = routineIndex_.constFind(key);
    return it == routineIndex_.constEnd() ? nullptr : &routines_[static_cast<size_t>(it.value())];
}

TVbsRoutineSlot& TVbsInterp::DefineRoutine(const TVbsRoutine* routine)
{
    const QString key = routine->name.toLower();
    // A redefinition replaces the routine in its existing slot, so its id (its dispatch number)
    // stays the same.
    if (TVbsRoutineSlot* s = FindRoutine(key)) {
        s->routine = routine;
        s->name = routine->name;
        return *s;
    }
    const int id = static_cast<int>(routines_.size());
    routineIndex_.insert(key, id);
    routines_.push_back({routine->name, routine, id});
    return routines_.back();
}

bool TVbsInterp::AddItem(const QString& name, IVbsDispatch* object, int flags)
{
    const QString key = name.toLower();
    // Names are compared case-insensitively; a duplicate item is refused without changing
    // anything.
    for (const TVbsItem& item : items_)
        if (item.key == key)
            return false;
    items_.push_back({name, key, TVbsRef<IVbsDispatch>(object), flags});
    Touch();
    return true;
}

bool TVbsInterp::ResolveDynamic(const TVbsNameExpr& n, TVbsFrame&)
{
    TVbsDynamicCache& c = n.cache;
    c = TVbsDynamicCache();
    // Lookup order: a script-level variable, then a visible item by name, then a member of each
    // item flagged SCRIPTITEM_GLOBALMEMBERS.
    if (TVbsGlobal* g = FindGlobal(n.key)) {
        c.kind = TVbsDynamicCache::Variable;
        c.variable = &g->value;
    } else {
        bool found = false;
        for (size_t i = 0; i < items_.size() && !found; ++i) {
            if (items_[i].key == n.key && (items_[i].flags & SCRIPTITEM_ISVISIBLE)) {
                c.kind = TVbsDynamicCache::Item;
                c.item = static_cast<int>(i);
                found = true;
            }
        }
        // Members of the items that lend them, in the order the items came.
        for (size_t i = 0; i < items_.size() && !found; ++i) {
            if (!(items_[i].flags & SCRIPTITEM_GLOBALMEMBERS))
                continue;
            // Asks the object on every resolve; the answer is cached until the generation changes.
            const TVbsDispId id = ProbeMember(items_[i].object.Get(), n.name);
            if (id != DISPID_UNKNOWN) {
                c.kind = TVbsDynamicCache::Member;
                c.item = static_cast<int>(i);
                c.id = id;
                found = true;
            }
        }
        // An unknown name inside a routine becomes an implicit local. An unknown name at script
        // level is reported to the caller, which then creates a global for it.
        if (!found) {
            if (n.scriptLevel)
                return false;
            c.kind = TVbsDynamicCache::ImplicitLocal;
        }
    }
    // The stamp makes the cache valid until the next Touch.
    c.generation = generation_;
    return true;
}

TVbsValue* TVbsInterp::DynamicVariable(const TVbsNameExpr& n, TVbsFrame& f)
{
    TVbsDynamicCache& c = n.cache;
    // The cache is only rebuilt when its generation is stale.
    if (c.generation != generation_ && !ResolveDynamic(n, f)) {
        // Script-level code meets a name nobody knows: a new variable.
        if (f.unit->optionExplicit)
            ThrowVbs(kVbsUndefinedVariable, n.name);
        // Touch makes every other site that saw this name as unknown resolve again; the second
        // resolve here then finds the new global.
        AddGlobal(n.name, n.key);
        Touch();
        ResolveDynamic(n, f);
    }
    switch (c.kind) {
    case TVbsDynamicCache::Variable: return c.variable;
    case TVbsDynamicCache::ImplicitLocal:
        if (f.unit->optionExplicit)
            ThrowVbs(kVbsUndefinedVariable, n.name);
        // Deref follows the slot when it is a ByRef reference to the caller's variable.
        return &f.locals[n.slot].Deref();
    default: return nullptr;
    }
}

// ---- running

void TVbsInterp::Stop()
{
    // Marked fatal, so ExecBlock rethrows it even under On Error Resume Next.
    TVbsError e;
    e.code = E_ABORT;
    e.source = kVbsRuntimeSource;
    e.description = QStringLiteral("Script stopped");
    e.fatal = true;
    throw e;
}

void TVbsInterp::SetErr(const TVbsError& e)
{
    // Only code, source and description are copied; the help fields are reset and line data is not
    // kept in Err.
    err_.code = e.code;
    err_.source = e.source;
    err_.description = e.description;
    err_.helpFile.clear();
    err_.helpContext = 0;
}

void TVbsInterp::Enter()
{
    // Only the outermost entry records the stack base; nested entries reuse it.
    if (entries_++ == 0) {
        stackBase_ = static_cast<const char*>(__builtin_frame_address(0));
        // A quarter of a megabyte stays free for what runs below a call:
        // expressions, built-ins and the host's own code.
        const size_t room = StackRoom(stackBase_);
        constexpr size_t kReserve = 256u << 10;
        // Example: with 1 MB of room the budget is 768 KB, below the 4 MB default. With under 256
        // KB of room it is 0, and any call made through EnterCall fails.
        stackBudget_ = std::min(limits_.maxStackBytes, room > kReserve ? room - kReserve : 0);
    }
}

void TVbsInterp::Leave()
{
    Q_ASSERT(entries_ > 0);
    if (--entries_ == 0) {
        Q_ASSERT(depth_ == 0);  // every call of the entry has returned
        stackBase_ = nullptr;
    }
}

void TVbsInterp::EnterCall()
{
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    // stackBase_ minus here is the stack used since the outermost entry, because the stack grows
    // downward. Without an entry there is no base, and only depth is checked.
    if (depth_ + 1 > limits_.maxCallDepth || (stackBase_ && static_cast<size_t>(stackBase_ - here) > stackBudget_))
        ThrowVbs(kVbsOutOfStack);
    ++depth_;
}

TVbsFlow TVbsInterp::ExecBlock(TVbsFrame& f, const TVbsBlock& block)
{
    for (const TVbsStmtPtr& s : block) {
        try {
            // Any flow other than Normal (an Exit, for example) stops the block and is passed to
            // the caller.
            const TVbsFlow flow = s->Exec(f);
            if (flow != TVbsFlow::Normal)
                return flow;
        } catch (TVbsError& e) {
            // Only unset positions are filled, so the innermost statement that failed keeps its
            // own line.
            if (e.line < 0) {
                e.line = s->line;
                e.character = s->character;
            }
            // Under Resume Next, a non-fatal error is stored in Err and execution goes on with the
            // next statement.
            if (!f.resumeNext || e.fatal)
                throw;
            SetErr(e);
        } catch (const std::bad_alloc&) {
            // Allocation failure becomes the script's out-of-memory error at this statement.
            TVbsError e = VbsRuntimeError(kVbsOutOfMemory);
            e.line = s->line;
            e.character = s->character;
            if (!f.resumeNext)
                throw e;
            SetErr(e);
        } catch (const std::exception& x) {
            // A conversion of the framework that refused its input.
            TVbsError e = VbsRuntimeError(kVbsInvalidCall);
            e.description = QString::fromUtf8(x.what());
            e.line = s->line;
            e.character = s->character;
            if (!f.resumeNext)
                throw e;
            SetErr(e);
        }
    }
    return TVbsFlow::Normal;
}

class TVbsInterp::TFrameScope {
public:
    // Registers the frame's slots for CheckMemory; the destructor removes them even when the block
    // throws.
    TFrameScope(TVbsInterp& in, const TVbsValue* locals, int count) : in_(in)
    {
        in.frames_.emplace_back(locals, count);
    }
    ~TFrameScope() { in_.frames_.pop_back(); }
    TFrameScope(const TFrameScope&) = delete;
    TFrameScope& operator=(const TFrameScope&) = delete;

private:
    TVbsInterp& in_;
};

namespace {

// What values hold: a string or array held by one value alone is counted
// as it is met, a shared one once.
class TMemoryMeasure {
public:
    void Add(const TVbsValue& v)
    {
        if (v.IsString()) {
            const QString& s = v.AsString();
            // Capacity counts too. For example, 10 characters in a buffer for 64 count as 128
            // bytes.
            const int64_t size = std::max<int64_t>(s.size(), s.capacity()) * int64_t(sizeof(QChar));
            // A string held by one value alone is always counted; a shared buffer is counted only
            // the first time its data pointer is seen.
            if (size > 0 && (s.isDetached() || First(s.constData())))
                bytes += size;
        } else if (v.IsArray()) {
            const TVbsArray* a = v.AsArray();
            // A shared array is counted once. Its items are walked only then, so the same nested
            // values are not counted again.
            if (a->Shared() && !First(a))
                return;
            bytes += int64_t(a->Count() * sizeof(TVbsValue));
            for (const TVbsValue& item : a->Items())
                Add(item);
        }
    }
    int64_t bytes = 0;

private:
    bool First(const void* p)
    {
        const qsizetype before = seen_.size();
        seen_.insert(p);
        return seen_.size() != before;
    }
    QSet<const void*> seen_;
};

}  // namespace

int64_t TVbsInterp::CheckMemory()
{
    // Restarts the count of bytes made since the last measure, which Poll compares with
    // nextMemoryCheck_.
    vbsMadeBytes = 0;
    TMemoryMeasure measure;
    for (const TVbsGlobal& g : globals_)
        measure.Add(g.value);
    for (const auto& [locals, count] : frames_)
        for (int i = 0; i < count; ++i)
            measure.Add(locals[i]);
    // Measured again after a quarter of what is held is made anew, so that
    // measuring costs a constant share of the work; at the latest after an
    // eighth of the budget, so that no run passes it by much.
    const int64_t most = std::max<int64_t>(1, limits_.maxTotalBytes / 8);
    // Example with the default 1 GB budget: 40 MB measured gives the next check after 10 MB; 2 MB
    // measured gives 1 MB; nothing waits longer than 128 MB.
    nextMemoryCheck_ = std::min(std::max<int64_t>(measure.bytes / 4, 1ll << 20), most);
    // Fatal, so On Error Resume Next cannot pass over it.
    if (measure.bytes > limits_.maxTotalBytes) {
        TVbsError e = VbsRuntimeError(kVbsOutOfMemory);
        e.fatal = true;
        throw e;
    }
    return measure.bytes;
}

void TVbsInterp::RunUnit(TVbsUnit& unit)
{
    // ran is set before the body runs, so a unit whose code throws still never runs again.
    if (unit.ran)
        return;
    unit.ran = true;
    TLocals locals(unit.frameSize);
    TFrameScope frame(*this, locals.Data(), unit.frameSize);
    TVbsFrame f;
    f.in = this;
    f.locals = locals.Data();
    f.unit = &unit;
    ExecBlock(f, unit.body);
}

void TVbsInterp::InitFrame(TVbsValue* locals, const TVbsRoutine& r)
{
    for (const TVbsFixedArray& a : r.arrays) {
        if (VbsArrayCount(a.bounds, limits_.maxArrayElements) < 0)
            ThrowVbs(kVbsOutOfMemory);
        // Arrays declared with bounds are built fresh on every call. A negative count from
        // VbsArrayCount, as for a size above maxArrayElements, is refused as out of memory.
        locals[a.slot] = TVbsValue::AdoptArray(TVbsArray::Create(a.bounds));
    }
}

TVbsValue TVbsInterp::RunRoutine(const TVbsRoutine& r, TVbsValue* locals)
{
    TFrameScope frame(*this, locals, r.frameSize);
    TVbsFrame f;
    f.in = this;
    f.locals = locals;
    f.routine = &r;
    f.unit = r.unit;
    ExecBlock(f, r.body);
    // A Sub yields an empty value. A Function's result is moved out of its result slot.
    if (!r.isFunction)
        return TVbsValue();
    return std::move(locals[r.resultSlot]);
}

TVbsValue TVbsInterp::CallRoutine(TVbsFrame& caller, const TVbsRoutineSlot& slot, const TVbsExprList& args)
{
    const TVbsRoutine& r = *slot.routine;
    // The count must match exactly; a routine has no optional parameters.
    if (args.size() != r.params.size())
        ThrowVbs(kVbsWrongArguments, slot.name);
    // Poll comes before EnterCall, so an interrupt or memory check can end the script at each
    // call.
    Poll();
    EnterCall();
    TCallScope scope(depth_);
    TLocals locals(r.frameSize);
    std::vector<TWriteBack> writeBacks;
    for (size_t i = 0; i < args.size(); ++i) {
        const TVbsExpr& a = *args[i];
        // Parameters fill the first slots in order. A ByRef argument that names a variable gets a
        // reference to the caller's slot, so assignments in the callee reach the caller.
        if (!r.params[i].byVal) {
            if (TVbsValue* v = a.VariableSlot(caller)) {
                locals[i] = TVbsValue::RefTo(v);
                continue;
            }
            // A ByRef array item cannot be referenced directly. It is copied into the slot and
            // stored back only after the routine returns normally; an exception skips the
            // write-back.
            if (auto* name = dynamic_cast<const TVbsNameExpr*>(&a); name && !name->args.empty()) {
                TWriteBack wb{name, {}, i};
                if (name->ReadArrayItem(caller, wb.indices, locals[i])) {
                    writeBacks.push_back(std::move(wb));
                    continue;
                }
            }
        }
        // ByVal arguments and ByRef arguments that are expressions are passed as values.
        locals[i] = a.Eval(caller);
        if (locals[i].IsMissing())
            ThrowVbs(kVbsArgumentNotOptional, slot.name);
    }
    InitFrame(locals.Data(), r);
    TVbsValue result = RunRoutine(r, locals.Data());
    for (TWriteBack& wb : writeBacks)
        wb.name->WriteBackArrayItem(caller, wb.indices, std::move(locals[wb.slot]));
    return result;
}

TVbsValue TVbsInterp::CallRoutine(const TVbsRoutine& r, std::span<const TVbsValue> args)
{
    if (args.size() != r.params.size())
        ThrowVbs(kVbsWrongArguments, r.name);
    EnterCall();
    TCallScope scope(depth_);
    TLocals locals(r.frameSize);
    // Host arguments are dereferenced copies, so ByRef parameters never write back to the host.
    for (size_t i = 0; i < args.size(); ++i)
        locals[i] = args[i].Deref();
    InitFrame(locals.Data(), r);
    return RunRoutine(r, locals.Data());
}

TVbsValue TVbsInterp::CallBuiltin(TVbsFrame& f, const TVbsBuiltin& b, const TVbsExprList& args)
{
    const size_t n = args.size();
    // Checked against the built-in's own range, unlike routines.
    if (static_cast<int>(n) < b.minArgs || static_cast<int>(n) > b.maxArgs)
        ThrowVbs(kVbsWrongArguments, QString::fromLatin1(b.name));
    constexpr size_t kInline = 4;
    TVbsValue inlineValues[kInline];
    const TVbsValue* inlinePointers[kInline];
    // Calls with up to four arguments use the stack arrays; more arguments use vectors of the
    // exact size.
    std::vector<TVbsValue> moreValues(n > kInline ? n : 0);
    std::vector<const TVbsValue*> morePointers(n > kInline ? n : 0);
    TVbsValue* values = n > kInline ? moreValues.data() : inlineValues;
    const TVbsValue** pointers = n > kInline ? morePointers.data() : inlinePointers;
    for (size_t i = 0; i < n; ++i) {
        // EvalRef either returns a reference to an existing value or fills values[i] and returns
        // that.
        const TVbsValue& v = args[i]->EvalRef(f, values[i]);
        // An object is held for the call: asking it for its value may run
        // script code that drops the variable's reference.
        if (&v != &values[i] && v.IsObject())
            values[i] = v;
        // A non-object is read where it lives; an object is read from the held copy in values[i].
        pointers[i] = &v != &values[i] && !v.IsObject() ? &v : &values[i];
    }
    TVbsBuiltinCall call(*this, b, std::span<const TVbsValue* const>(pointers, n));
    return b.fn(call);
}

void TVbsInterp::Clear()
{
    // Values are emptied while every name and unit still exists; the containers are dropped after.
    for (TVbsGlobal& g : globals_)
        g.value.Clear();
    units_.clear();
    globals_.clear();
    globalIndex_.clear();
    routines_.clear();
    routineIndex_.clear();
    items_.clear();
    err_.Clear();
    // Stale dynamic caches are invalidated along with the names they pointed at.
    Touch();
}

// ---- arrays

void TVbsIndices::Evaluate(TVbsFrame& f, const TVbsExprList& args)
{
    // Resets the indices, so one TVbsIndices can be evaluated again.
    count_ = 0;
    more_.clear();
    // More than kInline indices all go to more_, and count_ stays 0. Span picks whichever side
    // holds them.
    if (args.size() > kInline)
        more_.reserve(args.size());
    for (const TVbsExprPtr& a : args) {
        TVbsValue scratch;
        const TVbsValue& v = a->EvalRef(f, scratch);
        if (v.IsMissing())
            ThrowVbs(kVbsSubscript);
        // Each index is converted with VbsToLong; a missing index (an empty argument) is a
        // subscript error.
        const int32_t index = VbsToLong(v);
        if (args.size() > kInline)
            more_.push_back(index);
        else
            inline_[count_++] = index;
    }
}

const TVbsValue& VbsArrayItem(const TVbsArray& a, std::span<const int32_t> indices)
{
    // A negative flat index means some index lies outside its bounds.
    const int64_t flat = a.FlatIndex(indices);
    if (flat < 0)
        ThrowVbs(kVbsSubscript);
    return a.At(static_cast<size_t>(flat));
}

}  // namespace lum
