/*
 * Takes a parsed text into the interpreter in two steps. Commit first turns the text's
 * script-level declarations into the interpreter's globals, constants and routines, so that
 * binding finds them. Bind then fixes each name node's kind and target, scope by scope. Names
 * declared by ReDim are bound before every other name of their scope. Finally each frame size is
 * set from the slots handed out, and the unit moves into the interpreter.
 */
#include "vbscript/binder.h"

#include "vbscript/builtins.h"

namespace lum {

namespace {

// An existing global of the same key is reused, not added again. A Constant overwrites it and
// makes it read-only. A Variable gets a fresh array when declared with bounds or as a dynamic
// array; a name that was a constant before is cleared.
void Commit(TVbsInterp& in, TVbsParsed& parsed)
{
    for (TVbsDecl& d : parsed.globals) {
        switch (d.kind) {
        case TVbsDecl::Routine: in.DefineRoutine(d.routine); break;
        case TVbsDecl::Constant: {
            TVbsGlobal* g = in.FindGlobal(d.key);
            if (!g)
                g = &in.AddGlobal(d.name, d.key);
            g->value = d.value;
            g->readOnly = true;
            g->fixedArray = false;
            break;
        }
        case TVbsDecl::Variable: {
            TVbsGlobal* g = in.FindGlobal(d.key);
            const bool fresh = !g;
            if (fresh)
                g = &in.AddGlobal(d.name, d.key);
            // A variable declared again by a later text keeps its value,
            // unless it is declared as an array now.
            if (d.fixedArray || d.dynamicArray)
                g->value = TVbsValue::AdoptArray(TVbsArray::Create(d.bounds));
            else if (g->readOnly)
                g->value.Clear();
            g->readOnly = false;
            g->fixedArray = d.fixedArray;
            break;
        }
        }
    }
}

// The order of the checks decides shadowing: locals, then a Function's own name, then routine and
// script constants, then globals and routines. Built-ins, built-in constants and Err come after
// them, so a script name hides a built-in of the same key.
void Bind(TVbsInterp& in, const TVbsParsed& parsed, TVbsScope& scope, TVbsNameExpr& n)
{
    TVbsRoutine* r = scope.routine;
    if (r) {
        if (auto it = scope.locals.constFind(n.key); it != scope.locals.constEnd()) {
            n.kind = TVbsNameKind::Local;
            n.slot = it.value();
            n.fixedArray = scope.fixedSlots.contains(n.slot);
            return;
        }
        // Inside a Function its name without an argument list is the result.
        if (r->isFunction && !n.parens && n.key == r->name.toLower()) {
            n.kind = TVbsNameKind::Local;
            n.slot = r->resultSlot;
            return;
        }
        if (auto it = scope.constants.constFind(n.key); it != scope.constants.constEnd()) {
            n.kind = TVbsNameKind::Constant;
            n.constant = it.value();
            n.readOnly = true;
            return;
        }
    }
    if (auto it = parsed.scriptConstants.constFind(n.key); it != parsed.scriptConstants.constEnd()) {
        n.kind = TVbsNameKind::Constant;
        n.constant = it.value();
        n.readOnly = true;
        return;
    }
    if (TVbsGlobal* g = in.FindGlobal(n.key)) {
        n.kind = TVbsNameKind::Global;
        n.global = &g->value;
        n.readOnly = g->readOnly;
        n.fixedArray = g->fixedArray;
        return;
    }
    if (TVbsRoutineSlot* s = in.FindRoutine(n.key)) {
        n.kind = TVbsNameKind::Routine;
        n.routine = s;
        return;
    }
    if (const TVbsBuiltin* b = VbsFindBuiltin(n.key)) {
        n.kind = TVbsNameKind::Builtin;
        n.builtin = b;
        return;
    }
    if (const TVbsValue* c = VbsFindConstant(n.key)) {
        n.kind = TVbsNameKind::Constant;
        n.constant = *c;
        n.readOnly = true;
        return;
    }
    if (n.key == QLatin1String("err")) {
        n.kind = TVbsNameKind::ErrObject;
        return;
    }
    if (scope.declaring.contains(&n)) {
        // ReDim of a name nobody declared declares it.
        if (r) {
            n.kind = TVbsNameKind::Local;
            n.slot = scope.nextSlot++;
            scope.locals.insert(n.key, n.slot);
        } else {
            n.kind = TVbsNameKind::Global;
            n.global = &in.AddGlobal(n.name, n.key).value;
            in.Touch();
        }
        return;
    }
    n.kind = TVbsNameKind::Dynamic;
    if (r) {
        // The slot it gets if nothing answers the name: an implicit local.
        const QString implicitKey = QStringLiteral(" implicit ") + n.key;
        auto it = scope.locals.constFind(implicitKey);
        if (it == scope.locals.constEnd())
            it = scope.locals.insert(implicitKey, scope.nextSlot++);
        n.slot = it.value();
    } else {
        // Script-level dynamic names get no slot; they are only marked as script-level.
        n.scriptLevel = true;
    }
}

}  // namespace

TVbsUnit& VbsBind(TVbsInterp& in, TVbsParsed& parsed)
{
    Commit(in, parsed);
    for (auto& scope : parsed.scopes) {
        // ReDim declarations first, so that every use of such a name in the
        // routine finds the same slot.
        for (TVbsNameExpr* n : scope->names)
            if (scope->declaring.contains(n))
                Bind(in, parsed, *scope, *n);
        for (TVbsNameExpr* n : scope->names)
            if (!scope->declaring.contains(n))
                Bind(in, parsed, *scope, *n);
        // nextSlot is read only after binding, since binding itself may hand out slots for ReDim
        // locals and implicit locals.
        if (scope->routine)
            scope->routine->frameSize = scope->nextSlot;
        else
            parsed.unit->frameSize = scope->nextSlot;
    }
    // Commit adds globals and routines without calling Touch, so Touch runs once here after every
    // scope is bound.
    in.Touch();
    // The interpreter's list holds the unit by pointer, so the returned reference stays valid when
    // later units are added; parsed.unit is empty afterwards.
    in.Units().push_back(std::move(parsed.unit));
    return *in.Units().back();
}

}  // namespace lum
