// The engine through its host interface: named items, parsing, states,
// routines called by name with arguments and results, errors reported once,
// re-entrant calls, the interrupt, limits and the dialogs.
#include "framework/core/exceptions.h"
#include "framework/system/scripted_services.h"
#include "tests/vbscript/fake_host.h"
#include "tests/vbscript/vbs_test_support.h"

#include <QThread>
#include <gtest/gtest.h>

#include <stdexcept>

namespace lum::vbstest {
namespace {

TVbsValue I(int v) { return TVbsValue::Integer(static_cast<int16_t>(v)); }
TVbsValue S(const char* v) { return TVbsValue::String(QString::fromUtf8(v)); }

// A report's script: items as the script host adds them, a script that
// counts rows in a script-level variable and routines for every rule.
class EngineTest : public ::testing::Test {
protected:
    // Items are added before any script text. Host is only visible, so scripts reach it as Host.X.
    // QRGLOBAL and Owner also expose their members as bare names, and QRGLOBAL is added first,
    // which the global-member checks in the first test rely on.
    void SetUp() override
    {
        host_ = new TFakeObject;
        host_->Property(QStringLiteral("Value"), I(1));
        // CallBack re-enters the engine: it calls the script's Twice with its first argument while
        // an outer call is still running. The script's Reenter uses it.
        host_->Method(QStringLiteral("CallBack"), [this](std::span<const TVbsValue> args) {
            // A dialog's button: the host calls the script while it runs.
            return s_.Call(QStringLiteral("Twice"), {args[0]});
        });
        global_ = new TFakeObject;
        global_->Property(QStringLiteral("Caption"), S("first"));
        owner_ = new TFakeObject;
        owner_->Property(QStringLiteral("Caption"), S("Old"));
        owner_->Property(QStringLiteral("Width"), I(100));
        owner_->Property(QStringLiteral("Left"), I(7));
        owner_->Property(QStringLiteral("Title"), S("Report"));
        ASSERT_EQ(s_.engine.AddNamedItem(QStringLiteral("Host"), host_, SCRIPTITEM_ISVISIBLE), S_OK);
        ASSERT_EQ(s_.engine.AddNamedItem(QStringLiteral("QRGLOBAL"), global_,
                                         SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS),
                  S_OK);
        ASSERT_EQ(s_.engine.AddNamedItem(QStringLiteral("Owner"), owner_,
                                         SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS),
                  S_OK);
    }
    // These drop the fixture's own references; the engine may still hold its own.
    void TearDown() override
    {
        host_->Release();
        global_->Release();
        owner_->Release();
    }

