// The parsed script: expression and statement nodes. The parser builds them
// with names as written; the binder then resolves every name once to a
// local slot, a script-level variable, a routine, a built-in or, for names
// only the named items can answer, a site that resolves on first use and
// remembers its answer. The interpreter (eval.cpp, exec.cpp) runs them.
#pragma once

#include "vbscript/dispatch.h"
#include "vbscript/value.h"

#include <QString>

#include <memory>
#include <vector>

namespace lum {

struct TVbsFrame;
class TVbsIndices;
struct TVbsRoutineSlot;
struct TVbsBuiltin;

class TVbsExpr {
public:
    virtual ~TVbsExpr() = default;

    virtual TVbsValue Eval(TVbsFrame& f) const = 0;
    // A variable's value without a copy; anything else is evaluated into
    // `scratch`. The reference lives until the next statement runs.
    virtual const TVbsValue& EvalRef(TVbsFrame& f, TVbsValue& scratch) const
    {
        scratch = Eval(f);
        return scratch;
    }
    // The variable a ByRef argument refers to; null for other expressions.
    virtual TVbsValue* VariableSlot(TVbsFrame&) const { return nullptr; }
    // Stores into the target (`x = v`, `Set x = o`).
    virtual void Assign(TVbsFrame& f, TVbsValue value, bool isSet) const;
    // The expression as a call statement: members are called as methods
    // and the result is dropped.
    virtual void Call(TVbsFrame& f) const { Eval(f); }

    int line = 0;
    int character = 0;
    int depth = 1;  // nodes on the longest path below, bounded by the parser
};
using TVbsExprPtr = std::unique_ptr<TVbsExpr>;
using TVbsExprList = std::vector<TVbsExprPtr>;

class TVbsLiteralExpr : public TVbsExpr {
public:
    TVbsLiteralExpr() = default;
    explicit TVbsLiteralExpr(TVbsValue v) : value(std::move(v)) {}
    TVbsValue Eval(TVbsFrame&) const override { return value; }
    const TVbsValue& EvalRef(TVbsFrame&, TVbsValue&) const override { return value; }
    TVbsValue value;
};

// "(x)": the value of x, never x itself, so a ByRef parameter gets a copy.
class TVbsParenExpr : public TVbsExpr {
public:
    TVbsParenExpr() = default;
    explicit TVbsParenExpr(TVbsExprPtr e) : inner(std::move(e)) {}
    TVbsValue Eval(TVbsFrame& f) const override { return inner->Eval(f); }
    const TVbsValue& EvalRef(TVbsFrame& f, TVbsValue& scratch) const override { return inner->EvalRef(f, scratch); }
    TVbsExprPtr inner;
};

// An argument left out: "f(1, , 3)".
class TVbsMissingExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame&) const override { return TVbsValue::Missing(); }
};

enum class TVbsNameKind : uint8_t {
    Unbound,
    Local,      // a slot of the frame
    Global,     // a script-level variable
    Constant,   // a Const or built-in constant, folded
    Routine,    // a Sub or Function of the script
    Builtin,    // a built-in function
    ErrObject,  // Err
    Dynamic,    // resolved by name on first use: later globals, named items, their members
};

// What a dynamic site found, valid while the engine's name generation stays.
struct TVbsDynamicCache {
    enum Kind : uint8_t { Variable, Item, Member, ImplicitLocal };
    uint32_t generation = 0;  // 0: not resolved yet
    Kind kind = Variable;
    TVbsValue* variable = nullptr;
    int item = -1;
    TVbsDispId id = DISPID_UNKNOWN;
};

// A name, with its argument list when it has one: a variable, an array
// item, a routine or built-in call, or a named item and its members.
class TVbsNameExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame& f) const override;
    const TVbsValue& EvalRef(TVbsFrame& f, TVbsValue& scratch) const override;
    TVbsValue* VariableSlot(TVbsFrame& f) const override;
    void Assign(TVbsFrame& f, TVbsValue value, bool isSet) const override;
    void Call(TVbsFrame& f) const override;

    // A ByRef argument that is an array item ("Foo a(1)"): its indices and
    // value, when the name is a variable holding an array.
    bool ReadArrayItem(TVbsFrame& f, TVbsIndices& indices, TVbsValue& value) const;
    // Puts the item back after the call; nothing when the array lost it.
    void WriteBackArrayItem(TVbsFrame& f, const TVbsIndices& indices, TVbsValue value) const;

    QString name;  // as written, for messages
    QString key;   // lower case
    TVbsExprList args;
    bool parens = false;  // "x()" as against "x"

    TVbsNameKind kind = TVbsNameKind::Unbound;
    int slot = -1;                             // Local: the slot; Dynamic: the implicit local's slot
    TVbsValue* global = nullptr;               // Global
    TVbsValue constant;                        // Constant
    const TVbsRoutineSlot* routine = nullptr;  // Routine
    const TVbsBuiltin* builtin = nullptr;      // Builtin
    bool readOnly = false;                     // a Const seen by name
    bool fixedArray = false;                   // declared with bounds: no ReDim
    bool scriptLevel = false;                  // a dynamic name of script-level code
    mutable TVbsDynamicCache cache;
};

