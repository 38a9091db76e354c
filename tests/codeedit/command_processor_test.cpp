// The command processor: its frame (events, user commands, ReadOnly), the
// caret movements, and every command that edits, as rows of starting text,
// caret and selection, the commands, and the lines, caret, selection and
// undo reasons that result.
#include "codeedit/edit_clipboard.h"
#include "codeedit_test_support.h"
#include "framework/controls/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lum {
namespace {

using namespace test;

// One table row: start text and caret, an optional selection, the steps, and the expected lines,
// caret and undo reasons.
struct TRow {
    const char* what;
    const char* text;  // lines joined by "|"
    TPoint caret;
    TPoint begin;  // a selection when begin differs from end
    TPoint end;
    TSteps steps;
    const char* lines;
    TPoint caretAfter;
    // In the rows below typing records 0, Enter 7, Backspace 4, Delete 3, block indent 8 and
    // unindent 9; an empty list means the command recorded nothing.
    std::vector<int> undo;  // reasons, oldest first
    // Options taken away from the defaults for this row only; empty by default.
    TceEditorOptions without{};
};

// Runs one row on a fresh editor and tags each failing check with the row's description.
void Check(const TRow& r)
{
    TOwned<TceCustomEdit> edit = EditorWith(Text(r.text), r.caret, r.begin, r.end);
    // Options are taken away only after EditorWith has set the text and placed the caret, so the
    // caret is placed under the default options.
    edit->SetOptions(edit->Options() - r.without);
    RunSteps(*edit, r.steps);
    EXPECT_EQ(LinesOf(*edit), Split(r.lines)) << r.what;
    EXPECT_EQ(edit->CaretXY(), r.caretAfter) << r.what;
    EXPECT_EQ(Reasons(edit->UndoList()), r.undo) << r.what;
}

TEST(CommandProcessor, TypesInInsertAndOverwriteMode)
{
    // Typing at column 20 of "abcde" pads 14 blanks to reach column 19 and records one step. A
    // blank typed beyond the end moves the caret but stores nothing. Over a selection, its removal
    // records 5 before the typing's 0. Tab, carriage return, DEL and 0x85 are refused without a
    // step, while 0x20AC, above 255, is typed.
    const TRow rows[] = {
        {"typing at column 20 of a 5-character line pads up to column 19",
         "abcde",
         {20, 1},
         {},
         {},
         Type("x"),
         "abcde              x",
         {21, 1},
         {0}},
        {"a blank typed past the end stores nothing but moves the caret",
         "abcde",
         {20, 1},
         {},
         {},
         Type(" "),
         "abcde",
         {21, 1},
         {0}},
        {"the same without ceoScrollPastEol (on for the command)",
         "abcde",
         {6, 1},
         {},
         {},
         Type("xy"),
         "abcdexy",
         {8, 1},
         {0, 0},
         {ceoScrollPastEol}},
        {"typing in the middle", "ad", {2, 1}, {}, {}, Type("bc"), "abcd", {4, 1}, {0, 0}},
        {"typing over a selection replaces it",
         "hello world",
         {6, 1},
         {1, 1},
         {6, 1},
         Type("X"),
         "X world",
         {2, 1},
         {5, 0}},
        {"overwrite mode replaces the character at the caret",
         "abc",
         {2, 1},
         {},
         {},
         Cmd(ecOverwriteMode) + Type("XY"),
         "aXY",
         {4, 1},
         {0, 0}},
        {"overwrite past the end appends", "ab", {3, 1}, {}, {}, Cmd(ecOverwriteMode) + Type("c"), "abc", {4, 1}, {0}},
        {"control characters and DEL are not typed",
         "ab",
         {3, 1},
         {},
         {},
         TSteps{{ecChar, 9}, {ecChar, 13}, {ecChar, 127}, {ecChar, 0x85}},
         "ab",
         {3, 1},
         {}},
        {"characters beyond 255 are typed", "ab", {3, 1}, {}, {}, TSteps{{ecChar, 0x20AC}}, "ab\u20ac", {4, 1}, {0}},
    };
    for (const TRow& r : rows)
        Check(r);
}

TEST(CommandProcessor, TypingAtTheRightEdgeJumpsTheViewAhead)
{
    // 21 characters fit in the window.
    TOwned<TceCustomEdit> edit = EditorWith(QString(20, QLatin1Char('a')), {21, 1});
    // The text area starts at pixel 32, so (200 - 32) / 8 = 21 columns fit.
    ASSERT_EQ(edit->CharsInWindow(), 21);
    ASSERT_EQ(edit->LeftChar(), 1);
    // Typing the 21st character puts the caret at column 22, past the window's last column, so the
    // view jumps.
    edit->CommandProcessor(ecChar, QLatin1Char('b'), nullptr);
    EXPECT_EQ(edit->LeftChar(), 21) << "min(25, 21 - 1) columns ahead";
    EXPECT_EQ(edit->CaretX(), 22);
    edit->CommandProcessor(ecChar, QLatin1Char('c'), nullptr);
    // The next character stays inside the shifted view, so LeftChar holds.
    EXPECT_EQ(edit->LeftChar(), 21);
}

TEST(CommandProcessor, BreaksLinesInTheFourCases)
{
    // "ab  cd" broken at column 4 keeps "ab" with its blank trimmed and moves " cd" down with the
    // caret at 1, since "ab" has no indentation. On an empty line under "  ab" the new line is
    // stored empty, yet the caret goes to column 3 to match. A selection is deleted first,
    // recording 4 before the break's 7. ecInsertLine splits like Enter but leaves the caret where
    // it was.
    const TRow rows[] = {
        {"Enter at column 1 moves the whole line down", "abc", {1, 1}, {}, {}, Cmd(ecLineBreak), "|abc", {1, 2}, {7}},
        {"Enter inside an indented line indents the new line alike",
         "    abcdef",
         {8, 1},
         {},
         {},
         Cmd(ecLineBreak),
         "    abc|    def",
         {5, 2},
         {7}},
        {"the left part keeps no trailing blanks", "ab  cd", {4, 1}, {}, {}, Cmd(ecLineBreak), "ab| cd", {1, 2}, {7}},
        {"Enter at the end gives an empty line (ceoScrollPastEol)",
         "  ab",
         {5, 1},
         {},
         {},
         Cmd(ecLineBreak),
         "  ab|",
         {3, 2},
         {7}},
        {"Enter at the end holds the indentation without ceoScrollPastEol",
         "  ab",
         {5, 1},
         {},
         {},
         Cmd(ecLineBreak),
         "  ab|  ",
         {3, 2},
         {7},
         {ceoScrollPastEol}},
        {"Enter on an empty line indents like the line above with text",
         "  ab||x",
         {1, 2},
         {},
         {},
         Cmd(ecLineBreak),
         "  ab|||x",
         {3, 3},
         {7}},
        {"Enter inside the indentation moves the line down as it is",
         "    ab",
         {3, 1},
         {},
         {},
         Cmd(ecLineBreak),
         "|    ab",
         {3, 2},
         {7}},
        {"without ceoAutoIndent no indentation",
         "    abcdef",
         {8, 1},
         {},
         {},
         Cmd(ecLineBreak),
         "    abc|def",
         {1, 2},
         {7},
         {ceoAutoIndent}},
        {"ecInsertLine splits but leaves the caret", "abcd", {3, 1}, {}, {}, Cmd(ecInsertLine), "ab|cd", {3, 1}, {7}},
        {"ecInsertLine at the end adds an empty line",
         "  ab",
         {5, 1},
         {},
         {},
         Cmd(ecInsertLine),
         "  ab|",
         {5, 1},
         {7},
         {ceoScrollPastEol}},
        {"a selection goes first", "abcd", {4, 1}, {2, 1}, {4, 1}, Cmd(ecLineBreak), "a|d", {1, 2}, {4, 7}},
    };
    for (const TRow& r : rows)
        Check(r);
}

TEST(CommandProcessor, DeletesBackwardAndForward)
{
    // Smart Backspace within the indentation goes back to the indentation of the nearest line
    // above that has text and indents less: 4 in the first row, 2 in the third once the empty line
    // is skipped, and column 1 when no such line exists. Without ceoAutoIndent one blank goes.
    // Backspace far past the end still records 4 though the text is unchanged; at the very start
    // nothing is recorded.
    const TRow rows[] = {
        {"Backspace after 8 blanks under a line indented 4 leaves 4",
         "    a|        b",
         {9, 2},
         {},
         {},
         Cmd(ecDeleteLastChar),
         "    a|    b",
         {5, 2},
         {4}},
        {"without a smaller indentation above all 8 go",
         "        a|        b",
         {9, 2},
         {},
         {},
         Cmd(ecDeleteLastChar),
         "        a|b",
         {1, 2},
         {4}},
        {"lines without text above do not count",
         "  a||    b",
         {5, 3},
         {},
         {},
         Cmd(ecDeleteLastChar),
         "  a||  b",
         {3, 3},
         {4}},
        {"without ceoAutoIndent one blank goes",
         "    a|        b",
         {9, 2},
         {},
         {},
         Cmd(ecDeleteLastChar),
         "    a|       b",
         {8, 2},
         {4},
         {ceoAutoIndent}},
        {"Backspace inside a line", "abc", {3, 1}, {}, {}, Cmd(ecDeleteLastChar), "ac", {2, 1}, {4}},
        {"Backspace that leaves a trailing blank trims it",
         "ab x",
         {5, 1},
         {},
         {},
         Cmd(ecDeleteLastChar),
         "ab",
         {4, 1},
         {4}},
        {"Backspace far past the end only moves", "ab", {6, 1}, {}, {}, Cmd(ecDeleteLastChar), "ab", {5, 1}, {4}},
        {"Backspace at column 1 joins the line to the one above",
         "ab|cd  ",
         {1, 2},
         {},
         {},
         Cmd(ecDeleteLastChar),
         "abcd",
         {3, 1},
         {4}},
        {"Backspace at the very start does nothing", "ab", {1, 1}, {}, {}, Cmd(ecDeleteLastChar), "ab", {1, 1}, {}},
        {"Backspace deletes a selection", "abcd", {4, 1}, {2, 1}, {4, 1}, Cmd(ecDeleteLastChar), "ad", {2, 1}, {4}},
        {"Delete inside a line", "abc", {2, 1}, {}, {}, Cmd(ecDeleteChar), "ac", {2, 1}, {3}},
        {"Delete at the end joins the next line", "ab|cd", {3, 1}, {}, {}, Cmd(ecDeleteChar), "abcd", {3, 1}, {3}},
        {"Delete past the end pads up to the caret", "ab|cd", {5, 1}, {}, {}, Cmd(ecDeleteChar), "ab  cd", {5, 1}, {3}},
        {"Delete at the end of the last line does nothing", "ab", {3, 1}, {}, {}, Cmd(ecDeleteChar), "ab", {3, 1}, {}},
        {"Delete removes a selection", "abcd", {2, 1}, {2, 1}, {4, 1}, Cmd(ecDeleteChar), "ad", {2, 1}, {3}},
        {"Ctrl+T deletes to the next word", "foo bar", {1, 1}, {}, {}, Cmd(ecDeleteWord), "bar", {1, 1}, {3}},
        {"Ctrl+Backspace deletes back to the word start",
         "foo bar",
         {8, 1},
         {},
         {},
         Cmd(ecDeleteLastWord),
         "foo",
         {5, 1},
         {3}},
        {"deleting to the line start", "abcdef", {4, 1}, {}, {}, Cmd(ecDeleteBOL), "def", {1, 1}, {4}},
        {"deleting to the line end", "abcdef", {4, 1}, {}, {}, Cmd(ecDeleteEOL), "abc", {4, 1}, {3}},
        {"Ctrl+Y removes a middle line", "a|b|c", {1, 2}, {}, {}, Cmd(ecDeleteLine), "a|c", {1, 2}, {3}},
        {"Ctrl+Y removes the last line", "a|b", {2, 2}, {}, {}, Cmd(ecDeleteLine), "a", {1, 1}, {3}},
        {"Ctrl+Y empties a single line", "abc", {2, 1}, {}, {}, Cmd(ecDeleteLine), "", {1, 1}, {3}},
        {"Ctrl+Y on one empty line does nothing", "", {1, 1}, {}, {}, Cmd(ecDeleteLine), "", {1, 1}, {}},
        {"clear all records nothing", "a|b", {2, 2}, {}, {}, Cmd(ecClearAll), "", {1, 1}, {}},
    };
    for (const TRow& r : rows)
        Check(r);
}

TEST(CommandProcessor, TabsAndBlocks)
{
    // With the default tab width of 8, Tab from column 1 reaches 9 and from column 3 inserts 6
    // blanks to reach 9. A smart Tab goes under the start of the next word on the nearest line
    // above long enough to have one: "bar" starts at column 7. At a line's end Tab only moves the
    // caret and records nothing. Block indent leaves out a line the selection ends on at column 1;
    // unindent takes at most 8 blanks per line, so 10 leave 2.
    const TRow rows[] = {
        {"Tab without a line above goes to the next tab stop",
         "ab",
         {1, 1},
         {},
         {},
         Cmd(ecTab),
         "        ab",
         {9, 1},
         {0}},
        {"Tab from column 3 fills up to column 9", "abcd", {3, 1}, {}, {}, Cmd(ecTab), "ab      cd", {9, 1}, {0}},
        {"a smart Tab goes under the next word above",
         "foo   bar|x",
         {1, 2},
         {},
         {},
         Cmd(ecTab),
         "foo   bar|      x",
         {7, 2},
         {0}},
        {"a smart Tab skips lines above that are too short",
         "foo   bar||x",
         {1, 3},
         {},
         {},
         Cmd(ecTab),
         "foo   bar||      x",
         {7, 3},
         {0}},
        {"Tab at the end only moves the caret", "ab", {3, 1}, {}, {}, Cmd(ecTab), "ab", {9, 1}, {}},
        {"Tab replaces a selection", "abcd", {3, 1}, {1, 1}, {3, 1}, Cmd(ecTab), "      cd", {7, 1}, {4, 0}},
        {"Shift+Tab changes nothing", "    ab", {5, 1}, {}, {}, Cmd(ecShiftTab), "    ab", {5, 1}, {}},
        {"block indent stops before an end at column 1",
         "a|b|c",
         {1, 3},
         {1, 1},
         {1, 3},
         Cmd(ecBlockIndent),
         "        a|        b|c",
         {1, 3},
         {8}},
        {"block unindent removes up to a tab of blanks per line",
         "          a|  b|c",
         {2, 3},
         {1, 1},
         {2, 3},
         Cmd(ecBlockUnindent),
         "  a|b|c",
         {2, 3},
         {9}},
        {"block unindent without blanks does nothing",
         "a|b",
         {2, 2},
         {1, 1},
         {2, 2},
         Cmd(ecBlockUnindent),
         "a|b",
         {2, 2},
         {}},
        {"block commands need a selection",
         "  a",
         {1, 1},
         {},
         {},
         Cmd(ecBlockIndent) + Cmd(ecBlockUnindent),
         "  a",
         {1, 1},
         {}},
    };
    for (const TRow& r : rows)
        Check(r);
}

TEST(CommandProcessor, BlockIndentMovesTheSelectionWithTheText)
{
    TOwned<TceCustomEdit> edit = EditorWith(Text("ab|cd|ef"), {2, 3}, {2, 1}, {2, 3});
    // With a tab width of 4 the block moves by 4 columns and both selection ends move with it:
    // column 2 becomes 6.
    edit->SetTabWidth(4);
    edit->CommandProcessor(ecBlockIndent, QChar(), nullptr);
    EXPECT_EQ(LinesOf(*edit), Split("    ab|    cd|    ef"));
    EXPECT_EQ(edit->BlockBegin(), (TPoint{6, 1}));
    EXPECT_EQ(edit->BlockEnd(), (TPoint{6, 3}));
    // Unindent takes the same 4 blanks back and returns the selection to where it was.
    edit->CommandProcessor(ecBlockUnindent, QChar(), nullptr);
    EXPECT_EQ(LinesOf(*edit), Split("ab|cd|ef"));
    EXPECT_EQ(edit->BlockBegin(), (TPoint{2, 1}));
    EXPECT_EQ(edit->BlockEnd(), (TPoint{2, 3}));
}

// One caret movement: the text, the caret, the command, where the caret ends and the selection
// expected.
struct TMoveRow {
    const char* what;
    const char* text;
    TPoint caret;
    TceEditorCommand command;
    TPoint caretAfter;
    // Equal selBegin and selEnd, the default, mean no selection may remain.
    TPoint selBegin{};  // expected selection; none when equal
    TPoint selEnd{};
    TceEditorOptions without{};
};

TEST(CommandProcessor, MovesTheCaret)
{
    // Left and Right cross line ends only without ceoScrollPastEol; with it, Right goes past the
    // end and Left stays at column 1. Down without it clamps column 5 to the end of "x", column 2.
    // From column 6 of "foo  bar" word left skips the blanks back to "foo" at 1.
    const TMoveRow rows[] = {
        {"left from column 1 goes to the end of the line above",
         "abc|de",
         {1, 2},
         ecLeft,
         {4, 1},
         {},
         {},
         {ceoScrollPastEol}},
        {"not with ceoScrollPastEol", "abc|de", {1, 2}, ecLeft, {1, 2}},
        {"right at the end goes to the next line", "abc|de", {4, 1}, ecRight, {1, 2}, {}, {}, {ceoScrollPastEol}},
        {"right past the end with ceoScrollPastEol", "abc|de", {4, 1}, ecRight, {5, 1}},
        {"right on the last line stops at its end", "abc", {4, 1}, ecRight, {4, 1}, {}, {}, {ceoScrollPastEol}},
        {"up keeps the column", "abcdef|x|abcdef", {5, 3}, ecUp, {5, 2}},
        {"up from line 1 stays", "abc", {2, 1}, ecUp, {2, 1}},
        {"down without ceoScrollPastEol ends at the line end",
         "abcdef|x",
         {5, 1},
         ecDown,
         {2, 2},
         {},
         {},
         {ceoScrollPastEol}},
        {"Shift+Right selects", "abc", {1, 1}, ecSelRight, {2, 1}, {1, 1}, {2, 1}},
        {"Shift+Down selects to the next line", "abc|def", {2, 1}, ecSelDown, {2, 2}, {2, 1}, {2, 2}},
        {"word right goes to the next word", "foo  bar", {1, 1}, ecWordRight, {6, 1}},
        {"word right from blanks", "foo  bar", {4, 1}, ecWordRight, {6, 1}},
        {"word right on the last character goes to the next line's first word",
         "foo|  bar",
         {3, 1},
         ecWordRight,
         {3, 2}},
        {"word right in the last word goes to the line end", "foo bar", {6, 1}, ecWordRight, {8, 1}},
        {"word left goes to the word start", "foo  bar", {7, 1}, ecWordLeft, {6, 1}},
        {"word left over blanks goes to the previous word's start", "foo  bar", {6, 1}, ecWordLeft, {1, 1}},
        {"word left at column 1 goes to the end of the line above", "foo|bar", {1, 2}, ecWordLeft, {4, 1}},
        {"Ctrl+Shift+Left selects the word", "foo bar", {8, 1}, ecSelWordLeft, {5, 1}, {8, 1}, {5, 1}},
        {"Home", "  abc", {4, 1}, ecLineStart, {1, 1}},
        {"End", "  abc", {2, 1}, ecLineEnd, {6, 1}},
        {"Ctrl+Home", "ab|cd", {2, 2}, ecEditorTop, {1, 1}},
        {"Ctrl+End", "ab|cdef", {1, 1}, ecEditorBottom, {5, 2}},
        {"Shift+End selects to the line end", "abc", {1, 1}, ecSelLineEnd, {4, 1}, {1, 1}, {4, 1}},
    };
    for (const TMoveRow& r : rows) {
        TOwned<TceCustomEdit> edit = EditorWith(Text(r.text), r.caret);
        // Options are taken away after the caret is placed, as in Check.
        edit->SetOptions(edit->Options() - r.without);
        edit->CommandProcessor(r.command, QChar(), nullptr);
        EXPECT_EQ(edit->CaretXY(), r.caretAfter) << r.what;
        if (r.selBegin != r.selEnd) {
            EXPECT_EQ(edit->BlockBegin(), r.selBegin) << r.what;
            EXPECT_EQ(edit->BlockEnd(), r.selEnd) << r.what;
        } else {
            // Plain moves must leave no selection.
            EXPECT_FALSE(edit->SelAvail()) << r.what;
        }
    }
}

TEST(CommandProcessor, PagesAndScrollsByTheWindow)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    TOwned<TceCustomEdit> edit = EditorWith(lines.join(QLatin1Char('\n')), {3, 1});
    // 150 / 16 gives 9 whole lines, the page size behind the numbers below.
    ASSERT_EQ(edit->LinesInWindow(), 9);
    edit->CommandProcessor(ecPageDown, QChar(), nullptr);
    EXPECT_EQ(edit->CaretXY(), (TPoint{3, 10}));
    EXPECT_EQ(edit->TopLine(), 2) << "the view follows the caret";
    edit->CommandProcessor(ecPageTop, QChar(), nullptr);
    // PageTop and PageBottom go to the first and last lines in view, 2 and 10.
    EXPECT_EQ(edit->CaretY(), 2);
    edit->CommandProcessor(ecPageBottom, QChar(), nullptr);
    EXPECT_EQ(edit->CaretY(), 10);
    edit->SetOptions(edit->Options() + TceEditorOptions{ceoHalfPageScroll});
    edit->CommandProcessor(ecPageUp, QChar(), nullptr);
    // With ceoHalfPageScroll a page is 9 / 2 = 4 lines: 10 becomes 6.
    EXPECT_EQ(edit->CaretY(), 6);
    edit->CommandProcessor(ecSelPageDown, QChar(), nullptr);
    EXPECT_EQ(edit->BlockBegin(), (TPoint{3, 6}));
    EXPECT_EQ(edit->BlockEnd(), (TPoint{3, 10}));