    TPinnedSettings pin_;
    TFakeObject* host_ = nullptr;
    TFakeObject* global_ = nullptr;
    TFakeObject* owner_ = nullptr;
    // Bundles the engine, a recording site whose errors and enter/leave counts the tests read, and
    // lastResult from the latest Call.
    TScript s_;
};

// Script-level statements here run when the engine starts, not when it is parsed. Error lines
// count from zero, so the blank first line of this raw string is 0 and Twice's Function line is
// 10.
const char* const kReportScript = R"(
Dim rows, started
rows = 0
started = "yes"

Function CountRow()
  rows = rows + 1
  CountRow = rows
End Function

Function Twice(ByVal x)
  x = x * 2
  Twice = x
End Function

Sub Bump(n)
  n = n + 1
End Sub

Function ByRefAndByVal()
  Dim a, b
  a = 1 : b = 5
  Bump a
  Bump (a)
  Call Bump(a)
  Twice b
  ByRefAndByVal = a & "," & b
End Function

Function ArrayItemByRef()
  Dim arr(2)
  arr(1) = 10
  Bump arr(1)
  ArrayItemByRef = arr(1)
End Function

Function SafeDivide(a, b)
  On Error Resume Next
  SafeDivide = a / b
  If Err.Number <> 0 Then SafeDivide = "Error " & Err.Number & ": " & Err.Description
End Function

Sub Raiser(n)
  Err.Raise n, "Lumeno", "Custom failure"
  rows = -100
End Sub

Function CatchFromCallee()
  On Error Resume Next
  Dim s
  s = "a"
  Raiser vbObjectError + 5
  s = s & "b"
  CatchFromCallee = s & "|" & (Err.Number - vbObjectError) & "|" & Err.Source & "|" & Err.Description
End Function

Function ErrClears()
  On Error Resume Next
  x = 1 / 0
  n = Err.Number
  Err.Clear
  ErrClears = n & "," & Err.Number
End Function

Function Grow(n)
  Dim a()
  ReDim a(1)
  a(0) = "x" : a(1) = "y"
  ReDim Preserve a(n)
  a(n) = "z"
  Grow = Join(a, ",") & "|" & UBound(a)
End Function

Function WithHost()
  With Host
    .Value = .Value + 5
    WithHost = .Value
  End With
End Function

Function GlobalMembers()
  Caption = "New"
  GlobalMembers = Caption & "," & Owner.Caption & "," & Width & "," & Left("abc", 1) & "," & Title
End Function

Function Reenter()
  Reenter = Host.CallBack(21)
End Function

Function Describe(a, b, c)
  Describe = TypeName(a) & ":" & a & "," & TypeName(b) & ":" & b & "," & TypeName(c)
End Function
)";

TEST_F(EngineTest, RoutinesAnswerThroughTheScriptDispatch)
{
    // Load leaves the engine started, so rows and started are already set before the calls.
    ASSERT_TRUE(s_.Load(QString::fromUtf8(kReportScript)));
    struct TRow {
        const char* routine;
        std::vector<TVbsValue> args;
        const char* result;
    };
    // Name lookup is case-insensitive, and "2.5" converts to a number, so twice gives 5. In
    // ByRefAndByVal, Bump a makes a 2, Bump (a) passes a copy and leaves it at 2, Call Bump(a)
    // makes it 3, and Twice b is ByVal, so b stays 5. ArrayItemByRef shows that an array element
    // is passed by reference too (10 to 11).
    const TRow rows[] = {
        {"Twice", {I(21)}, "42"},
        {"twice", {S("2.5")}, "5"},
        {"ByRefAndByVal", {}, "3,5"},
        {"ArrayItemByRef", {}, "11"},
        {"SafeDivide", {I(7), I(2)}, "3.5"},
        {"SafeDivide", {I(1), I(0)}, "Error 11: Division by zero"},
        {"CatchFromCallee", {}, "ab|5|Lumeno|Custom failure"},
        {"ErrClears", {}, "11,0"},
        {"Grow", {I(3)}, "x,y,,z|3"},
        {"WithHost", {}, "6"},
        {"GlobalMembers", {}, "New,Old,100,a,Report"},
        {"Reenter", {}, "42"},
        {"Describe", {I(1), S("a"), TVbsValue::Null()}, "Integer:1,String:a,Null"},
    };
    // CatchFromCallee: Raiser's error leaves it and the caller resumes at the next statement, so s
    // becomes "ab", and vbObjectError + 5 less vbObjectError is 5. Grow: Preserve keeps x and y,
    // a(2) stays empty and a(3) is z. GlobalMembers: Left("abc", 1) is the built-in "a", not
    // Owner's Left of 7, and bare Caption is QRGLOBAL's.
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.routine);
        EXPECT_EQ(Show(s_.Call(QString::fromUtf8(row.routine), row.args)), QString::fromUtf8(row.result));
        EXPECT_EQ(s_.lastResult, S_OK);
    }
    // Errors that On Error Resume Next handles inside the script, such as SafeDivide's division by
    // zero, never reach the site.
    EXPECT_TRUE(s_.site.errors.empty());
    // A global member found once is the first item's that has it.
    EXPECT_EQ(Show(global_->Get(QStringLiteral("Caption"))), QStringLiteral("New"));
    EXPECT_EQ(Show(owner_->Get(QStringLiteral("Caption"))), QStringLiteral("Old"));
}

