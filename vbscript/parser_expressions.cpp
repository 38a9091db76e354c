// Expressions of the parser, by precedence from Imp (lowest) to "^".
#include "vbscript/errors.h"
#include "vbscript/operators.h"
#include "vbscript/parser_impl.h"

#include <algorithm>

namespace lum {

namespace {

// A parenthesised literal is a TVbsParenExpr, so (5) does not count as a literal; a negative
// number folded by ParseUnary does.
bool IsLiteral(const TVbsExpr& e) { return dynamic_cast<const TVbsLiteralExpr*>(&e) != nullptr; }

}  // namespace

// Depth is the height of the subtree. Refusing trees over the limit with Out of stack at the
// operator's token bounds the recursion that walks them later.
void TVbsParser::CheckDepth(const TVbsExpr& e, const TVbsToken& at) const
{
    if (e.depth > limits_.maxExpressionDepth)
        Fail(kVbsOutOfStack, at);
}

// The literal flags are read before the children are moved into the node. In a left-nested chain
// such as a + b + c, each operator adds one to the depth, so CheckDepth caps the length of a chain
// of operators.
TVbsExprPtr TVbsParser::Binary(TVbsBinaryOp op, TVbsExprPtr l, TVbsExprPtr r, const TVbsToken& at)
{
    auto b = Node<TVbsBinaryExpr>(at);
    b->op = op;
    b->depth = std::max(l->depth, r->depth) + 1;
    b->leftLiteral = IsLiteral(*l);
    b->rightLiteral = IsLiteral(*r);
    b->left = std::move(l);
    b->right = std::move(r);
    CheckDepth(*b, at);
    return b;
}

// The node takes the inner expression's position; ParsePrimary then overrides it with the opening
// parenthesis.
TVbsExprPtr TVbsParser::Parenthesized(TVbsExprPtr inner)
{
    auto p = std::make_unique<TVbsParenExpr>(std::move(inner));
    p->line = p->inner->line;
    p->character = p->inner->character;
    p->depth = p->inner->depth + 1;
    return p;
}

// A TNesting is held for the whole expression, so each parenthesised group and each argument
// expression that re-enters here adds one.
TVbsExprPtr TVbsParser::ParseExpression()
{
    TNesting nesting(*this);
    return ParseImp();
}

// Each expansion parses its Next level and loops while the current token is Tok, nesting to the
// left: a Or b Or c becomes (a Or b) Or c. The instantiations and the functions below fix the
// precedence, from lowest to highest: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + and -, Mod,
// \, * and /, unary sign, ^.
#define LUM_VBS_LEFT_ASSOC(Fn, Next, Tok, Op)                                                                          \
    TVbsExprPtr TVbsParser::Fn()                                                                                       \
    {                                                                                                                  \
        TVbsExprPtr l = Next();                                                                                        \
        while (Kind() == TVbsTok::Tok) {                                                                               \
            const TVbsToken at = Cur();                                                                                \
            Advance();                                                                                                 \
            l = Binary(TVbsBinaryOp::Op, std::move(l), Next(), at);                                                    \
        }                                                                                                              \
        return l;                                                                                                      \
    }

LUM_VBS_LEFT_ASSOC(ParseImp, ParseEqv, Imp, Imp)
LUM_VBS_LEFT_ASSOC(ParseEqv, ParseXor, Eqv, Eqv)
LUM_VBS_LEFT_ASSOC(ParseXor, ParseOr, Xor, Xor)
LUM_VBS_LEFT_ASSOC(ParseOr, ParseAnd, Or, Or)
LUM_VBS_LEFT_ASSOC(ParseAnd, ParseNot, And, And)
LUM_VBS_LEFT_ASSOC(ParseConcat, ParseAdditive, Amp, Concat)
LUM_VBS_LEFT_ASSOC(ParseMod, ParseIntDiv, Mod, Mod)
LUM_VBS_LEFT_ASSOC(ParseIntDiv, ParseMultiplicative, Backslash, IntDivide)

#undef LUM_VBS_LEFT_ASSOC

TVbsExprPtr TVbsParser::ParseNot()
{
    // While seed_ holds an operand that is already parsed, ParsePrimary must return it, so no
    // prefix operator may be taken. Not recurses for Not Not x, and its operand is a whole
    // comparison: Not a = b means Not (a = b).
    if (seed_ || Kind() != TVbsTok::Not)
        return ParseCompare();
    const TVbsToken at = Cur();
    Advance();
    TNesting nesting(*this);
    auto u = Node<TVbsUnaryExpr>(at);
    u->op = TVbsUnaryOp::Not;
    u->operand = ParseNot();
    u->depth = u->operand->depth + 1;
    CheckDepth(*u, at);
    return u;
}

// All comparisons and Is share one level and nest to the left: a = b = c compares (a = b) with c.
TVbsExprPtr TVbsParser::ParseCompare()
{
    TVbsExprPtr l = ParseConcat();
    for (;;) {
        TVbsBinaryOp op;
        switch (Kind()) {
        case TVbsTok::Eq: op = TVbsBinaryOp::Equal; break;
        case TVbsTok::Ne: op = TVbsBinaryOp::NotEqual; break;
        case TVbsTok::Lt: op = TVbsBinaryOp::Less; break;
        case TVbsTok::Gt: op = TVbsBinaryOp::Greater; break;
        case TVbsTok::Le: op = TVbsBinaryOp::LessEqual; break;
        case TVbsTok::Ge: op = TVbsBinaryOp::GreaterEqual; break;
        case TVbsTok::Is: op = TVbsBinaryOp::Is; break;
        default: return l;
        }
        const TVbsToken at = Cur();
        Advance();
        l = Binary(op, std::move(l), ParseConcat(), at);
    }
}

TVbsExprPtr TVbsParser::ParseAdditive()
{
    TVbsExprPtr l = ParseMod();
    while (Kind() == TVbsTok::Plus || Kind() == TVbsTok::Minus) {
        const TVbsToken at = Cur();
        const TVbsBinaryOp op = Kind() == TVbsTok::Plus ? TVbsBinaryOp::Add : TVbsBinaryOp::Subtract;
        Advance();
        l = Binary(op, std::move(l), ParseMod(), at);
    }
    return l;
}

TVbsExprPtr TVbsParser::ParseMultiplicative()
{
    TVbsExprPtr l = ParseUnary();
    while (Kind() == TVbsTok::Star || Kind() == TVbsTok::Slash) {
        const TVbsToken at = Cur();
        const TVbsBinaryOp op = Kind() == TVbsTok::Star ? TVbsBinaryOp::Multiply : TVbsBinaryOp::Divide;
        Advance();
        l = Binary(op, std::move(l), ParseUnary(), at);
    }
    return l;
}

// A sign binds looser than ^ but tighter than * and /: -2 ^ 2 is -(2 ^ 2), while -a * b is (-a) *
// b.
TVbsExprPtr TVbsParser::ParseUnary()
{
    if (seed_ || (Kind() != TVbsTok::Minus && Kind() != TVbsTok::Plus))
        return ParsePower();
    const TVbsToken at = Cur();
    const bool negate = Kind() == TVbsTok::Minus;
    Advance();
    TNesting nesting(*this);
    TVbsExprPtr operand = ParseUnary();
    // A minus on a non-string literal folds into a new literal at the minus sign's position.
    // Example: the token 32768 is a Long, and negating it through VbsIntResult gives Long -32768.
    // A unary plus is never folded. When VbsNegate throws, the ordinary Negate node is built
    // instead.
    if (auto* lit = dynamic_cast<TVbsLiteralExpr*>(operand.get()); lit && negate && !lit->value.IsString()) {
        // A negative number is a literal too ("-1" compares as a number).
        try {
            lit->value = VbsNegate(lit->value);
            lit->line = at.line;
            lit->character = at.character;
            return operand;
        } catch (const TVbsError&) {
            // Not a number after all; negate at run time.
        }
    }
    auto u = Node<TVbsUnaryExpr>(at);
    u->op = negate ? TVbsUnaryOp::Negate : TVbsUnaryOp::Plus;
    u->depth = operand->depth + 1;
    u->operand = std::move(operand);
    CheckDepth(*u, at);
    return u;
}

// ^ nests to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2. A signed right operand goes through ParseUnary,
// which takes the ^ chain that follows: 2 ^ -3 ^ 2 groups as 2 ^ (-(3 ^ 2)).
TVbsExprPtr TVbsParser::ParsePower()
{
    TVbsExprPtr l = ParsePostfix(ParsePrimary());
    while (Kind() == TVbsTok::Caret) {
        const TVbsToken at = Cur();
        Advance();
        TVbsExprPtr r;
        if (Kind() == TVbsTok::Minus || Kind() == TVbsTok::Plus)
            r = ParseUnary();
        else
            r = ParsePostfix(ParsePrimary());
        l = Binary(TVbsBinaryOp::Power, std::move(l), std::move(r), at);
    }
    return l;
}

TVbsExprPtr TVbsParser::ParsePrimary()
{
    if (seed_)
        return std::move(seed_);
    // at refers to the current token, so the cases below take what they need from it before
    // calling Advance.
    const TVbsToken& at = Cur();
    switch (Kind()) {
    case TVbsTok::Literal: {
        auto n = Node<TVbsLiteralExpr>(at);
        n->value = at.value;
        Advance();
        return n;
    }
    case TVbsTok::True:
    case TVbsTok::False: {
        auto n = Node<TVbsLiteralExpr>(at);
        n->value = TVbsValue::Boolean(Kind() == TVbsTok::True);
        Advance();
        return n;
    }
    case TVbsTok::Null:
    case TVbsTok::Empty:
    case TVbsTok::Nothing: {
        auto n = Node<TVbsLiteralExpr>(at);
        n->value = Kind() == TVbsTok::Null ? TVbsValue::Null()
            : Kind() == TVbsTok::Nothing   ? TVbsValue::Nothing()
                                           : TVbsValue();
        Advance();
        return n;
    }
    case TVbsTok::Identifier: {
        auto n = NameNode(at);
        Advance();
        return n;
    }
    case TVbsTok::Dot: return ParseWithMember();
    case TVbsTok::LParen: {
        const TVbsToken open = at;
        Advance();
        TVbsExprPtr inner = ParseExpression();
        Expect(TVbsTok::RParen, kVbsExpectedCloseParen);
        TVbsExprPtr p = Parenthesized(std::move(inner));
        p->line = open.line;
        p->character = open.character;
        CheckDepth(*p, open);
        return p;
    }
    case TVbsTok::New:
    case TVbsTok::Me:
    case TVbsTok::Class:
    // New, Me, Class and Property all report Unsupported rather than Expected expression.
    case TVbsTok::Property: Unsupported(at);
    default: Fail(kVbsExpectedExpression);
    }
}

TVbsExprPtr TVbsParser::ParseWithMember()
{
    // A leading dot reads a member of the innermost With object, through its slot; outside any
    // With it fails with 505.
    if (withSlots_.empty())
        Fail(505);
    const TVbsToken dot = Cur();
    Advance();
    auto object = Node<TVbsWithObjectExpr>(dot);
    object->slot = withSlots_.back();
    auto m = Node<TVbsMemberExpr>(dot);
    m->object = std::move(object);
    m->name = MemberName();
    m->depth = 2;
    return m;
}

void TVbsParser::ParseArguments(TVbsExprList& args, bool allowMissing)
{
    if (Kind() == TVbsTok::RParen)
        return;
    for (;;) {
        // When missing arguments are allowed, a comma or close paren in an argument's place gives
        // a TVbsMissingExpr: f(1,,3) has three arguments, and f(1,) has two. Only an immediate ")"
        // gives none.
        if (allowMissing && (Kind() == TVbsTok::Comma || Kind() == TVbsTok::RParen)) {
            auto m = Node<TVbsMissingExpr>(Cur());
            args.push_back(std::move(m));
        } else {
            args.push_back(ParseExpression());
        }
        if (!Accept(TVbsTok::Comma))
            break;
    }
}

TVbsExprPtr TVbsParser::ParsePostfix(TVbsExprPtr base, TVbsExpr** lastParen)
{
    if (lastParen)
        *lastParen = nullptr;
    for (;;) {
        // A dot preceded by a blank ends the chain, so a .b is not read as a member access on a.
        if (Kind() == TVbsTok::Dot && !Cur().spaceBefore) {
            const TVbsToken at = Cur();
            Advance();
            auto m = Node<TVbsMemberExpr>(at);
            m->name = MemberName();
            m->depth = base->depth + 1;
            m->object = std::move(base);
            CheckDepth(*m, at);
            base = std::move(m);
            if (lastParen)
                *lastParen = nullptr;
            continue;
        }
        if (Kind() == TVbsTok::LParen) {
            const TVbsToken at = Cur();
            Advance();
            TVbsExprList args;
            {
                TNesting nesting(*this);
                ParseArguments(args, true);
            }
            Expect(TVbsTok::RParen, kVbsExpectedCloseParen);
            int depth = base->depth + 1;
            for (const auto& a : args)
                depth = std::max(depth, a->depth + 1);
            auto* name = dynamic_cast<TVbsNameExpr*>(base.get());
            auto* member = dynamic_cast<TVbsMemberExpr*>(base.get());
            // The first parentheses on a name or member become its own argument list; any later
            // ones wrap the result in an index node, so a(1)(2) calls a with 1, then indexes the
            // result with 2. lastParen reports the node that took the latest parentheses and is
            // cleared when a member or index follows it.
            if (name && !name->parens) {
                name->args = std::move(args);
                name->parens = true;
                name->depth = depth;
                if (lastParen)
                    *lastParen = name;
            } else if (member && !member->parens) {
                member->args = std::move(args);
                member->parens = true;
                member->depth = depth;
                if (lastParen)
                    *lastParen = member;
            } else {
                auto ix = Node<TVbsIndexExpr>(at);
                ix->base = std::move(base);
                ix->args = std::move(args);
                ix->depth = depth;
                base = std::move(ix);
                if (lastParen)
                    *lastParen = nullptr;
            }
            CheckDepth(*base, at);
            continue;
        }
        return base;
    }
}

}  // namespace lum
