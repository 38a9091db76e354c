// The editor control without painting: its published defaults and clamps,
// the caret and view rules, and the status changes it reports.
#include "codeedit/ce_errors.h"
#include "codeedit/sql_highlighter.h"
#include "codeedit_test_support.h"
#include "framework/core/properties.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::NewEditor;

TEST(CustomEdit, StartsWithThePublishedDefaults)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    // Options() returns a set whose raw bits are compared; 963 is the same value the next test
    // reads through the property system, where it spells out the six flags that start switched on.
    EXPECT_EQ(edit->Options().Bits(), 963u);
    EXPECT_EQ(edit->MaxUndo(), 10);
    EXPECT_EQ(edit->TabWidth(), 8);
    EXPECT_EQ(edit->RightEdge(), 80);
    EXPECT_EQ(edit->RightEdgeColor(), 12632256);
    EXPECT_EQ(edit->InsertCaret(), ctVerticalLine);
    EXPECT_EQ(edit->OverwriteCaret(), ctBlock);
    EXPECT_TRUE(edit->InsertMode());
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_FALSE(edit->WantTabs());
    EXPECT_FALSE(edit->HideSelection());
    EXPECT_EQ(edit->ExtraLineSpacing(), 0);
    // Read from an editor built directly with no owner rather than through NewEditor, so only the
    // constructor's own ScrollBars default is involved.
    EXPECT_EQ(TOwned<TceCustomEdit>(new TceCustomEdit(nullptr))->ScrollBars(), ssBoth);
    EXPECT_EQ(edit->BorderStyle(), bsSingle);
    EXPECT_EQ(edit->SelectionMode(), smNormal);
    EXPECT_EQ(edit->HighLighter(), nullptr);
    EXPECT_EQ(edit->LineCount(), 1);
    EXPECT_EQ(edit->Lines()->ToStringList(), QStringList({""}));
    EXPECT_EQ(edit->Width(), 200);
    EXPECT_EQ(edit->Height(), 150);
    EXPECT_EQ(edit->Cursor(), crIBeam);
    EXPECT_EQ(edit->Color(), clWindow);
    EXPECT_FALSE(edit->ParentFont());
    EXPECT_FALSE(edit->ParentColor());
    EXPECT_TRUE(edit->TabStop());
    EXPECT_EQ(edit->Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(edit->Font()->Size(), 10);

    const TceGutter* g = edit->Gutter();
    EXPECT_EQ(g->Color(), clBtnFace);
    EXPECT_TRUE(g->Visible());
    EXPECT_EQ(g->Width(), 30);
    EXPECT_EQ(g->LeftOffset(), 16);
    EXPECT_EQ(g->RightOffset(), 2);
    EXPECT_EQ(g->DigitCount(), 4);
    // All five gutter switches start off: no line numbers, no leading zeros, no zero start, no
    // auto size and no font style.
    EXPECT_FALSE(g->ShowLineNumbers() || g->LeadingZeros() || g->ZeroStart() || g->AutoSize() || g->UseFontStyle());
    EXPECT_EQ(g->Cursor(), 0);
    EXPECT_TRUE(edit->BookMarkOptions()->EnableKeys());
    EXPECT_TRUE(edit->BookMarkOptions()->GlyphsVisible());
    EXPECT_EQ(edit->BookMarkOptions()->LeftMargin(), 2);
    EXPECT_EQ(edit->BookMarkOptions()->Xoffset(), 12);
    EXPECT_EQ(edit->SelectedColor()->Background(), clHighlight);
    EXPECT_EQ(edit->SelectedColor()->Foreground(), clHighlightText);

    // 200 x 150 in 8 x 16 cells beside a 30-pixel gutter.
    EXPECT_EQ(edit->LinesInWindow(), 9);
    // Columns come from the width left after the 30-pixel gutter and 2 more pixels: (200 − 30 − 2)
    // / 8 = 21. Lines are 150 / 16 = 9.375, rounded down to 9.
    EXPECT_EQ(edit->CharsInWindow(), 21);
    // 1024 is only the starting column limit. It grows with the longest line, as the caret test
    // later shows with 1501.
    EXPECT_EQ(edit->MaxLeftChar(), 1024);
}