TEST_F(EngineTest, ScriptLevelCodeRunsOnceAndItsVariablesLastBetweenCalls)
{
    ASSERT_TRUE(s_.Parse(QString::fromUtf8(kReportScript)));
    // Parsed, not started: routines are known, nothing has run.
    const TVbsRef<IVbsDispatch> d = s_.engine.GetScriptDispatch();
    // Lookup ignores case: COUNTROW finds CountRow.
    EXPECT_NE(d->GetIDsOfNames(QStringLiteral("COUNTROW")), DISPID_UNKNOWN);
    EXPECT_EQ(d->GetIDsOfNames(QStringLiteral("NoSuchRoutine")), DISPID_UNKNOWN);
    // A parsed but not started engine refuses calls, so script-level code never runs before Start.
    s_.Call(QStringLiteral("CountRow"));
    EXPECT_EQ(s_.lastResult, E_UNEXPECTED);

    ASSERT_TRUE(s_.Start());
    EXPECT_EQ(Show(s_.Call(QStringLiteral("CountRow"))), QStringLiteral("1"));
    EXPECT_EQ(Show(s_.Call(QStringLiteral("CountRow"))), QStringLiteral("2"));
    ASSERT_TRUE(s_.Start());  // starting again runs nothing again
    EXPECT_EQ(Show(s_.Call(QStringLiteral("CountRow"))), QStringLiteral("3"));

    // A text parsed while started runs at once and sees the same variables.
    ASSERT_TRUE(s_.Parse(QStringLiteral("rows = rows * 10\nFunction Rows2()\nRows2 = rows\nEnd Function")));
    // rows was 3, the new script-level line multiplied it by 10 as soon as it was parsed, and
    // Rows2 reads the same variable: 30.
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Rows2"))), QStringLiteral("30"));
    EXPECT_TRUE(s_.site.errors.empty());
}

TEST_F(EngineTest, TheHostsArgumentCountMustMatch)
{
    ASSERT_TRUE(s_.Load(QString::fromUtf8(kReportScript)));
    // Twice declares one parameter, so calling it with none gives error 450, which is reported to
    // the site.
    s_.Call(QStringLiteral("Twice"), {});
    EXPECT_EQ(s_.lastResult, SCRIPT_E_REPORTED);
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].number, 450);
    EXPECT_EQ(s_.site.errors[0].description,
              QStringLiteral("Wrong number of arguments or invalid property assignment: 'Twice'"));
    EXPECT_EQ(s_.site.errors[0].line, 10);  // the routine's own line
}

TEST_F(EngineTest, AnErrorInANestedCallIsReportedOnceWhenTheOutermostCallEnds)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Function Inner()",
        "  Inner = 1 / 0",
        "End Function",
        "Function Outer()",
        "  Outer = \"before\"",
        "  x = Host.Ask()",
        "  Outer = Outer & \" after \" & x",
        "End Function",
    })));
    int innerErrorsSeen = 0;
    TVbsResult innerResult = S_OK;
    // The error count is taken before and after calling Inner from inside the running Outer. It
    // stays 0 because the report waits until the outermost call returns.
    host_->Method(QStringLiteral("Ask"), [&](std::span<const TVbsValue>) {
        innerErrorsSeen = static_cast<int>(s_.site.errors.size());
        TVbsValue r = s_.Call(QStringLiteral("Inner"));
        innerResult = s_.lastResult;
        innerErrorsSeen = static_cast<int>(s_.site.errors.size());
        return S("answer");
    });
    // The host ignores the inner failure: the outer routine goes on.
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Outer"))), QStringLiteral("before after answer"));
    EXPECT_EQ(innerResult, DISP_E_EXCEPTION);
    EXPECT_EQ(innerErrorsSeen, 0);  // not yet: the outer call still runs
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].number, 11);
    EXPECT_EQ(s_.site.errors[0].line, 1);
}

