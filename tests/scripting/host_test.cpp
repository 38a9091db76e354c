// The script host: its items, starting the engine, calling routines, and
// every script error shown once as one box that names the line.
#include "framework/core/properties.h"
#include "scripting/invoke.h"
#include "scripting/script_site.h"
#include "scripting/vcl2_dispatch.h"
#include "tests/scripting/script_fixture.h"

namespace lum::test {

namespace {

// A component whose adapter fails in every way C++ can.
class TThrower : public TComponent {
    // TThrower has no behaviour of its own. It exists so that the registry can tie its class to
    // TThrowerInvoke, which does all the failing.
    LUM_OBJECT(TThrower, TComponent)
public:
    using TComponent::TComponent;
};

// This is the adapter that scripts reach for a TThrower. It reports a single member, fail, and
// every call to it throws. The first argument picks which kind of exception is thrown, so one
// routine can drive every failure path.
class TThrowerInvoke : public TInvoke {
    LUM_OBJECT(TThrowerInvoke, TInvoke)
public:
    using TInvoke::TInvoke;
    // The name comparison is exact, so only the lower-case spelling fail is reported as a member.
    bool HasMember(const QString& name) const override { return name == QLatin1String("fail"); }
    bool Invoke(TInvokeKind, const QString&, std::span<const TVbsValue> args, TVbsValue&) override
    {
        // No argument, or any value other than 1, 2 or 3, falls to the default case. For example,
        // kind 0 from the test throws EInvalidOperation.
        switch (args.empty() ? 0 : args[0].IntegralValue()) {
        case 1: throw std::runtime_error("host failure");
        case 2: throw std::bad_alloc();
        // An int is thrown rather than a std::exception, so the error carries no text of its own;
        // the test expects it to appear as Unknown exception in 'fail'.
        case 3: throw 42;
        default: throw EInvalidOperation(QStringLiteral("Cannot do that now"));
        }
    }
};

// Both classes are registered here, at file scope. The link from TThrower to its adapter is made
// only inside the test that needs it, and is undone when that test ends.
LUM_REGISTER(TThrower)
LUM_REGISTER(TThrowerInvoke)

// A box's text as the host writes it.
QString ErrorBox(const char* description, int shownLine, const char* lineText)
{
    // shownLine is passed as the user sees it, counted from one, which is one more than the
    // zero-based line stored in an error. The three parts are joined with CRLF under the Script
    // Error heading.
    return QStringLiteral("Script Error\r\n%1\r\nAt line %2\r\n%3")
        .arg(QString::fromUtf8(description))
        .arg(shownLine)
        .arg(QString::fromUtf8(lineText));
}

}  // namespace

using HostTest = ScriptTest;

TEST_F(HostTest, TheTextsOfTheHostsErrors)
{
    TQRScriptError e;
    e.description = QStringLiteral("Division by zero");
    e.line = 0;
    e.lineText = QStringLiteral("x = 1 / 0");
    EXPECT_EQ(ScriptErrorMessage(e), QStringLiteral("Script Error\r\nDivision by zero\r\nAt line 1\r\nx = 1 / 0"));
    e.description = QStringLiteral("100% wrong %1");  // taken as it is
    e.line = 41;
    EXPECT_EQ(ScriptErrorMessage(e), QStringLiteral("Script Error\r\n100% wrong %1\r\nAt line 42\r\nx = 1 / 0"));
    // The duplicate message has two spaces before the colon, and the expected string keeps them
    // exactly.
    EXPECT_EQ(DuplicateDispatchMessage(QStringLiteral("Owner")),
              QStringLiteral("A Dispatch object with the same name  : Owner is already installed."));
    EXPECT_EQ(DispatchNotFoundMessage(QStringLiteral("Nobody")),
              QStringLiteral("The requested object is not found : Nobody"));
}

// ScriptLine picks a zero-based line from the text, treating LF, CRLF and a lone CR alike as a
// line end. A line past the end, a negative line or an empty text gives an empty string.
TEST_F(HostTest, ALineOfTheScriptCountsFromZeroWhateverItsLineEnds)
{
    struct Case {
        const char* text;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {"a\nb\nc", 1, "b"},   {"a\r\nb\r\nc", 2, "c"}, {"a\rb", 1, "b"},
        {"a\r\n\r\nc", 1, ""}, {"a\nb", 2, ""},         {"a\nb\n", 2, ""},
        {"", 0, ""},           {"only", 0, "only"},     {"a\nb", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScriptLine(QString::fromUtf8(c.text), c.line), QString::fromUtf8(c.expected));
    }
}

// ---- items

TEST_F(HostTest, ANewHostHoldsItselfAsScriptWithItsGlobalMembersOff)
{
    // A null owner is accepted. The host still holds itself as item 0, named Script, with its
    // members not global, and it builds no engine until first use.
    TQRScript script(nullptr);
    ASSERT_EQ(script.Items().Count(), 1);
    EXPECT_EQ(script.Items().Name(0), QStringLiteral("Script"));
    EXPECT_FALSE(script.Items().Item(0).globalMembers);
    // NativeObject returns the wrapped C++ object, so this proves that item 0 wraps the host
    // itself.
    EXPECT_EQ(script.Items().Item(0).dispatch->NativeObject(), &script);
    EXPECT_FALSE(script.HasEngine());
}

// Item names are matched without regard to case. OWNER therefore clashes with the fixture's Owner
// item, and the add throws EQRDuplicateDispatch.
TEST_F(HostTest, AddingANameTwiceIsRefusedAndTheFirstItemStays)
{
    Host("Function F()\nF = Owner.Name\nEnd Function");
    const TVbsValue other = TQRVcl2Dispatch::Wrap(report_);
    try {
        host_->AddDispatch(QStringLiteral("OWNER"), other.AsObject(), true);
        FAIL() << "no exception";
    } catch (const EQRDuplicateDispatch& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A Dispatch object with the same name  : OWNER is already installed."));
    }
    // F reads through Owner, so getting frmReport proves the original item, and not report_, is
    // still bound.
    EXPECT_EQ(Show(Call(QStringLiteral("F"))), QStringLiteral("frmReport"));
}

// GetDispatch looks in the program-wide list before the host's own items, ignoring case. qrglobal
// finds the program's QRGLOBAL entry, whose members are global.
TEST_F(HostTest, TheProgramWideItemsComeFirstAndAnUnknownNameIsAnError)
{
    Host("");
    EXPECT_EQ(host_->GetDispatch(QStringLiteral("qrglobal")).dispatch.Get(),
              ProgramDispatchList().Find(QStringLiteral("QRGLOBAL"))->dispatch.Get());
    EXPECT_TRUE(host_->GetDispatch(QStringLiteral("QRGLOBAL")).globalMembers);
    EXPECT_EQ(host_->GetDispatch(QStringLiteral("owner")).dispatch->NativeObject(), form_);
    // A host's own item of the same name is not reached.
    const TVbsValue other = TQRVcl2Dispatch::Wrap(report_);
    // Adding a host item named QRGLOBAL raises no duplicate error. The lookup below still returns
    // the program-wide entry.
    host_->AddDispatch(QStringLiteral("QRGLOBAL"), other.AsObject(), false);
    EXPECT_EQ(host_->GetDispatch(QStringLiteral("QRGLOBAL")).dispatch.Get(),
              ProgramDispatchList().Find(QStringLiteral("QRGLOBAL"))->dispatch.Get());
    // An unknown name throws EQRDispatchObjectNotFound rather than returning an empty item.
    try {
        host_->GetDispatch(QStringLiteral("Nobody"));
        FAIL() << "no exception";
    } catch (const EQRDispatchObjectNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The requested object is not found : Nobody"));
    }
}

TEST_F(HostTest, TheSiteGivesTheObjectOfAnItemOnlyWhenAskedForSomething)
{
    Host("");
    TQRActiveScriptSite site(host_);
    TVbsRef<IVbsDispatch> object(host_->Items().Item(0).dispatch.Get());
    // typeInfo starts as a non-null address so that the test can see it being cleared.
    void* typeInfo = &site;
    // A mask of 0 asks for nothing and is refused with E_INVALIDARG. Both out-parameters are still
    // cleared, including the object that was seeded with item 0.
    EXPECT_EQ(site.GetItemInfo(QStringLiteral("Owner"), 0, &object, &typeInfo), E_INVALIDARG);
    EXPECT_FALSE(object);
    EXPECT_EQ(typeInfo, nullptr);
    // With both flags set, the call returns S_OK and the Owner object, while typeInfo is set to
    // null.
    EXPECT_EQ(site.GetItemInfo(QStringLiteral("Owner"), SCRIPTINFO_IUNKNOWN | SCRIPTINFO_ITYPEINFO, &object, &typeInfo),
              S_OK);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->NativeObject(), form_);
    EXPECT_EQ(typeInfo, nullptr);  // our objects carry no type information
}