TEST(CustomEdit, PublishesItsPropertiesForStreamingAndTheInspector)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    // The published Options property yields the same ordinal as Options().Bits(), and GetSetProp
    // names its members in declaration order.
    EXPECT_EQ(GetOrdProp(edit.Get(), QStringLiteral("Options")), 963);
    EXPECT_EQ(GetSetProp(edit.Get(), QStringLiteral("Options")),
              QStringLiteral("ceoAutoIndent,ceoDragDropEditing,ceoScrollPastEol,ceoShowScrollHint,ceoTabsToSpaces,"
                             "ceoSmartTabs"));
    const TPropInfo& maxUndo = GetPropInfoOrThrow(edit.Get(), QStringLiteral("MaxUndo"));
    // A property with no stored default is never reported as default, even at its starting value
    // of 10. So streaming always writes MaxUndo, while TabWidth at 8 is skipped.
    EXPECT_FALSE(IsDefaultPropValue(edit.Get(), maxUndo)) << "MaxUndo has no stored default";
    const TPropInfo& tabWidth = GetPropInfoOrThrow(edit.Get(), QStringLiteral("TabWidth"));
    EXPECT_TRUE(IsDefaultPropValue(edit.Get(), tabWidth));
    EXPECT_EQ(GetEnumProp(edit.Get(), QStringLiteral("SelectionMode")), QStringLiteral("smNormal"));
    SetEnumProp(edit.Get(), QStringLiteral("SelectionMode"), QStringLiteral("smColumn"));
    EXPECT_EQ(edit->SelectionMode(), smColumn);
    EXPECT_EQ(GetObjectProp(edit.Get(), QStringLiteral("Gutter")), edit->Gutter());
    EXPECT_TRUE(GetPropInfoOrThrow(edit.Get(), QStringLiteral("LineCount")).ReadOnly());
    for (const char* event : {"OnChange", "OnCommandDone", "OnDropFiles", "OnGutterClick", "OnPaint", "OnPlaceBookmark",
                              "OnPrintStatus", "OnProcessCommand", "OnProcessUserCommand", "OnReplaceText",
                              "OnSelectionChange", "OnSpecialLineColors", "OnStatusChange", "OnKeyDown", "OnMouseDown"})
        EXPECT_TRUE(IsPublishedProp(edit.Get(), QLatin1String(event))) << event;
}

TEST(CustomEdit, ClampsWhatIsOutOfRange)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    struct Case {
        const char* why;
        std::function<void(TceCustomEdit&)> set;
        std::function<int(const TceCustomEdit&)> get;
        int expected;
    };
    // All cases run in order on one editor, so each starts from the state the previous one left.
    // The window stays 21 columns wide, so the last case means LeftChar is clamped to 1024 − 21 +
    // 1 = 1004.
    const Case cases[] = {
        {"tab width below 0", [](auto& e) { e.SetTabWidth(-5); }, [](auto& e) { return e.TabWidth(); }, 0},
        {"tab width above 256", [](auto& e) { e.SetTabWidth(300); }, [](auto& e) { return e.TabWidth(); }, 256},
        {"digit count below 2", [](auto& e) { e.Gutter()->SetDigitCount(1); },
         [](auto& e) { return e.Gutter()->DigitCount(); }, 2},
        {"digit count above 12", [](auto& e) { e.Gutter()->SetDigitCount(20); },
         [](auto& e) { return e.Gutter()->DigitCount(); }, 12},
        {"negative gutter width", [](auto& e) { e.Gutter()->SetWidth(-3); },
         [](auto& e) { return e.Gutter()->Width(); }, 0},
        {"negative left offset", [](auto& e) { e.Gutter()->SetLeftOffset(-1); },
         [](auto& e) { return e.Gutter()->LeftOffset(); }, 0},
        {"negative right offset", [](auto& e) { e.Gutter()->SetRightOffset(-1); },
         [](auto& e) { return e.Gutter()->RightOffset(); }, 0},
        {"negative MaxUndo is ignored", [](auto& e) { e.SetMaxUndo(-1); }, [](auto& e) { return e.MaxUndo(); }, 10},
        {"top line before the first", [](auto& e) { e.SetTopLine(-4); }, [](auto& e) { return e.TopLine(); }, 1},
        {"top line past the last", [](auto& e) { e.SetTopLine(99); }, [](auto& e) { return e.TopLine(); }, 1},
        {"left column before the first", [](auto& e) { e.SetLeftChar(0); }, [](auto& e) { return e.LeftChar(); }, 1},
        {"left column past the last page", [](auto& e) { e.SetLeftChar(5000); },
         [](auto& e) { return e.LeftChar() + e.CharsInWindow() - 1; }, 1024},
    };
    for (const Case& c : cases) {
        c.set(*edit);
        EXPECT_EQ(c.get(*edit), c.expected) << c.why;
    }
}