    // Scrolling leaves the text and pulls the caret into the view.
    edit->SetCaretXY({1, 11});
    ASSERT_EQ(edit->TopLine(), 3);
    edit->CommandProcessor(ecScrollUp, QChar(), nullptr);
    EXPECT_EQ(edit->TopLine(), 2);
    EXPECT_EQ(edit->CaretY(), 10);
    edit->CommandProcessor(ecScrollDown, QChar(), nullptr);
    edit->CommandProcessor(ecScrollDown, QChar(), nullptr);
    EXPECT_EQ(edit->TopLine(), 4);
    EXPECT_EQ(edit->CaretY(), 10);
    edit->SetCaretY(4);
    edit->CommandProcessor(ecScrollDown, QChar(), nullptr);
    EXPECT_EQ(edit->CaretY(), 5);
    edit->CommandProcessor(ecScrollRight, QChar(), nullptr);
    EXPECT_EQ(edit->LeftChar(), 2);
    // The caret's column 1 leaves the view at LeftChar 2, so the caret is pulled to column 2.
    EXPECT_EQ(edit->CaretX(), 2);
    edit->CommandProcessor(ecScrollLeft, QChar(), nullptr);
    EXPECT_EQ(edit->LeftChar(), 1);
    TPoint target{4, 30};
    // ecGotoXY takes its target through the data pointer.
    edit->CommandProcessor(ecGotoXY, QChar(), &target);
    EXPECT_EQ(edit->CaretXY(), target);
    edit->CommandProcessor(ecGotoXY, QChar(), nullptr);  // no point given: nothing
    EXPECT_EQ(edit->CaretXY(), target);
}

