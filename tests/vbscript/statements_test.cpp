// Statements as scripts write them: each row is the body of a Function F
// and the value F returns.
#include "tests/vbscript/vbs_test_support.h"

#include <gtest/gtest.h>

namespace lum::vbstest {
namespace {

// A function body and the result of F as Show writes it.
struct TBodyCase {
    const char* body;
    const char* result;
};

// Each case gets a new TScript, so variables such as F or i never carry over between rows. F
// starts Empty, which is why F = F & i builds up from an empty string.
void CheckBodies(std::initializer_list<TBodyCase> cases)
{
    TPinnedSettings pin;
    for (const TBodyCase& c : cases) {
        SCOPED_TRACE(c.body);
        TScript s;
        ASSERT_TRUE(s.Load(QStringLiteral("Function F()\n%1\nEnd Function").arg(QString::fromUtf8(c.body))));
        const TVbsValue v = s.Call(QStringLiteral("F"));
        // The streamed message is evaluated only on failure, when the error list is non-empty, so
        // errors[0] exists whenever it is read.
        ASSERT_TRUE(s.site.errors.empty()) << s.site.errors[0].description.toStdString();
        EXPECT_EQ(Show(v), QString::fromUtf8(c.result));
    }
}

// A one-line If runs every ":"-separated statement after Then up to Else. A nested one-line If
// binds the Else to the inner If. Null as a condition counts as false, and the string "True"
// counts as true.
TEST(Statements, IfElseIfAndOneLineIf)
{
    CheckBodies({
        {"x = 5\nIf x > 3 Then\n F = \"big\"\nElseIf x > 1 Then\n F = \"mid\"\nElse\n F = \"small\"\nEnd If", "big"},
        {"x = 2\nIf x > 3 Then\n F = \"big\"\nElseIf x > 1 Then\n F = \"mid\"\nElse\n F = \"small\"\nEnd If", "mid"},
        {"x = 0\nIf x > 3 Then\n F = \"big\"\nElseIf x > 1 Then\n F = \"mid\"\nElse\n F = \"small\"\nEnd If", "small"},
        {"If 1 = 1 Then F = \"a\" : F = F & \"b\" Else F = \"c\"", "ab"},
        {"If 1 = 2 Then F = \"a\" Else F = \"c\" : F = F & \"d\"", "cd"},
        {"If True Then If False Then F = 1 Else F = 2", "2"},
        {"If Null Then F = 1 Else F = 2", "2"},
        {"If \"True\" Then F = 1", "1"},
        {"If 1 Then : F = 7 : End If", "7"},
    });
}

// The first matching Case wins, and strings compare case-sensitively, so "B" does not match "b".
// The string "2" equals 2. Null matches no Case, not even Case Null.
TEST(Statements, SelectCaseMatchesValueListsAndElse)
{
    CheckBodies({
        {"Select Case 3\nCase 1, 2\n F = \"low\"\nCase 3, 4\n F = \"high\"\nCase Else\n F = \"other\"\nEnd Select",
         "high"},
        {"Select Case 9\nCase 1, 2\n F = \"low\"\nCase Else\n F = \"other\"\nEnd Select", "other"},
        {"Select Case \"b\"\nCase \"a\"\n F = 1\nCase \"B\"\n F = 2\nCase \"b\"\n F = 3\nEnd Select", "3"},
        {"x = \"2\"\nSelect Case x\nCase 2\n F = \"number\"\nEnd Select", "number"},
        {"Select Case Null\nCase Null\n F = 1\nCase Else\n F = 2\nEnd Select", "2"},
        {"F = 0\nSelect Case 5\nCase 1\n F = 1\nEnd Select", "0"},
    });
}

// Bounds and step are taken once, so setting n = 10 inside does not extend the loop. Assigning i
// moves the counter: 1 becomes 2 and is printed, Next gives 3, that becomes 4, and Next gives 5,
// which is past 3. Counting past 32767 makes i a Long.
TEST(Statements, ForLoopsEvaluateBoundsOnceAndEndOnePastTheLast)
{
    CheckBodies({
        {"For i = 1 To 5\n F = F & i\nNext", "12345"},
        {"For i = 1 To 5\nNext\nF = i", "6"},
        {"For i = 10 To 1 Step -3\n F = F & i & \" \"\nNext\nF = F & i", "10 7 4 1 -2"},
        {"For i = 1 To 2 Step 0.5\n F = F & i & \";\"\nNext", "1;1.5;2;"},
        {"n = 3\nFor i = 1 To n\n n = 10\n F = F & i\nNext", "123"},
        {"For i = 1 To 3\n i = i + 1\n F = F & i\nNext", "24"},
        {"For i = 5 To 1\n F = \"ran\"\nNext\nF = F & i", "5"},
        {"For i = 1 To 10\n If i = 3 Then Exit For\nNext\nF = i", "3"},
        {"For i = 32766 To 32768\nNext\nF = TypeName(i) & i", "Long32769"},
        {"For i = 1 To 3\n For j = 1 To 3\n  If j = 2 Then Exit For\n  F = F & i & j & \" \"\n Next\nNext",
         "11 21 31 "},
    });
}

// A two-dimensional array is walked with the first index changing fastest: a(0,0), a(1,0), a(0,1),
// a(1,1) gives 1234. Writing a(2) = 9 inside the loop still yields 3 as the third item, yet a
// holds 9 afterwards.
TEST(Statements, ForEachWalksArraysInStorageOrder)
{
    CheckBodies({
        {"For Each x In Array(1, \"a\", 2.5)\n F = F & x & \",\"\nNext", "1,a,2.5,"},
        {"Dim a(1, 1)\na(0, 0) = 1 : a(1, 0) = 2 : a(0, 1) = 3 : a(1, 1) = 4\nFor Each x In a\n F = F & x\nNext",
         "1234"},
        {"For Each x In Array()\n F = \"ran\"\nNext\nF = F & \"done\"", "done"},
        {"a = Array(1, 2, 3)\nFor Each x In a\n a(2) = 9\n F = F & x\nNext\nF = F & a(2)", "1239"},
        {"For Each x In Split(\"a b c\")\n If x = \"b\" Then Exit For\nNext\nF = x", "b"},
    });
}

// Loop While tests after the body, so the body runs once even though i starts at 10. Exit Do
// leaves the Do that encloses a While...Wend, and Exit For leaves the For from inside an inner Do.
TEST(Statements, DoAndWhileLoops)
{
    CheckBodies({
        {"Do While i < 3\n i = i + 1\nLoop\nF = i", "3"},
        {"Do Until i >= 3\n i = i + 1\nLoop\nF = i", "3"},
        {"i = 10\nDo\n i = i + 1\nLoop While i < 3\nF = i", "11"},
        {"Do\n i = i + 1\nLoop Until i = 4\nF = i", "4"},
        {"Do\n i = i + 1\n If i = 5 Then Exit Do\nLoop\nF = i", "5"},
        {"While i < 4\n i = i + 2\nWend\nF = i", "4"},
        {"Do\n While True\n  Exit Do\n Wend\nLoop\nF = \"out\"", "out"},
        {"For k = 1 To 2\n Do\n  Exit For\n Loop\nNext\nF = k", "1"},
    });
}

TEST(Statements, ExitFunctionAndResult)
{
    CheckBodies({
        {"F = 1\nExit Function\nF = 2", "1"},
        {"For i = 1 To 3\n F = i\n If i = 2 Then Exit Function\nNext", "2"},
    });
}

// ReDim without Preserve clears the contents, so a(1) comes back Empty. Erase on a ReDim array
// leaves an array with no bounds, and UBound raises error 9. On a Dim array Erase keeps the bounds
// and empties the elements. Assigning an array gives a separate copy: b(0) = 9 leaves a(0) at 1.
TEST(Statements, ArraysReDimPreserveAndErase)
{
    CheckBodies({
        {"Dim a(2)\na(0) = \"x\" : a(2) = \"z\"\nF = UBound(a) & a(0) & a(1) & a(2)", "2xz"},
        {"Dim a(1, 2)\nF = UBound(a, 1) & UBound(a, 2)", "12"},
        {"Dim a()\nReDim a(2)\na(2) = 5\nReDim Preserve a(4)\nF = UBound(a) & \"/\" & a(2)", "4/5"},
        {"ReDim a(2)\na(1) = 5\nReDim a(3)\nF = \"[\" & a(1) & \"]\"", "[]"},
        {"ReDim a(1, 1)\na(1, 1) = 7\nReDim Preserve a(1, 3)\nF = a(1, 1) & UBound(a, 2)", "73"},
        {"ReDim a(2)\nErase a\nOn Error Resume Next\nx = UBound(a)\nF = Err.Number & IsArray(a)", "9True"},
        {"Dim a(2)\na(1) = 4\nErase a\nF = UBound(a) & \"[\" & a(1) & \"]\"", "2[]"},
        {"a = Array(1, 2)\nb = a\nb(0) = 9\nF = a(0) & b(0)", "19"},
        {"ReDim a(-1)\nF = UBound(a)", "-1"},
        {"a = Array(Array(1, 2), Array(3))\nF = a(0)(1) & UBound(a(1))", "20"},
    });
}

TEST(Statements, ArraysTakeUpToSixtyDimensions)
{
    TPinnedSettings pin;
    // n zeros joined with commas: zeros(3) is "0,0,0". So a(0,...,0) over 60 dimensions has
    // exactly one element.
    auto zeros = [](int n) { return QStringList(n, QStringLiteral("0")).join(u','); };
    TScript s;
    ASSERT_TRUE(s.Load(QStringLiteral("Function F()\nReDim a(%1)\na(%1) = 5\nF = a(%1) & UBound(a, 60)\nEnd Function")
                           .arg(zeros(60))));
    EXPECT_EQ(Show(s.Call(QStringLiteral("F"))), QStringLiteral("50"));
    // The 61-dimension ReDim fails at parse time with exactly one error 9 on the site.
    EXPECT_FALSE(s.Parse(QStringLiteral("ReDim b(%1)").arg(zeros(61))));
    ASSERT_EQ(s.site.errors.size(), 1u);
    EXPECT_EQ(s.site.errors[0].number, 9);
}

TEST(Statements, WithReachesOneObjectWithoutRepeatingIt)
{
    // Err is an object every script has; With works on any object.
    CheckBodies({
        {"On Error Resume Next\nErr.Raise 11\nWith Err\n F = .Number & \":\" & .Description\n .Clear\n F = F & \":\" & "
         ".Number\nEnd With",
         "11:Division by zero:0"},
    });
}

// Appending keeps value semantics: t still holds "a" after s grows. A number on the left becomes a
// String, and Null & Null stays Null.
TEST(Statements, StringAppendingInPlaceKeepsMeaning)
{
    CheckBodies({
        {"s = \"a\"\nFor i = 1 To 3\n s = s & i & \"-\"\nNext\nF = s", "a1-2-3-"},
        {"s = 5\ns = s & \"x\"\nF = s & TypeName(s)", "5xString"},
        {"s = Null\ns = s & Null\nF = IsNull(s)", "True"},
        {"s = \"a\"\nt = s\ns = s & \"b\"\nF = t & s", "aab"},
    });
}

// Undeclared names are created on use and read as Empty. Randomize works with or without Call.
// Rnd(0) repeats the last number drawn.
TEST(Statements, ImplicitVariablesAndCallForms)
{
    CheckBodies({
        {"z = 5\nF = z + 1", "6"},
        {"F = TypeName(neverSet)", "Empty"},
        {"F = Len(\"abc\")", "3"},
        {"Call Randomize(1)\nRandomize\nF = \"ok\"", "ok"},
        // The language's generator: a negative seed starts a known sequence.
        {"F = Rnd(-1) & \" \" & Rnd(0)", "0.224007 0.224007"},
    });
}

}  // namespace
}  // namespace lum::vbstest