TEST(CustomEdit, AssigningNoKeystrokesClearsThem)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    TceKeyStrokes strokes;
    TceKeyStroke* stroke = strokes.Add();
    stroke->SetKey(81);
    stroke->SetShift({ssCtrl});
    stroke->SetCommand(605);
    // The editor's own collection takes the stroke's key and command. The owner check below shows
    // the items belong to the editor, not to the local strokes.
    edit->SetKeystrokes(&strokes);
    ASSERT_EQ(edit->Keystrokes()->Count(), 1);
    EXPECT_EQ(edit->Keystrokes()->Items(0)->Key(), 81);
    EXPECT_EQ(edit->Keystrokes()->Items(0)->Command(), 605);
    EXPECT_EQ(edit->Keystrokes()->GetOwner(), edit.Get());
    // Passing no collection empties the editor's keystrokes instead of keeping the old ones.
    edit->SetKeystrokes(nullptr);
    EXPECT_EQ(edit->Keystrokes()->Count(), 0);
}

// ---- Caret

struct CaretCase {
    const char* why;
    bool scrollPastEol;
    TPoint set;
    TPoint expected;
};

TEST(CustomEdit, ClampsTheCaretToTheTextAndTheColumnLimit)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("0123456789\nab"));
    edit->SetCaretXY({2000, 2});
    // With ceoScrollPastEol on by default, X may pass the text but not the column limit. Columns 0
    // to 1024 are 1025 positions, so the caret stops at X 1025.
    EXPECT_EQ(edit->CaretXY(), (TPoint{1025, 2})) << "column 1024 counted from 0";
    edit->Lines()->Add(QStringLiteral("\tx"));
    // A 1500-character line raises MaxLeftChar to 1501, which lifts the caret limit from 1025 to
    // 1502 for every line.
    edit->Lines()->Add(QString(1500, QLatin1Char('w')));
    const CaretCase cases[] = {
        {"past the end of a 10-character line", false, {50, 1}, {11, 1}},
        {"past the end with scroll past end of line", true, {50, 1}, {50, 1}},
        {"far right with scroll past end of line", true, {2000, 2}, {1502, 2}},
        {"far right without", false, {2000, 2}, {3, 2}},
        {"a tab counts as its display columns", false, {20, 3}, {10, 3}},
        {"before the first column", true, {-3, 2}, {1, 2}},
        {"below the last line", true, {4, 40}, {4, 4}},
        {"above the first line", false, {4, -2}, {4, 1}},
        {"a line longer than 1024 stays reachable", false, {1501, 4}, {1501, 4}},
        {"and past its end with scroll past end of line", true, {3000, 4}, {1502, 4}},
    };
    for (const CaretCase& c : cases) {
        TceEditorOptions options = edit->Options();
        if (c.scrollPastEol)
            options.Include(ceoScrollPastEol);
        else
            options.Exclude(ceoScrollPastEol);
        edit->SetOptions(options);
        // Resetting to (1,1) first means each case starts from the same caret instead of the
        // position the previous case left.
        edit->SetCaretXY({1, 1});
        edit->SetCaretXY(c.set);
        EXPECT_EQ(edit->CaretXY(), c.expected) << c.why;
    }
    EXPECT_EQ(edit->MaxLeftChar(), 1501);
}

TEST(CustomEdit, SwitchingScrollPastEndOfLineOffPullsTheCaretBack)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("abc"));
    edit->SetCaretXY({30, 1});
    EXPECT_EQ(edit->CaretX(), 30);
    // Removing the option re-clamps the caret already past the end: "abc" ends at column 4, so X
    // falls from 30 to 4.
    edit->SetOptions(edit->Options() - TceEditorOptions{ceoScrollPastEol});
    EXPECT_EQ(edit->CaretX(), 4);
    edit->SetCaretY(1);
    edit->SetCaretX(2);
    EXPECT_EQ(edit->CaretXY(), (TPoint{2, 1}));
}

