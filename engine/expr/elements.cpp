/*
 * Evaluates the elements of a prepared expression and applies its operators by the type rules.
 * Every element's Value pulls its operands from the shared queue's read position, so an operator
 * or function uses up exactly the elements that follow it in prefix order. QREvApplyOperator sends
 * a pair of values to the integer, float, string or Boolean handler, chosen by their kinds. Every
 * handler returns an error value instead of throwing. A function element collects its arguments up
 * to the argument-end marker, runs Aggregate during an aggregation pass, and then runs Calculate.
 */
#include "engine/expr/elements.h"

#include <utility>
#include <vector>

namespace lum {

QString QREvMalformedText()
{
    return QStringLiteral("Malformed expression");
}

QString QREvOperatorText(TQREvOperator op)
{
    switch (op) {
    case TQREvOperator::Less: return QStringLiteral("<");
    case TQREvOperator::LessOrEqual: return QStringLiteral("<=");
    case TQREvOperator::Greater: return QStringLiteral(">");
    case TQREvOperator::GreaterOrEqual: return QStringLiteral(">=");
    case TQREvOperator::Equal: return QStringLiteral("=");
    case TQREvOperator::Unequal: return QStringLiteral("<>");
    case TQREvOperator::Plus: return QStringLiteral("+");
    case TQREvOperator::Minus: return QStringLiteral("-");
    case TQREvOperator::Or: return QStringLiteral("OR");
    case TQREvOperator::Multiply: return QStringLiteral("*");
    case TQREvOperator::Divide: return QStringLiteral("/");
    case TQREvOperator::And: return QStringLiteral("AND");
    }
    return QString();
}

namespace {

// Relies on the declaration order of TQREvOperator: the six relations come first, so any value up
// to Unequal is a relation.
bool IsRelation(TQREvOperator op)
{
    return op <= TQREvOperator::Unequal;
}

// The outcome of a three-way comparison for a relation.
bool Holds(TQREvOperator op, int cmp)
{
    switch (op) {
    case TQREvOperator::Less: return cmp < 0;
    case TQREvOperator::LessOrEqual: return cmp <= 0;
    case TQREvOperator::Greater: return cmp > 0;
    case TQREvOperator::GreaterOrEqual: return cmp >= 0;
    case TQREvOperator::Equal: return cmp == 0;
    default: return cmp != 0;
    }
}

template <class T>
int Compare(T a, T b)
{
    // Uses only operator< and gives -1, 0 or 1, the form Holds expects.
    return a < b ? -1 : (b < a ? 1 : 0);
}

TQREvValue NotCompatible(TQREvOperator op, TQREvResultType kind)
{
    return TQREvValue::Error(QStringLiteral("Operator %1 is not compatible with %2 expressions")
                                 .arg(QREvOperatorText(op), QREvKindName(kind)));
}

TQREvValue Cannot(TQREvOperator op, TQREvResultType kind)
{
    QString verb;
    switch (op) {
    case TQREvOperator::Plus: verb = QStringLiteral("add"); break;
    case TQREvOperator::Minus: verb = QStringLiteral("subtract"); break;
    case TQREvOperator::Multiply: verb = QStringLiteral("multiply"); break;
    default: verb = QStringLiteral("divide"); break;
    }
    return TQREvValue::Error(QStringLiteral("Cannot %1 %2 expressions").arg(verb, QREvKindName(kind)));
}

TQREvValue DivideByZero()
{
    return TQREvValue::Error(QStringLiteral("Cannot divide by 0"));
}

// 32-bit arithmetic that wraps, done on unsigned values.
int32_t Wrap(uint32_t v)
{
    return static_cast<int32_t>(v);
}

TQREvValue ApplyInt(TQREvOperator op, int32_t a, int32_t b)
{
    // Working on unsigned copies makes overflow wrap modulo 2^32 instead of being signed overflow.
    // For example, 2147483647 + 1 gives -2147483648.
    const auto ua = static_cast<uint32_t>(a);
    const auto ub = static_cast<uint32_t>(b);
    switch (op) {
    case TQREvOperator::Plus: return TQREvValue::Int(Wrap(ua + ub));
    case TQREvOperator::Minus: return TQREvValue::Int(Wrap(ua - ub));
    case TQREvOperator::Multiply: return TQREvValue::Int(Wrap(ua * ub));
    // Integer division is done in double, so 7 / 2 gives the float 3.5, not 3.
    case TQREvOperator::Divide:
        if (b == 0) return DivideByZero();
        return TQREvValue::Float(static_cast<double>(a) / static_cast<double>(b));
    // On integers, OR and AND are bitwise; for example, 6 AND 3 gives 2.
    case TQREvOperator::Or: return TQREvValue::Int(Wrap(ua | ub));
    case TQREvOperator::And: return TQREvValue::Int(Wrap(ua & ub));
    default: return TQREvValue::Boolean(Holds(op, Compare(a, b)));
    }
}

TQREvValue ApplyFloat(TQREvOperator op, double a, double b)
{
    switch (op) {
    case TQREvOperator::Plus: return TQREvValue::Float(a + b);
    case TQREvOperator::Minus: return TQREvValue::Float(a - b);
    case TQREvOperator::Multiply: return TQREvValue::Float(a * b);
    case TQREvOperator::Divide:
        if (b == 0.0) return DivideByZero();
        return TQREvValue::Float(a / b);
    case TQREvOperator::Or:
    case TQREvOperator::And: return NotCompatible(op, resDouble);
    case TQREvOperator::Equal: return TQREvValue::Boolean(a == b);
    case TQREvOperator::Unequal: return TQREvValue::Boolean(a != b);
    default: return TQREvValue::Boolean(Holds(op, Compare(a, b)));
    }
}

TQREvValue ApplyString(TQREvOperator op, const QString& a, const QString& b)
{
    // Relations compare UTF-16 code units with case sensitivity, so 'a' > 'B' holds because 0x61
    // is above 0x42.
    if (IsRelation(op))
        return TQREvValue::Boolean(Holds(op, QString::compare(a, b, Qt::CaseSensitive)));
    switch (op) {
    case TQREvOperator::Plus: return TQREvValue::String(a + b);
    case TQREvOperator::Or:
    case TQREvOperator::And: return NotCompatible(op, resString);
    // Minus, Multiply and Divide on strings get the "Cannot ..." message, with the verb chosen in
    // Cannot.
    default: return Cannot(op, resString);
    }
}

TQREvValue ApplyBoolean(TQREvOperator op, bool a, bool b)
{
    switch (op) {
    case TQREvOperator::Equal: return TQREvValue::Boolean(a == b);
    case TQREvOperator::Unequal: return TQREvValue::Boolean(a != b);
    case TQREvOperator::Or: return TQREvValue::Boolean(a || b);
    case TQREvOperator::And: return TQREvValue::Boolean(a && b);
    default:
        // Only = and <> are relations allowed on Booleans. TRUE < FALSE gives the not-compatible
        // message, while TRUE + FALSE goes to Cannot.
        if (IsRelation(op)) return NotCompatible(op, resBool);
        return Cannot(op, resBool);
    }
}

}  // namespace

TQREvValue QREvApplyOperator(TQREvOperator op, const TQREvValue& left, const TQREvValue& right)
{
    if (left.IsError()) return left;
    if (right.IsError()) return right;
    // In a mix of integer and float, both sides become float, so 1 + 2.5 gives 3.5. Any other mix,
    // such as a string with an integer or an integer with a Boolean, turns both sides into cut
    // text. That text is then compared or joined as a string.
    if (left.kind != right.kind) {
        if (left.IsNumeric() && right.IsNumeric())
            return ApplyFloat(op, left.AsFloat(), right.AsFloat());
        return ApplyString(op, QREvCut(QREvValueText(left)), QREvCut(QREvValueText(right)));
    }
    switch (left.kind) {
    case resInt: return ApplyInt(op, left.intResult, right.intResult);
    case resDouble: return ApplyFloat(op, left.dblResult, right.dblResult);
    case resString: return ApplyString(op, left.strResult, right.strResult);
    // Any kind other than the three above is handled as Boolean.
    default: return ApplyBoolean(op, left.booResult, right.booResult);
    }
}

// A chain a + b + c is queued right-nested, a + (b + c). The operators down
// the right side are walked in a loop and applied from the innermost out, so
// a flat chain of any length takes no deeper stack than one of its terms.
TQREvValue TQREvElementOperator::Value(TQRFiFo& fifo)
{
    std::vector<std::pair<TQREvOperator, TQREvValue>> pending;
    TQREvValue result;
    for (TQREvElementOperator* op = this;;) {
        // Each round evaluates a left operand in full, which may use up nested elements, and then
        // takes the right element. If that right element is another operator, the loop goes on
        // without recursion. For the queue [+, a, +, b, c], pending gets (+, a) and then (+, b),
        // and c becomes the innermost result. The loop below applies b + c first, then a + (b +
        // c).
        TQREvElement* leftElement = fifo.Next();
        if (!leftElement) {
            // On a short queue, the error becomes the innermost result. It still passes outward
            // through the pending operators, which pass errors on, so the whole chain gives an
            // error value.
            result = TQREvValue::Error(QREvMalformedText());
            break;
        }
        TQREvValue left = leftElement->Value(fifo);
        TQREvElement* rightElement = fifo.Next();
        if (!rightElement) {
            result = TQREvValue::Error(QREvMalformedText());
            break;
        }
        pending.emplace_back(op->op_, std::move(left));
        if (auto* next = dynamic_cast<TQREvElementOperator*>(rightElement)) {
            op = next;
            continue;
        }
        result = rightElement->Value(fifo);
        break;
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        result = QREvApplyOperator(it->first, it->second, result);
    return result;
}

TQREvValue TQREvElementNot::Value(TQRFiFo& fifo)
{
    TQREvElement* operand = fifo.Next();
    if (!operand) return TQREvValue::Error(QREvMalformedText());
    const TQREvValue v = operand->Value(fifo);
    if (v.IsError()) return v;
    // An error operand has already passed through unchanged; any other non-Boolean value gets its
    // own message.
    if (v.kind != resBool) return TQREvValue::Error(QStringLiteral("Invalid use of NOT"));
    return TQREvValue::Boolean(!v.booResult);
}

TQREvValue TQREvElementArgumentEnd::Value(TQRFiFo&)
{
    // Reached only as an operand, which a well-formed queue never has.
    return TQREvValue::Error(QREvMalformedText());
}

TQREvValue TQREvElementFunction::Value(TQRFiFo& fifo)
{
    args_.clear();
    bool ended = false;
    // Arguments are evaluated in order, each using up its own operands, until the marker is
    // reached. If the queue runs out first, Calculate is never called.
    while (TQREvElement* e = fifo.Next()) {
        if (dynamic_cast<TQREvElementArgumentEnd*>(e)) {
            ended = true;
            break;
        }
        args_.push_back(TQREvResultClass{e->Value(fifo)});
    }
    if (!ended) {
        args_.clear();
        return TQREvValue::Error(QREvMalformedText());
    }
    // Aggregate runs only during an aggregation pass, and always before Calculate, so both see the
    // same argument list.
    if (fifo.Aggregate())
        Aggregate();
    TQREvValue result = Calculate();
    // Arguments are dropped after Calculate, so no values are held between evaluations.
    args_.clear();
    return result;
}

void TQREvElementFunction::Argument(int index, TQREvValue& target) const
{
    if (index >= 0 && index < ArgumentCount())
        target = args_[static_cast<size_t>(index)].EvResult;
}

TQREvValue TQREvElementFunction::Argument(int index) const
{
    TQREvValue v;
    Argument(index, v);
    return v;
}

}  // namespace lum