TEST(CommandProcessor, SwitchesModes)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("abc"), {1, 1});
    TceStatusChanges seen;
    // Changes accumulate across commands until the test clears them.
    edit->OnStatusChange = TStatusChangeEvent::FromFunction([&](TObject*, TceStatusChanges c) { seen = seen + c; });
    edit->CommandProcessor(ecToggleMode, QChar(), nullptr);
    EXPECT_FALSE(edit->InsertMode());
    EXPECT_TRUE(seen.Contains(scInsertMode));
    edit->CommandProcessor(ecToggleMode, QChar(), nullptr);
    EXPECT_TRUE(edit->InsertMode());
    edit->CommandProcessor(ecOverwriteMode, QChar(), nullptr);
    EXPECT_FALSE(edit->InsertMode());
    edit->CommandProcessor(ecInsertMode, QChar(), nullptr);
    EXPECT_TRUE(edit->InsertMode());
    seen = {};
    edit->CommandProcessor(ecColumnSelect, QChar(), nullptr);
    EXPECT_EQ(edit->SelectionMode(), smColumn);
    EXPECT_TRUE(seen.Contains(scSelection));
    edit->CommandProcessor(ecLineSelect, QChar(), nullptr);
    EXPECT_EQ(edit->SelectionMode(), smLine);
    edit->CommandProcessor(ecNormalSelect, QChar(), nullptr);
    EXPECT_EQ(edit->SelectionMode(), smNormal);
}

