// One table of scripts and the single error each reports to the site:
// number, text, line and character (both counted from 0). Compile errors
// name the token where parsing stopped; runtime errors the statement that
// failed.
#include "tests/vbscript/fake_host.h"
#include "tests/vbscript/vbs_test_support.h"

#include <gtest/gtest.h>

namespace lum::vbstest {
namespace {

// One row of the error table: the script to run and the single error it must report, with line and
// character both counted from 0 as the header describes.
struct TErrorCase {
    const char* script;
    int number;
    const char* text;
    int line;
    int character;
};

// Runs each row in its own fresh script and checks every field of the one error the site
// collected. The source text is shared by the whole table, so compile-error and runtime-error
// tables pass different strings.
void CheckErrors(std::initializer_list<TErrorCase> cases, const char* source)
{
    // Held for the whole loop so that every row runs under the same pinned settings.
    TPinnedSettings pin;
    for (const TErrorCase& c : cases) {
        // Failures are tagged with the row's script, so a bad row can be found in the output.
        SCOPED_TRACE(c.script);
        // A new TScript per row keeps site.errors from carrying a previous row's error into this
        // row's count.
        TScript s;
        // The Host object gives rows such as "x = Host.Nope" and "For Each x In Host" a real
        // object to fail on.
        auto* host = new TFakeObject;
        host->Property(QStringLiteral("Value"), TVbsValue::Integer(1));
        ASSERT_EQ(s.engine.AddNamedItem(QStringLiteral("Host"), host, SCRIPTITEM_ISVISIBLE), S_OK);
        // Drops this function's own reference once the object has been handed to the engine,
        // following the COM reference-count convention.
        host->Release();
        // Start runs only when Parse succeeds. A compile-error row therefore reports from the
        // parse alone, and a runtime row reports from Start. In both cases exactly one error is
        // expected.
        if (s.Parse(QString::fromUtf8(c.script)))
            s.Start();
        // Zero or two errors fails the row here, before errors[0] is read.
        ASSERT_EQ(s.site.errors.size(), 1u);
        const TVbsScriptError& e = s.site.errors[0];
        EXPECT_EQ(e.number, c.number);
        // The code is derived from the number, so the two reported fields must agree with each
        // other.
        EXPECT_EQ(e.code, VbsErrorCode(c.number));
        EXPECT_EQ(e.description, QString::fromUtf8(c.text));
        EXPECT_EQ(e.source, QString::fromLatin1(source));
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.character, c.character);
    }
}

TEST(ScriptErrors, CompileErrorsStopTheParseAtTheirToken)
{
    // The character points at the token where parsing stopped. In "x = (1 + 2" that is 10, one
    // past the "2", at the end of the text. Unsupported keywords report 1002 with their own text
    // rather than "Syntax error".
    CheckErrors(
        {
            {"x = #13/45/2000#", 1002, "Syntax error", 0, 4},
            {"On Error Foo", 1002, "Syntax error", 0, 9},
            {"ReDim a", 1005, "Expected '('", 0, 7},
            {"x = (1 + 2", 1006, "Expected ')'", 0, 10},
            {"x = [abc", 1007, "Expected ']'", 0, 8},
            {"Dim 5", 1010, "Expected identifier", 0, 4},
            {"Const a 5", 1011, "Expected '='", 0, 8},
            {"If x Then\nEnd Sub", 1012, "Expected 'If'", 1, 4},
            {"For i = 1 2", 1013, "Expected 'To'", 0, 10},
            {"If x Then\n  y = 1", 1014, "Expected 'End'", 1, 7},
            {"Function F\nEnd Sub", 1015, "Expected 'Function'", 1, 4},
            {"Sub S\nEnd Function", 1016, "Expected 'Sub'", 1, 4},
            {"If x y = 1", 1017, "Expected 'Then'", 0, 5},
            {"While x\n  y = 1", 1018, "Expected 'Wend'", 1, 7},
            {"Do\n  x = 1", 1019, "Expected 'Loop'", 1, 7},
            {"For i = 1 To 2\n  x = 1", 1020, "Expected 'Next'", 1, 7},
            {"Select x", 1021, "Expected 'Case'", 0, 7},
            {"Select Case x\nCase 1\nEnd If", 1022, "Expected 'Select'", 2, 4},
            {"x = 1 +", 1023, "Expected expression", 0, 7},
            {"Then", 1024, "Expected statement", 0, 0},
            {"x = 1 2", 1025, "Expected end of statement", 0, 6},
            {"For i = 1 To 2\nNext i", 1025, "Expected end of statement", 1, 5},
            {"Dim a(n)", 1026, "Expected integer constant", 0, 6},
            {"With x\nEnd If", 1029, "Expected 'With'", 1, 4},
            {"x = 1e", 1031, "Invalid number", 0, 4},
            {"x = 1 $", 1032, "Invalid character", 0, 6},
            {"x = \"abc", 1033, "Unterminated string constant", 0, 4},
            {"Loop", 1038, "'loop' without 'do'", 0, 0},
            {"Exit Do", 1039, "Invalid 'exit' statement", 0, 5},
            {"Sub S\nExit Function\nEnd Sub", 1039, "Invalid 'exit' statement", 1, 5},
            {"For a.b = 1 To 2\nNext", 1040, "Invalid 'for' loop control variable", 0, 5},
            {"Dim a\nDim a", 1041, "Name redefined", 1, 4},
            {"Sub S(a, a)\nEnd Sub", 1041, "Name redefined", 0, 9},
            {"Sub S\nEnd Sub\nFunction S\nEnd Function", 1041, "Name redefined", 2, 9},
            {"Foo(1, 2)", 1044, "Cannot use parentheses when calling a Sub", 0, 0},
            {"Host.Method(1, 2)", 1044, "Cannot use parentheses when calling a Sub", 0, 0},
            {"Const a = b", 1045, "Expected literal constant", 0, 10},
            {"For Each x Of y\nNext", 1046, "Expected 'In'", 0, 11},
            {"Next", 1055, "Unexpected 'Next'", 0, 0},
            {"Class Foo\nEnd Class", 1002, "'Class' is not supported", 0, 0},
            {"Set x = New Foo", 1002, "'New' is not supported", 0, 8},
            {"x = Me", 1002, "'Me' is not supported", 0, 4},
            {"Public Property Get P\nEnd Property", 1002, "'Property' is not supported", 0, 7},
        },
        "VBScript compilation error");
}

// Nesting the parser or the interpreter would have to follow on its stack is
// refused as it is read.
TEST(ScriptErrors, TooDeepNestingIsACompileError)
{
    // 150 nested parentheses, well past the 50 that the last check below accepts.
    const QString parens = QStringLiteral("x = ") + QString(150, u'(') + u'1' + QString(150, u')');
    // A flat chain with no parentheses also hits the limit once it has 1101 operands.
    QString chain = QStringLiteral("x = 1");
    for (int i = 0; i < 1100; ++i)
        chain += QStringLiteral(" + 1");
    // 150 open If blocks with no End If. The depth error must be the only one reported, with no
    // "Expected 'End'" after it.
    QString blocks;
    for (int i = 0; i < 150; ++i)
        blocks += QStringLiteral("If x Then\n");
    // A run of 150 prefix Not operators nests without any brackets.
    const QString nots = QStringLiteral("x = ") + QStringLiteral("Not ").repeated(150) + u'1';
    for (const QString& text : {parens, chain, blocks, nots}) {
        SCOPED_TRACE(text.left(40).toStdString());
        TScript s;
        EXPECT_FALSE(s.Parse(text));
        ASSERT_EQ(s.site.errors.size(), 1u);
        // Number 28 is the same one the runtime table expects for unbounded Sub recursion. Only
        // the source text tells the two apart.
        EXPECT_EQ(s.site.errors[0].number, 28);
        EXPECT_EQ(s.site.errors[0].description, QStringLiteral("Out of stack space"));
        EXPECT_EQ(s.site.errors[0].source, QStringLiteral("VBScript compilation error"));
    }
    // Well inside the bounds, the same shapes parse and run.
    TScript s;
    // So for parentheses the limit lies somewhere between 50 and 150 levels.
    EXPECT_TRUE(s.Load(QStringLiteral("x = ") + QString(50, u'(') + u'1' + QString(50, u')')));
}

TEST(ScriptErrors, RuntimeErrorsNameTheStatementThatFailed)
{
    // The character is where the failing statement starts, not where the faulty operand is. "
    // a(3) = 1" gives 2 for its indent, "x = 1 : y = CInt(Null)" gives 8 for the second statement,
    // and "If x Then y = 1 / 0" gives 10. Err.Raise reports its own line, 6.
    CheckErrors(
        {
            {"x = 1\nx = Mid(\"a\", 0)", 5, "Invalid procedure call or argument: 'Mid'", 1, 0},
            {"x = CInt(40000)", 6, "Overflow", 0, 0},
            {"x = Space(100000000)", 7, "Out of memory: 'Space'", 0, 0},
            {"ReDim a(100000000)", 7, "Out of memory: 'a'", 0, 0},
            // Writing and reading outside an array's bounds say the same text.
            {"Dim a(2)\n  a(3) = 1", 9, "Subscript out of range", 1, 2},
            {"Dim a(2)\n  x = a(3)", 9, "Subscript out of range", 1, 2},
            {"a = Array(1, 2)\na(-1) = 1", 9, "Subscript out of range", 1, 0},
            {"Dim a(2, 2)\na(1, 3) = 1", 9, "Subscript out of range", 1, 0},
            {"Dim a(2)\nReDim a(5)", 10, "This array is fixed or temporarily locked: 'a'", 1, 0},
            {"x = 1 / 0", 11, "Division by zero", 0, 0},
            {"x = \"a\" * 2", 13, "Type mismatch", 0, 0},
            {"Foo", 13, "Type mismatch: 'Foo'", 0, 0},
            {"Sub R()\n  R\nEnd Sub\nR", 28, "Out of stack space", 1, 2},
            {"On Error Resume Next\nFor i = 1 To \"x\"\n  y = 1\nNext\ne = Err.Number\nOn Error GoTo 0\nErr.Raise e",
             92, "For loop not initialized", 6, 0},
            {"x = 1 : y = CInt(Null)", 94, "Invalid use of Null: 'CInt'", 0, 8},
            {"x = 5\nx.Foo", 424, "Object required: 'x'", 1, 0},
            {"Set x = CreateObject(\"A.B\")", 429, "ActiveX component can't create object: 'A.B'", 0, 0},
            {"x = Host.Nope", 438, "Object doesn't support this property or method: 'Nope'", 0, 0},
            {"x = Left(\"a\")", 450, "Wrong number of arguments or invalid property assignment: 'Left'", 0, 0},
            {"Sub S(a)\nEnd Sub\nS", 450, "Wrong number of arguments or invalid property assignment: 'S'", 2, 0},
            {"For Each x In 5\nNext", 451, "Object not a collection", 0, 0},
            {"For Each x In Host\nNext", 451, "Object not a collection", 0, 0},
            {"Option Explicit\nx = 1", 500, "Variable is undefined: 'x'", 1, 0},
            {"Const a = 1\na = 2", 501, "Illegal assignment: 'a'", 1, 0},
            {"Dim o\nSet o = Nothing\nx = o + 1", 91, "Object variable not set", 2, 0},
            {"x = 1\nIf x Then y = 1 / 0", 11, "Division by zero", 1, 10},
            // An index that replaces the array it indexes.
            {"a = Array(1, 2)\nFunction Change()\n  a = 5\n  Change = 0\nEnd Function\nx = a(Change())", 13,
             "Type mismatch: 'a'", 5, 0},
        },
        "VBScript runtime error");
}

}  // namespace
}  // namespace lum::vbstest
