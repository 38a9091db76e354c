// Tokens to the tree of one script text, with its declarations collected
// for the binder: script-level variables, constants and routines, and per
// routine its parameters, locals and constants in frame slots. A syntax
// error stops the parse with its number and position; nothing of the text
// reaches the engine then. Nesting and sizes are bounded so that no text
// can exhaust the parser's or the interpreter's stack.
#pragma once

#include "vbscript/ast.h"
#include "vbscript/lexer.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace lum {

// A script-level declaration.
struct TVbsDecl {
    enum Kind { Variable, Constant, Routine };
    Kind kind = Variable;
    QString name;
    QString key;
    bool fixedArray = false;
    bool dynamicArray = false;  // "Dim a()"
    std::vector<int32_t> bounds;
    TVbsValue value;                 // constants
    TVbsRoutine* routine = nullptr;  // routines
};

// Names seen in one routine, or in the script-level code (routine null).
struct TVbsScope {
    TVbsRoutine* routine = nullptr;
    QHash<QString, int> locals;  // parameters, result, Dim and ReDim
    QHash<QString, TVbsValue> constants;
    QSet<int> fixedSlots;
    std::vector<TVbsNameExpr*> names;  // every name node, for the binder
    QSet<TVbsNameExpr*> declaring;     // ReDim targets: declare when unknown
    int nextSlot = 0;
};

struct TVbsParsed {
    std::unique_ptr<TVbsUnit> unit;
    std::vector<TVbsDecl> globals;
    QHash<QString, TVbsValue> scriptConstants;
    std::vector<std::unique_ptr<TVbsScope>> scopes;  // the script-level scope first
};

struct TVbsParseLimits {
    int maxNesting = 100;           // nested blocks and parenthesised expressions
    int maxExpressionDepth = 1000;  // operators chained in one expression
    int64_t maxArrayElements = 8ll << 20;
};

bool VbsParse(const QString& text, int startLine, const TVbsParseLimits& limits, TVbsParsed& out,
              TVbsSyntaxError& error);

}  // namespace lum