TEST(CommandProcessor, MatchesBracketsAcrossLines)
{
    // The first two rows cross lines in both directions; in "x = (a(b)c)" the outer "(" at 5
    // matches ")" at 11 past the inner pair; in "{[}]" the "{" matches "}" at 3 and the unpaired
    // "[" does not count.
    const struct {
        const char* text;
        TPoint caret;
        TPoint found;
    } rows[] = {
        {"f(a[b]|)", {2, 1}, {1, 2}},    {"f(a[b]|)", {1, 2}, {2, 1}}, {"x = (a(b)c)", {5, 1}, {11, 1}},
        {"x = (a(b)c)", {9, 1}, {7, 1}}, {"{[}]", {1, 1}, {3, 1}},  // only the same pair counts
        {"(a", {1, 1}, {1, 1}},                                     // no match: no move
        {"a)", {1, 1}, {1, 1}},                                     // not on a bracket
    };
    for (const auto& r : rows) {
        TOwned<TceCustomEdit> edit = EditorWith(Text(r.text), r.caret);
        edit->CommandProcessor(ecMatchBracket, QChar(), nullptr);
        EXPECT_EQ(edit->CaretXY(), r.found) << r.text << " from " << r.caret;
    }
}

TEST(CommandProcessor, BookmarkKeysToggleMoveAndGo)
{
    TOwned<TceCustomEdit> edit = EditorWith(Text("one|two|three"), {3, 1});
    // ecSetMarker0 + n sets bookmark n at the caret; here both the number and the image index are
    // 1.
    edit->CommandProcessor(ecSetMarker0 + 1, QChar(), nullptr);
    ASSERT_NE(edit->Bookmark(1), nullptr);
    EXPECT_EQ(edit->Bookmark(1)->Line(), 1);
    EXPECT_EQ(edit->Bookmark(1)->Column(), 3);
    EXPECT_EQ(edit->Bookmark(1)->BookmarkNumber(), 1);
    EXPECT_EQ(edit->Bookmark(1)->ImageIndex(), 1);
    EXPECT_TRUE(edit->Bookmark(1)->Visible());
    // Again on the same line: removed.
    edit->CommandProcessor(ecSetMarker0 + 1, QChar(), nullptr);
    // Removing it also takes it out of the marks list, leaving none.
    EXPECT_EQ(edit->Bookmark(1), nullptr);
    EXPECT_EQ(edit->Marks().Count(), 0);
    // Set, then from another line: moved there.
    edit->CommandProcessor(ecSetMarker0 + 1, QChar(), nullptr);
    edit->SetCaretXY({2, 3});
    edit->CommandProcessor(ecSetMarker0 + 1, QChar(), nullptr);
    ASSERT_NE(edit->Bookmark(1), nullptr);
    EXPECT_EQ(edit->Bookmark(1)->Line(), 3);
    // It was moved, not copied: still one mark.
    EXPECT_EQ(edit->Marks().Count(), 1);
    // One bookmark per line: 2 on line 3 takes 1's place.
    edit->CommandProcessor(ecSetMarker0 + 2, QChar(), nullptr);
    EXPECT_EQ(edit->Bookmark(1), nullptr);
    ASSERT_NE(edit->Bookmark(2), nullptr);
    EXPECT_EQ(edit->Marks().Count(), 1);
    // Going there.
    edit->SetCaretXY({1, 1});
    edit->CommandProcessor(ecGotoMarker0 + 2, QChar(), nullptr);
    EXPECT_EQ(edit->CaretXY(), (TPoint{2, 3}));
    edit->CommandProcessor(ecGotoMarker0 + 5, QChar(), nullptr);  // not set
    EXPECT_EQ(edit->CaretXY(), (TPoint{2, 3}));
    // Without EnableKeys the keys do nothing.
    edit->BookMarkOptions()->SetEnableKeys(false);
    edit->SetCaretXY({1, 1});
    edit->CommandProcessor(ecGotoMarker0 + 2, QChar(), nullptr);
    edit->CommandProcessor(ecSetMarker0 + 4, QChar(), nullptr);
    // Neither the goto nor the set had any effect.
    EXPECT_EQ(edit->CaretXY(), (TPoint{1, 1}));
    EXPECT_EQ(edit->Bookmark(4), nullptr);
}