TEST_F(EngineTest, AnInnerErrorThatTheHostPassesOnIsStillReportedOnce)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Function Inner()",
        "  Err.Raise 5",
        "End Function",
        "Function Outer()",
        "  Outer = Host.Ask()",
        "End Function",
    })));
    // Inner fails with error 5, and then the host throws its own exception, so Outer fails as
    // well. The site still gets exactly one error, and it is Inner's, not the host exception's.
    host_->Method(QStringLiteral("Ask"), [&](std::span<const TVbsValue>) -> TVbsValue {
        s_.Call(QStringLiteral("Inner"));
        throw Exception(QStringLiteral("The dialog failed"));
    });
    s_.Call(QStringLiteral("Outer"));
    EXPECT_EQ(s_.lastResult, SCRIPT_E_REPORTED);
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].number, 5);
    EXPECT_EQ(s_.site.errors[0].line, 1);
}

TEST_F(EngineTest, HostExceptionsOfAnyKindBecomeRuntimeErrors)
{
    host_->Method(QStringLiteral("ThrowsOurs"), [](std::span<const TVbsValue>) -> TVbsValue {
        throw EConvertError(QStringLiteral("'x' is not a valid number"));
    });
    host_->Method(QStringLiteral("ThrowsStd"),
                  [](std::span<const TVbsValue>) -> TVbsValue { throw std::runtime_error("disk on fire"); });
    host_->Method(QStringLiteral("ThrowsInt"), [](std::span<const TVbsValue>) -> TVbsValue { throw 42; });
    ASSERT_TRUE(s_.Load(Lines({
        "Function Try(name)",
        "  On Error Resume Next",
        "  Select Case name",
        "  Case \"ours\": Host.ThrowsOurs",
        "  Case \"std\": Host.ThrowsStd",
        "  Case \"int\": Host.ThrowsInt",
        "  End Select",
        "  Try = Err.Number & \"|\" & Err.Description",
        "End Function",
        "Sub Plain()",
        "  Host.ThrowsOurs",
        "End Sub",
    })));
    // Each kind of throw reaches the script as DISP_E_EXCEPTION: a library Exception, a
    // std::exception, or a plain value like 42. The description is the exception's message, or
    // names the method when the thrown value has no message.
    const QString code = QString::number(DISP_E_EXCEPTION);
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Try"), {S("ours")})), code + QStringLiteral("|'x' is not a valid number"));
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Try"), {S("std")})), code + QStringLiteral("|disk on fire"));
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Try"), {S("int")})),
              code + QStringLiteral("|Unknown exception in 'ThrowsInt'"));
    EXPECT_TRUE(s_.site.errors.empty());
    s_.Call(QStringLiteral("Plain"));
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].code, DISP_E_EXCEPTION);
    EXPECT_EQ(s_.site.errors[0].description, QStringLiteral("'x' is not a valid number"));
    EXPECT_EQ(s_.site.errors[0].line, 10);
}

TEST_F(EngineTest, ErrDescriptionOfAnArrayBoundIsTheSameForReadAndWrite)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Function Try(write)",
        "  Dim a(2)",
        "  On Error Resume Next",
        "  If write Then a(3) = 1 Else x = a(3)",
        "  Try = Err.Number & \"|\" & Err.Description",
        "End Function",
    })));
    // Dim a(2) holds indices 0 to 2, so a(3) is out of range both ways, with error 9 and the same
    // text.
    for (const bool write : {true, false}) {
        SCOPED_TRACE(write);
        EXPECT_EQ(Show(s_.Call(QStringLiteral("Try"), {TVbsValue::Boolean(write)})),
                  QStringLiteral("9|Subscript out of range"));
    }
    EXPECT_TRUE(s_.site.errors.empty());
}

