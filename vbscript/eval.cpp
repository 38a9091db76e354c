// Evaluating expressions: names, members, indexing and operators.
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/interpreter.h"
#include "vbscript/operators.h"

namespace lum {

namespace {

// Evaluated arguments of a member call, with room for the value a put
// passes last.
class TArgs {
public:
    // Arguments are evaluated left to right before the call. The put value comes after all of
    // them, and reserving space first means the vector is not reallocated while values are added.
    TArgs(TVbsFrame& f, const TVbsExprList& args, const TVbsValue* extra)
    {
        values_.reserve(args.size() + (extra ? 1 : 0));
        for (const TVbsExprPtr& a : args)
            values_.push_back(a->Eval(f));
        if (extra)
            values_.push_back(*extra);
    }
    std::span<const TVbsValue> Span() const { return values_; }

private:
    std::vector<TVbsValue> values_;
};

// The value a plain assignment stores: an object gives its default value.
TVbsValue StoredValue(TVbsValue value, bool isSet, const QString& name)
{
    // Set needs an object value, or 424 is raised. A plain assignment of an object stores its
    // default value instead, and a null object gives 91. Any other value is stored as it is.
    if (isSet) {
        if (!value.IsObject())
            ThrowVbs(kVbsObjectRequired, name);
        return value;
    }
    if (value.IsObject()) {
        if (!value.AsObject())
            ThrowVbs(kVbsObjectNotSet, name);
        return VbsDefaultValue(value.AsObject());
    }
    return value;
}

int PutFlags(bool isSet) { return isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT; }

// "x(args)" on a value: an array item or the object's default member.
TVbsValue Apply(TVbsFrame& f, const TVbsValue& v, const TVbsExprList& args, const QString& name, int flags)
{
    // v may refer to the variable itself, so evaluating the indices can reassign it. That is why
    // the type is checked again after Evaluate.
    if (v.IsArray()) {
        TVbsIndices indices;
        indices.Evaluate(f, args);
        if (!v.IsArray())
            ThrowVbs(kVbsTypeMismatch, name);  // the indices changed the variable
        return VbsArrayItem(*v.AsArray(), indices.Span());
    }
    if (v.IsObject()) {
        if (!v.AsObject())
            ThrowVbs(kVbsObjectNotSet, name);
        // keep holds a reference so the object stays alive even if argument evaluation replaces
        // the variable that held it.
        const TVbsRef<IVbsDispatch> keep(v.AsObject());
        const TArgs values(f, args, nullptr);
        TVbsValue result;
        VbsInvoke(keep.Get(), DISPID_VALUE, flags, values.Span(), result, name);
        return result;
    }
    // Parentheses on anything other than an array or an object raise 13. For example, with x = 5,
    // x(1) is a type mismatch.
    ThrowVbs(kVbsTypeMismatch, name);
}

// "x(args) = value" on a variable: an array item or the default member.
void Store(TVbsFrame& f, TVbsValue& variable, const TVbsExprList& args, TVbsValue value, bool isSet,
           const QString& name)
{
    if (variable.IsArray()) {
        TVbsIndices indices;
        indices.Evaluate(f, args);
        // The stored value is converted only after the indices are evaluated, so index side
        // effects run before any default member is read.
        value = StoredValue(std::move(value), isSet, name);
        if (!variable.IsArray())
            ThrowVbs(kVbsTypeMismatch, name);  // the indices changed it
        TVbsArray* a = variable.MutableArray();
        const int64_t flat = a->FlatIndex(indices.Span());
        // Writing and reading outside the bounds say the same plain text.
        if (flat < 0)
            ThrowVbs(kVbsSubscript);
        if (!a->Set(static_cast<size_t>(flat), std::move(value)))
            ThrowVbs(kVbsOutOfMemory, name);
        return;
    }
    if (variable.IsObject()) {
        if (!variable.AsObject())
            ThrowVbs(kVbsObjectNotSet, name);
        const TVbsRef<IVbsDispatch> keep(variable.AsObject());
        // The new value is passed as the last argument. PutFlags chooses a put by reference for
        // Set and a plain put otherwise.
        const TArgs values(f, args, &value);
        TVbsValue ignored;
        VbsInvoke(keep.Get(), DISPID_VALUE, PutFlags(isSet), values.Span(), ignored, name);
        return;
    }
    ThrowVbs(kVbsTypeMismatch, name);
}

}  // namespace

// By default an expression cannot be assigned to: a literal or an operator result raises 501.
void TVbsExpr::Assign(TVbsFrame&, TVbsValue, bool) const { ThrowVbs(kVbsIllegalAssignment); }

// ---- names

TVbsValue TVbsNameExpr::Eval(TVbsFrame& f) const
{
    // Reading a name asks the object for either a property or a method, because the syntax does
    // not say which.
    const int getFlags = DISPATCH_PROPERTYGET | DISPATCH_METHOD;
    switch (kind) {
    case TVbsNameKind::Local: {
        const TVbsValue& v = f.locals[slot].Deref();
        return parens ? Apply(f, v, args, name, getFlags) : v;
    }
    case TVbsNameKind::Global: return parens ? Apply(f, *global, args, name, getFlags) : *global;
    case TVbsNameKind::Constant:
        if (parens)
            ThrowVbs(kVbsTypeMismatch, name);
        return constant;
    // Routines and builtins receive args whether or not parentheses were written.
    case TVbsNameKind::Routine: return f.in->CallRoutine(f, *routine, args);
    case TVbsNameKind::Builtin: return f.in->CallBuiltin(f, *builtin, args);
    case TVbsNameKind::ErrObject: {
        const TVbsValue err = TVbsValue::Object(f.in->ErrObject());
        return parens ? Apply(f, err, args, name, getFlags) : err;
    }
    case TVbsNameKind::Dynamic: {
        // A dynamic name is looked up as a variable first. If none is found, the cached item is
        // used: either the item object itself or a member id on it.
        if (TVbsValue* v = f.in->DynamicVariable(*this, f))
            return parens ? Apply(f, *v, args, name, getFlags) : *v;
        const TVbsItem& item = f.in->Items()[static_cast<size_t>(cache.item)];
        // The item's object is held in a TVbsRef for the length of the call, in case evaluating
        // the arguments disturbs the item list.
        const TVbsRef<IVbsDispatch> object = item.object;
        if (cache.kind == TVbsDynamicCache::Item) {
            const TVbsValue value = TVbsValue::Object(object.Get());
            return parens ? Apply(f, value, args, name, getFlags) : value;
        }
        const TVbsDispId id = cache.id;
        const TArgs values(f, args, nullptr);
        TVbsValue result;
        VbsInvoke(object.Get(), id, getFlags, values.Span(), result, name);
        return result;
    }
    case TVbsNameKind::Unbound: break;
    }
    ThrowVbs(kVbsUndefinedVariable, name);
}

// For plain locals, globals and constants this returns the stored value without copying. Any other
// case evaluates into scratch, so the caller must keep scratch alive for as long as it uses the
// reference.
const TVbsValue& TVbsNameExpr::EvalRef(TVbsFrame& f, TVbsValue& scratch) const
{
    if (!parens) {
        if (kind == TVbsNameKind::Local)
            return f.locals[slot].Deref();
        if (kind == TVbsNameKind::Global)
            return *global;
        if (kind == TVbsNameKind::Constant)
            return constant;
    }
    scratch = Eval(f);
    return scratch;
}

// A null result means there is no writable variable: a name with parentheses, a read-only global,
// a constant, a routine or the Err object. For, For Each, ReDim and Erase turn null into an error.
TVbsValue* TVbsNameExpr::VariableSlot(TVbsFrame& f) const
{
    if (parens)
        return nullptr;
    switch (kind) {
    case TVbsNameKind::Local: return &f.locals[slot].Deref();
    case TVbsNameKind::Global: return readOnly ? nullptr : global;
    case TVbsNameKind::Dynamic: return f.in->DynamicVariable(*this, f);
    default: return nullptr;
    }
}

void TVbsNameExpr::Assign(TVbsFrame& f, TVbsValue value, bool isSet) const
{
    // Fast path: a plain value that is not an object, assigned without Set to a local that is not
    // a fixed array, goes straight into the slot. StoredValue would return such a value unchanged
    // anyway.
    if (kind == TVbsNameKind::Local && !parens && !fixedArray && !isSet && !value.IsObject()) {
        f.locals[slot].Deref() = std::move(value);
        return;
    }
    TVbsValue* variable = nullptr;
    switch (kind) {
    case TVbsNameKind::Local: variable = &f.locals[slot].Deref(); break;
    case TVbsNameKind::Global:
        if (readOnly)
            ThrowVbs(kVbsIllegalAssignment, name);
        variable = global;
        break;
    case TVbsNameKind::Dynamic: {
        variable = f.in->DynamicVariable(*this, f);
        if (variable)
            break;
        const TVbsRef<IVbsDispatch> object = f.in->Items()[static_cast<size_t>(cache.item)].object;
        // A named item cannot be replaced by assignment. With parentheses, the put goes to the
        // item's default member through Store.
        if (cache.kind == TVbsDynamicCache::Item) {
            if (!parens)
                ThrowVbs(kVbsIllegalAssignment, name);
            TVbsValue v = TVbsValue::Object(object.Get());
            Store(f, v, args, std::move(value), isSet, name);
            return;
        }
        const TVbsDispId id = cache.id;
        const TArgs values(f, args, &value);
        TVbsValue ignored;
        VbsInvoke(object.Get(), id, PutFlags(isSet), values.Span(), ignored, name);
        return;
    }
    case TVbsNameKind::ErrObject:
        // Err(args) = value goes to the Err object's default member. Assigning to a bare Err falls
        // through to 501.
        if (parens) {
            TVbsValue err = TVbsValue::Object(f.in->ErrObject());
            Store(f, err, args, std::move(value), isSet, name);
            return;
        }
        [[fallthrough]];
    default: ThrowVbs(kVbsIllegalAssignment, name);
    }
    // With parentheses, the value goes into an array element or the variable's default member, not
    // into the variable itself.
    if (parens) {
        Store(f, *variable, args, std::move(value), isSet, name);
        return;
    }
    // A fixed array cannot be replaced as a whole and raises 10. Its elements can still be written
    // through the parentheses path above.
    if (fixedArray)
        ThrowVbs(kVbsArrayLocked, name);
    *variable = StoredValue(std::move(value), isSet, name);
}

// Routines, builtins and dynamic members are called with method flags. A dynamic item without a
// member is called through its default member.
void TVbsNameExpr::Call(TVbsFrame& f) const
{
    switch (kind) {
    case TVbsNameKind::Routine: f.in->CallRoutine(f, *routine, args); return;
    case TVbsNameKind::Builtin: f.in->CallBuiltin(f, *builtin, args); return;
    case TVbsNameKind::Dynamic:
        if (!f.in->DynamicVariable(*this, f)) {
            const TVbsRef<IVbsDispatch> object = f.in->Items()[static_cast<size_t>(cache.item)].object;
            const TVbsDispId id = cache.kind == TVbsDynamicCache::Item ? DISPID_VALUE : cache.id;
            const TArgs values(f, args, nullptr);
            TVbsValue ignored;
            VbsInvoke(object.Get(), id, DISPATCH_METHOD, values.Span(), ignored, name);
            return;
        }
        break;
    default: break;
    }
    // A variable as a statement: only an object can be called.
    TVbsValue scratch;
    const TVbsValue* v = nullptr;
    switch (kind) {
    case TVbsNameKind::Local: v = &f.locals[slot].Deref(); break;
    case TVbsNameKind::Global: v = global; break;
    case TVbsNameKind::Constant: v = &constant; break;
    // scratch keeps the Err object's value alive, so v points at a live value until the call ends.
    case TVbsNameKind::ErrObject: v = &(scratch = TVbsValue::Object(f.in->ErrObject())); break;
    case TVbsNameKind::Dynamic: v = f.in->DynamicVariable(*this, f); break;
    default: break;
    }
    if (v && v->IsObject() && v->AsObject()) {
        const TVbsRef<IVbsDispatch> keep(v->AsObject());
        const TArgs values(f, args, nullptr);
        TVbsValue ignored;
        VbsInvoke(keep.Get(), DISPID_VALUE, DISPATCH_METHOD, values.Span(), ignored, name);
        return;
    }
    // An array element written as a statement is read and then dropped, so bad indices still raise
    // their errors.
    if (v && parens && v->IsArray()) {
        Apply(f, *v, args, name, DISPATCH_METHOD);
        return;
    }
    ThrowVbs(kVbsTypeMismatch, name);
}

// Returns false when the name is not currently an array variable, leaving the caller to take the
// general path. On true, indices holds the evaluated position so WriteBackArrayItem can write to
// the same element.
bool TVbsNameExpr::ReadArrayItem(TVbsFrame& f, TVbsIndices& indices, TVbsValue& value) const
{
    if (kind != TVbsNameKind::Local && kind != TVbsNameKind::Global && kind != TVbsNameKind::Dynamic)
        return false;
    TVbsValue* variable = kind == TVbsNameKind::Local ? &f.locals[slot].Deref()
        : kind == TVbsNameKind::Global                ? global
                                                      : f.in->DynamicVariable(*this, f);
    if (!variable || !variable->IsArray())
        return false;
    indices.Evaluate(f, args);
    if (!variable->IsArray())
        return false;
    value = VbsArrayItem(*variable->AsArray(), indices.Span());
    return true;
}

// Writes nothing if the variable has stopped being an array or the saved indices are now out of
// bounds. It raises no error.
void TVbsNameExpr::WriteBackArrayItem(TVbsFrame& f, const TVbsIndices& indices, TVbsValue value) const
{
    TVbsValue* variable = kind == TVbsNameKind::Local ? &f.locals[slot].Deref()
        : kind == TVbsNameKind::Global                ? global
                                                      : f.in->DynamicVariable(*this, f);
    if (!variable || !variable->IsArray())
        return;
    const int64_t flat = variable->AsArray()->FlatIndex(indices.Span());
    if (flat < 0)
        return;
    variable->MutableArray()->Set(static_cast<size_t>(flat), std::move(value));
}

// ---- members

TVbsValue TVbsMemberExpr::Invoke(TVbsFrame& f, int flags, const TVbsValue* extra) const
{
    // The target is evaluated before the arguments. A target that is not an object, or is a null
    // object, raises 424 before any argument runs.
    const TVbsValue target = object->Eval(f);
    if (!target.IsObject() || !target.AsObject()) {
        // When the target is a plain name, the error names the object rather than the member:
        // obj.Foo with obj set to Nothing reports 424 with 'obj'.
        const auto* owner = dynamic_cast<const TVbsNameExpr*>(object.get());
        ThrowVbs(kVbsObjectRequired, owner ? owner->name : name);
    }
    IVbsDispatch* o = target.AsObject();
    TVbsDispId id = cachedId;
    // The member id is cached for one object. Any other object triggers a new lookup, and
    // cachedObject keeps a reference to the object whose id is stored.
    if (cachedObject.Get() != o) {
        id = VbsMemberId(o, name);
        cachedObject = TVbsRef<IVbsDispatch>(o);
        cachedId = id;
    }
    const TArgs values(f, args, extra);
    TVbsValue result;
    VbsInvoke(o, id, flags, values.Span(), result, name);
    return result;
}

TVbsValue TVbsMemberExpr::Eval(TVbsFrame& f) const
{
    return Invoke(f, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr);
}

void TVbsMemberExpr::Call(TVbsFrame& f) const { Invoke(f, DISPATCH_METHOD, nullptr); }

void TVbsMemberExpr::Assign(TVbsFrame& f, TVbsValue value, bool isSet) const
{
    // Set with a value that is not an object fails with 424 before the target is evaluated.
    if (isSet && !value.IsObject())
        ThrowVbs(kVbsObjectRequired, name);
    Invoke(f, PutFlags(isSet), &value);
}

TVbsValue TVbsIndexExpr::Eval(TVbsFrame& f) const
{
    const TVbsValue v = base->Eval(f);
    return Apply(f, v, args, QString(), DISPATCH_PROPERTYGET | DISPATCH_METHOD);
}

void TVbsIndexExpr::Assign(TVbsFrame& f, TVbsValue value, bool isSet) const
{
    TVbsValue v = base->Eval(f);
    // Only objects accept an indexed assignment here. Any other value, an array included, raises
    // 501 with no name.
    if (!v.IsObject())
        ThrowVbs(kVbsIllegalAssignment);
    Store(f, v, args, std::move(value), isSet, QString());
}

// A With block keeps its object in a hidden local slot, set and cleared by TVbsWithStmt.
TVbsValue TVbsWithObjectExpr::Eval(TVbsFrame& f) const { return f.locals[slot]; }

// ---- operators

TVbsValue TVbsUnaryExpr::Eval(TVbsFrame& f) const
{
    TVbsValue scratch;
    // EvalRef spares a copy when the operand is a plain variable; scratch holds the value
    // otherwise.
    const TVbsValue& v = operand->EvalRef(f, scratch);
    switch (op) {
    case TVbsUnaryOp::Negate: return VbsNegate(v);
    case TVbsUnaryOp::Not: return VbsNot(v);
    case TVbsUnaryOp::Plus: break;
    }
    return v;
}

TVbsValue TVbsBinaryExpr::Eval(TVbsFrame& f) const
{
    TVbsValue s1, s2;
    const TVbsValue& a = left->EvalRef(f, s1);
    const TVbsValue& b = right->EvalRef(f, s2);
    switch (op) {
    case TVbsBinaryOp::Add:
        // Small integer operands are added in 64 bits, so the sum itself cannot overflow.
        // VbsIntResult is told to widen when either side is a Long.
        if (VbsSmallInts(a, b))
            return VbsIntResult(static_cast<int64_t>(a.IntegralValue()) + b.IntegralValue(),
                                a.Type() == TVbsType::Long || b.Type() == TVbsType::Long);
        return VbsAdd(a, b, f.in->Limits().maxStringLength);
    case TVbsBinaryOp::Subtract:
        if (VbsSmallInts(a, b))
            return VbsIntResult(static_cast<int64_t>(a.IntegralValue()) - b.IntegralValue(),
                                a.Type() == TVbsType::Long || b.Type() == TVbsType::Long);
        return VbsSubtract(a, b);
    case TVbsBinaryOp::Multiply:
        if (VbsSmallInts(a, b))
            return VbsIntResult(static_cast<int64_t>(a.IntegralValue()) * b.IntegralValue(),
                                a.Type() == TVbsType::Long || b.Type() == TVbsType::Long);
        return VbsMultiply(a, b);
    case TVbsBinaryOp::Mod:
    case TVbsBinaryOp::IntDivide:
        // Whole numbers need no rounding; a zero divisor and the one
        // quotient that overflows take the general road.
        if (VbsSmallInts(a, b) && b.IntegralValue() != 0 && b.IntegralValue() != -1) {
            const int32_t x = a.IntegralValue(), y = b.IntegralValue();
            return VbsIntResult(op == TVbsBinaryOp::Mod ? x % y : x / y,
                                a.Type() == TVbsType::Long || b.Type() == TVbsType::Long);
        }
        return VbsBinary(op, a, b, f.in->Limits().maxStringLength);
    case TVbsBinaryOp::Equal:
    case TVbsBinaryOp::NotEqual:
    case TVbsBinaryOp::Less:
    case TVbsBinaryOp::Greater:
    case TVbsBinaryOp::LessEqual:
    // Comparisons are told whether each side was written as a literal.
    case TVbsBinaryOp::GreaterEqual: return VbsCompareOp(op, a, b, leftLiteral, rightLiteral);
    default: return VbsBinary(op, a, b, f.in->Limits().maxStringLength);
    }
}

}  // namespace lum
