// Statements, blocks and declarations of the parser.
#include "vbscript/errors.h"
#include "vbscript/operators.h"
#include "vbscript/parser_impl.h"

namespace lum {

namespace {

// Returns true for the words that close a block opened by an enclosing statement. ParseBlock stops
// at them without consuming them, so the opener can check that the right one came: If accepts Else
// or ElseIf, Select accepts Case, For accepts Next, Do accepts Loop. End_ is the keyword, while
// End is the end of the token stream.
bool IsBlockEnd(TVbsTok k)
{
    switch (k) {
    case TVbsTok::End_:
    case TVbsTok::Else:
    case TVbsTok::ElseIf:
    case TVbsTok::Case:
    case TVbsTok::Next:
    case TVbsTok::Loop:
    case TVbsTok::Wend: return true;
    default: return false;
    }
}

// The leftmost operand of a chain of "&": the variable an append starts from.
TVbsExpr* LeftmostConcat(TVbsExpr* e, std::vector<const TVbsExpr*>& parts)
{
    // Recurses into the left operand first and pushes each right operand on the way back, so parts
    // come out in source order. For Concat(Concat(s, a), b) the leaf is s and parts is [a, b].
    auto* b = dynamic_cast<TVbsBinaryExpr*>(e);
    // A value that is not a concatenation is its own leaf and adds nothing to parts. MakeAssign
    // uses that empty list to reject "s = s".
    if (!b || b->op != TVbsBinaryOp::Concat)
        return e;
    TVbsExpr* leaf = LeftmostConcat(b->left.get(), parts);
    parts.push_back(b->right.get());
    return leaf;
}

}  // namespace

// Counts how deeply ParseBlock calls are nested, the unit's own block included. The count is
// raised before the check, so with maxNesting 2 the unit block makes 1, an If body makes 2, and a
// block inside that If fails.
TVbsParser::TNesting::TNesting(TVbsParser& p) : p_(p)
{
    if (++p_.nesting_ > p_.limits_.maxNesting)
        p_.Fail(kVbsOutOfStack);
}

// Every parse error goes through here as a thrown TVbsSyntaxError carrying the token's line and
// column. VbsParse catches it.
void TVbsParser::Fail(int number, const TVbsToken& at, const QString& detail) const
{
    TVbsSyntaxError e;
    e.number = number;
    e.line = at.line;
    e.character = at.character;
    e.detail = detail;
    throw e;
}

// Reports a keyword this parser does not handle as a syntax error whose detail names the keyword.
void TVbsParser::Unsupported(const TVbsToken& at) const
{
    Fail(kVbsSyntax, at, QStringLiteral("'%1' is not supported").arg(VbsKeywordText(at.kind)));
}

// Else ends a statement only while a single-line If is being parsed. That lets "If a Then x = 1
// Else x = 2" stop the first assignment at Else.
bool TVbsParser::AtStatementEnd() const
{
    const TVbsTok k = Kind();
    return k == TVbsTok::Newline || k == TVbsTok::Colon || k == TVbsTok::End ||
        (singleLineIf_ > 0 && k == TVbsTok::Else);
}

void TVbsParser::ExpectStatementEnd()
{
    if (!AtStatementEnd())
        Fail(kVbsExpectedEndOfStatement);
}

// Skips blank lines and stray colons, so "a : : b" and empty lines between statements are
// accepted.
void TVbsParser::SkipSeparators()
{
    while (Kind() == TVbsTok::Newline || Kind() == TVbsTok::Colon)
        Advance();
}

// After a dot, any token kind from And onward in the enum counts as a name, and its text is taken
// as written. So keywords such as Next or End can name a member.
QString TVbsParser::MemberName()
{
    if (Kind() == TVbsTok::Identifier || Kind() >= TVbsTok::And) {
        QString name = Cur().text;
        Advance();
        return name;
    }
    Fail(kVbsExpectedIdentifier);
}

// Me, New, Class and Property get the "not supported" message instead of a generic
// expected-identifier error.
TVbsToken TVbsParser::ExpectIdentifier()
{
    if (Kind() != TVbsTok::Identifier) {
        if (Kind() == TVbsTok::Me || Kind() == TVbsTok::New || Kind() == TVbsTok::Class || Kind() == TVbsTok::Property)
            Unsupported(Cur());
        Fail(kVbsExpectedIdentifier);
    }
    TVbsToken t = Cur();
    Advance();
    return t;
}

// Slots are numbered from 0 within each scope and shared by parameters, locals, a function's
// result and With temporaries. The final nextSlot becomes the frame size.
int TVbsParser::AllocSlot() { return scope_->nextSlot++; }

// Adds a pointer to each name reference to the current scope's names list. The returned node keeps
// ownership of itself.
std::unique_ptr<TVbsNameExpr> TVbsParser::NameNode(const TVbsToken& at)
{
    auto n = Node<TVbsNameExpr>(at);
    n->name = at.text;
    n->key = at.key;
    scope_->names.push_back(n.get());
    return n;
}

// A local clashes with a local or constant of the same scope, or with the routine's own name
// compared in lower case. So "Function Foo(foo)" fails on the parameter.
void TVbsParser::DeclareLocal(const TVbsToken& name, const QString& key)
{
    const TVbsRoutine* r = scope_->routine;
    if (scope_->locals.contains(key) || scope_->constants.contains(key) || (r && key == r->name.toLower()))
        Fail(kVbsNameRedefined, name);
    scope_->locals.insert(key, AllocSlot());
}

// Routines, variables and constants at unit level share one namespace, so "Dim x" followed by "Sub
// x" fails. The index is taken before push_back, so it equals the new element's position.
void TVbsParser::DeclareGlobal(TVbsDecl decl, const TVbsToken& at)
{
    if (globalDecls_.contains(decl.key))
        Fail(kVbsNameRedefined, at);
    globalDecls_.insert(decl.key, static_cast<int>(out_.globals.size()));
    if (decl.kind == TVbsDecl::Constant)
        out_.scriptConstants.insert(decl.key, decl.value);
    out_.globals.push_back(std::move(decl));
}

// The unit's scope is always scopes.front(); ParseRoutine appends routine scopes after it. Once
// the top block returns, only the end of text is valid. A leftover Next or Loop gets its own
// error, and any other block word (End, Else, Case, Wend) gets the generic one.
void TVbsParser::ParseUnit()
{
    out_.unit = std::make_unique<TVbsUnit>();
    out_.scopes.push_back(std::make_unique<TVbsScope>());
    scope_ = out_.scopes.front().get();
    out_.unit->body = ParseBlock();
    switch (Kind()) {
    case TVbsTok::End: break;
    case TVbsTok::Next: Fail(kVbsUnexpectedNext);
    case TVbsTok::Loop: Fail(1038);
    default: Fail(kVbsExpectedStatement);
    }
    // Read only after the whole unit is parsed, because top-level With statements allocate slots
    // in this scope.
    out_.unit->frameSize = scope_->nextSlot;
}

// Each block holds a TNesting, so the depth limit counts blocks, routine bodies included. The word
// that ends the block is left for the caller.
TVbsBlock TVbsParser::ParseBlock()
{
    TNesting nesting(*this);
    TVbsBlock block;
    for (;;) {
        SkipSeparators();
        if (Kind() == TVbsTok::End || IsBlockEnd(Kind()))
            return block;
        // Declarations (Dim, Const, Sub, Option) return null because they are recorded in the
        // scope or in out_, not as statements.
        if (TVbsStmtPtr s = ParseStatement())
            block.push_back(std::move(s));
        // Every statement must be followed by a newline, a colon, the end of text, or Else inside
        // a single-line If.
        ExpectStatementEnd();
    }
}

// The closing pair is two tokens with separate errors. For example, "End Sub" inside a Function
// fails with missingWord, not missingEnd.
void TVbsParser::ExpectEnd(TVbsTok what, int missingEnd, int missingWord)
{
    if (!Accept(TVbsTok::End_))
        Fail(missingEnd);
    if (!Accept(what))
        Fail(missingWord);
}

TVbsStmtPtr TVbsParser::ParseStatement()
{
    // This reference still names the statement's first token after Advance, because Advance only
    // moves pos_ and never changes the vector.
    const TVbsToken& at = Cur();
    switch (Kind()) {
    case TVbsTok::Dim:
        Advance();
        ParseDim();
        return nullptr;
    case TVbsTok::Private:
    case TVbsTok::Public:
        // Private and Public are allowed only at unit level. There they prefix Sub, Function or
        // Const, or act like Dim.
        if (scope_->routine)
            Fail(kVbsExpectedStatement);
        Advance();
        if (Kind() == TVbsTok::Sub || Kind() == TVbsTok::Function) {
            ParseRoutine();
        } else if (Kind() == TVbsTok::Const) {
            Advance();
            ParseConst();
        } else if (Kind() == TVbsTok::Property || Kind() == TVbsTok::Class) {
            Unsupported(Cur());
        } else {
            ParseDim();
        }
        return nullptr;
    case TVbsTok::Const:
        Advance();
        ParseConst();
        return nullptr;
    case TVbsTok::Sub:
    case TVbsTok::Function:
        // Routines may be defined only at top level of the unit. nesting_ above 1 means inside
        // some block such as an If body, and a single-line If is also refused.
        if (scope_->routine || nesting_ > 1 || singleLineIf_)
            Fail(kVbsExpectedStatement);
        ParseRoutine();
        return nullptr;
    case TVbsTok::If: return ParseIf();
    case TVbsTok::Select: return ParseSelect();
    case TVbsTok::For: return ParseFor();
    case TVbsTok::Do: return ParseDo();
    case TVbsTok::While: return ParseWhile();
    case TVbsTok::With: return ParseWith();
    case TVbsTok::Exit: return ParseExit();
    case TVbsTok::ReDim: return ParseReDim();
    case TVbsTok::Erase: return ParseErase();
    case TVbsTok::On: return ParseOnError();
    case TVbsTok::Set: Advance(); return ParseAssignOrCall(true, false, at);
    case TVbsTok::Call: Advance(); return ParseAssignOrCall(false, true, at);
    case TVbsTok::Option:
        Advance();
        // "explicit" is matched as an identifier through its lowercase key. It is refused inside a
        // routine.
        if (!IsWord("explicit") || scope_->routine)
            Fail(kVbsSyntax);
        Advance();
        out_.unit->optionExplicit = true;
        return nullptr;
    case TVbsTok::Stop:
        Advance();  // a breakpoint for a debugger; there is none
        return nullptr;
    case TVbsTok::Class:
    case TVbsTok::Property:
    case TVbsTok::New:
    // Unsupported throws, so control never falls into the Identifier case.
    case TVbsTok::Me: Unsupported(at);
    case TVbsTok::Identifier:
    // A leading dot starts a With-member statement such as ".Value = 1".
    case TVbsTok::Dot: return ParseAssignOrCall(false, false, at);
    case TVbsTok::Next: Fail(kVbsUnexpectedNext);
    case TVbsTok::Loop: Fail(1038);
    default: Fail(kVbsExpectedStatement);
    }
}

// Swaps in a fresh scope, zero loop counters and an empty With stack. This way Exit Do, Exit For
// and ".name" inside the body cannot refer to constructs outside the routine. All three are
// restored after End.
void TVbsParser::ParseRoutine()
{
    const bool isFunction = Kind() == TVbsTok::Function;
    Advance();
    const TVbsToken nameTok = ExpectIdentifier();
    auto routine = std::make_unique<TVbsRoutine>();
    routine->name = nameTok.text;
    routine->isFunction = isFunction;
    routine->line = nameTok.line;
    routine->character = nameTok.character;
    routine->unit = out_.unit.get();

    auto scope = std::make_unique<TVbsScope>();
    scope->routine = routine.get();
    TVbsScope* outer = scope_;
    scope_ = scope.get();
    const int outerFor = loopFor_, outerDo = loopDo_;
    std::vector<int> outerWith;
    outerWith.swap(withSlots_);
    loopFor_ = loopDo_ = 0;

    // The parameter list is optional, so "Sub F" and "Sub F()" both declare no parameters.
    if (Accept(TVbsTok::LParen) && !Accept(TVbsTok::RParen)) {
        for (;;) {
            bool byVal = false;
            if (Accept(TVbsTok::ByVal))
                byVal = true;
            else
                Accept(TVbsTok::ByRef);
            const TVbsToken p = ExpectIdentifier();
            // An "a()" array marker on a parameter is accepted and otherwise ignored.
            if (Accept(TVbsTok::LParen))
                Expect(TVbsTok::RParen, kVbsExpectedCloseParen);
            // Parameters take the first slots in order. For "Function F(a, b)", a gets 0, b gets
            // 1, and the result slot below gets 2.
            DeclareLocal(p, p.key);
            routine->params.push_back({p.text, byVal});
            if (Accept(TVbsTok::Comma))
                continue;
            Expect(TVbsTok::RParen, kVbsExpectedCloseParen);
            break;
        }
    }
    // The result slot comes after the parameters and before any locals the body declares.
    if (isFunction)
        routine->resultSlot = AllocSlot();
    ExpectStatementEnd();
    routine->body = ParseBlock();
    ExpectEnd(isFunction ? TVbsTok::Function : TVbsTok::Sub, kVbsExpectedEnd,
              isFunction ? kVbsExpectedFunction : kVbsExpectedSub);
    // Counts parameters, result, locals and With slots of this routine only.
    routine->frameSize = scope_->nextSlot;

    scope_ = outer;
    loopFor_ = outerFor;
    loopDo_ = outerDo;
    withSlots_.swap(outerWith);

    // The routine's name becomes global only after its body has parsed. Inside the body,
    // DeclareLocal checks the name separately.
    TVbsDecl decl;
    decl.kind = TVbsDecl::Routine;
    decl.name = routine->name;
    decl.key = nameTok.key;
    decl.routine = routine.get();
    DeclareGlobal(std::move(decl), nameTok);
    out_.unit->routines.push_back(std::move(routine));
    // Appended after the unit's scope, so front() stays the unit scope.
    out_.scopes.push_back(std::move(scope));
}

// Array bounds in Dim must be Integer or Long literals that are not negative. "Dim a(n)" fails
// because n is not a literal.
int32_t TVbsParser::BoundLiteral()
{
    if (Kind() != TVbsTok::Literal)
        Fail(kVbsExpectedInteger);
    const TVbsValue& v = Cur().value;
    if (v.Type() != TVbsType::Integer && v.Type() != TVbsType::Long)
        Fail(kVbsExpectedInteger);
    const int32_t bound = v.IntegralValue();
    if (bound < 0)
        Fail(kVbsExpectedInteger);
    Advance();
    return bound;
}

// Handles three forms per name in a comma list, as in "Dim a, b(3), c()": a scalar, a fixed array
// with literal upper bounds, and a dynamic array with empty parentheses.
void TVbsParser::ParseDim()
{
    for (;;) {
        const TVbsToken nameTok = ExpectIdentifier();
        bool fixed = false, dynamic = false;
        std::vector<int32_t> bounds;
        if (Accept(TVbsTok::LParen)) {
            if (Accept(TVbsTok::RParen)) {
                dynamic = true;
            } else {
                for (;;) {
                    bounds.push_back(BoundLiteral());
                    if (!Accept(TVbsTok::Comma))
                        break;
                }
                Expect(TVbsTok::RParen, kVbsExpectedCloseParen);
                if (static_cast<int>(bounds.size()) > TVbsArray::kMaxDimensions)
                    Fail(kVbsSubscript, nameTok);
                // A negative count from VbsArrayCount is treated as more elements than
                // maxArrayElements allows.
                if (VbsArrayCount(bounds, limits_.maxArrayElements) < 0)
                    Fail(1001, nameTok);
                fixed = true;
            }
        }
        // A local gets a slot. Its array shape is kept on the routine, with empty bounds for a
        // dynamic array, and fixed arrays are also marked by slot. At unit level the name becomes
        // a global declaration carrying the same shape.
        if (scope_->routine) {
            DeclareLocal(nameTok, nameTok.key);
            const int slot = scope_->locals.value(nameTok.key);
            if (fixed || dynamic)
                scope_->routine->arrays.push_back({slot, bounds});
            if (fixed)
                scope_->fixedSlots.insert(slot);
        } else {
            TVbsDecl decl;
            decl.name = nameTok.text;
            decl.key = nameTok.key;
            decl.fixedArray = fixed;
            decl.dynamicArray = dynamic;
            decl.bounds = std::move(bounds);
            DeclareGlobal(std::move(decl), nameTok);
        }
        if (!Accept(TVbsTok::Comma))
            break;
    }
}

// A constant's value must be a literal, True, False, Null or Empty, optionally preceded by signs.
void TVbsParser::ParseConst()
{
    for (;;) {
        const TVbsToken nameTok = ExpectIdentifier();
        Expect(TVbsTok::Eq, kVbsExpectedEquals);
        int sign = 0;
        // Each minus flips the sign, while a plus only sets it when no sign is set yet. "- - 5"
        // gives 5, "+ - 5" gives -5, and "- + 5" gives -5.
        while (Kind() == TVbsTok::Minus || Kind() == TVbsTok::Plus) {
            if (Kind() == TVbsTok::Minus)
                sign = sign ? -sign : -1;
            else if (!sign)
                sign = 1;
            Advance();
        }
        TVbsValue value;
        switch (Kind()) {
        case TVbsTok::Literal: value = Cur().value; break;
        case TVbsTok::True: value = TVbsValue::Boolean(true); break;
        case TVbsTok::False: value = TVbsValue::Boolean(false); break;
        case TVbsTok::Null:
            // Null, Empty and strings refuse any sign.
            if (sign)
                Fail(kVbsExpectedLiteral);
            value = TVbsValue::Null();
            break;
        case TVbsTok::Empty:
            if (sign)
                Fail(kVbsExpectedLiteral);
            break;
        default: Fail(kVbsExpectedLiteral);
        }
        if (sign && value.IsString())
            Fail(kVbsExpectedLiteral);
        // The value token is consumed only after all checks pass.
        Advance();
        if (sign < 0)
            value = VbsNegate(value);
        // Local constants take no slot. They must still be distinct from the scope's locals and
        // other constants.
        if (scope_->routine) {
            if (scope_->locals.contains(nameTok.key) || scope_->constants.contains(nameTok.key))
                Fail(kVbsNameRedefined, nameTok);
            scope_->constants.insert(nameTok.key, value);
        } else {
            TVbsDecl decl;
            decl.kind = TVbsDecl::Constant;
            decl.name = nameTok.text;
            decl.key = nameTok.key;
            decl.value = value;
            DeclareGlobal(std::move(decl), nameTok);
        }
        if (!Accept(TVbsTok::Comma))
            break;
    }
}

TVbsStmtPtr TVbsParser::ParseIf()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsIfStmt>(at);
    TVbsExprPtr condition = ParseExpression();
    Expect(TVbsTok::Then, kVbsExpectedThen);
    // A colon after Then also selects the block form. So "If a Then : x = 1" still needs its End
    // If.
    if (Kind() == TVbsTok::Newline || Kind() == TVbsTok::Colon || Kind() == TVbsTok::End) {
        stmt->branches.push_back({std::move(condition), ParseBlock()});
        for (;;) {
            // After Else the loop ends. An ElseIf that follows Else is then rejected by ExpectEnd.
            if (Accept(TVbsTok::ElseIf)) {
                TVbsExprPtr c = ParseExpression();
                Expect(TVbsTok::Then, kVbsExpectedThen);
                stmt->branches.push_back({std::move(c), ParseBlock()});
                continue;
            }
            if (Accept(TVbsTok::Else))
                stmt->elseBody = ParseBlock();
            break;
        }
        ExpectEnd(TVbsTok::If, kVbsExpectedEnd, kVbsExpectedIf);
        return stmt;
    }
    // The single-line form parses statements up to Else or the end of the line. For example, "If a
    // Then x = 1 : y = 2 Else z = 3" gives two statements in the branch and one in the else part.
    stmt->branches.push_back({std::move(condition), ParseSingleLine()});
    if (Accept(TVbsTok::Else))
        stmt->elseBody = ParseSingleLine();
    return stmt;
}