// "obj.name", "obj.name(args)", ".name" inside With.
class TVbsMemberExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame& f) const override;
    void Assign(TVbsFrame& f, TVbsValue value, bool isSet) const override;
    void Call(TVbsFrame& f) const override;

    TVbsValue Invoke(TVbsFrame& f, int flags, const TVbsValue* extra) const;

    TVbsExprPtr object;
    QString name;
    TVbsExprList args;
    bool parens = false;
    // The last object seen here and its member's number.
    mutable TVbsRef<IVbsDispatch> cachedObject;
    mutable TVbsDispId cachedId = DISPID_UNKNOWN;
};

// "x(1)(2)", "f(1)(2)", "(x)(1)": indexing or a default member of a value.
class TVbsIndexExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame& f) const override;
    void Assign(TVbsFrame& f, TVbsValue value, bool isSet) const override;
    TVbsExprPtr base;
    TVbsExprList args;
};

// The object of the innermost With.
class TVbsWithObjectExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame& f) const override;
    int slot = -1;
};

enum class TVbsUnaryOp : uint8_t { Negate, Plus, Not };

class TVbsUnaryExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame& f) const override;
    TVbsUnaryOp op = TVbsUnaryOp::Negate;
    TVbsExprPtr operand;
};

enum class TVbsBinaryOp : uint8_t {
    Power,
    Multiply,
    Divide,
    IntDivide,
    Mod,
    Add,
    Subtract,
    Concat,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

class TVbsBinaryExpr : public TVbsExpr {
public:
    TVbsValue Eval(TVbsFrame& f) const override;
    TVbsBinaryOp op = TVbsBinaryOp::Add;
    TVbsExprPtr left;
    TVbsExprPtr right;
    // Comparisons: a literal operand decides how a string and a number
    // compare (the other side takes the literal's kind).
    bool leftLiteral = false;
    bool rightLiteral = false;
};

// ---- statements

enum class TVbsFlow : uint8_t { Normal, ExitDo, ExitFor, ExitRoutine };

class TVbsStmt {
public:
    virtual ~TVbsStmt() = default;
    virtual TVbsFlow Exec(TVbsFrame& f) const = 0;
    int line = 0;
    int character = 0;
};
using TVbsStmtPtr = std::unique_ptr<TVbsStmt>;
using TVbsBlock = std::vector<TVbsStmtPtr>;

class TVbsAssignStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsExprPtr target;
    TVbsExprPtr value;
    bool isSet = false;
};

// "s = s & a & b" on a plain variable: appended in place, so building a
// text in a loop does not copy it every time.
class TVbsAppendStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsExprPtr target;                  // a plain name
    TVbsExprPtr value;                   // the whole right side, for any other value
    std::vector<const TVbsExpr*> parts;  // inside `value`: what follows the variable
};

class TVbsCallStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsExprPtr call;
};

class TVbsIfStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    struct Branch {
        TVbsExprPtr condition;
        TVbsBlock body;
    };
    std::vector<Branch> branches;
    TVbsBlock elseBody;
};

class TVbsSelectStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    struct Case {
        TVbsExprList values;  // empty: Case Else
        TVbsBlock body;
    };
    TVbsExprPtr subject;
    std::vector<Case> cases;
};

class TVbsForStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsExprPtr counter;
    TVbsExprPtr from;
    TVbsExprPtr to;
    TVbsExprPtr step;  // null: 1
    TVbsBlock body;
    int nextLine = 0;
    int nextCharacter = 0;
};

class TVbsForEachStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsExprPtr variable;
    TVbsExprPtr collection;
    TVbsBlock body;
    int nextLine = 0;
    int nextCharacter = 0;
};

// Do/Loop with the test before or after the body (While/Wend is a Do
// While with the test before).
class TVbsDoStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsExprPtr condition;  // null: loop until Exit Do
    bool until = false;
    bool testFirst = true;
    bool catchesExitDo = true;  // false for While/Wend
    TVbsBlock body;
};

class TVbsWithStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    int slot = -1;
    TVbsExprPtr object;
    TVbsBlock body;
};

class TVbsExitStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    TVbsFlow flow = TVbsFlow::ExitRoutine;
};

class TVbsReDimStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    struct Item {
        std::unique_ptr<TVbsNameExpr> target;
        TVbsExprList bounds;
    };
    bool preserve = false;
    std::vector<Item> items;
};

class TVbsEraseStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    std::unique_ptr<TVbsNameExpr> target;
};

class TVbsOnErrorStmt : public TVbsStmt {
public:
    TVbsFlow Exec(TVbsFrame& f) const override;
    bool resumeNext = false;
};

// A fixed array declared with Dim: created with its bounds when the frame
// (or, at script level, the declaration) comes into being.
struct TVbsFixedArray {
    int slot = -1;
    std::vector<int32_t> bounds;
};

struct TVbsParam {
    QString name;
    bool byVal = false;
};

struct TVbsUnit;

// A Sub or Function: its parameters in slots 0..n-1, a Function's result
// after them, then its locals and the With/implicit slots.
struct TVbsRoutine {
    QString name;
    bool isFunction = false;
    std::vector<TVbsParam> params;
    int resultSlot = -1;
    int frameSize = 0;
    std::vector<TVbsFixedArray> arrays;
    TVbsBlock body;
    const TVbsUnit* unit = nullptr;
    int line = 0;
    int character = 0;
};

// One parsed text: its script-level statements and its routines.
struct TVbsUnit {
    bool optionExplicit = false;
    int frameSize = 0;  // With and implicit slots of the script-level code
    TVbsBlock body;
    std::vector<std::unique_ptr<TVbsRoutine>> routines;
    bool ran = false;
};

}  // namespace lum