TEST_F(EngineTest, MemberPutsAndCallsPassTheirKind)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Sub Run()",
        "  x = Host.Value",
        "  Host.Value = 9",
        "  Set Host.Value = Host",
        "  Host.Value",
        "End Sub",
    })));
    // With recording on, each call the engine makes on Host is kept with its flags. A read inside
    // an expression asks for property-get or method, a plain assignment is a put, Set is a put by
    // reference, and a bare statement is a method call.
    host_->SetRecording(true);
    s_.Call(QStringLiteral("Run"));
    ASSERT_TRUE(s_.site.errors.empty());
    const auto& calls = host_->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].flags, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
    EXPECT_EQ(calls[1].flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(Show(calls[1].args.back()), QStringLiteral("9"));
    EXPECT_EQ(calls[2].flags, DISPATCH_PROPERTYPUTREF);
    EXPECT_EQ(calls[3].flags, DISPATCH_METHOD);
    // Set Host.Value = Host left Host holding a reference to itself; clearing it breaks that cycle
    // before TearDown's Release.
    host_->Set(QStringLiteral("Value"), TVbsValue());  // it held itself
    host_->ClearCalls();
}

TEST_F(EngineTest, NamesResolveOncePerPlaceOfUse)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Function Loop1000()",
        "  For i = 1 To 1000",
        "    Host.Value = Host.Value + Width",
        "  Next",
        "  Loop1000 = Host.Value",
        "End Function",
    })));
    host_->SetRecording(false);
    const int hostBefore = host_->Lookups();
    const int ownerBefore = owner_->Lookups();
    // Host.Value starts at 1 and gains Owner's Width of 100 on each of 1000 passes: 1 + 100000 =
    // 100001.
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Loop1000"))), QStringLiteral("100001"));
    EXPECT_LE(host_->Lookups() - hostBefore, 3);  // one per "Host.Value" in the text
    // "Width" once, and the undeclared counter "i" once (an item might have
    // answered it), however often the loop runs.
    EXPECT_EQ(owner_->Lookups() - ownerBefore, 2);
}

TEST_F(EngineTest, TheInterruptStopsARunningScriptAtItsLine)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Function Forever()",
        "  On Error Resume Next",
        "  Do",
        "    n = n + 1",
        "  Loop",
        "End Function",
        "Function Deep(n)",
        "  Deep = Deep(n + 1)",
        "End Function",
    })));
    int polls = 0;
    s_.engine.SetInterruptCallback([&polls] { return ++polls > 1000; });
    s_.Call(QStringLiteral("Forever"));
    EXPECT_EQ(s_.lastResult, SCRIPT_E_REPORTED);
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].description, QStringLiteral("Script stopped"));
    EXPECT_EQ(s_.site.errors[0].line, 2);
    EXPECT_GT(polls, 1000);

    // From 800, the stop comes after 200 more polls. That is before Deep's unbounded recursion
    // hits another limit, so the second report also says the script stopped.
    polls = 800;
    s_.Call(QStringLiteral("Deep"), {I(0)});
    ASSERT_EQ(s_.site.errors.size(), 2u);
    EXPECT_EQ(s_.site.errors[1].description, QStringLiteral("Script stopped"));
}