// ---- the engine's life

TEST_F(HostTest, TheEngineIsBuiltOnFirstUseAndDroppedByEveryChange)
{
    // n is a script-level variable, so the counter shows whether the engine survived. It keeps
    // counting while the engine lives and starts again at 1 after a rebuild.
    Host("Dim n\nFunction Count()\nn = n + 1\nCount = n\nEnd Function");
    EXPECT_FALSE(host_->HasEngine());
    EXPECT_EQ(Show(Call(QStringLiteral("Count"))), QStringLiteral("1"));
    // The lower-case name reaches the same function, because routine names ignore case.
    EXPECT_EQ(Show(Call(QStringLiteral("count"))), QStringLiteral("2"));
    // The same text keeps the engine and the script's variables.
    host_->SetScript(host_->Script());
    // Setting an identical text is no change, so the engine built by the first call is kept.
    EXPECT_TRUE(host_->HasEngine());
    EXPECT_EQ(Show(Call(QStringLiteral("Count"))), QStringLiteral("3"));
    // A new item rebuilds it from scratch.
    const TVbsValue report = TQRVcl2Dispatch::Wrap(report_);
    // AddDispatch drops the engine. The next call builds a new one, and n restarts at 1.
    host_->AddDispatch(QStringLiteral("Report"), report.AsObject(), false);
    EXPECT_FALSE(host_->HasEngine());
    EXPECT_EQ(Show(Call(QStringLiteral("Count"))), QStringLiteral("1"));
    // Appending a single newline counts as a different text, so even this drops the engine.
    host_->SetScript(host_->Script() + QStringLiteral("\n"));
    EXPECT_FALSE(host_->HasEngine());
    // Reset removes the added Report item, leaving only Script, and keeps no engine.
    host_->Reset();
    EXPECT_EQ(host_->Items().Count(), 1);
    EXPECT_FALSE(host_->HasEngine());
}