TEST(CommandProcessor, OnPlaceBookmarkMayReplaceOrCancelTheMark)
{
    TOwned<TceCustomEdit> edit = EditorWith(Text("one|two"), {1, 1});
    bool cancel = true;
    // The handler gets the offered mark by reference: null cancels the placing, and another mark
    // takes its place, here with the offered line but its own column 7 and image 12.
    edit->OnPlaceBookmark = TPlaceMarkEvent::FromFunction([&](TObject*, TMark*& mark) {
        if (cancel) {
            mark = nullptr;
            return;
        }
        auto* own = new TMark;
        own->SetLine(mark->Line());
        own->SetColumn(7);
        own->SetImageIndex(12);
        own->SetVisible(true);
        mark = own;
    });
    edit->SetBookMark(3, 1, 1);
    EXPECT_EQ(edit->Bookmark(3), nullptr);
    EXPECT_EQ(edit->Marks().Count(), 0);
    cancel = false;
    edit->SetBookMark(3, 1, 2);
    ASSERT_NE(edit->Bookmark(3), nullptr);
    EXPECT_EQ(edit->Bookmark(3)->Column(), 7);
    EXPECT_EQ(edit->Bookmark(3)->ImageIndex(), 12);
    // The stored mark is the handler's own object, and it is listed among the marks.
    EXPECT_EQ(edit->Marks().Items(0), edit->Bookmark(3));
    // Out of range: nothing.
    edit->SetBookMark(10, 1, 1);
    edit->SetBookMark(4, 1, 3);
    EXPECT_EQ(edit->Marks().Count(), 1);
}

