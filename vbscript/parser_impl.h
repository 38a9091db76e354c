// The parser's working state, shared by its statement half
// (parser_statements.cpp) and its expression half (parser_expressions.cpp).
// Private to the parser.
#pragma once

#include "vbscript/parser.h"

namespace lum {

class TVbsParser {
public:
    TVbsParser(std::vector<TVbsToken>& tokens, const TVbsParseLimits& limits, TVbsParsed& out)
        : t_(tokens), limits_(limits), out_(out)
    {}

    // Throws TVbsSyntaxError.
    void ParseUnit();

private:
    // ---- tokens
    const TVbsToken& Cur() const { return t_[pos_]; }
    TVbsTok Kind() const { return t_[pos_].kind; }
    TVbsTok PeekKind(int ahead = 1) const
    {
        const size_t p = pos_ + static_cast<size_t>(ahead);
        return p < t_.size() ? t_[p].kind : TVbsTok::End;
    }
    void Advance()
    {
        if (t_[pos_].kind != TVbsTok::End)
            ++pos_;
    }
    bool Accept(TVbsTok k)
    {
        if (Kind() != k)
            return false;
        Advance();
        return true;
    }
    void Expect(TVbsTok k, int error)
    {
        if (!Accept(k))
            Fail(error);
    }
    bool IsWord(const char* lower) const { return Kind() == TVbsTok::Identifier && Cur().key == QLatin1String(lower); }
    [[noreturn]] void Fail(int number) const { Fail(number, Cur()); }
    [[noreturn]] void Fail(int number, const TVbsToken& at, const QString& detail = QString()) const;
    [[noreturn]] void Unsupported(const TVbsToken& at) const;
    bool AtStatementEnd() const;
    void ExpectStatementEnd();
    void SkipSeparators();
    // A name after "." (keywords are names there) or where a name must be.
    QString MemberName();
    TVbsToken ExpectIdentifier();

    template <class T>
    std::unique_ptr<T> Node(const TVbsToken& at)
    {
        auto n = std::make_unique<T>();
        n->line = at.line;
        n->character = at.character;
        return n;
    }

    // ---- statements (parser_statements.cpp)
    // Statements up to the end of the text or a word that ends a block
    // (End, Else, ElseIf, Case, Next, Loop, Wend), which the caller checks.
    TVbsBlock ParseBlock();
    TVbsStmtPtr ParseStatement();
    void ParseRoutine();
    void ParseDim();
    void ParseConst();
    TVbsStmtPtr ParseIf();
    TVbsBlock ParseSingleLine();
    TVbsStmtPtr ParseSelect();
    TVbsStmtPtr ParseFor();
    // What follows a For head up to its Next, whose place is kept for the
    // error of a loop that never started.
    TVbsBlock ParseForBody(int& nextLine, int& nextCharacter);
    // "While cond" or "Until cond" of a Do or Loop.
    void ParseLoopTest(TVbsDoStmt& stmt);
    TVbsStmtPtr ParseDo();
    TVbsStmtPtr ParseWhile();
    TVbsStmtPtr ParseWith();
    TVbsStmtPtr ParseExit();
    TVbsStmtPtr ParseReDim();
    TVbsStmtPtr ParseErase();
    TVbsStmtPtr ParseOnError();
    // `at` is the statement's first token (Set and Call included).
    TVbsStmtPtr ParseAssignOrCall(bool isSet, bool isCall, const TVbsToken& at);
    TVbsStmtPtr MakeAssign(TVbsExprPtr target, TVbsExprPtr value, bool isSet, const TVbsToken& at);
    void ExpectEnd(TVbsTok what, int missingEnd, int missingWord);
    void DeclareLocal(const TVbsToken& name, const QString& key);
    void DeclareGlobal(TVbsDecl decl, const TVbsToken& at);
    int AllocSlot();
    std::unique_ptr<TVbsNameExpr> NameNode(const TVbsToken& at);
    int32_t BoundLiteral();

    // ---- expressions (parser_expressions.cpp)
    TVbsExprPtr ParseExpression();
    TVbsExprPtr ParseImp();
    TVbsExprPtr ParseEqv();
    TVbsExprPtr ParseXor();
    TVbsExprPtr ParseOr();
    TVbsExprPtr ParseAnd();
    TVbsExprPtr ParseNot();
    TVbsExprPtr ParseCompare();
    TVbsExprPtr ParseConcat();
    TVbsExprPtr ParseAdditive();
    TVbsExprPtr ParseMod();
    TVbsExprPtr ParseIntDiv();
    TVbsExprPtr ParseMultiplicative();
    TVbsExprPtr ParseUnary();
    TVbsExprPtr ParsePower();
    TVbsExprPtr ParsePrimary();
    // ".name" inside With.
    TVbsExprPtr ParseWithMember();
    // "(x)": the value of x, at x's place.
    TVbsExprPtr Parenthesized(TVbsExprPtr inner);
    // Member access and argument lists after a primary.
    // `lastParen` (when given) is set to the node that took the last
    // argument list when that list ended the chain and was its first.
    TVbsExprPtr ParsePostfix(TVbsExprPtr base, TVbsExpr** lastParen = nullptr);
    void ParseArguments(TVbsExprList& args, bool allowMissing);
    TVbsExprPtr Binary(TVbsBinaryOp op, TVbsExprPtr l, TVbsExprPtr r, const TVbsToken& at);
    void CheckDepth(const TVbsExpr& e, const TVbsToken& at) const;

    struct TNesting {
        explicit TNesting(TVbsParser& p);
        ~TNesting() { --p_.nesting_; }
        TVbsParser& p_;
    };

    std::vector<TVbsToken>& t_;
    size_t pos_ = 0;
    const TVbsParseLimits& limits_;
    TVbsParsed& out_;
    TVbsScope* scope_ = nullptr;
    QHash<QString, int> globalDecls_;  // key -> index into out_.globals
    int nesting_ = 0;
    int loopFor_ = 0;
    int loopDo_ = 0;
    std::vector<int> withSlots_;
    int singleLineIf_ = 0;
    // A parenthesised first argument of a call statement, taken up again as
    // the start of an expression ("Foo (1) + 2, 3").
    TVbsExprPtr seed_;
};

}  // namespace lum
