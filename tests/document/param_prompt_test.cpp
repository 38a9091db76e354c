// The parameter prompt before a run: asked only when the form asks for it
// and a query has bound parameters; a bold heading per query and a row per
// parameter laid out to the pixel; each field type shown and read back by
// its control; OK applies every value or, when one does not convert, none
// and keeps the dialog open; Cancel changes nothing.
#include "document/dataset_adapters.h"
#include "document/param_form.h"
#include "document/param_prompt.h"
#include "document/translation.h"
#include "document_fixture.h"
#include "framework/controls/button.h"
#include "framework/controls/check_box.h"
#include "framework/controls/date_time_picker.h"
#include "framework/controls/edit.h"
#include "framework/controls/scroll_box.h"
#include "framework/data/query.h"

#include <functional>

namespace lum::test {
namespace {

// `AddQuery` reads the three states of the value. Empty leaves the parameter unbound, which the
// prompt skips. Null binds it with no value. Anything else is set as its value after the type is
// set.
struct TParamSpec {
    const char* name;
    TFieldType type;
    Variant value;  // Null: bound without a value; Empty: not bound
};

// Every test starts with a report form carrying `kTagAskParams`, the bit without which
// `AskReportParams` asks nothing.
class ParamPrompt : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        form_ = NewForm(QStringLiteral("frmReport"));
        form_->SetTag(kTagAskParams);
    }

    // The SQL text names each parameter once, so they exist by name before being typed. For specs
    // country and since the text is "SELECT * FROM t WHERE country = :country AND since = :since".
    TQuery* AddQuery(TComponent* owner, const QString& name, const std::vector<TParamSpec>& specs)
    {
        auto* query = new TQuery(owner);
        query->SetName(name);
        QStringList where;
        for (const TParamSpec& s : specs)
            where << QStringLiteral("%1 = :%1").arg(QLatin1String(s.name));
        query->SQL()->SetText(QStringLiteral("SELECT * FROM t WHERE ") + where.join(QStringLiteral(" AND ")));
        for (const TParamSpec& s : specs) {
            TParam* p = query->ParamByName(QLatin1String(s.name));
            p->SetDataType(s.type);
            if (s.value.IsEmpty())
                continue;
            if (s.value.IsNull())
                p->SetBound(true);
            else
                p->SetValue(s.value);
        }
        return query;
    }
    TParam* Param(TQuery* query, const char* name) { return query->ParamByName(QLatin1String(name)); }

    // Runs the prompt with the user played by act on the dialog.
    bool Ask(const std::function<int(TfrmParamSet&)>& act)
    {
        Ui().QueueDialog([act](TCustomForm& form) { return act(dynamic_cast<TfrmParamSet&>(form)); });
        return AskReportParams(form_);
    }
    // Presses OK as a user does; the dialog ends only when every value converts.
    static int PressOk(TfrmParamSet& dialog)
    {
        dialog.OkButton()->Click();
        return dialog.ModalResult();
    }
    // Null when the row's control is not an edit, for example a heading row or a check box row.
    static TEdit* EditOf(TLumParamInfo* row) { return dynamic_cast<TEdit*>(row->Control()); }

    TLumReportForm* form_ = nullptr;
};