TEST_F(EngineTest, LimitsGiveErrorsInsteadOfExhaustingTheMachine)
{
    // The limits are small so that each case of Try goes past one. Case 1 doubles "ab" twenty
    // times, case 2 asks for 1001 characters, case 3 makes 1001 elements, case 5 gives 1200
    // characters and case 6 gives 1201 (Join's default space separator), and case 7 nests Array a
    // hundred times. Down recurses past 50 calls.
    s_.engine.Limits().maxStringLength = 1000;
    s_.engine.Limits().maxArrayElements = 1000;
    s_.engine.Limits().maxCallDepth = 50;
    ASSERT_TRUE(s_.Load(Lines({
        "Function Try(what)",
        "  On Error Resume Next",
        "  Select Case what",
        "  Case 1: s = \"ab\" : For i = 1 To 20 : s = s & s : Next",
        "  Case 2: s = String(1001, \"x\")",
        "  Case 3: ReDim a(1000)",
        "  Case 4: Try = Down(0)",
        "  Case 5: s = Replace(String(600, \"a\"), \"a\", \"bb\")",
        "  Case 6: s = Join(Array(String(600, \"a\"), String(600, \"a\")))",
        "  Case 7: a = Array(1) : For i = 1 To 100 : a = Array(a) : Next",
        "  End Select",
        "  Try = Err.Number",
        "End Function",
        "Function Down(n)",
        "  Down = Down(n + 1)",
        "End Function",
    })));
    for (int what = 1; what <= 7; ++what) {
        SCOPED_TRACE(what);
        // VBScript's error numbers: 7 is Out of memory and 28 is Out of stack space.
        const QString expected = what == 4 ? QStringLiteral("28") : QStringLiteral("7");
        EXPECT_EQ(Show(s_.Call(QStringLiteral("Try"), {I(what)})), expected);
    }
    EXPECT_TRUE(s_.site.errors.empty());
}

TEST(EngineStack, RecursionStopsBeforeASmallThreadStackRunsOut)
{
    TPinnedSettings pin;
    std::vector<TVbsScriptError> errors;
    std::unique_ptr<QThread> thread(QThread::create([&errors] {
        TScript s;
        s.engine.Limits().maxCallDepth = 100000;
        s.Load(Lines({"Function Deep(n)", "  Deep = Len(CStr(n)) + Deep((n + 1) * 1)", "End Function"}));
        s.Call(QStringLiteral("Deep"), {TVbsValue::Integer(0)});
        errors = s.site.errors;
    }));
    // 1u << 20 bytes is 1 MiB.
    thread->setStackSize(1u << 20);
    thread->start();
    // A crash or hang fails the test here, after at most a minute.
    ASSERT_TRUE(thread->wait(60000));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 28);
    EXPECT_EQ(errors[0].line, 1);
}

TEST_F(EngineTest, StatesGuardWhatMayHappenWhen)
{
    // A bare engine has no site set, so it stays uninitialised and refuses both text and items.
    TVbsEngine bare;
    EXPECT_EQ(bare.GetScriptState(), SCRIPTSTATE_UNINITIALIZED);
    EXPECT_EQ(bare.ParseScriptText(QStringLiteral("x = 1")), E_UNEXPECTED);
    EXPECT_EQ(bare.AddNamedItem(QStringLiteral("Host"), host_, SCRIPTITEM_ISVISIBLE), E_UNEXPECTED);

    EXPECT_EQ(s_.engine.GetScriptState(), SCRIPTSTATE_INITIALIZED);
    // Item names ignore case, so "host" collides with the fixture's Host.
    EXPECT_EQ(s_.engine.AddNamedItem(QStringLiteral("host"), host_, SCRIPTITEM_ISVISIBLE), E_INVALIDARG);
    ASSERT_TRUE(s_.Load(QString::fromUtf8(kReportScript)));
    EXPECT_EQ(s_.engine.GetScriptState(), SCRIPTSTATE_STARTED);
    const TVbsRef<IVbsDispatch> d = s_.engine.GetScriptDispatch();
    EXPECT_EQ(s_.engine.Close(), S_OK);
    EXPECT_EQ(s_.engine.GetScriptState(), SCRIPTSTATE_CLOSED);
    // A dispatch taken before Close no longer finds routines after it.
    EXPECT_EQ(d->GetIDsOfNames(QStringLiteral("Twice")), DISPID_UNKNOWN);
    EXPECT_EQ(s_.engine.ParseScriptText(QStringLiteral("x = 1")), E_UNEXPECTED);
    EXPECT_EQ(s_.engine.SetScriptState(SCRIPTSTATE_STARTED), E_UNEXPECTED);
}