TEST(CustomEdit, ScrollsTheViewToKeepTheCaretVisible)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QString(60, QLatin1Char('x'));
    edit->SetText(lines.join(QLatin1Char('\n')));
    struct Case {
        TPoint caret;
        int topLine;
        int leftChar;
    };
    // 9 lines and 21 columns fit.
    const Case cases[] = {
        {{1, 9}, 1, 1},  {{1, 10}, 2, 1}, {{1, 30}, 22, 1}, {{1, 5}, 5, 1},
        {{22, 5}, 5, 1}, {{23, 5}, 5, 3}, {{50, 5}, 5, 30}, {{2, 5}, 5, 2},
    };
    for (const Case& c : cases) {
        edit->SetCaretXY(c.caret);
        EXPECT_EQ(edit->TopLine(), c.topLine) << c.caret.X << "," << c.caret.Y;
        EXPECT_EQ(edit->LeftChar(), c.leftChar) << c.caret.X << "," << c.caret.Y;
    }
    edit->SetTopLine(35);
    EXPECT_EQ(edit->TopLine(), 35);
    // The top line may go as far as the last line (40 of 40) even though fewer than 9 lines are
    // then shown, but never past it.
    edit->SetTopLine(41);
    EXPECT_EQ(edit->TopLine(), 40);
}

TEST(CustomEdit, ResizingRecountsTheWindow)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    // (432 − 30 − 2) / 8 = 50 columns and 330 / 16 = 20 lines. Hiding the gutter gives (432 − 2) /
    // 8 = 53.
    edit->SetBounds(0, 0, 432, 330);
    EXPECT_EQ(edit->LinesInWindow(), 20);
    EXPECT_EQ(edit->CharsInWindow(), 50);
    edit->Gutter()->SetVisible(false);
    EXPECT_EQ(edit->CharsInWindow(), 53);
    edit->Gutter()->SetVisible(true);
    edit->Gutter()->SetShowLineNumbers(true);  // 16 + 2 + 4 digits of 8 + 2 = 52
    EXPECT_EQ(edit->CharsInWindow(), (432 - 52 - 2) / 8);
    // The spacing is added to the 16-pixel font height, giving 20, so 330 / 20 = 16.5, rounded
    // down to 16 lines.
    edit->SetExtraLineSpacing(4);
    EXPECT_EQ(edit->LineHeight(), 20);
    EXPECT_EQ(edit->LinesInWindow(), 16);
    // A zero-sized window yields zero lines and columns, not negative counts.
    edit->SetBounds(0, 0, 0, 0);
    EXPECT_EQ(edit->LinesInWindow(), 0);
    EXPECT_EQ(edit->CharsInWindow(), 0);
    edit->SetText(QStringLiteral("a\nb\nc"));
    edit->SetCaretXY({2, 3});
    EXPECT_EQ(edit->CaretXY(), (TPoint{2, 3})) << "a window of no size still takes the caret";
}

TEST(CustomEdit, WidensTheGutterWhenLineNumbersNeedAnotherDigit)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->Gutter()->SetShowLineNumbers(true);
    edit->Gutter()->SetAutoSize(true);
    const int chars = edit->CharsInWindow();
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QString();
    // The joined text counts 9999 lines, which four digits still cover, so the gutter keeps its
    // width and the column count is unchanged.
    edit->SetText(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(edit->LineCount(), 9999);
    EXPECT_EQ(edit->CharsInWindow(), chars);
    edit->Lines()->Add(QString());
    EXPECT_EQ(edit->Gutter()->RealDigitCount(edit->LineCount()), 5);
    EXPECT_EQ(edit->CharsInWindow(), (200 - (16 + 2 + 5 * 8 + 2) - 2) / 8);
    // Counting from zero, 10000 lines are numbered 0 to 9999, which again fit in four digits.
    edit->Gutter()->SetZeroStart(true);
    EXPECT_EQ(edit->Gutter()->RealDigitCount(10000), 4);
}

// ---- Status changes

TEST(CustomEdit, ReportsStatusChangesOncePerPaintLock)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("abc\ndef\nghi"));
    std::vector<uint32_t> reports;
    edit->OnStatusChange = TStatusChangeEvent::FromFunction([&](TObject* sender, TceStatusChanges changes) {
        EXPECT_EQ(sender, edit.Get());
        reports.push_back(changes.Bits());
    });
    int selectionChanges = 0;
    edit->OnSelectionChange = TNotifyEvent::FromFunction([&](TObject*) { ++selectionChanges; });

    edit->SetCaretXY({2, 1});
    edit->SetCaretXY({2, 3});
    // Setting the position the caret already has changes nothing, so no status report and no
    // selection change are raised.
    edit->SetCaretXY({2, 3});
    EXPECT_EQ(reports, (std::vector<uint32_t>{2, 4})) << "column, then line; no change, no report";
    EXPECT_EQ(selectionChanges, 2);

    reports.clear();
    // Locks nest. Changes made while locked are merged into one set of bits, and that set is
    // reported only when the last DecPaintLock brings the count back to zero.
    edit->IncPaintLock();
    edit->IncPaintLock();
    edit->SetCaretXY({1, 1});
    edit->SetInsertMode(false);
    edit->SetSelectionMode(smLine);
    edit->SetBlockBegin({1, 1});
    edit->SetBlockEnd({2, 2});
    edit->DecPaintLock();
    EXPECT_TRUE(reports.empty()) << "still locked";
    edit->DecPaintLock();
    EXPECT_EQ(reports, (std::vector<uint32_t>{2 | 4 | 32 | 128}));

    reports.clear();
    edit->SelectAll();
    // Select all moves the caret, so column and line bits appear together with 128 in a single
    // report, while bit 32 does not.
    EXPECT_EQ(reports, (std::vector<uint32_t>{2 | 4 | 128}));
    reports.clear();
    edit->SetCaretXY({1, 3});
    edit->SetTopLine(3);
    edit->SetLeftChar(5);
    // Each call reports on its own since no lock is held. Moving only the column gives 2, the top
    // line gives 16 and the left column gives 8.
    EXPECT_EQ(reports, (std::vector<uint32_t>{2, 16, 8}));
}