// Both cases return true without showing a dialog. The first has a bound value but no ask bit. The
// second has the ask bit but its only parameter unbound (`Variant()` is Empty). A null form is
// also let through.
TEST_F(ParamPrompt, AsksNothingWithoutTheAskBitOrWithoutBoundParameters)
{
    const struct Case {
        const char* sentence;
        int tag;
        Variant value;
    } cases[] = {
        {"a form without the ask bit is not asked", 0, Variant(QStringLiteral("x"))},
        {"a query without bound parameters is not asked", kTagAskParams, Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewForm();
        form->SetTag(c.tag);
        AddQuery(form, QStringLiteral("Q"), {{"a", ftString, c.value}});
        EXPECT_TRUE(AskReportParams(form));
        EXPECT_EQ(Ui().DialogCount(), 0);
        form->Free();
    }
    EXPECT_TRUE(AskReportParams(nullptr));
}

// Customers gets two rows because "unasked" is unbound; the null "since" still gets a row since it
// is bound. Returning `mrCancel` makes `Ask` false, which the outer assertion checks.
TEST_F(ParamPrompt, TwoQueriesGiveTwoBoldHeadingsEachWithItsRowsLaidOutToThePixel)
{
    AddQuery(form_, QStringLiteral("Customers"),
             {{"country", ftString, Variant(QStringLiteral("Spain"))},
              {"unasked", ftString, Variant()},
              {"since", ftDate, Variant::Null()}});
    AddQuery(form_, QStringLiteral("Orders"), {{"minimum", ftInteger, Variant(10)}});
    QStringList captions;
    ASSERT_FALSE(Ask([&](TfrmParamSet& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Parameter initialization"));
        EXPECT_EQ(dialog.Panel()->Name(), QStringLiteral("Panel"));
        const std::vector<TLumParamInfo*> rows = dialog.Rows().Rows();
        // The widest label over all rows, headings included, fixes the single column where every
        // control starts.
        int widest = 0;
        for (TLumParamInfo* row : rows)
            widest = std::max(widest, row->Label()->Width());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            TLumParamInfo* row = rows[i];
            TLabel* label = row->Label();
            captions << label->Caption();
            // Row i sits at i times the row height. The label is 4 pixels lower than its control,
            // and a heading row has no control.
            const int top = static_cast<int>(i) * kParamRowHeight;
            EXPECT_EQ(label->Parent(), dialog.Panel());
            EXPECT_EQ(label->Top(), top + 4);
            EXPECT_EQ(label->Font()->Style().Contains(fsBold), row->IsHeading());
            EXPECT_EQ(label->Left(), row->IsHeading() ? 10 : 20);
            // A label's width is its text extent plus its own indent. A parameter label whose text
            // measures 60 pixels is therefore 80 wide, and a control at widest+10 clears it.
            EXPECT_EQ(label->Width(), label->TextExtent().X + (row->IsHeading() ? 10 : 20));
            if (TWinControl* control = row->Control()) {
                EXPECT_EQ(label->FocusControl(), control);
                EXPECT_EQ(control->Parent(), dialog.Panel());
                EXPECT_EQ(control->Left(), widest + 10);
                EXPECT_EQ(control->Top(), top);
            }
        }
        // Row 0 is the Customers heading with no control, so focus goes to the country edit in row
        // 1.
        EXPECT_EQ(dialog.ActiveControl(), rows[1]->Control()) << "the first control has the focus";
        return mrCancel;
    }));
    // Accelerator letters run on across queries: C follows B in the second query. The unbound
    // "unasked" has no row.
    EXPECT_EQ(captions, (QStringList{"Customers", "&A country", "&B since", "Orders", "&C minimum"}));
}

// 27 parameters split 20 and 7 over two queries give 29 rows with the two headings. Letters go
// only to parameter rows: p1 to p20 take A to T, and p21 to p25 take U to Y. p26 and p27 take
// none, so no row takes Z.
TEST_F(ParamPrompt, AcceleratorsRunFromAToYOverTheParameterRowsOnly)
{
    std::vector<QByteArray> names;
    for (int i = 1; i <= 27; ++i)
        names.push_back(QByteArray("p") + QByteArray::number(i));
    std::vector<TParamSpec> first, second;
    for (int i = 0; i < 27; ++i)
        (i < 20 ? first : second).push_back({names[i].constData(), ftString, Variant(QStringLiteral("v"))});
    AddQuery(form_, QStringLiteral("First"), first);
    AddQuery(form_, QStringLiteral("Second"), second);
    QStringList captions;
    Ask([&](TfrmParamSet& dialog) {
        for (TLumParamInfo* row : dialog.Rows().Rows())
            captions << row->Label()->Caption();
        return mrCancel;
    });
    ASSERT_EQ(captions.size(), 29);
    EXPECT_EQ(captions[0], QStringLiteral("First"));
    EXPECT_EQ(captions[1], QStringLiteral("&A p1"));
    EXPECT_EQ(captions[20], QStringLiteral("&T p20"));
    EXPECT_EQ(captions[21], QStringLiteral("Second")) << "a heading takes no letter";
    EXPECT_EQ(captions[22], QStringLiteral("&U p21"));
    EXPECT_EQ(captions[26], QStringLiteral("&Y p25"));
    EXPECT_EQ(captions[27], QStringLiteral("p26")) << "the 26th parameter row has no accelerator";
    EXPECT_EQ(captions[28], QStringLiteral("p27"));
}

