// Running statements. An error inside a statement's own test (If, loop
// conditions, For bounds) under On Error Resume Next goes on with the next
// statement as the language does: into the block the test guards.
#include "vbscript/conversions.h"
#include "vbscript/interpreter.h"
#include "vbscript/operators.h"

namespace lum {

namespace {

// A condition's truth: Null counts as False.
bool Truth(const TVbsValue& v) { return !v.IsNull() && VbsToBoolean(v); }

// Evaluates a test; an error that Resume Next swallows counts as True.
bool Test(TVbsFrame& f, const TVbsExpr& e)
{
    // If the condition fails under Resume Next, the error is stored in Err and counts as True, so
    // If enters its first block. A fatal error, or any error without Resume Next, propagates.
    try {
        TVbsValue scratch;
        return Truth(e.EvalRef(f, scratch));
    } catch (TVbsError& err) {
        if (!f.resumeNext || err.fatal)
            throw;
        f.in->SetErr(err);
        return true;
    }
}

// The body of a loop whose head failed: it runs once, then its Next finds
// the loop never started.
TVbsFlow RunUnstartedLoop(TVbsFrame& f, const TVbsBlock& body, int nextLine, int nextCharacter)
{
    // An Exit For inside the body ends quietly. Reaching the end normally raises 92, stamped with
    // the Next statement's position.
    const TVbsFlow flow = f.in->ExecBlock(f, body);
    if (flow == TVbsFlow::ExitFor)
        return TVbsFlow::Normal;
    if (flow != TVbsFlow::Normal)
        return flow;
    TVbsError e = VbsRuntimeError(kVbsForNotInitialized);
    e.line = nextLine;
    e.character = nextCharacter;
    throw e;
}

TVbsValue LoopNumber(const TVbsValue& v)
{
    // Empty counts as Integer 0 and Null raises 94. Other values are whatever VbsToNumber makes of
    // them.
    const TVbsValue n = VbsToNumber(v);
    if (n.IsNull())
        ThrowVbs(kVbsInvalidNull);
    return n.IsEmpty() ? TVbsValue::Integer(0) : n;
}

}  // namespace

TVbsFlow TVbsAssignStmt::Exec(TVbsFrame& f) const
{
    // The right side is evaluated before the target evaluates its own indices or object.
    target->Assign(f, value->Eval(f), isSet);
    return TVbsFlow::Normal;
}

TVbsFlow TVbsAppendStmt::Exec(TVbsFrame& f) const
{
    // Fast path for a string variable: each part is appended in place. Without a writable string
    // slot, the whole value expression is evaluated and assigned instead.
    TVbsValue* variable = target->VariableSlot(f);
    if (!variable || !variable->IsString()) {
        target->Assign(f, value->Eval(f), false);
        return TVbsFlow::Normal;
    }
    const int64_t limit = f.in->Limits().maxStringLength;
    for (const TVbsExpr* part : parts) {
        TVbsValue scratch;
        const TVbsValue& v = part->EvalRef(f, scratch);
        const QString text = VbsToText(v);
        // A part can reassign the variable while it is evaluated, so the variable is turned back
        // into text before appending.
        if (!variable->IsString())
            *variable = TVbsValue::String(VbsToText(*variable));  // the part changed it
        QString& s = variable->StringRef();
        // The length limit is checked before each append, so the string never grows past
        // maxStringLength characters.
        if (s.size() + text.size() > limit)
            ThrowVbs(kVbsOutOfMemory);
        s += text;
        // Bytes are counted at sizeof(QChar) per character added.
        vbsMadeBytes += text.size() * int64_t(sizeof(QChar));
    }
    return TVbsFlow::Normal;
}

TVbsFlow TVbsCallStmt::Exec(TVbsFrame& f) const
{
    call->Call(f);
    return TVbsFlow::Normal;
}

TVbsFlow TVbsIfStmt::Exec(TVbsFrame& f) const
{
    // Branches are tested in order and the first true one runs. If none is true, the else block
    // runs, which may be empty.
    for (const Branch& b : branches)
        if (Test(f, *b.condition))
            return f.in->ExecBlock(f, b.body);
    return f.in->ExecBlock(f, elseBody);
}

TVbsFlow TVbsSelectStmt::Exec(TVbsFrame& f) const
{
    // The subject is evaluated once. A Case with no values matches at once, and the values of a
    // Case are tried in order until one compares equal.
    const TVbsValue value = subject->Eval(f);
    for (const Case& c : cases) {
        bool match = c.values.empty();
        for (size_t i = 0; i < c.values.size() && !match; ++i) {
            TVbsValue scratch;
            const TVbsExpr& e = *c.values[i];
            match = VbsCompare(value, e.EvalRef(f, scratch), false, dynamic_cast<const TVbsLiteralExpr*>(&e)) == 0;
        }
        if (match)
            return f.in->ExecBlock(f, c.body);
    }
    return TVbsFlow::Normal;
}

TVbsFlow TVbsForStmt::Exec(TVbsFrame& f) const
{
    TVbsValue end, stepValue;
    TVbsValue* var = nullptr;
    try {
        // Start, end and step are evaluated once, in that order. The counter is set only after all
        // three succeed.
        TVbsValue start = LoopNumber(from->Eval(f));
        end = LoopNumber(to->Eval(f));
        stepValue = step ? LoopNumber(step->Eval(f)) : TVbsValue::Integer(1);
        var = counter->VariableSlot(f);
        if (!var)
            ThrowVbs(kVbsIllegalAssignment, static_cast<const TVbsNameExpr&>(*counter).name);
        *var = std::move(start);
    } catch (TVbsError& e) {
        if (!f.resumeNext || e.fatal)
            throw;
        f.in->SetErr(e);
        return RunUnstartedLoop(f, body, nextLine, nextCharacter);
    }
    // The direction is fixed by the sign of the step. A zero step counts as upward, so the loop
    // runs while the counter is not above the end.
    const bool down = VbsCompare(stepValue, TVbsValue::Integer(0), false, false) < 0;
    const int64_t limit = f.in->Limits().maxStringLength;
    for (;;) {
        int c;
        if (VbsSmallInts(*var, end)) {
            const int32_t x = var->IntegralValue(), y = end.IntegralValue();
            c = x < y ? -1 : x > y ? 1 : 0;
        } else {
            c = VbsCompare(*var, end, false, false);
            if (c == 2)
                break;
        }
        // For i = 1 To 3 runs with i at 1, 2 and 3, then stops when i is 4. With Step -1 the test
        // is reversed.
        if (down ? c < 0 : c > 0)
            break;
        const TVbsFlow flow = f.in->ExecBlock(f, body);
        if (flow == TVbsFlow::ExitFor)
            break;
        if (flow != TVbsFlow::Normal)
            return flow;
        // Poll runs after each completed body, before the counter is stepped.
        f.in->Poll();
        // The counter is stepped after the body, so a loop that ends normally leaves it one step
        // past the end: 4 in the example above.
        if (VbsSmallInts(*var, stepValue)) {
            const bool wide = var->Type() == TVbsType::Long || stepValue.Type() == TVbsType::Long;
            *var = VbsIntResult(static_cast<int64_t>(var->IntegralValue()) + stepValue.IntegralValue(), wide);
        } else {
            *var = VbsAdd(*var, stepValue, limit);
        }
    }
    return TVbsFlow::Normal;
}

TVbsFlow TVbsForEachStmt::Exec(TVbsFrame& f) const
{
    TVbsValue items;
    TVbsValue* var = nullptr;
    try {
        items = collection->Eval(f);
        // Only arrays can be walked; an object here raises 451.
        if (!items.IsArray())
            ThrowVbs(kVbsNotCollection);
        var = variable->VariableSlot(f);
        if (!var)
            ThrowVbs(kVbsIllegalAssignment, static_cast<const TVbsNameExpr&>(*variable).name);
    } catch (TVbsError& e) {
        if (!f.resumeNext || e.fatal)
            throw;
        f.in->SetErr(e);
        return RunUnstartedLoop(f, body, nextLine, nextCharacter);
    }
    // `items` shares the array, so the loop walks what it was given.
    const TVbsArray& a = *items.AsArray();
    // Each item is copied into the loop variable before the body runs.
    for (size_t i = 0; i < a.Count(); ++i) {
        *var = a.At(i);
        const TVbsFlow flow = f.in->ExecBlock(f, body);
        if (flow == TVbsFlow::ExitFor)
            break;
        if (flow != TVbsFlow::Normal)
            return flow;
        f.in->Poll();
    }
    return TVbsFlow::Normal;
}

TVbsFlow TVbsDoStmt::Exec(TVbsFrame& f) const
{
    for (;;) {
        // With the test first, the loop stops when the result equals until: While stops on False
        // and Until stops on True. A swallowed error counts as True, so Do While enters and Do
        // Until leaves.
        if (testFirst && condition && Test(f, *condition) == until)
            break;
        const TVbsFlow flow = f.in->ExecBlock(f, body);
        // Exit Do is absorbed only when this loop catches it. Otherwise it passes out to an
        // enclosing loop.
        if (flow == TVbsFlow::ExitDo && catchesExitDo)
            break;
        if (flow != TVbsFlow::Normal)
            return flow;
        if (!testFirst && condition) {
            bool more = false;
            try {
                TVbsValue scratch;
                more = Truth(condition->EvalRef(f, scratch)) != until;
            } catch (TVbsError& e) {
                // Resuming after "Loop While" means leaving the loop.
                if (!f.resumeNext || e.fatal)
                    throw;
                f.in->SetErr(e);
            }
            // A swallowed error leaves more false, so the loop ends.
            if (!more)
                break;
        }
        f.in->Poll();
    }
    return TVbsFlow::Normal;
}

TVbsFlow TVbsWithStmt::Exec(TVbsFrame& f) const
{
    TVbsValue target = object->Eval(f);
    if (!target.IsObject() || !target.AsObject())
        ThrowVbs(kVbsObjectRequired);
    // The With object sits in its slot for the block. TRelease clears the slot on every exit,
    // including an exception.
    TVbsValue& slotValue = f.locals[slot];
    slotValue = std::move(target);
    struct TRelease {
        TVbsValue& v;
        ~TRelease() { v.Clear(); }
    } release{slotValue};
    return f.in->ExecBlock(f, body);
}

TVbsFlow TVbsExitStmt::Exec(TVbsFrame& f) const
{
    // Leaving a routine with Exit Sub or Exit Function clears Err.
    if (flow == TVbsFlow::ExitRoutine)
        f.in->Err().Clear();
    return flow;
}

TVbsFlow TVbsReDimStmt::Exec(TVbsFrame& f) const
{
    const TVbsLimits& limits = f.in->Limits();
    for (const Item& item : items) {
        std::vector<int32_t> bounds;
        for (const TVbsExprPtr& b : item.bounds) {
            // Each upper bound is converted to Long. A bound of -1 is accepted, and anything lower
            // raises 9.
            const int32_t u = VbsToLong(b->Eval(f));
            if (u < -1)
                ThrowVbs(kVbsSubscript, item.target->name);
            bounds.push_back(u);
        }
        // The element count is checked against the limit before the variable is touched.
        if (VbsArrayCount(bounds, limits.maxArrayElements) < 0)
            ThrowVbs(kVbsOutOfMemory, item.target->name);
        if (item.target->fixedArray)
            ThrowVbs(kVbsArrayLocked, item.target->name);
        TVbsValue* var = item.target->VariableSlot(f);
        if (!var)
            ThrowVbs(kVbsIllegalAssignment, item.target->name);
        // Preserve keeps the items only when the number of dimensions matches and every upper
        // bound but the last is unchanged. ReDim Preserve a(2, 5) on a(2, 3) grows the last
        // dimension, while a(3, 5) raises 9. An array without dimensions is simply created anew.
        if (preserve && var->IsArray() && var->AsArray()->Dimensions() > 0) {
            const TVbsArray& old = *var->AsArray();
            if (old.Dimensions() != static_cast<int>(bounds.size()))
                ThrowVbs(kVbsSubscript, item.target->name);
            for (size_t d = 0; d + 1 < bounds.size(); ++d)
                if (old.UpperBound(static_cast<int>(d)) != bounds[d])
                    ThrowVbs(kVbsSubscript, item.target->name);
            var->MutableArray()->ResizeLast(bounds.back());
        } else {
            *var = TVbsValue::AdoptArray(TVbsArray::Create(std::move(bounds)));
        }
    }
    return TVbsFlow::Normal;
}

TVbsFlow TVbsEraseStmt::Exec(TVbsFrame& f) const
{
    TVbsValue* var = target->VariableSlot(f);
    if (!var || !var->IsArray())
        ThrowVbs(kVbsTypeMismatch, target->name);
    // A fixed array keeps its bounds and loses its items; a dynamic one
    // goes back to no bounds at all.
    if (target->fixedArray)
        var->MutableArray()->ClearItems();
    else
        *var = TVbsValue::AdoptArray(TVbsArray::Create({}));
    return TVbsFlow::Normal;
}

TVbsFlow TVbsOnErrorStmt::Exec(TVbsFrame& f) const
{
    // On Error sets the frame's mode and clears Err, for both Resume Next and GoTo 0.
    f.resumeNext = resumeNext;
    f.in->Err().Clear();
    return TVbsFlow::Normal;
}

}  // namespace lum