TEST(CommandProcessor, MarksFollowTheirLines)
{
    TOwned<TceCustomEdit> edit = EditorWith(Text("a|b|c|d"), {1, 3});
    edit->SetBookMark(0, 1, 3);
    edit->SetBookMark(1, 1, 4);
    edit->SetCaretXY({2, 1});
    edit->CommandProcessor(ecLineBreak, QChar(), nullptr);
    EXPECT_EQ(edit->Bookmark(0)->Line(), 4);
    EXPECT_EQ(edit->Bookmark(1)->Line(), 5);
    edit->CommandProcessor(ecDeleteLastChar, QChar(), nullptr);  // joins line 2 to line 1
    EXPECT_EQ(edit->Bookmark(0)->Line(), 3);
    edit->SetCaretXY({1, 3});
    edit->CommandProcessor(ecDeleteLine, QChar(), nullptr);
    EXPECT_EQ(edit->Bookmark(0)->Line(), 2) << "the removed line's mark moves up";
    // Bookmark 1 moves up with its line "d" from 4 to 3.
    EXPECT_EQ(edit->Bookmark(1)->Line(), 3);
    edit->CommandProcessor(ecUndo, QChar(), nullptr);
    // Undoing the line deletion brings "c" back in its place.
    EXPECT_EQ(LinesOf(*edit), Split("a|b|c|d"));
}