TEST_F(EngineTest, ACloseDuringACallWaitsForTheOutermostCall)
{
    // CloseEngine closes the engine from inside a host call. Run still finishes, including its
    // call to Twice, and only after that is the state closed and later calls fail.
    host_->Method(QStringLiteral("CloseEngine"), [this](std::span<const TVbsValue>) {
        s_.engine.Close();
        return TVbsValue();
    });
    ASSERT_TRUE(s_.Load(Lines({
        "Function Run()",
        "  Host.CloseEngine",
        "  Run = \"still running \" & Twice(2)",
        "End Function",
        "Function Twice(x)",
        "  Twice = x * 2",
        "End Function",
    })));
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Run"))), QStringLiteral("still running 4"));
    EXPECT_EQ(s_.engine.GetScriptState(), SCRIPTSTATE_CLOSED);
    s_.Call(QStringLiteral("Run"));
    EXPECT_EQ(s_.lastResult, E_UNEXPECTED);
}

TEST_F(EngineTest, EveryEntryIsAnnouncedToTheSite)
{
    ASSERT_TRUE(s_.Load(QString::fromUtf8(kReportScript)));
    const int enters = s_.site.enters;
    // Reenter enters the engine once from the test and once more when the host's CallBack calls
    // Twice, so there are two entries, each matched by a leave.
    s_.Call(QStringLiteral("Reenter"));
    EXPECT_EQ(s_.site.enters - enters, 2);
    EXPECT_EQ(s_.site.enters, s_.site.leaves);
}

TEST_F(EngineTest, ACompileErrorLeavesTheEngineAsItWas)
{
    ASSERT_TRUE(s_.Load(QString::fromUtf8(kReportScript)));
    EXPECT_FALSE(s_.Parse(QStringLiteral("Function Twice(x)\nTwice = 0\nEnd Function\nrows = 99\nx = (")));
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].line, 4);
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Twice"), {I(4)})), QStringLiteral("8"));
    EXPECT_EQ(Show(s_.Call(QStringLiteral("CountRow"))), QStringLiteral("1"));
}

TEST_F(EngineTest, LinesCountFromTheStartLineGiven)
{
    ASSERT_EQ(s_.engine.ParseScriptText(QStringLiteral("x = 1\n\nx = (1"), 10), SCRIPT_E_REPORTED);
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].line, 12);
    EXPECT_EQ(s_.site.errors[0].character, 6);
}

TEST_F(EngineTest, OptionExplicitAndImplicitVariables)
{
    ASSERT_TRUE(s_.Load(Lines({
        "Function SetsLocal()",
        "  temp = 5",
        "  SetsLocal = temp",
        "End Function",
        "Function ReadsLocal()",
        "  ReadsLocal = TypeName(temp)",
        "End Function",
    })));
    // Without Option Explicit, a name assigned in a routine without Dim is local to that routine,
    // so ReadsLocal sees temp as Empty.
    EXPECT_EQ(Show(s_.Call(QStringLiteral("SetsLocal"))), QStringLiteral("5"));
    EXPECT_EQ(Show(s_.Call(QStringLiteral("ReadsLocal"))), QStringLiteral("Empty"));
    ASSERT_TRUE(s_.Parse(Lines({"Option Explicit", "Dim declared", "Function Strict()", "  declared = 1",
                                "  undeclared = 2", "End Function"})));
    s_.Call(QStringLiteral("Strict"));
    ASSERT_EQ(s_.site.errors.size(), 1u);
    EXPECT_EQ(s_.site.errors[0].description, QStringLiteral("Variable is undefined: 'undeclared'"));
    EXPECT_EQ(s_.site.errors[0].line, 4);
}