// singleLineIf_ makes AtStatementEnd treat Else as an end and forbids Sub and Function. In "If a
// Then If b Then x Else y", the inner If takes the Else first.
TVbsBlock TVbsParser::ParseSingleLine()
{
    ++singleLineIf_;
    TVbsBlock block;
    for (;;) {
        const TVbsTok k = Kind();
        // A newline or the end of text ends both parts of the line; Else ends only the Then part.
        if (k == TVbsTok::Newline || k == TVbsTok::End || k == TVbsTok::Else)
            break;
        if (k == TVbsTok::Colon) {
            Advance();
            continue;
        }
        if (TVbsStmtPtr s = ParseStatement())
            block.push_back(std::move(s));
        ExpectStatementEnd();
    }
    --singleLineIf_;
    return block;
}

TVbsStmtPtr TVbsParser::ParseSelect()
{
    const TVbsToken at = Cur();
    Advance();
    Expect(TVbsTok::Case, kVbsExpectedCase);
    auto stmt = Node<TVbsSelectStmt>(at);
    stmt->subject = ParseExpression();
    ExpectStatementEnd();
    SkipSeparators();
    // After the subject, only Case or End may follow, so an empty "Select Case x / End Select" is
    // allowed.
    if (Kind() != TVbsTok::Case && Kind() != TVbsTok::End_)
        Fail(kVbsExpectedCase);
    bool sawElse = false;
    while (Kind() == TVbsTok::Case) {
        // Case Else must be the last case; any Case after it fails.
        if (sawElse)
            Fail(kVbsExpectedEnd);
        Advance();
        TVbsSelectStmt::Case c;
        if (Accept(TVbsTok::Else)) {
            sawElse = true;
        } else {
            for (;;) {
                c.values.push_back(ParseExpression());
                if (!Accept(TVbsTok::Comma))
                    break;
            }
        }
        ExpectStatementEnd();
        // Each case body runs until the next Case or the End.
        c.body = ParseBlock();
        stmt->cases.push_back(std::move(c));
    }
    ExpectEnd(TVbsTok::Select, kVbsExpectedEnd, kVbsExpectedSelect);
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseFor()
{
    const TVbsToken at = Cur();
    Advance();
    if (Accept(TVbsTok::Each)) {
        auto stmt = Node<TVbsForEachStmt>(at);
        const TVbsToken var = ExpectIdentifier();
        // The loop variable must be a plain name, so "For a(1) = ..." or "For o.x = ..." fails.
        if (Kind() == TVbsTok::Dot || Kind() == TVbsTok::LParen)
            Fail(kVbsInvalidForVariable);
        stmt->variable = NameNode(var);
        Expect(TVbsTok::In, kVbsExpectedIn);
        stmt->collection = ParseExpression();
        stmt->body = ParseForBody(stmt->nextLine, stmt->nextCharacter);
        return stmt;
    }
    auto stmt = Node<TVbsForStmt>(at);
    const TVbsToken var = ExpectIdentifier();
    if (Kind() == TVbsTok::Dot || Kind() == TVbsTok::LParen)
        Fail(kVbsInvalidForVariable);
    stmt->counter = NameNode(var);
    Expect(TVbsTok::Eq, kVbsExpectedEquals);
    stmt->from = ParseExpression();
    Expect(TVbsTok::To, kVbsExpectedTo);
    stmt->to = ParseExpression();
    // step stays null when Step is omitted.
    if (Accept(TVbsTok::Step))
        stmt->step = ParseExpression();
    stmt->body = ParseForBody(stmt->nextLine, stmt->nextCharacter);
    return stmt;
}

// loopFor_ is raised only while the body parses, which is what allows Exit For inside it. The Next
// token's position is copied before Expect consumes it.
TVbsBlock TVbsParser::ParseForBody(int& nextLine, int& nextCharacter)
{
    ExpectStatementEnd();
    ++loopFor_;
    TVbsBlock body = ParseBlock();
    --loopFor_;
    nextLine = Cur().line;
    nextCharacter = Cur().character;
    Expect(TVbsTok::Next, kVbsExpectedNext);
    return body;
}

void TVbsParser::ParseLoopTest(TVbsDoStmt& stmt)
{
    // Callers reach this only when the current token is While or Until.
    stmt.until = Kind() == TVbsTok::Until;
    Advance();
    stmt.condition = ParseExpression();
}

TVbsStmtPtr TVbsParser::ParseDo()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsDoStmt>(at);
    // A Do may test at its top or after Loop, but not both. "Do While a ... Loop Until b" fails at
    // Until.
    if (Kind() == TVbsTok::While || Kind() == TVbsTok::Until) {
        ParseLoopTest(*stmt);
    } else if (!AtStatementEnd()) {
        Fail(1028);
    }
    ExpectStatementEnd();
    ++loopDo_;
    stmt->body = ParseBlock();
    --loopDo_;
    Expect(TVbsTok::Loop, kVbsExpectedLoop);
    if (Kind() == TVbsTok::While || Kind() == TVbsTok::Until) {
        if (stmt->condition)
            Fail(kVbsExpectedEndOfStatement);
        ParseLoopTest(*stmt);
        // testFirst is cleared only when the test follows Loop.
        stmt->testFirst = false;
    }
    return stmt;
}