// With no text there is nothing to run. RunFunction overwrites the stale value with Empty, no
// engine is built and no box appears.
TEST_F(HostTest, AnEmptyScriptDoesNothingAndGivesEmpty)
{
    Host("");
    TVbsValue result = S("stale");
    host_->RunFunction(QStringLiteral("InitializeReport"), result);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_FALSE(host_->HasEngine());
    EXPECT_TRUE(Call(QStringLiteral("InitializeReport")).IsEmpty());
    EXPECT_FALSE(host_->ProcedureExists(QStringLiteral("InitializeReport")));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(HostTest, RoutinesAreFoundWithoutRegardToCaseAndAnUnknownOneIsNoError)
{
    Host({"Function InitializeReport()", "  InitializeReport = False", "End Function", "Sub Detail1_BeforePrint()",
          "End Sub"});
    EXPECT_TRUE(host_->ProcedureExists(QStringLiteral("initializereport")));
    EXPECT_TRUE(host_->ProcedureExists(QStringLiteral("DETAIL1_BEFOREPRINT")));
    EXPECT_FALSE(host_->ProcedureExists(QStringLiteral("Detail1_AfterPrint")));
    EXPECT_EQ(Show(Call(QStringLiteral("INITIALIZEREPORT"))), QStringLiteral("False"));
    // An unknown routine gives Empty and shows no box, unlike a script error.
    EXPECT_TRUE(Call(QStringLiteral("NoSuchRoutine")).IsEmpty());
    TVbsValue result;
    host_->RunFunction(QStringLiteral("InitializeReport"), result);
    EXPECT_EQ(Show(result), QStringLiteral("False"));
    host_->RunProcedure(QStringLiteral("Detail1_BeforePrint"));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

// An array argument is spread into separate parameters, in order. A single non-array value is one
// argument. Empty or Null means no arguments at all, so None, which takes none, still runs.
TEST_F(HostTest, ArgumentsArriveInArrayOrderAndEmptyOrNullPassesNone)
{
    Host({"Function Two(a, b)", "  Two = TypeName(a) & \":\" & a & \",\" & TypeName(b) & \":\" & b", "End Function",
          "Function One(a)", "  One = TypeName(a)", "End Function", "Function None()", "  None = \"none\"",
          "End Function"});
    EXPECT_EQ(Show(Call(QStringLiteral("Two"), Array({TVbsValue::Integer(1), S("a")}))),
              QStringLiteral("Integer:1,String:a"));
    EXPECT_EQ(Show(Call(QStringLiteral("One"), TVbsValue::Boolean(true))), QStringLiteral("Boolean"));
    EXPECT_EQ(Show(Call(QStringLiteral("One"), S("x"))), QStringLiteral("String"));
    EXPECT_EQ(Show(Call(QStringLiteral("None"), TVbsValue())), QStringLiteral("none"));
    EXPECT_EQ(Show(Call(QStringLiteral("None"), TVbsValue::Null())), QStringLiteral("none"));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

// ---- errors

TEST_F(HostTest, ASyntaxErrorIsShownOnceAndLeavesTheHostEmptyAndReset)
{
    // The unclosed expression fails when the text is parsed, before any routine exists, so
    // ProcedureExists already reports false.
    Host({"Function F()", "  F = (1 + ", "End Function"});
    ExpectBox();
    EXPECT_FALSE(host_->ProcedureExists(QStringLiteral("F")));
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Script Error\r\n"))) << LastBox().toStdString();
    EXPECT_TRUE(LastBox().endsWith(QStringLiteral("\r\nAt line 2\r\n  F = (1 + "))) << LastBox().toStdString();
    // kMbIconMask keeps only the icon bits of the message flags, and those must be the error icon.
    EXPECT_EQ(ui_->Messages().back().flags & kMbIconMask, MB_ICONERROR);
    // Once the box is shown, the text is cleared and the engine dropped.
    EXPECT_TRUE(host_->Script().isEmpty());
    EXPECT_FALSE(host_->HasEngine());
    EXPECT_EQ(host_->LastError(), nullptr);  // shown and forgotten
    // Reset ran: only "Script" is left.
    ASSERT_EQ(host_->Items().Count(), 1);
    EXPECT_EQ(host_->Items().Name(0), QStringLiteral("Script"));
    // Nothing more happens until a new text comes.
    EXPECT_FALSE(host_->ProcedureExists(QStringLiteral("F")));
    // Calls on the cleared host give Empty and add no second box.
    EXPECT_TRUE(Call(QStringLiteral("F")).IsEmpty());
    EXPECT_EQ(BoxTexts().size(), 1);
}

TEST_F(HostTest, ARuntimeErrorShowsItsLineCountedFromOneAndItsText)
{
    Host({"Function Ratio(a)", "  Dim x", "  x = 1 / a", "  Ratio = x", "End Function"});
    EXPECT_EQ(Show(Call(QStringLiteral("Ratio"), TVbsValue::Integer(4))), QStringLiteral("0.25"));
    ExpectBox();
    EXPECT_TRUE(Call(QStringLiteral("Ratio"), TVbsValue::Integer(0)).IsEmpty());
    EXPECT_EQ(BoxTexts(), QStringList{ErrorBox("Division by zero", 3, "  x = 1 / a")});
    // The text is gone: the next call does nothing and shows nothing.
    EXPECT_TRUE(host_->Script().isEmpty());
    // The error cleared the text, so even a valid argument now gives Empty and shows nothing.
    EXPECT_TRUE(Call(QStringLiteral("Ratio"), TVbsValue::Integer(4)).IsEmpty());
    EXPECT_EQ(BoxTexts().size(), 1);
}

TEST_F(HostTest, TheErrorEventSeesTheStoredErrorWithItsPlace)
{
    Host({"Sub Go()", "  Err.Raise 5", "End Sub"});
    TQRScriptError seen;
    int calls = 0;
    // OnError fires while the error is still stored, so the handler can copy LastError. It must be
    // called once, with the host as sender.
    host_->OnError = TNotifyEvent::FromFunction([&](TObject* sender) {
        ++calls;
        EXPECT_EQ(sender, host_);
        ASSERT_NE(host_->LastError(), nullptr);
        seen = *host_->LastError();
    });
    ExpectBox();
    Call(QStringLiteral("Go"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.line, 1);
    // Err starts after two leading spaces, so a character of 2 is a zero-based column.
    EXPECT_EQ(seen.character, 2);
    EXPECT_EQ(seen.lineText, QStringLiteral("  Err.Raise 5"));
    EXPECT_EQ(seen.description, QStringLiteral("Invalid procedure call or argument"));
    EXPECT_EQ(seen.source, QStringLiteral("VBScript runtime error"));
    // The constant is above the int32_t range, so it is cast to compare with the signed code
    // field.
    EXPECT_EQ(seen.code, static_cast<int32_t>(0x800A0005));
}

TEST_F(HostTest, ScriptLevelStatementsThatFailAreShownAndNoRoutineRuns)
{
    // The statement outside any routine runs when the engine loads the text. The division
    // therefore fails before F is called, the box names the text's second line, and F never runs.
    Host({"Dim ran", "x = 1 / 0", "Function F()", "  ran = True", "  F = 1", "End Function"});
    ExpectBox();
    EXPECT_TRUE(Call(QStringLiteral("F")).IsEmpty());
    EXPECT_EQ(BoxTexts(), QStringList{ErrorBox("Division by zero", 2, "x = 1 / 0")});
}

TEST_F(HostTest, ARoutineCalledWithTheWrongArgumentCountIsError450NamingIt)
{
    Host({"Function Twice(a)", "  Twice = a * 2", "End Function"});
    ExpectBox();
    EXPECT_TRUE(Call(QStringLiteral("Twice")).IsEmpty());
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(LastBox(),
              ErrorBox("Wrong number of arguments or invalid property assignment: 'Twice'", 1, "Function Twice(a)"));
}

TEST_F(HostTest, EveryKindOfFailureBecomesOneBoxAndNeverAnException)
{
    struct Case {
        const char* why;
        const char* body;
        const char* description;
    };
    const Case cases[] = {
        {"an unknown class", "Set x = getinstance(\"NoSuchThing\")", "Class not created NoSuchThing"},
        {"an unknown member", "x = QRLabel1.NoSuchMember",
         "Object doesn't support this property or method: 'NoSuchMember'"},
        {"a wrong property kind", "Set QRLabel1.Font = QReport1", "Type mismatch: 'Font'"},
        {"a non-object into an object property", "QRLabel1.Font = 5", "Type mismatch: 'Font'"},
        {"a program error", "x = Query1.field(\"name\")", "Field 'name' not found"},
        {"a read-only member written", "Query1.field(\"name\") = 1",
         "Can't set fields value. The Fields are readonly."},
        {"an adapter method that is not there", "QRLabel1.Caption",
         "Object doesn't support this property or method: 'Caption'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The host is given the text afresh for each case, because the previous error cleared it.
        Host(Lines({"Sub Go()", c.body, "End Sub"}));
        ExpectBox();
        // This checks that no C++ exception leaves Call; the failure arrives only as a box.
        EXPECT_NO_THROW(Call(QStringLiteral("Go")));
        ASSERT_FALSE(BoxTexts().isEmpty());
        EXPECT_EQ(LastBox(), ErrorBox(c.description, 2, c.body));
    }
    // There is exactly one box per case, so no failure was shown twice.
    EXPECT_EQ(BoxTexts().size(), static_cast<qsizetype>(std::size(cases)));
}

TEST_F(HostTest, AnExceptionOfAnyTypeInTheProgramBecomesOneBox)
{
    // The program's registry as start-up left it comes back after the test.
    struct TRegistryScope {
        // The registry is copied before the test changes it and assigned back in the destructor,
        // so the registration below does not reach later tests, however this one ends.
        TInvokeRegistry saved = InvokeRegistry();
        ~TRegistryScope() { InvokeRegistry() = saved; }
    } registryScope;
    // From here on, any TThrower reached by a script is called through TThrowerInvoke.
    InvokeRegistry().Register<TThrowerInvoke>(TThrower::StaticClass());
    (new TThrower(form_))->SetName(QStringLiteral("Thrower1"));
    struct Case {
        int kind;
        const char* description;
    };
    // Kind 0 throws EInvalidOperation, whose message is shown as it is. The two std exceptions
    // show their what() text. An int carries no text and becomes Unknown exception, naming the
    // member.
    const Case cases[] = {
        {0, "Cannot do that now"},
        {1, "host failure"},
        {2, "std::bad_alloc"},
        {3, "Unknown exception in 'fail'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Host({"Sub Go(kind)", "  Thrower1.fail kind", "End Sub"});
        ExpectBox();
        // TVbsValue::Integer is given an int16_t, so kind is narrowed explicitly.
        EXPECT_NO_THROW(Call(QStringLiteral("Go"), TVbsValue::Integer(static_cast<int16_t>(c.kind))));
        EXPECT_EQ(LastBox(), ErrorBox(c.description, 2, "  Thrower1.fail kind"));
    }
}

TEST_F(HostTest, AnErrorInANestedCallIsShownOnceWhenTheOutermostCallEnds)
{
    // The dialog's button runs a failing routine while Ask waits on the
    // dialog: the error is shown once, after Ask has finished.
    Host({"Dim steps", "Function Ask()", "  Set f = getinstance(\"frmLumOkCancel\")", "  Set b = f.comp_OKBtn",
          "  b.OnClickEvent = \"Fails\"", "  b.script = Script", "  steps = \"before\"", "  r = f.showmodal",
          "  steps = steps & \" after \" & r", "  Ask = steps", "End Function", "Sub Fails()",
          "  steps = steps & \" fails\"", "  x = 1 / 0", "End Sub"});
    // -1 marks that the dialog callback never ran.
    int boxesDuringDialog = -1;
    // The queued dialog clicks OK, which runs Fails through the button's OnClickEvent. The message
    // count at that moment shows whether the box appeared while Ask was still inside showmodal.
    ui_->QueueDialog([&](TCustomForm& form) {
        static_cast<TControl*>(form.FindComponent(QStringLiteral("OKBtn")))->Click();
        boxesDuringDialog = static_cast<int>(ui_->Messages().size());
        return form.ModalResult();
    });
    ExpectBox();
    // The result proves that Fails ran up to its error and that Ask then carried on. showmodal
    // returned 1, the form's modal result after the click.
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("before fails after 1"));
    EXPECT_EQ(boxesDuringDialog, 0);
    EXPECT_EQ(BoxTexts(), QStringList{ErrorBox("Division by zero", 14, "  x = 1 / 0")});
    // The error still clears the text and drops the engine, but only after Ask has returned.
    EXPECT_TRUE(host_->Script().isEmpty());
    EXPECT_FALSE(host_->HasEngine());
}

TEST_F(HostTest, ARoutineThatChangesTheHostWhileRunningLeavesItsEngineUntilItReturns)
{
    // The button's routine gives the host a new text while the outer
    // routine still runs: the running engine finishes, the next call uses
    // the new text.
    Host({"Function Ask()", "  Set f = getinstance(\"frmLumOkCancel\")", "  Set b = f.comp_OKBtn",
          "  b.OnClickEvent = \"Clicked\"", "  b.script = Script", "  f.showmodal", "  Ask = \"old\"", "End Function",
          "Sub Clicked()", "End Sub"});
    // The callback replaces the text before clicking, so the click's routine runs while the outer
    // engine is still inside Ask.
    ui_->QueueDialog([&](TCustomForm& form) {
        host_->SetScript(QStringLiteral("Function Ask()\nAsk = \"new\"\nEnd Function"));
        static_cast<TControl*>(form.FindComponent(QStringLiteral("OKBtn")))->Click();
        return form.ModalResult();
    });
    // The first call finishes on the engine it started with and returns old. The second call
    // builds a new engine from the new text.
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("old"));
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("new"));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(HostTest, MessageAndInputBoxesGoToTheUserInteraction)
{
    // MsgBox and InputBox are routed to ui_, which records each call and answers from its queue:
    // IDYES for the message and Beverages for the input.
    Host({"Function Ask()", "  If MsgBox(\"Go on?\", vbYesNo + vbQuestion, \"Report\") = vbYes Then",
          "    Ask = InputBox(\"Title\", \"Report\", \"Products\")", "  End If", "End Function"});
    ui_->QueueMessageResult(IDYES);
    ui_->QueueInput(QStringLiteral("Beverages"));
    EXPECT_EQ(Show(Call(QStringLiteral("Ask"))), QStringLiteral("Beverages"));
    ASSERT_EQ(ui_->Messages().size(), 1);
    EXPECT_EQ(ui_->Messages()[0].text, QStringLiteral("Go on?"));
    EXPECT_EQ(ui_->Messages()[0].caption, QStringLiteral("Report"));
    // vbYesNo + vbQuestion arrive as the matching MB_ flags combined.
    EXPECT_EQ(ui_->Messages()[0].flags, MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(ui_->InputBoxes().size(), 1);
    EXPECT_EQ(ui_->InputBoxes()[0].defaultText, QStringLiteral("Products"));
}

TEST_F(HostTest, AnInterruptStopsARunawayRoutineAsAScriptError)
{
    // The empty Do Loop never ends by itself. The callback is polled while it runs and first
    // returns true on its 1001st poll, which stops the routine.
    Host({"Sub Forever()", "  Do", "  Loop", "End Sub"});
    int polls = 0;
    host_->SetInterruptCallback([&] { return ++polls > 1000; });
    ExpectBox();
    Call(QStringLiteral("Forever"));
    ASSERT_EQ(BoxTexts().size(), 1);
    // The stop is reported like any script error, as one box whose text contains Script stopped.
    EXPECT_TRUE(LastBox().contains(QStringLiteral("Script stopped"))) << LastBox().toStdString();
}

}  // namespace lum::test