// ---- The frame

TEST(CommandProcessor, UserCommandsReachOnlyTheirEvent)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("abc"), {1, 1});
    std::vector<int> user;
    std::vector<int> plain;
    int done = 0;
    edit->OnProcessUserCommand =
        TProcessCommandEvent::FromFunction([&](TObject*, TceEditorCommand& c, QChar&, void*) { user.push_back(c); });
    edit->OnProcessCommand =
        TProcessCommandEvent::FromFunction([&](TObject*, TceEditorCommand& c, QChar&, void*) { plain.push_back(c); });
    edit->OnCommandDone = TNotifyEvent::FromFunction([&](TObject*) { ++done; });
    // 1001 is taken as a user command and reaches only OnProcessUserCommand, while the built-in
    // ecRight reaches only OnProcessCommand.
    edit->CommandProcessor(1001, QChar(), nullptr);
    edit->CommandProcessor(ecRight, QChar(), nullptr);
    EXPECT_EQ(user, std::vector<int>{1001});
    EXPECT_EQ(plain, std::vector<int>{ecRight});
    EXPECT_EQ(done, 1) << "a user command is not run, so not done";
    // ecRight ran: the caret moved from column 1 to 2.
    EXPECT_EQ(edit->CaretX(), 2);
}

TEST(CommandProcessor, HandlersMayChangeOrCancelACommand)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("abc"), {1, 1});
    int done = 0;
    edit->OnCommandDone = TNotifyEvent::FromFunction([&](TObject*) { ++done; });
    edit->OnProcessCommand = TProcessCommandEvent::FromFunction([](TObject*, TceEditorCommand& c, QChar& ch, void*) {
        if (c == ecLeft)
            c = ecNone;  // cancelled
        else if (c == ecChar)
            ch = ch.toUpper();
        else if (c == ecDeleteLine)
            c = 1050;  // a user command now: not run here
    });
    edit->CommandProcessor(ecChar, QLatin1Char('x'), nullptr);
    edit->CommandProcessor(ecLeft, QChar(), nullptr);
    edit->CommandProcessor(ecDeleteLine, QChar(), nullptr);
    // Only the typing ran, upper-cased; Left was cancelled, so the caret stays at 2 after the
    // typed "X", and the line deletion never ran.
    EXPECT_EQ(LinesOf(*edit), QStringList({"Xabc"}));
    EXPECT_EQ(edit->CaretX(), 2);
    // Only the typed character counts as done.
    EXPECT_EQ(done, 1);
}

TEST(CommandProcessor, DeletingASelectionWithBackspaceOrDeleteIsNotDone)
{
    const struct {
        TceEditorCommand command;
        bool selection;
        int done;
    } rows[] = {{ecDeleteLastChar, true, 0},
                {ecDeleteChar, true, 0},
                {ecDeleteLastChar, false, 1},
                {ecDeleteChar, false, 1},
                {ecDeleteWord, true, 1}};
    // Backspace and Delete on a selection remove it without firing OnCommandDone, while without a
    // selection they fire it once; ecDeleteWord fires it even with a selection.
    for (const auto& r : rows) {
        TOwned<TceCustomEdit> edit = r.selection ? EditorWith(QStringLiteral("abcd"), {3, 1}, {1, 1}, {3, 1})
                                                 : EditorWith(QStringLiteral("abcd"), {3, 1});
        int done = 0;
        edit->OnCommandDone = TNotifyEvent::FromFunction([&](TObject*) { ++done; });
        edit->CommandProcessor(r.command, QChar(), nullptr);
        EXPECT_EQ(done, r.done) << r.command << " " << r.selection;
        EXPECT_NE(LinesOf(*edit), QStringList({"abcd"})) << "the text changed";
    }
}