// ---- Highlighter lifetime

TEST(CustomEdit, DropsAHighlighterFreedElsewhere)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    auto* hl = new TwmSQLSyn(nullptr);
    edit->SetHighLighter(hl);
    EXPECT_EQ(edit->HighLighter(), hl);
    // Freeing the highlighter clears the editor's pointer, so later edits do not touch the freed
    // object.
    hl->Free();
    EXPECT_EQ(edit->HighLighter(), nullptr);
    edit->SetText(QStringLiteral("select 1"));
    EXPECT_EQ(edit->Text(), QStringLiteral("select 1"));
}

TEST(CustomEdit, MeasuresBoldAndItalicStylesOfItsHighlighter)
{
    // Records the style flags of the most recent Measure call and answers 9 pixels wide when bold
    // and 17 high when italic. This lets the test see which styles the editor measured.
    struct TRecording : IceCellMetrics {
        bool bold = false;
        bool italic = false;
        void Measure(const TFont&, bool b, bool i, int& w, int& h) override
        {
            bold = b;
            italic = i;
            w = b ? 9 : 8;
            h = i ? 17 : 16;
        }
    };
    auto metrics = std::make_shared<TRecording>();
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetCellMetrics(metrics);
    EXPECT_FALSE(metrics->bold || metrics->italic);
    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    edit->SetHighLighter(hl.Get());  // key words bold, comments italic
    // The SQL highlighter has bold and italic attributes, so the editor measures them and takes
    // its cell size from that measurement: 9 wide and 17 high.
    EXPECT_TRUE(metrics->bold && metrics->italic);
    EXPECT_EQ(edit->CharWidth(), 9);
    EXPECT_EQ(edit->LineHeight(), 17);
    // Clearing the key word style is enough to make the editor measure again without being told.
    // The last measurement is then not bold and the width returns to 8.
    hl->KeyAttri()->SetStyle({});
    EXPECT_FALSE(metrics->bold) << "a style change reaches the editor";
    EXPECT_EQ(edit->CharWidth(), 8);
    edit->SetHighLighter(nullptr);
    EXPECT_FALSE(metrics->italic);
}

TEST(CustomEdit, ARenamedDesignControlKeepsItsNameAsText)
{
    TOwned<TComponent> form(new TComponent(nullptr));
    form->SetDesigning(true);
    auto* edit = new TceCustomEdit(form.Get());
    EXPECT_EQ(edit->Text(), QString()) << "a control on a form being designed starts empty";
    // While the owner is being designed, renaming sets the text to the new name when the text
    // still equals the old name.
    edit->SetName(QStringLiteral("ceEdit1"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ceEdit1"));
    // The text is compared with the old name ignoring trailing blanks, so "ceEdit1  " still counts
    // as the old name and is replaced.
    edit->SetText(QStringLiteral("ceEdit1  "));
    edit->SetName(QStringLiteral("Script"));
    EXPECT_EQ(edit->Text(), QStringLiteral("Script")) << "trailing blanks ignored";
    // Text that differs from the name is kept when the control is renamed.
    edit->SetText(QStringLiteral("select 1"));
    edit->SetName(QStringLiteral("Query"));
    EXPECT_EQ(edit->Text(), QStringLiteral("select 1"));

    TOwned<TceCustomEdit> running = NewEditor();
    running->SetName(QStringLiteral("Editor"));
    EXPECT_EQ(running->Text(), QString()) << "only while designing";
}

}  // namespace
}  // namespace lum
