// The code-editor interface on both classes, the class forms create, and
// the editor's scroll bars, wheel, caret and font cache as its window sees
// them.
#include "codeedit/ce_errors.h"
#include "codeedit/code_editor.h"
#include "codeedit/lum_code_edit.h"
#include "codeedit/sql_highlighter.h"
#include "codeedit/text_drawer.h"
#include "framework/controls/form.h"
#include "framework/system/ui_services.h"
#include "tests/codeedit/codeedit_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lum {
namespace {

struct TEditorKind {
    const char* name;
    std::function<TWinControl*()> make;
};

class CodeEditorInterface : public ::testing::TestWithParam<TEditorKind> {
protected:
    // control_ is declared before editor_, so it is built first and QueryCodeEditor sees the
    // finished control; the interface pointer may be null, which the test checks before any call
    // through it.
    CodeEditorInterface() : control_(GetParam().make()), editor_(QueryCodeEditor(control_.Get())) {}
    TOwned<TWinControl> control_;
    ICodeEditor* editor_;
};

TEST_P(CodeEditorInterface, AnswersThroughTheComponent)
{
    ASSERT_TRUE(editor_);
    editor_->SetText(QStringLiteral("select 1\r\nfrom t"));
    // GetText ends the last line with a line break as well, so the two-line text comes back with
    // "\r\n" appended.
    EXPECT_EQ(editor_->GetText(), QStringLiteral("select 1\r\nfrom t\r\n"));
    // 3000 characters, well past the 1023 the message below names, so a read limited to that
    // length would fail.
    const QString long3000(3000, QLatin1Char('x'));
    editor_->SetText(long3000);
    // SelectAll is reached through the concrete class; the static_cast relies on the one other
    // parameter, a TLumCodeEdit, being a TceCustomEdit.
    if (auto* memo = dynamic_cast<TLumStandardMemo*>(control_.Get()))
        memo->SelectAll();
    else
        static_cast<TceCustomEdit*>(control_.Get())->SelectAll();
    EXPECT_EQ(editor_->GetSelText(), long3000) << "the whole selection, not its first 1023 characters";
    editor_->SetSelText(QStringLiteral("y"));
    EXPECT_EQ(editor_->GetText(), QStringLiteral("y\r\n"));
}

// Every TEST_P above runs once per class; the name generator turns "code edit" into an identifier,
// since test names may hold no blanks.
INSTANTIATE_TEST_SUITE_P(BothClasses, CodeEditorInterface,
                         ::testing::Values(TEditorKind{"memo", [] { return new TLumStandardMemo(nullptr); }},
                                           TEditorKind{"code edit", [] { return new TLumCodeEdit(nullptr); }}),
                         [](const ::testing::TestParamInfo<TEditorKind>& p) {
                             return std::string(p.param.name == std::string("memo") ? "Memo" : "CodeEdit");
                         });

TEST(LumCodeEdit, NamesAndKeepsItsHighlighter)
{
    TOwned<TLumCodeEdit> edit(new TLumCodeEdit(nullptr));
    EXPECT_EQ(edit->GetHighlighterName(), QStringLiteral("Not assigned yet"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("\r\n")) << "its one empty line";
    // The lower-case name selects the SQL highlighter, whose display name is "SQL".
    edit->SetHighlighter(QStringLiteral("sql"));
    EXPECT_EQ(edit->GetHighlighterName(), QStringLiteral("SQL"));
    EXPECT_EQ(edit->Gutter()->Width(), 0) << "SQL shows no gutter";
    TceCustomHighLighter* first = edit->HighLighter();
    ASSERT_TRUE(dynamic_cast<TwmSQLSyn*>(first));
    // The editor is the highlighter's owner, which is what the component count at the end relies
    // on.
    EXPECT_EQ(first->Owner(), edit.Get());
    edit->SetHighlighter(QStringLiteral("SQL"));
    // Asking again for the class already set, in another case, keeps the instance instead of
    // making a new one.
    EXPECT_EQ(edit->HighLighter(), first) << "the same class keeps its instance";
    edit->SetHighlighter(QStringLiteral("VBScript"));
    EXPECT_EQ(edit->GetHighlighterName(), QStringLiteral("MS VBScript"));
    // With a name that selects no highlighter here, the editor ends with none.
    edit->SetHighlighter(QStringLiteral("Pascal"));
    EXPECT_EQ(edit->HighLighter(), nullptr);
    EXPECT_EQ(edit->ComponentCount(), 0) << "the removed highlighter is freed";
}

TEST(LumCodeEdit, SettingTheTextLeavesNothingToUndo)
{
    TOwned<TLumCodeEdit> edit(new TLumCodeEdit(nullptr));
    // One typed character through the command processor, so there is an undo step to lose.
    edit->CommandProcessor(ecChar, QLatin1Char('a'), nullptr);
    ASSERT_TRUE(edit->CanUndo());
    edit->SetText(QStringLiteral("new"));
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_FALSE(edit->CanRedo());
}

TEST(LumStandardMemo, IsPlain)
{
    TOwned<TLumStandardMemo> memo(new TLumStandardMemo(nullptr));
    memo->SetHighlighter(QStringLiteral("SQL"));
    EXPECT_EQ(memo->GetHighlighterName(), QStringLiteral("Standard memo"));
}

TEST(CodeEditorClass, IsThePlainMemoUntilTheProgramInstallsTheCodeEditor)
{
    // CodeEditorClass is process-wide state; the value saved here is put back at the end so later
    // tests again get the plain memo.
    const TMetaClass* before = CodeEditorClass();
    EXPECT_EQ(before, TLumStandardMemo::StaticClass());
    TOwned<TForm> form(new TForm(nullptr));
    // Both controls made here have the form as owner and are not freed by the test itself.
    TWinControl* memo = CreateCodeEditor(form.Get());
    EXPECT_TRUE(dynamic_cast<TLumStandardMemo*>(memo));
    EXPECT_EQ(memo->Owner(), form.Get());
    InstallLumCodeEdit();
    TWinControl* edit = CreateCodeEditor(form.Get());
    EXPECT_TRUE(dynamic_cast<TLumCodeEdit*>(edit));
    ASSERT_TRUE(QueryCodeEditor(edit));
    // Without this the install would carry over into every test that runs later in the process.
    detail::SetCodeEditorClass(before);
}

// ---- the editor's window

TEST(EditWindow, ScalesTheVerticalBarPast32767Positions)
{
    TOwned<TceCustomEdit> edit = test::NewEditor();  // 9 lines in the window
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString();
    edit->SetText(lines.join(QLatin1Char('\n')));
    // Unscaled, the range runs from 1 to LineCount + 8, so with a page of 9 the thumb can reach a
    // top line equal to the last line; Pos is the top line, 1.
    EXPECT_EQ(edit->VertScrollInfo(), (TScrollInfo{1, edit->LineCount() + 8, 9, 1, false}));
    lines.clear();
    for (int i = 0; i < 40000; ++i)
        lines << QString();
    edit->SetText(lines.join(QLatin1Char('\n')));
    edit->SetTopLine(20000);
    // n is the unscaled range size; with 40000 lines it exceeds the 32767 a bar can hold.
    const int n = edit->LineCount() + 9 - 1;
    ASSERT_GT(n, 32767);
    const TScrollInfo info = edit->VertScrollInfo();
    EXPECT_EQ(info.Min, 0);
    EXPECT_EQ(info.Max, 32767);
    // Page and position are scaled by 32767 / n: for n = 40007, Page = MulDiv(32767, 9, 40007),
    // about 7.
    EXPECT_EQ(info.Page, MulDiv(32767, 9, n));
    EXPECT_EQ(info.Pos, MulDiv(32767, 20000, n));
    // The thumb maps back proportionally.
    edit->VertScroll(SB_THUMBTRACK, 16383);
    // Thumb position 16383, half of 32767, lands about halfway through the n positions.
    EXPECT_EQ(edit->TopLine(), MulDiv(n, 16383, 32767));
    edit->VertScroll(SB_TOP, 0);
    EXPECT_EQ(edit->TopLine(), 1);
    edit->VertScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(edit->TopLine(), 10);
    edit->VertScroll(SB_BOTTOM, 0);
    // The bottom puts the last line at the top, matching the end of the range.
    EXPECT_EQ(edit->TopLine(), edit->LineCount());
}

TEST(EditWindow, ShowsTheTopLineHintWhileTheThumbMoves)
{
    TOwned<TceCustomEdit> edit = test::NewEditor();
    edit->SetText(QString(200, QLatin1Char('\n')));
    TControlWindowState& window = edit->WindowState();
    edit->VertScroll(SB_THUMBTRACK, 50);
    EXPECT_TRUE(window.HintVisible);
    EXPECT_EQ(window.HintText, QStringLiteral("Top Line: 50"));
    // The hint ends 4 pixels in from the right edge of the client area, 10 pixels from the top,
    // and is at most 200 pixels wide.
    EXPECT_EQ(window.HintRect.Right, edit->ClientWidth() - 4);
    EXPECT_EQ(window.HintRect.Top, 10);
    EXPECT_LE(window.HintRect.Width(), 200);
    edit->VertScroll(SB_ENDSCROLL, 0);
    EXPECT_FALSE(window.HintVisible);
    edit->SetOptions(edit->Options() - TceEditorOptions{ceoShowScrollHint});
    edit->VertScroll(SB_THUMBTRACK, 70);
    EXPECT_FALSE(window.HintVisible);
    EXPECT_EQ(edit->TopLine(), 70);
}

TEST(EditWindow, WheelTurnsScrollByWholeNotches)
{
    TOwned<TceCustomEdit> edit = test::NewEditor();
    edit->SetText(QString(200, QLatin1Char('\n')));
    // Lines per notch are the system's wheel setting, capped at the window's 9 lines.
    const int lines = std::min(Ui().WheelScrollLines(), 9);
    edit->DoMouseWheel({}, -60, {});
    // A notch is 120, so -60 is half of one and is kept until the second half arrives; negative
    // turns move down the text.
    EXPECT_EQ(edit->TopLine(), 1) << "half a notch waits";
    edit->DoMouseWheel({}, -60, {});
    EXPECT_EQ(edit->TopLine(), 1 + lines);
    edit->DoMouseWheel({ssCtrl}, -120, {});
    EXPECT_EQ(edit->TopLine(), 1 + lines + 9) << "Ctrl: a page";
    edit->SetOptions(edit->Options() + TceEditorOptions{ceoHalfPageScroll});
    // Half of the 9-line page is 4, moved up for a positive turn.
    edit->DoMouseWheel({ssCtrl}, 120, {});
    EXPECT_EQ(edit->TopLine(), 1 + lines + 9 - 4) << "half a page";
}

TEST(EditWindow, CaretShapesAndPlacement)
{
    // Each caret shape for a cell 8 wide and 16 high, as Bounds(left, top, width, height): the
    // caret is 14 pixels high, the vertical line is 2 wide and centred on the cell's left edge at
    // -1, and the half block fills the lower 7 pixels.
    const struct {
        TCaretType shape;
        TRect rect;
    } rows[] = {
        {ctVerticalLine, Bounds(-1, 0, 2, 14)},
        {ctHorizontalLine, Bounds(0, 14, 8, 2)},
        {ctHalfBlock, Bounds(0, 7, 8, 7)},
        {ctBlock, Bounds(0, 0, 8, 14)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TceCustomEdit::CaretShape(r.shape, 8, 16), r.rect) << r.shape;

    // A parented editor on a form, since the caret exists only while the editor has the focus.
    TOwned<TForm> form(new TForm(nullptr));
    TceCustomEdit* edit = new TceCustomEdit(form.Get());
    edit->SetParent(form.Get());
    edit->SetCellMetrics(std::make_shared<TceFixedCellMetrics>(8, 16));
    edit->SetScrollBars(ssNone);
    edit->SetText(QStringLiteral("abc"));
    TControlWindowState& window = edit->WindowState();
    EXPECT_FALSE(window.CaretExists) << "no caret without the focus";
    form->SetActiveControl(edit);
    EXPECT_TRUE(window.CaretExists);
    EXPECT_TRUE(window.CaretVisible);
    edit->SetCaretXY({3, 1});
    // Column 3 is 2 cells of 8 right of the text area's start at pixel 32, less 1 for the vertical
    // line's offset: 32 + 16 - 1 = 47.
    EXPECT_EQ(window.CaretPos, (TPoint{32 + 16 - 1, 1}));
    edit->SetInsertMode(false);
    EXPECT_EQ(window.CaretSize, (TPoint{8, 14})) << "overwrite: a block";
    edit->SetLeftChar(10);
    EXPECT_FALSE(window.CaretVisible) << "scrolled out of the text area: hidden but moved";
    // The position still moves with the text, so column 3 at LeftChar 10 lands left of the
    // gutter's edge.
    EXPECT_LT(window.CaretPos.X, edit->GutterWidth());
    edit->SetLeftChar(1);
    edit->SetOptions(edit->Options() + TceEditorOptions{ceoNoCaret});
    edit->SetCaretXY({1, 1});
    EXPECT_FALSE(window.CaretVisible);
    form->SetActiveControl(nullptr);
    EXPECT_FALSE(window.CaretExists) << "focus gone: caret destroyed";
}

TEST(EditWindow, GutterWidthsAndLineNumbers)
{
    TOwned<TceCustomEdit> edit = test::NewEditor();
    TceGutter* g = edit->Gutter();
    EXPECT_EQ(edit->GutterWidth(), 30);
    g->SetShowLineNumbers(true);
    // With line numbers the gutter is 16 + 2 + four digits of 8 + 2 = 52 pixels.
    EXPECT_EQ(edit->GutterWidth(), 16 + 2 + 4 * 8 + 2);
    g->SetAutoSize(true);
    edit->SetText(QString(9998, QLatin1Char('\n')));
    // 9998 line breaks make 9999 lines, still four digits.
    EXPECT_EQ(edit->GutterWidth(), 16 + 2 + 4 * 8 + 2) << edit->LineCount();
    // 10000 line breaks make 10001 lines, so the width grows by one cell to 60.
    edit->SetText(QString(10000, QLatin1Char('\n')));
    EXPECT_EQ(edit->GutterWidth(), 16 + 2 + 5 * 8 + 2) << "10000 lines need a fifth digit";
    g->SetVisible(false);
    EXPECT_EQ(edit->GutterWidth(), 0);
    const struct {
        bool zeroStart;
        bool leadingZeros;
        int line;
        const char* text;
    } rows[] = {{false, false, 7, "   7"}, {true, false, 7, "   6"}, {false, true, 7, "0007"}, {true, true, 1, "0000"}};
    // ZeroStart shows line - 1 (7 as 6, 1 as 0); LeadingZeros fills the 4 places with zeros
    // instead of blanks.
    for (const auto& r : rows) {
        g->SetZeroStart(r.zeroStart);
        g->SetLeadingZeros(r.leadingZeros);
        EXPECT_EQ(g->LineNumberText(r.line, 4), QLatin1String(r.text));
    }
}

TEST(EditWindow, RepaintsWhatChanged)
{
    TOwned<TceCustomEdit> edit = test::NewEditor();  // 200 x 150, 8 x 16 cells, gutter 30
    TControlWindowState& window = edit->WindowState();
    edit->SetText(QStringLiteral("a\nb\nc\nd"));
    // Each Update clears what was collected, so the next check sees only what the following step
    // invalidates.
    window.Update();
    edit->SetRightEdge(10);
    window.Update();
    edit->SetRightEdgeColor(clRed);
    // The edge at column 10 lies 10 cells of 8 past the text area's start at 32: x = 112, so the
    // strip is 111 to 113 over the full height.
    const int x = 10 * 8 + 32;
    EXPECT_EQ(window.Invalid, Rect(x - 1, 0, x + 1, 150)) << "only the strip around the edge";
    window.Update();
    edit->EditList()->BeginUpdate();
    edit->EditList()->Put(0, QStringLiteral("x"));
    edit->EditList()->Put(2, QStringLiteral("y"));
    EXPECT_TRUE(window.Invalid.IsEmpty()) << "collected while the bracket is open";
    edit->EditList()->EndUpdate();
    EXPECT_EQ(window.Invalid.Top, 0);
    EXPECT_EQ(window.Invalid.Bottom, 3 * 16) << "one union of lines 1 to 3";
    window.Update();
    edit->SetText(QString(100, QLatin1Char('\n')));
    window.Update();
    const int scrolled = window.ScrolledBy;
    edit->SetTopLine(3);
    EXPECT_EQ(window.ScrolledBy - scrolled, -2 * 16) << "less than a window: the pixels move";
    EXPECT_EQ(window.Invalid, Rect(0, 150 - 32, 200, 150)) << "only what came into view";
}

TEST(FontCache, TwentyEditorsShareOneSetOfMetrics)
{
    // Counts are relative to the singleton's count before, since other tests share it.
    const int before = TheFontsInfoManager::Instance().Count();
    std::vector<TOwned<TceCustomEdit>> editors;
    for (int i = 0; i < 20; ++i)
        editors.emplace_back(new TceCustomEdit(nullptr));
    // Twenty editors with the same default font add a single entry.
    EXPECT_EQ(TheFontsInfoManager::Instance().Count(), before + 1);
    editors.front()->Font()->SetSize(14);
    // A different size in one editor adds its own entry.
    EXPECT_EQ(TheFontsInfoManager::Instance().Count(), before + 2);
    editors.clear();
    EXPECT_EQ(TheFontsInfoManager::Instance().Count(), before) << "released with the last editor";
    // SetBaseFont refuses a null font with EceEditError.
    EXPECT_THROW(TheFontStock().SetBaseFont(nullptr), EceEditError);
}

}  // namespace
}  // namespace lum