TEST_F(EngineTest, MsgBoxAndInputBoxGoThroughTheUserInteractionServices)
{
    auto ui = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices* scripted = ui.get();
    // The scope installs the scripted services for this test. Answers are used in the order the
    // script asks: Yes for MsgBox, "Smith" for the first InputBox, and nullopt, a cancelled box,
    // which the script sees as Empty.
    TUiScope scope(std::move(ui));
    scripted->QueueMessageResult(IDYES);
    scripted->QueueInput(QStringLiteral("Smith"));
    scripted->QueueInput(std::nullopt);
    ASSERT_TRUE(s_.Load(Lines({
        "Function Ask()",
        "  answer = MsgBox(\"Print all?\", vbYesNo + vbQuestion, \"Report\")",
        "  name = InputBox(\"Customer?\", \"Find\", \"A\")",
        "  again = InputBox(\"Again?\")",
        "  Ask = answer & \"|\" & name & \"|\" & IsEmpty(again)",
        "End Function",
    })));
    // IDYES is 6, and vbYesNo + vbQuestion must arrive at the services as MB_YESNO |
    // MB_ICONQUESTION.
    EXPECT_EQ(Show(s_.Call(QStringLiteral("Ask"))), QStringLiteral("6|Smith|True"));
    ASSERT_EQ(scripted->Messages().size(), 1);
    EXPECT_EQ(scripted->Messages()[0].text, QStringLiteral("Print all?"));
    EXPECT_EQ(scripted->Messages()[0].caption, QStringLiteral("Report"));
    EXPECT_EQ(scripted->Messages()[0].flags, MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(scripted->InputBoxes().size(), 2);
    EXPECT_EQ(scripted->InputBoxes()[0].title, QStringLiteral("Find"));
    EXPECT_EQ(scripted->InputBoxes()[0].defaultText, QStringLiteral("A"));
    EXPECT_TRUE(scripted->AllAnswersUsed());
}

// A host object that counts the live instances, so that a cycle that keeps
// one alive shows here and not only to the leak checker.
class TCountedObject : public TFakeObject {
public:
    TCountedObject() { ++live; }
    ~TCountedObject() override { --live; }
    // Shared by all instances: each constructor adds one and each destructor takes one away.
    static int live;
};
int TCountedObject::live = 0;

TEST(EngineCycles, AThousandStartParseCallCloseCyclesReleaseEverything)
{
    TPinnedSettings pin;
    for (int i = 0; i < 1000; ++i) {
        TRecordingSite site;
        TVbsEngine engine;
        ASSERT_EQ(engine.SetScriptSite(&site), S_OK);
        auto* owner = new TCountedObject;
        owner->Property(QStringLiteral("Count"), TVbsValue::Integer(0));
        engine.AddNamedItem(QStringLiteral("Owner"), owner, SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS);
        // The test keeps no reference after this, so Owner lives only as long as the engine and
        // the script's variables hold it: keep, list, and o inside Run. Closing the engine must
        // release all of these, or live stays above 0.
        owner->Release();
        ASSERT_EQ(engine.ParseScriptText(Lines({
                      "Dim keep, list",
                      "Set keep = Owner",
                      "list = Array(\"a\", Owner, Array(1, 2))",
                      "Function Run(n)",
                      "  Count = Count + n",
                      "  Set o = Owner",
                      "  s = String(100, \"x\") & n",
                      "  Run = Len(s) + Count",
                      "End Function",
                  })),
                  S_OK);
        ASSERT_EQ(engine.SetScriptState(SCRIPTSTATE_STARTED), S_OK);
        const TVbsRef<IVbsDispatch> d = engine.GetScriptDispatch();
        const TVbsValue arg = TVbsValue::Integer(static_cast<int16_t>(i % 10));
        TVbsValue result;
        TVbsExcepInfo excep;
        ASSERT_EQ(
            d->Invoke(d->GetIDsOfNames(QStringLiteral("Run")), DISPATCH_METHOD, std::span(&arg, 1), result, excep),
            S_OK);
        ASSERT_EQ(engine.Close(), S_OK);
        ASSERT_TRUE(site.errors.empty());
    }
    EXPECT_EQ(TCountedObject::live, 0);
}

}  // namespace
}  // namespace lum::vbstest