// While...Wend becomes a Do node with its test at the top. loopDo_ is not raised here, so Exit Do
// in the body needs a real Do around it.
TVbsStmtPtr TVbsParser::ParseWhile()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsDoStmt>(at);
    stmt->condition = ParseExpression();
    stmt->catchesExitDo = false;  // "Exit Do" inside While/Wend leaves the Do around it
    ExpectStatementEnd();
    stmt->body = ParseBlock();
    Expect(TVbsTok::Wend, kVbsExpectedWend);
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseWith()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsWithStmt>(at);
    stmt->object = ParseExpression();
    ExpectStatementEnd();
    // The object expression is parsed before its slot is allocated in the current scope.
    // withSlots_ keeps nested With slots with the innermost last.
    stmt->slot = AllocSlot();
    withSlots_.push_back(stmt->slot);
    stmt->body = ParseBlock();
    withSlots_.pop_back();
    ExpectEnd(TVbsTok::With, kVbsExpectedEnd, kVbsExpectedWith);
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseExit()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsExitStmt>(at);
    // Exit Do and Exit For need an enclosing loop of that kind within the current routine. Exit
    // Sub is valid only in a Sub and Exit Function only in a Function, so both fail at unit level,
    // where r is null.
    const TVbsRoutine* r = scope_->routine;
    switch (Kind()) {
    case TVbsTok::Do:
        if (!loopDo_)
            Fail(kVbsInvalidExit);
        stmt->flow = TVbsFlow::ExitDo;
        break;
    case TVbsTok::For:
        if (!loopFor_)
            Fail(kVbsInvalidExit);
        stmt->flow = TVbsFlow::ExitFor;
        break;
    case TVbsTok::Sub:
        if (!r || r->isFunction)
            Fail(kVbsInvalidExit);
        stmt->flow = TVbsFlow::ExitRoutine;
        break;
    case TVbsTok::Function:
        if (!r || !r->isFunction)
            Fail(kVbsInvalidExit);
        stmt->flow = TVbsFlow::ExitRoutine;
        break;
    case TVbsTok::Property: Unsupported(Cur());
    default: Fail(kVbsInvalidExit);
    }
    // Consumes the Do, For, Sub or Function word after Exit.
    Advance();
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseReDim()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsReDimStmt>(at);
    // Unlike Dim, ReDim bounds are full expressions. Each target is also added to the scope's
    // declaring set.
    stmt->preserve = Accept(TVbsTok::Preserve);
    for (;;) {
        TVbsReDimStmt::Item item;
        item.target = NameNode(ExpectIdentifier());
        scope_->declaring.insert(item.target.get());
        Expect(TVbsTok::LParen, kVbsExpectedOpenParen);
        for (;;) {
            item.bounds.push_back(ParseExpression());
            if (!Accept(TVbsTok::Comma))
                break;
        }
        Expect(TVbsTok::RParen, kVbsExpectedCloseParen);
        // The dimension count is checked after the closing parenthesis, and the error points at
        // the ReDim token.
        if (static_cast<int>(item.bounds.size()) > TVbsArray::kMaxDimensions)
            Fail(kVbsSubscript, at);
        stmt->items.push_back(std::move(item));
        if (!Accept(TVbsTok::Comma))
            break;
    }
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseErase()
{
    const TVbsToken at = Cur();
    Advance();
    auto stmt = Node<TVbsEraseStmt>(at);
    // Erase takes exactly one name.
    stmt->target = NameNode(ExpectIdentifier());
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseOnError()
{
    const TVbsToken at = Cur();
    Advance();
    // Error, Resume and GoTo are matched as identifiers. Only "On Error Resume Next" and "On Error
    // GoTo 0" are accepted.
    if (!IsWord("error"))
        Fail(kVbsSyntax);
    Advance();
    auto stmt = Node<TVbsOnErrorStmt>(at);
    if (IsWord("resume")) {
        Advance();
        Expect(TVbsTok::Next, kVbsSyntax);
        stmt->resumeNext = true;
    } else if (IsWord("goto")) {
        Advance();
        // GoTo accepts only an integral literal equal to 0 and leaves resumeNext unset.
        if (Kind() != TVbsTok::Literal || !Cur().value.IsIntegral() || Cur().value.IntegralValue() != 0)
            Fail(kVbsSyntax);
        Advance();
    } else {
        Fail(kVbsSyntax);
    }
    return stmt;
}

TVbsStmtPtr TVbsParser::ParseAssignOrCall(bool isSet, bool isCall, const TVbsToken& at)
{
    // The left side is parsed as a full chain first. Only the token after it decides between
    // assignment and call.
    TVbsExprPtr chain = Kind() == TVbsTok::Dot ? ParseWithMember() : NameNode(ExpectIdentifier());
    TVbsExpr* lastParen = nullptr;
    chain = ParsePostfix(std::move(chain), &lastParen);

    if (isSet) {
        Expect(TVbsTok::Eq, kVbsExpectedEquals);
        return MakeAssign(std::move(chain), ParseExpression(), true, at);
    }
    // After Call, "=" is never taken, so "Call x = 1" fails at the "=" when the statement end is
    // checked.
    if (!isCall && Accept(TVbsTok::Eq))
        return MakeAssign(std::move(chain), ParseExpression(), false, at);

    auto stmt = Node<TVbsCallStmt>(at);
    auto* name = dynamic_cast<TVbsNameExpr*>(chain.get());
    auto* member = dynamic_cast<TVbsMemberExpr*>(chain.get());
    if (isCall || AtStatementEnd()) {
        // lastParen equals the chain when a single argument list ended it. "Foo(a, b)" without
        // Call fails. "Foo(x)" wraps x as a parenthesised value, while "Call Foo(x)" keeps its
        // arguments as written.
        if (!isCall && lastParen == chain.get()) {
            TVbsExprList& args = name ? name->args : member->args;
            if (args.size() >= 2)
                Fail(kVbsParenthesesOnSub, at);
            // "Foo(x)" passes the value of x, as "(x)" is an expression.
            if (args.size() == 1 && !dynamic_cast<TVbsMissingExpr*>(args[0].get()))
                args[0] = Parenthesized(std::move(args[0]));
        }
        stmt->call = std::move(chain);
        return stmt;
    }
    // Arguments without parentheses; a parenthesised group right after the
    // name starts the first of them.
    if (!name && !member)
        Fail(kVbsExpectedEndOfStatement);
    TVbsExprList& args = name ? name->args : member->args;
    bool& parens = name ? name->parens : member->parens;
    TVbsExprList list;
    // In "Foo (1) + 2, 3", the "(1)" is moved into seed_. The expression half resumes from seed_,
    // so the first argument becomes (1) + 2 and the list is [(1) + 2, 3].
    if (lastParen == chain.get()) {
        if (args.size() != 1 || dynamic_cast<TVbsMissingExpr*>(args[0].get()))
            Fail(kVbsParenthesesOnSub, at);
        seed_ = Parenthesized(std::move(args[0]));
        args.clear();
        parens = false;
        list.push_back(ParseExpression());
    } else if (!args.empty() || parens) {
        Fail(kVbsExpectedEndOfStatement);
    } else if (Kind() == TVbsTok::Comma) {
        list.push_back(std::make_unique<TVbsMissingExpr>());
    } else {
        list.push_back(ParseExpression());
    }
    while (Accept(TVbsTok::Comma)) {
        // An empty argument between commas or at the end becomes a missing argument. "Foo 1, , 3"
        // gives three arguments, the middle one missing.
        if (Kind() == TVbsTok::Comma || AtStatementEnd())
            list.push_back(std::make_unique<TVbsMissingExpr>());
        else
            list.push_back(ParseExpression());
    }
    // The depth is recomputed because the arguments were replaced. It is one more than the deepest
    // argument and at least 1, so arguments of depth 0 and 2 give 3.
    int depth = 1;
    for (const auto& a : list)
        depth = std::max(depth, a->depth + 1);
    chain->depth = depth;
    args = std::move(list);
    stmt->call = std::move(chain);
    return stmt;
}

// "s = s & a & b" becomes an append statement when the target is a bare name, Set is absent, and
// the leftmost operand of the & chain is the same name by key. "s = a & s" and "s = s" stay plain
// assignments. parts points into value, which the append statement owns.
TVbsStmtPtr TVbsParser::MakeAssign(TVbsExprPtr target, TVbsExprPtr value, bool isSet, const TVbsToken& at)
{
    auto* name = dynamic_cast<TVbsNameExpr*>(target.get());
    if (name && !isSet && name->args.empty() && !name->parens) {
        std::vector<const TVbsExpr*> parts;
        auto* leaf = dynamic_cast<TVbsNameExpr*>(LeftmostConcat(value.get(), parts));
        if (leaf && !parts.empty() && leaf->key == name->key && leaf->args.empty() && !leaf->parens) {
            auto stmt = Node<TVbsAppendStmt>(at);
            stmt->target = std::move(target);
            stmt->value = std::move(value);
            stmt->parts = std::move(parts);
            return stmt;
        }
    }
    auto stmt = Node<TVbsAssignStmt>(at);
    stmt->target = std::move(target);
    stmt->value = std::move(value);
    stmt->isSet = isSet;
    return stmt;
}

// Tokenizes and then parses. A tokenizer failure returns with error filled and out untouched. A
// parse error resets out, dropping any scopes or routines built so far.
bool VbsParse(const QString& text, int startLine, const TVbsParseLimits& limits, TVbsParsed& out,
              TVbsSyntaxError& error)
{
    std::vector<TVbsToken> tokens;
    if (!VbsTokenize(text, startLine, tokens, error))
        return false;
    try {
        TVbsParser(tokens, limits, out).ParseUnit();
    } catch (const TVbsSyntaxError& e) {
        error = e;
        out = TVbsParsed();
        return false;
    }
    return true;
}

}  // namespace lum