TEST(CommandProcessor, ReadOnlyKeepsTheTextButNotTheCaret)
{
    const TceEditorCommand editing[] = {ecDeleteLastChar, ecDeleteChar, ecDeleteWord, ecDeleteLastWord,
                                        ecDeleteBOL,      ecDeleteEOL,  ecDeleteLine, ecClearAll,
                                        ecLineBreak,      ecInsertLine, ecChar,       ecUndo,
                                        ecRedo,           ecCut,        ecPaste,      ecBlockIndent,
                                        ecBlockUnindent,  ecTab,        ecShiftTab};
    TOwned<TceCustomEdit> edit = EditorWith(Text("  ab cd|  ef"), {4, 1}, {1, 1}, {4, 2});
    edit->CommandProcessor(ecDeleteChar, QChar(), nullptr);  // something to undo
    // Deleting from (1, 1) to (4, 2) leaves only the "f" of the second line.
    ASSERT_EQ(LinesOf(*edit), QStringList({"f"}));
    // After the undo the redo list holds one step, which the refused commands below must leave
    // alone.
    edit->CommandProcessor(ecUndo, QChar(), nullptr);
    edit->SetReadOnly(true);
    const QStringList before = LinesOf(*edit);
    // Each editing command, ecUndo and ecRedo included, is refused under ReadOnly.
    for (TceEditorCommand c : editing)
        edit->CommandProcessor(c, QLatin1Char('x'), nullptr);
    EXPECT_EQ(LinesOf(*edit), before);
    EXPECT_EQ(edit->RedoList().Count(), 1) << "no redo under ReadOnly";
    edit->CommandProcessor(ecEditorBottom, QChar(), nullptr);
    EXPECT_EQ(edit->CaretXY(), (TPoint{5, 2})) << "moving still works";
}

TEST(CommandProcessor, StatusChangesOfACommandArriveTogether)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("abc"), {1, 1});
    std::vector<uint32_t> reports;
    edit->OnStatusChange =
        TStatusChangeEvent::FromFunction([&](TObject*, TceStatusChanges c) { reports.push_back(c.Bits()); });
    edit->CommandProcessor(ecChar, QLatin1Char('x'), nullptr);
    // Typing a character changes both the caret and the undo state, yet the handler is called only
    // once, with both changes.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(TceStatusChanges::FromBits(reports[0]).Contains(scCaretX));
    EXPECT_TRUE(TceStatusChanges::FromBits(reports[0]).Contains(scCanUndo));
}

TEST(CommandProcessor, EditActionsFollowTheirEnablingRules)
{
    TOwned<TForm> form(new TForm(nullptr));
    // The form is shown so that the editor can take the focus.
    form->SetVisible(true);
    auto* edit = new TceCustomEdit(form.Get());
    edit->SetParent(form.Get());
    edit->SetText(QStringLiteral("abc"));
    auto clipboard = std::make_shared<TceMemoryClipboard>();
    edit->SetClipboard(clipboard);
    // Nothing is enabled while the editor is not focused.
    EXPECT_FALSE(edit->EditActionEnabled(eaEditSelectAll));
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    EXPECT_TRUE(edit->EditActionEnabled(eaEditSelectAll));
    // Delete is on without a selection; Cut and Copy need a selection, Paste needs clipboard text,
    // and Undo needs an undo step.
    EXPECT_TRUE(edit->EditActionEnabled(eaEditDelete));
    EXPECT_FALSE(edit->EditActionEnabled(eaEditCut));
    EXPECT_FALSE(edit->EditActionEnabled(eaEditCopy));
    EXPECT_FALSE(edit->EditActionEnabled(eaEditPaste));
    EXPECT_FALSE(edit->EditActionEnabled(eaEditUndo));

    EXPECT_TRUE(edit->ExecuteEditAction(eaEditSelectAll));
    EXPECT_EQ(edit->SelText(), QStringLiteral("abc"));
    EXPECT_TRUE(edit->EditActionEnabled(eaEditCut));
    EXPECT_TRUE(edit->EditActionEnabled(eaEditCopy));
    edit->ExecuteEditAction(eaEditCut);
    EXPECT_EQ(LinesOf(*edit), QStringList({""}));
    EXPECT_EQ(clipboard->AsText(), QStringLiteral("abc"));
    EXPECT_TRUE(edit->EditActionEnabled(eaEditPaste));
    EXPECT_TRUE(edit->EditActionEnabled(eaEditUndo));
    edit->ExecuteEditAction(eaEditPaste);
    // Two pastes of "abc" into the empty line, then one undo removes the second.
    edit->ExecuteEditAction(eaEditPaste);
    EXPECT_EQ(LinesOf(*edit), QStringList({"abcabc"}));
    edit->ExecuteEditAction(eaEditUndo);
    EXPECT_EQ(LinesOf(*edit), QStringList({"abc"}));
    edit->SetCaretXY({1, 1});
    // Delete with no selection removes the character at the caret.
    edit->ExecuteEditAction(eaEditDelete);
    EXPECT_EQ(LinesOf(*edit), QStringList({"bc"}));
    // ReadOnly turns the editing ones off, and they change nothing.
    edit->SetReadOnly(true);
    edit->SelectAll();
    EXPECT_FALSE(edit->EditActionEnabled(eaEditCut));
    EXPECT_FALSE(edit->EditActionEnabled(eaEditPaste));
    EXPECT_FALSE(edit->EditActionEnabled(eaEditDelete));
    // Copy does not change the text, so it stays enabled under ReadOnly.
    EXPECT_TRUE(edit->EditActionEnabled(eaEditCopy));
    edit->ExecuteEditAction(eaEditCut);
    EXPECT_EQ(LinesOf(*edit), QStringList({"bc"}));
}

}  // namespace
}  // namespace lum