// Width is the rightmost control edge plus 15, and height the last control's bottom plus 65. Width
// is raised to at least 237 and capped at the screen width less 25; height is capped at the screen
// height less 40. On 300 by 200 that gives 275 by 160, and on a 1080-high screen 1040.
TEST_F(ParamPrompt, TheFormTakesTheSizeOfItsRowsWithinTheScreen)
{
    const struct Case {
        const char* sentence;
        QSize screen;
        int rows;
        const char* prefix;  // of each parameter's name
        // Expected width and height, from the rightmost control edge and the
        // last control's bottom when 0.
        int width;
        int height;
    } cases[] = {
        {"a narrow form is widened to the buttons' 237", {1920, 1080}, 1, "n", 237, 0},
        {"a small screen caps the width 25 and the height 40 inside it",
         {300, 200},
         30,
         "a_parameter_with_a_very_long_name_",
         275,
         160},
        {"a large screen takes the rows as they are", {1920, 1080}, 12, "a_parameter_with_a_long_name_", 0, 0},
        // Rows taller than the screen scroll; the buttons below them stay on it.
        {"a long list on a large screen keeps the form 40 inside its height",
         {1920, 1080},
         60,
         "a_parameter_with_a_long_name_",
         0,
         1040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewForm();
        form->SetTag(kTagAskParams);
        std::vector<QByteArray> names;
        for (int i = 0; i < c.rows; ++i)
            names.push_back(QByteArray(c.prefix) + QByteArray::number(i));
        std::vector<TParamSpec> specs;
        for (const QByteArray& name : names)
            specs.push_back({name.constData(), ftString, Variant(QStringLiteral("x"))});
        AddQuery(form, QStringLiteral("Q"), specs);
        Ui().SetScreen(c.screen, 96);
        // The dialog runs inside `AskReportParams` below, so capturing `c` by reference is used
        // before the loop moves on.
        Ui().QueueDialog([&](TCustomForm& f) {
            auto& dialog = dynamic_cast<TfrmParamSet&>(f);
            int right = 0;
            int bottom = 0;
            for (TLumParamInfo* row : dialog.Rows().Rows())
                if (TWinControl* control = row->Control()) {
                    right = std::max(right, control->Left() + control->Width());
                    // Rows come top to bottom, so the last control seen gives the bottom.
                    bottom = control->Top() + control->Height();
                }
            EXPECT_EQ(dialog.Width(), c.width ? c.width : right + 15);
            EXPECT_EQ(dialog.Height(), c.height ? c.height : bottom + 65);
            EXPECT_GE(dialog.Width(), 237);
            EXPECT_LE(dialog.Width(), c.screen.width() - 25);
            EXPECT_LE(dialog.Height(), c.screen.height() - 40);
            // The buttons stay inside the form.
            EXPECT_GE(dialog.OkButton()->Left(), 0);
            EXPECT_LE(dialog.HelpButton()->Left() + dialog.HelpButton()->Width(), dialog.ClientWidth());
            return mrCancel;
        });
        AskReportParams(form);
        form->Free();
    }
}

// ---- each field type, shown and read back

TEST_F(ParamPrompt, EditsShowTheValueAndConvertTheTextToTheParametersType)
{
    // Each case checks the text shown for the initial value, types new text and presses OK. The
    // parameter must keep its declared type, be bound, and read back the text, or be null when
    // `applied` is null. A null string shows as empty text, and an empty number becomes null
    // rather than zero.
    const struct Case {
        const char* sentence;
        TFieldType type;
        Variant initial;
        const char* shown;
        const char* entered;
        const char* applied;  // nullptr: null
    } cases[] = {
        {"a string shows its text", ftString, Variant(QStringLiteral("Denmark")), "Denmark", "Spain", "Spain"},
        {"a null string shows nothing", ftString, Variant::Null(), "", "Spain", "Spain"},
        {"a fixed-char keeps its type", ftFixedChar, Variant(QStringLiteral("ab")), "ab", "cd", "cd"},
        {"a wide string keeps its type", ftWideString, Variant(QStringLiteral("äö")), "äö", "ü", "ü"},
        {"a small integer at its bottom", ftSmallint, Variant(5), "5", "-32768", "-32768"},
        {"an integer at its top", ftInteger, Variant::Null(), "", "2147483647", "2147483647"},
        {"a word at its top", ftWord, Variant(7), "7", "65535", "65535"},
        {"a large integer keeps 64 bits", ftLargeint, Variant(int64_t{9000000000}), "9000000000", "-9000000000000",
         "-9000000000000"},
        {"a float", ftFloat, Variant(2.5), "2.5", "3.25", "3.25"},
        {"currency", ftCurrency, Variant(1.5), "1.5", "10.75", "10.75"},
        {"BCD", ftBCD, Variant(1.25), "1.25", "-4.5", "-4.5"},
        {"a number left empty becomes null", ftInteger, Variant(3), "3", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewForm();
        form->SetTag(kTagAskParams);
        TQuery* query = AddQuery(form, QStringLiteral("Q"), {{"v", c.type, c.initial}});
        TParam* param = Param(query, "v");
        Ui().QueueDialog([&](TCustomForm& f) {
            auto& dialog = dynamic_cast<TfrmParamSet&>(f);
            // Items(0) is the query's heading row, so the first parameter's edit is in row 1.
            TEdit* edit = EditOf(dialog.Rows().Items(1));
            EXPECT_NE(edit, nullptr);
            // Leaving with `mrCancel` avoids a null dereference. `AskReportParams` then returns
            // false, so the case fails visibly rather than crashing.
            if (!edit)
                return int(mrCancel);
            EXPECT_EQ(edit->Text(), QString::fromUtf8(c.shown));
            edit->SetText(QString::fromUtf8(c.entered));
            return PressOk(dialog);
        });
        EXPECT_TRUE(AskReportParams(form));
        EXPECT_EQ(param->DataType(), c.type);
        EXPECT_TRUE(param->Bound());
        if (c.applied)
            EXPECT_EQ(param->AsString(), QString::fromUtf8(c.applied));
        else
            EXPECT_TRUE(param->IsNull());
        EXPECT_TRUE(Ui().Messages().isEmpty());
        form->Free();
    }
}

TEST_F(ParamPrompt, ABooleanIsACheckBox)
{
    const struct Case {
        const char* sentence;
        Variant initial;
        bool shown;
    } cases[] = {
        {"null shows unchecked", Variant::Null(), false},
        {"true shows checked", Variant(true), true},
        {"false shows unchecked", Variant(false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewForm();
        form->SetTag(kTagAskParams);
        TParam* param = Param(AddQuery(form, QStringLiteral("Q"), {{"b", ftBoolean, c.initial}}), "b");
        Ui().QueueDialog([&](TCustomForm& f) {
            auto& dialog = dynamic_cast<TfrmParamSet&>(f);
            // A boolean gets a check box instead of an edit.
            auto* box = dynamic_cast<TCheckBox*>(dialog.Rows().Items(1)->Control());
            EXPECT_NE(box, nullptr);
            if (!box)
                return int(mrCancel);
            EXPECT_EQ(box->Checked(), c.shown);
            // Toggling and pressing OK must store the opposite of what was shown. A null initial
            // value shows unchecked and so ends true.
            box->SetChecked(!box->Checked());
            return PressOk(dialog);
        });
        EXPECT_TRUE(AskReportParams(form));
        EXPECT_EQ(param->AsBoolean(), !c.shown);
        EXPECT_EQ(param->DataType(), ftBoolean);
        form->Free();
    }
}

TEST_F(ParamPrompt, DatesAndTimesArePickersOfTheirKind)
{
    const TDateTime day = EncodeDate(2024, 3, 2);
    const TDateTime time = EncodeTime(13, 45, 0, 0);
    const TDateTime otherDay = EncodeDate(2025, 12, 31);
    const TDateTime otherTime = EncodeTime(8, 5, 30, 0);
    const struct Case {
        const char* sentence;
        TFieldType type;
        TDateTimeKind kind;
        TDateTime initial;
        // The same day plus time is entered in every case. What is applied keeps only the part the
        // type holds: a date drops the time of day, and a time drops the day.
        TDateTime entered;  // the picker's new value
        TDateTime applied;
    } cases[] = {
        {"a date edits the day", ftDate, dtkDate, day, otherDay + otherTime, otherDay},
        {"a time edits the time of day", ftTime, dtkTime, time, otherDay + otherTime, otherTime},
        {"a date-time keeps its time", ftDateTime, dtkDateTime, day + time, otherDay + otherTime, otherDay + otherTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewForm();
        form->SetTag(kTagAskParams);
        TQuery* query = AddQuery(form, QStringLiteral("Q"), {{"d", c.type, Variant::FromDate(c.initial)}});
        TParam* param = Param(query, "d");
        Ui().QueueDialog([&](TCustomForm& f) {
            auto& dialog = dynamic_cast<TfrmParamSet&>(f);
            auto* picker = dynamic_cast<TDateTimePicker*>(dialog.Rows().Items(1)->Control());
            EXPECT_NE(picker, nullptr);
            if (!picker)
                return int(mrCancel);
            EXPECT_EQ(picker->Kind(), c.kind);
            // A date is compared exactly. Times carry a fraction of a day, so they are compared
            // within 1e-9.
            if (c.type == ftDate)
                EXPECT_EQ(picker->Date(), c.initial);
            else if (c.type == ftTime)
                EXPECT_NEAR(picker->Time(), c.initial, 1e-9);
            else
                EXPECT_NEAR(picker->DateTime(), c.initial, 1e-9);
            picker->SetDateTime(c.entered);
            return PressOk(dialog);
        });
        EXPECT_TRUE(AskReportParams(form));
        EXPECT_EQ(param->DataType(), c.type);
        EXPECT_NEAR(param->AsDateTime(), c.applied, 1e-9);
        form->Free();
    }
    // A null date shows today.
    TParam* param = Param(AddQuery(form_, QStringLiteral("Q"), {{"d", ftDate, Variant::Null()}}), "d");
    Ask([&](TfrmParamSet& dialog) {
        auto* picker = dynamic_cast<TDateTimePicker*>(dialog.Rows().Items(1)->Control());
        EXPECT_TRUE(picker && picker->Date() == Date());
        return mrCancel;
    });
    EXPECT_TRUE(param->IsNull()) << "cancelled";
}

// ---- OK and Cancel

TEST_F(ParamPrompt, OkAppliesEveryValueAndCancelChangesNothing)
{
    TQuery* query =
        AddQuery(form_, QStringLiteral("Q"),
                 {{"country", ftString, Variant(QStringLiteral("Denmark"))}, {"minimum", ftInteger, Variant(1)}});
    // Rows 1 and 2 are country and minimum, after the heading in row 0.
    const auto fill = [](TfrmParamSet& dialog) {
        EditOf(dialog.Rows().Items(1))->SetText(QStringLiteral("Spain"));
        EditOf(dialog.Rows().Items(2))->SetText(QStringLiteral("42"));
    };
    EXPECT_FALSE(Ask([&](TfrmParamSet& dialog) {
        fill(dialog);
        dialog.CancelButton()->Click();
        return dialog.ModalResult();
    }));
    EXPECT_EQ(Param(query, "country")->AsString(), QStringLiteral("Denmark"));
    EXPECT_EQ(Param(query, "minimum")->AsInteger(), 1);
    // Returning `mrCancel` without touching a button stands for closing the window; it must change
    // nothing either.
    EXPECT_FALSE(Ask([&](TfrmParamSet& dialog) {
        fill(dialog);
        return mrCancel;  // closed by its window
    }));
    EXPECT_EQ(Param(query, "country")->AsString(), QStringLiteral("Denmark"));
    EXPECT_TRUE(Ask([&](TfrmParamSet& dialog) {
        fill(dialog);
        return PressOk(dialog);
    }));
    EXPECT_EQ(Param(query, "country")->AsString(), QStringLiteral("Spain"));
    EXPECT_EQ(Param(query, "minimum")->AsInteger(), 42);
    // Every queued dialog answer must have been used, so each `Ask` really showed the dialog.
    EXPECT_TRUE(Ui().AllAnswersUsed());
}

// The string row precedes the bad number, yet after the failed OK it still reads "before". Values
// are converted first and applied only when all of them convert. Each message names the parameter,
// quotes the text and, for whole numbers, gives the range of the declared type.
TEST_F(ParamPrompt, AValueThatDoesNotConvertKeepsTheDialogOpenAndAppliesNothing)
{
    const struct Case {
        const char* sentence;
        TFieldType type;
        const char* entered;
        const char* message;
    } cases[] = {
        {"letters for an integer", ftInteger, "abc",
         "Parameter n: \"abc\" is not a whole number from -2147483648 to 2147483647"},
        {"beyond a small integer", ftSmallint, "70000",
         "Parameter n: \"70000\" is not a whole number from -32768 to 32767"},
        {"below a word", ftWord, "-1", "Parameter n: \"-1\" is not a whole number from 0 to 65535"},
        {"beyond 32 bits", ftInteger, "4294967296",
         "Parameter n: \"4294967296\" is not a whole number from -2147483648 to 2147483647"},
        {"a fraction for an integer", ftInteger, "1.5",
         "Parameter n: \"1.5\" is not a whole number from -2147483648 to 2147483647"},
        {"letters for a float", ftFloat, "two", "Parameter n: \"two\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewForm();
        form->SetTag(kTagAskParams);
        TQuery* query = AddQuery(form, QStringLiteral("Q"),
                                 {{"s", ftString, Variant(QStringLiteral("before"))}, {"n", c.type, Variant(1)}});
        const qsizetype shown = Ui().Messages().size();
        // The error message box shown by the first OK is answered here. The check after the dialog
        // expects exactly one new message.
        Ui().QueueMessageResult(IDOK);
        Ui().QueueDialog([&](TCustomForm& f) {
            auto& dialog = dynamic_cast<TfrmParamSet&>(f);
            EditOf(dialog.Rows().Items(1))->SetText(QStringLiteral("after"));
            EditOf(dialog.Rows().Items(2))->SetText(QString::fromLatin1(c.entered));
            EXPECT_EQ(PressOk(dialog), mrNone) << "the dialog stays open";
            EXPECT_EQ(Param(query, "s")->AsString(), QStringLiteral("before")) << "nothing is half applied";
            // The user mends the value and presses OK again.
            EditOf(dialog.Rows().Items(2))->SetText(QStringLiteral("2"));
            return PressOk(dialog);
        });
        EXPECT_TRUE(AskReportParams(form));
        ASSERT_EQ(Ui().Messages().size(), shown + 1);
        EXPECT_EQ(Ui().Messages().back().text, QLatin1String(c.message));
        EXPECT_EQ(Ui().Messages().back().flags & kMbIconMask, MB_ICONERROR);
        EXPECT_EQ(Param(query, "s")->AsString(), QStringLiteral("after"));
        EXPECT_EQ(Param(query, "n")->AsInteger(), 2);
        EXPECT_EQ(Param(query, "n")->DataType(), c.type);
        form->Free();
    }
}

// ---- what else the prompt reaches and does

TEST_F(ParamPrompt, QueriesOfLinkedModulesAreAskedEachModuleOnce)
{
    TLumDataModule* module = NewModule(QStringLiteral("Shared"));
    TLumDataModule* other = NewModule(QStringLiteral("Other"));
    AddQuery(module, QStringLiteral("InModule"), {{"m", ftString, Variant(QStringLiteral("x"))}});
    AddQuery(other, QStringLiteral("InOther"), {{"o", ftString, Variant(QStringLiteral("y"))}});
    (new TLumDataModuleLink(module))->SetDataModule(other);
    (new TLumDataModuleLink(other))->SetDataModule(module);  // back again
    (new TLumDataModuleLink(form_))->SetDataModule(module);
    AddQuery(form_, QStringLiteral("Own"), {{"f", ftString, Variant(QStringLiteral("z"))}});
    QStringList captions;
    Ask([&](TfrmParamSet& dialog) {
        for (TLumParamInfo* row : dialog.Rows().Rows())
            captions << row->Label()->Caption();
        return mrCancel;
    });
    EXPECT_EQ(captions, (QStringList{"InModule", "&A m", "InOther", "&B o", "Own", "&C f"}));
}

TEST_F(ParamPrompt, TheButtonsCarryTheirTextsAndHelpSaysItIsNotInstalled)
{
    AddQuery(form_, QStringLiteral("Q"), {{"a", ftString, Variant(QStringLiteral("x"))}});
    Ui().QueueMessageResult(IDOK);
    Ask([&](TfrmParamSet& dialog) {
        EXPECT_EQ(dialog.OkButton()->Caption(), QStringLiteral("&Ok"));
        EXPECT_EQ(dialog.CancelButton()->Caption(), QStringLiteral("&Cancel"));
        EXPECT_EQ(dialog.HelpButton()->Caption(), QStringLiteral("&Help"));
        EXPECT_TRUE(dialog.OkButton()->Default());
        EXPECT_TRUE(dialog.CancelButton()->Cancel());
        // Help shows one message box, answered by the queued `IDOK`, and leaves `ModalResult` at
        // `mrNone`.
        dialog.HelpButton()->Click();
        EXPECT_EQ(dialog.ModalResult(), mrNone) << "help leaves the dialog open";
        return mrCancel;
    });
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Help is not installed."));
}

// An adapter whose rows cannot be made.
class TBrokenRowsInfo : public TLumBDEDataSetInfo {
public:
    // Throws in place of making rows, so the prompt fails before any dialog exists.
    void AddParamRows(TDataSet*, TComponent*, TLumParamInfoList&) override
    {
        throw EInvalidOperation(QStringLiteral("the rows could not be made"));
    }
};

TEST_F(ParamPrompt, AnErrorWhileAskingIsShownAndTheRunGoesOn)
{
    AddQuery(form_, QStringLiteral("Q"), {{"a", ftString, Variant(QStringLiteral("x"))}});
    // The adapter chain is emptied for the scope of the test, so the broken adapter added next is
    // the only one that handles the query. The scoped override puts the previous chain back when
    // the test ends.
    TScopedOverride<TDataSetAdapterChain> chain(DataSetAdapters(), {});
    AddDataSetAdapter(std::make_unique<TBrokenRowsInfo>());
    Ui().QueueMessageResult(IDOK);
    // The error is shown as a message but still returns true, so the run goes on without
    // parameters having been asked.
    EXPECT_TRUE(AskReportParams(form_));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("the rows could not be made"));
    EXPECT_EQ(Ui().DialogCount(), 0);
}

}  // namespace
}  // namespace lum::test
