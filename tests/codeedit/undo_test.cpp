// Undo and redo: the lists' limits and locks, every recording command undone
// and redone, the chained pairs, the events, and random edit sequences that
// must undo back to their start.
#include "codeedit/edit_clipboard.h"
#include "codeedit_test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

namespace lum {
namespace {

using namespace test;

// Records n plain insert changes, the i-th starting at column 1 of line i + 1, so an entry's start
// tells which call made it: after 11 calls the oldest kept entry starts at {2, 1}.
void Add(TUndoList& list, int n)
{
    for (int i = 0; i < n; ++i)
        list.AddChange(crInsert, {i + 1, 1}, {i + 2, 1}, QString(), smNormal);
}

TEST(UndoList, KeepsTheNewestUpToItsLimit)
{
    TUndoList list;
    // The default limit is 10, and an empty list reports crNothing.
    EXPECT_EQ(list.MaxUndo(), 10);
    EXPECT_EQ(list.PeekReason(), crNothing);
    TUndoItem item;
    item.text = QStringLiteral("untouched");
    // GetChange on an empty list returns crNothing and leaves the item alone, which is why its
    // text is preset and read back.
    EXPECT_EQ(list.GetChange(item), crNothing);
    EXPECT_EQ(item.text, QStringLiteral("untouched"));

    // After 11 changes with the default limit only the last 10 remain.
    Add(list, 11);
    ASSERT_EQ(list.Count(), 10);
    // Peek counts from the newest: Peek(0) is the 11th change at {11, 1} and Peek(9) the 2nd at
    // {2, 1}; the 1st, at {1, 1}, was dropped.
    EXPECT_EQ(list.Peek(9).start, (TPoint{2, 1}));
    EXPECT_EQ(list.Peek(0).start, (TPoint{11, 1}));

    // Lowering the limit to 3 keeps the newest 3 (of 8).
    TUndoList eight;
    Add(eight, 8);
    // Lowering the limit trims the oldest entries at once: of starts 1 to 8 the newest three, 6, 7
    // and 8, remain, so Peek(2), the oldest kept, starts at {6, 1}.
    eight.SetMaxUndo(3);
    ASSERT_EQ(eight.Count(), 3);
    EXPECT_EQ(eight.Peek(2).start, (TPoint{6, 1}));
    // ... and one more still keeps 3.
    Add(eight, 1);
    // With the list full, the new change pushes out the oldest, so the count stays at 3.
    EXPECT_EQ(eight.Count(), 3);
    eight.SetMaxUndo(-1);  // ignored
    // A negative limit leaves the old limit in place instead of clearing the list.
    EXPECT_EQ(eight.MaxUndo(), 3);

    // The newest first.
    eight.AddChange(crLineBreak, {3, 4}, {3, 4}, QStringLiteral("moved"), smColumn);
    EXPECT_EQ(eight.PeekReason(), crLineBreak);
    // GetChange returns the newest entry's reason and copies its start, text and selection mode
    // into item.
    EXPECT_EQ(eight.GetChange(item), crLineBreak);
    EXPECT_EQ(item.start, (TPoint{3, 4}));
    EXPECT_EQ(item.text, QStringLiteral("moved"));
    EXPECT_EQ(item.mode, smColumn);
    // SaveCount is pinned at 2 after this mix of adds, a trim and one GetChange.
    EXPECT_EQ(eight.SaveCount(), 2);
}

TEST(UndoList, IgnoresChangesWhileLockedAndKeepsNoneAtZero)
{
    TUndoList list;
    int added = 0;
    // Counts each change the list accepts, so it shows whether a locked list still reports
    // anything.
    list.OnAdded = TNotifyEvent::FromFunction([&](TObject*) { ++added; });
    // Locks nest: after two LockUndo calls one UnlockUndo still leaves the list ignoring changes,
    // so the three adds below record nothing.
    list.LockUndo();
    list.LockUndo();
    Add(list, 2);
    list.UnlockUndo();
    Add(list, 1);
    EXPECT_EQ(list.Count(), 0) << "still locked once";
    EXPECT_EQ(added, 0);
    list.UnlockUndo();
    list.UnlockUndo();  // an extra unlock is harmless
    // Once the locks are balanced, one change is kept and OnAdded fires once.
    Add(list, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(added, 1);

    // A limit of 0 empties the list at once and keeps nothing after, yet OnAdded still fires for
    // each change: 1 before plus 2 here gives 3.
    list.SetMaxUndo(0);
    EXPECT_EQ(list.Count(), 0);
    Add(list, 2);
    EXPECT_EQ(list.Count(), 0) << "a limit of 0 keeps nothing";
    EXPECT_EQ(added, 3) << "but the changes still happened";
}

// ---- The editor

QStringList Trimmed(QStringList lines)
{
    // Strips spaces from the end of each line of a copy, so comparisons after undo and redo match
    // only the text before any trailing blanks; tabs are kept.
    for (QString& line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    return lines;
}

// One undo case: the editor text, the caret, an optional block from begin to end (set only when
// they differ), the steps to run, and the reason codes expected on each list.
struct TUndoRow {
    const char* what;
    const char* text;
    TPoint caret;
    TPoint begin;
    TPoint end;
    TSteps steps;
    std::vector<int> undo;  // reasons after the steps
    std::vector<int> redo;  // reasons after one Undo
    // Set before the block, so begin and end are read in this mode; after undo all and redo all
    // the editor must report it again.
    TSelectionMode mode = smNormal;
};

// After the steps, one Undo takes back the last action (a pair goes as one)
// and one Redo makes it again; Undo until nothing is left restores the
// start and Redo until nothing is left the end.
TEST(EditorUndo, EveryRecordedChangeUndoesAndRedoes)
{
    // Reasons are compared as plain codes; a pair recorded by one action, such as the two codes
    // from typing over a selection, moves to the redo list in reverse order, while typing "cd"
    // leaves two entries but one Undo moves only one.
    const TUndoRow rows[] = {
        {"typing", "ab", {3, 1}, {}, {}, Type("cd"), {0, 0}, {0}},
        {"typing past the end", "ab", {6, 1}, {}, {}, Type("x"), {0}, {0}},
        {"typing over a selection undoes in one step",
         "hello world",
         {6, 1},
         {1, 1},
         {6, 1},
         Type("X"),
         {5, 0},
         {0, 5}},
        {"typing over a column selection",
         "abcd|efgh|ijkl",
         {3, 3},
         {2, 1},
         {3, 3},
         Type("X"),
         {5, 0},
         {0, 5},
         smColumn},
        {"typing over a line selection", "ab|cd|ef", {1, 2}, {1, 1}, {1, 2}, Type("X"), {5, 0}, {0, 5}, smLine},
        {"overwrite mode", "abcd", {2, 1}, {}, {}, TSteps{{ecOverwriteMode}} + Type("XY"), {0, 0}, {0}},
        {"line break inside an indented line", "    abcdef", {8, 1}, {}, {}, {{ecLineBreak}}, {7}, {7}},
        {"line break at column 1", "abc", {1, 1}, {}, {}, {{ecLineBreak}}, {7}, {7}},
        {"line break inside the indentation", "    ab", {3, 1}, {}, {}, {{ecLineBreak}}, {7}, {7}},
        {"line break after blanks in the middle", "ab   cd", {4, 1}, {}, {}, {{ecLineBreak}}, {7}, {7}},
        {"line break at column 1 after typing",
         "",
         {1, 1},
         {},
         {},
         Type("abc") + TSteps{{ecLineStart}, {ecLineBreak}},
         {0, 0, 0, 7},
         {7}},
        {"line break on an empty line", "a||b", {1, 2}, {}, {}, {{ecLineBreak}}, {7}, {7}},
        {"line break over a selection", "abcd", {4, 1}, {2, 1}, {4, 1}, {{ecLineBreak}}, {4, 7}, {7}},
        {"Backspace", "abc", {3, 1}, {}, {}, {{ecDeleteLastChar}}, {4}, {4}},
        {"Backspace unindenting", "    a|        b", {9, 2}, {}, {}, {{ecDeleteLastChar}}, {4}, {4}},
        {"Backspace joining lines", "ab|cd", {1, 2}, {}, {}, {{ecDeleteLastChar}}, {4}, {4}},
        {"Backspace past the end", "ab", {6, 1}, {}, {}, {{ecDeleteLastChar}}, {4}, {4}},
        {"Delete", "abc", {1, 1}, {}, {}, {{ecDeleteChar}}, {3}, {3}},
        {"Delete joining lines", "ab|cd", {3, 1}, {}, {}, {{ecDeleteChar}}, {3}, {3}},
        {"Delete of a column selection", "abcd|efgh", {3, 2}, {2, 1}, {3, 2}, {{ecDeleteChar}}, {3}, {3}, smColumn},
        {"Delete of a line selection", "ab|cd|ef", {1, 2}, {2, 1}, {1, 2}, {{ecDeleteChar}}, {3}, {3}, smLine},
        {"deleting a word", "foo bar", {1, 1}, {}, {}, {{ecDeleteWord}}, {3}, {3}},
        {"deleting the last word", "foo bar", {8, 1}, {}, {}, {{ecDeleteLastWord}}, {3}, {3}},
        {"deleting to the line start", "abcdef", {4, 1}, {}, {}, {{ecDeleteBOL}}, {4}, {4}},
        {"deleting to the line end", "abcdef", {4, 1}, {}, {}, {{ecDeleteEOL}}, {3}, {3}},
        {"deleting a middle line", "a|b|c", {1, 2}, {}, {}, {{ecDeleteLine}}, {3}, {3}},
        {"deleting the last line", "a|b", {2, 2}, {}, {}, {{ecDeleteLine}}, {3}, {3}},
        {"deleting the only line", "abc", {2, 1}, {}, {}, {{ecDeleteLine}}, {3}, {3}},
        {"Tab", "abcd", {3, 1}, {}, {}, {{ecTab}}, {0}, {0}},
        {"Tab over a selection", "abcd", {3, 1}, {1, 1}, {3, 1}, {{ecTab}}, {4, 0}, {0}},
        {"block indent", "a|b|c", {1, 3}, {1, 1}, {1, 3}, {{ecBlockIndent}}, {8}, {8}},
        {"block unindent", "          a|  b|c", {2, 3}, {1, 1}, {2, 3}, {{ecBlockUnindent}}, {9}, {9}},
        {"cut", "abcdef", {4, 1}, {2, 1}, {4, 1}, {{ecCut}}, {4}, {4}},
        {"cut and paste back elsewhere",
         "abcdef",
         {4, 1},
         {2, 1},
         {4, 1},
         {{ecCut}, {ecLineEnd}, {ecPaste}},
         {4, 1},
         {1}},
        {"a column block cut and pasted below the end",
         "abcd|efgh|ijkl",
         {3, 2},
         {2, 1},
         {3, 2},
         {{ecCut}, {ecEditorBottom}, {ecPaste}},
         {4, 1},
         {1},
         smColumn},
        {"a line block cut and pasted",
         "ab|cd|ef",
         {1, 2},
         {1, 1},
         {1, 2},
         {{ecCut}, {ecEditorBottom}, {ecPaste}},
         {4, 1},
         {1},
         smLine},
        {"a single empty line pasted as a line block",
         "ab||cd",
         {1, 2},
         {1, 2},
         {2, 2},
         {{ecCopy}, {ecEditorTop}, {ecPaste}},
         {1},
         {1},
         smLine},
    };
    for (const TUndoRow& r : rows) {
        SCOPED_TRACE(r.what);
        TOwned<TceCustomEdit> edit = EditorWith(Text(r.text), r.caret);
        // Each editor gets its own clipboard object, so cut and paste cases do not share contents.
        edit->SetClipboard(std::make_shared<TceMemoryClipboard>());
        // The mode is set before the block so the block is taken in that mode.
        edit->SetSelectionMode(r.mode);
        // Rows with no block leave begin and end both default, so no selection is set and the
        // caret alone places the edit.
        if (r.begin != r.end) {
            edit->SetBlockBegin(r.begin);
            edit->SetBlockEnd(r.end);
        }
        const QStringList start = LinesOf(*edit);
        RunSteps(*edit, r.steps);
        const QStringList done = LinesOf(*edit);
        // The codes on the undo list right after the steps, checked again after one undo and redo
        // to show redo records the same entries.
        EXPECT_EQ(Reasons(edit->UndoList()), r.undo);

        // One Undo then one Redo must give back the text after the steps and the same undo list,
        // with the redo list empty again.
        edit->Undo();
        EXPECT_EQ(Reasons(edit->RedoList()), r.redo);
        edit->Redo();
        EXPECT_EQ(Trimmed(LinesOf(*edit)), Trimmed(done)) << "redo makes the last action again";
        EXPECT_EQ(Reasons(edit->UndoList()), r.undo);
        EXPECT_EQ(edit->RedoList().Count(), 0);

        // Undoing until nothing is left must give the start text, trailing blanks aside; redoing
        // until nothing is left must give the text after the steps.
        while (edit->CanUndo())
            edit->Undo();
        EXPECT_EQ(Trimmed(LinesOf(*edit)), Trimmed(start)) << "undone to the start";
        while (edit->CanRedo())
            edit->Redo();
        EXPECT_EQ(Trimmed(LinesOf(*edit)), Trimmed(done)) << "redone to the end";
        EXPECT_EQ(edit->SelectionMode(), r.mode) << "the mode comes back after undo and redo";
    }
}

TEST(EditorUndo, PutsTheCaretAndSelectionBack)
{
    // A typed-over selection comes back selected.
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("hello world"), {6, 1}, {1, 1}, {6, 1});
    // Typing X over the selected "hello" replaces it; one Undo restores the text, reselects
    // "hello" and puts the caret at its end {6, 1}.
    edit->CommandProcessor(ecChar, QLatin1Char('X'), nullptr);
    edit->Undo();
    EXPECT_EQ(LinesOf(*edit), QStringList({"hello world"}));
    EXPECT_EQ(edit->SelText(), QStringLiteral("hello"));
    EXPECT_EQ(edit->CaretXY(), (TPoint{6, 1}));
    // Undoing typing puts the caret where the text was.
    edit = EditorWith(QStringLiteral("ab"), {3, 1});
    edit->CommandProcessor(ecChar, QLatin1Char('c'), nullptr);
    edit->Undo();
    // Undoing one typed character leaves the caret at column 3, where it was typed, with nothing
    // selected.
    EXPECT_EQ(edit->CaretXY(), (TPoint{3, 1}));
    EXPECT_FALSE(edit->SelAvail());
    // A Backspace undone puts the character back and the caret after it.
    edit = EditorWith(QStringLiteral("abc"), {3, 1});
    // Backspace at {3, 1} removes "b"; undoing it puts "b" back with the caret after it at {3, 1}.
    edit->CommandProcessor(ecDeleteLastChar, QChar(), nullptr);
    edit->Undo();
    EXPECT_EQ(edit->CaretXY(), (TPoint{3, 1}));
    // A line break undone puts the caret where the break was.
    edit = EditorWith(QStringLiteral("abcd"), {3, 1});
    edit->CommandProcessor(ecLineBreak, QChar(), nullptr);
    edit->Undo();
    EXPECT_EQ(LinesOf(*edit), QStringList({"abcd"}));
    EXPECT_EQ(edit->CaretXY(), (TPoint{3, 1}));
    // Redo of a line break breaks where the break was, wherever the caret is.
    edit->SetCaretXY({5, 1});
    edit->Redo();
    EXPECT_EQ(LinesOf(*edit), QStringList({"ab", "cd"}));
}

TEST(EditorUndo, ANewChangeDropsWhatWasUndone)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("ab"), {3, 1});
    edit->CommandProcessor(ecChar, QLatin1Char('c'), nullptr);
    edit->Undo();
    ASSERT_TRUE(edit->CanRedo());
    // Recording a new change after an undo empties the redo list: "c" undone, then "x" typed gives
    // "abx" with nothing left to redo.
    edit->CommandProcessor(ecChar, QLatin1Char('x'), nullptr);
    EXPECT_FALSE(edit->CanRedo());
    EXPECT_EQ(LinesOf(*edit), QStringList({"abx"}));
    // Moving the caret records nothing and keeps the redo list.
    edit->Undo();
    // A caret move is not a recorded change, so the undone "x" can still be redone after it.
    edit->CommandProcessor(ecLeft, QChar(), nullptr);
    EXPECT_TRUE(edit->CanRedo());
}

TEST(EditorUndo, SettingTheTextClearsBothListsClearAllNeither)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("ab"), {3, 1});
    edit->CommandProcessor(ecChar, QLatin1Char('c'), nullptr);
    edit->CommandProcessor(ecChar, QLatin1Char('d'), nullptr);
    edit->Undo();
    ASSERT_TRUE(edit->CanUndo() && edit->CanRedo());
    // ecClearAll leaves both lists as they were; the Undo below acts on the cleared text and must
    // still leave at least one line.
    edit->CommandProcessor(ecClearAll, QChar(), nullptr);
    EXPECT_TRUE(edit->CanUndo());
    EXPECT_TRUE(edit->CanRedo());
    // Undo on the cleared text stays safe.
    edit->Undo();
    EXPECT_GE(edit->LineCount(), 1);
    // SetText empties both lists, and SetLines empties the undo list again, dropping the "x" typed
    // between them.
    edit->SetText(QStringLiteral("new"));
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_FALSE(edit->CanRedo());
    edit->CommandProcessor(ecChar, QLatin1Char('x'), nullptr);
    TStringList lines;
    lines.Add(QStringLiteral("other"));
    edit->SetLines(&lines);
    EXPECT_FALSE(edit->CanUndo());
}

TEST(EditorUndo, FiresOnChangeOncePerRecordedEntryAfterTheChange)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("hello world"), {6, 1}, {1, 1}, {6, 1});
    int changes = 0;
    QStringList seen;
    edit->OnChange = TNotifyEvent::FromFunction([&](TObject*) {
        ++changes;
        seen << edit->LineText();
    });
    // Typing over a selection records two entries, the removed selection and then the insertion,
    // and OnChange fires after each is applied, so both calls see "X world".
    edit->CommandProcessor(ecChar, QLatin1Char('X'), nullptr);
    EXPECT_EQ(changes, 2) << "selection replaced, then the insertion";
    EXPECT_EQ(seen, QStringList({"X world", "X world"})) << "handlers see the changed text";
    changes = 0;
    edit->Undo();
    // Undo and Redo of that pair each fire OnChange once for each of the two entries.
    EXPECT_EQ(changes, 2) << "both entries recorded on the redo list";
    changes = 0;
    edit->Redo();
    EXPECT_EQ(changes, 2);
    changes = 0;
    // A caret move records nothing and fires no change.
    edit->CommandProcessor(ecRight, QChar(), nullptr);
    EXPECT_EQ(changes, 0);
    // Cut records one entry: its inner replacement is locked out.
    edit->SetClipboard(std::make_shared<TceMemoryClipboard>());
    edit->SelectAll();
    edit->CommandProcessor(ecCut, QChar(), nullptr);
    EXPECT_EQ(changes, 1);
    // The newest entry is at the back of Reasons, and for a cut it is crDelete.
    EXPECT_EQ(Reasons(edit->UndoList()).back(), crDelete);
    // With a limit of 0 nothing is kept, but changes are still told.
    changes = 0;
    edit->SetMaxUndo(0);
    // After SetMaxUndo(0) the typed "q" is still reported once but leaves nothing to undo.
    edit->CommandProcessor(ecChar, QLatin1Char('q'), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(edit->CanUndo());
}

TEST(EditorUndo, ReportsTheCanUndoStateWhenItChanges)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("ab"), {3, 1});
    int reports = 0;
    edit->OnStatusChange =
        TStatusChangeEvent::FromFunction([&](TObject*, TceStatusChanges c) { reports += c.Contains(scCanUndo); });
    edit->CommandProcessor(ecChar, QLatin1Char('c'), nullptr);
    EXPECT_EQ(reports, 1);
    edit->CommandProcessor(ecChar, QLatin1Char('d'), nullptr);
    EXPECT_EQ(reports, 1) << "still able to undo";
    edit->Undo();
    edit->Undo();
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(edit->CanUndo());
}

TEST(EditorUndo, MaxUndoSetsBothLists)
{
    TOwned<TceCustomEdit> edit = EditorWith(QString(), {1, 1});
    for (const char c : std::string("abcdefgh"))
        edit->CommandProcessor(ecChar, QLatin1Char(c), nullptr);
    EXPECT_EQ(edit->UndoList().Count(), 8);
    // Eight typed characters give eight entries; a limit of 3 keeps only the newest three, for
    // "f", "g" and "h".
    edit->SetMaxUndo(3);
    EXPECT_EQ(edit->MaxUndo(), 3);
    EXPECT_EQ(edit->UndoList().Count(), 3);
    // Five Undo calls can undo only those three entries, leaving "abcde", and all three move to
    // the redo list, which has the same limit.
    for (int i = 0; i < 5; ++i)
        edit->Undo();
    EXPECT_EQ(LinesOf(*edit), QStringList({"abcde"}));
    EXPECT_EQ(edit->RedoList().Count(), 3);
    EXPECT_EQ(edit->RedoList().MaxUndo(), 3);
    // A negative limit is ignored by the editor as well.
    edit->SetMaxUndo(-4);
    EXPECT_EQ(edit->MaxUndo(), 3);
}

// Random typing, line breaks, deletes and pastes with room for every
// change, then undo all: the start comes back (trailing blanks aside), and
// redo all gives the end.
TEST(EditorUndo, RandomEditsUndoToTheirStart)
{
    // moves change only the caret, the selection or the selection mode; edits change the text or
    // the clipboard or toggle the mode.
    static const TceEditorCommand moves[] = {ecLeft,         ecRight,      ecUp,          ecDown,      ecWordLeft,
                                             ecWordRight,    ecLineStart,  ecLineEnd,     ecSelLeft,   ecSelRight,
                                             ecSelUp,        ecSelDown,    ecSelWordLeft, ecSelectAll, ecNormalSelect,
                                             ecColumnSelect, ecLineSelect, ecEditorBottom};
    static const TceEditorCommand edits[] = {
        ecLineBreak, ecInsertLine, ecDeleteLastChar, ecDeleteChar, ecDeleteWord,  ecDeleteLastWord,
        ecDeleteBOL, ecDeleteEOL,  ecDeleteLine,     ecTab,        ecBlockIndent, ecBlockUnindent,
        ecCut,       ecCopy,       ecPaste,          ecToggleMode};
    // Characters to type, brackets and both quote kinds among them; sizeof typed - 1 leaves out
    // the final NUL.
    static const char typed[] = "ab (x)\"' ";
    const QString starts[] = {QStringLiteral("Sub Main\n    Dim x\n    x = 1\n\nEnd Sub"),
                              QStringLiteral("select a\n  from t\n where b"), QStringLiteral("x")};
    // A fixed seed makes every run's steps repeat, so a failure can be replayed from the steps it
    // prints.
    std::mt19937 random(20240611);
    // 300 runs cycle through the three start texts, and every fourth run from run 1 turns off
    // ceoScrollPastEol so both caret rules get exercised.
    for (int run = 0; run < 300; ++run) {
        TOwned<TceCustomEdit> edit = EditorWith(starts[run % 3], {1, 1});
        edit->SetClipboard(std::make_shared<TceMemoryClipboard>());
        // A limit far above what 40 steps can record, so no entry is dropped and undo all can
        // reach the start.
        edit->SetMaxUndo(10000);
        if (run % 4 == 1)
            edit->SetOptions(edit->Options() - TceEditorOptions{ceoScrollPastEol});
        const QStringList start = LinesOf(*edit);
        std::string steps;
        for (int step = 0; step < 40; ++step) {
            // Picks 0 to 3 type a character, 4 to 6 run a move and 7 to 9 an edit, roughly 40, 30
            // and 30 percent.
            const unsigned pick = random() % 10;
            if (pick < 4) {
                const char c = typed[random() % (sizeof typed - 1)];
                // Keeps a readable record of each step for the failure message.
                steps += std::string("'") + c + "' ";
                edit->CommandProcessor(ecChar, QLatin1Char(c), nullptr);
            } else {
                const TceEditorCommand c =
                    pick < 7 ? moves[random() % std::size(moves)] : edits[random() % std::size(edits)];
                steps += EditorCommandName(c).toStdString() + " ";
                edit->CommandProcessor(c, QChar(), nullptr);
            }
        }
        const QStringList done = LinesOf(*edit);
        while (edit->CanUndo())
            edit->Undo();
        // ASSERT stops at the first failing run, so the message shows one sequence with its run
        // number.
        ASSERT_EQ(Trimmed(LinesOf(*edit)), Trimmed(start)) << "run " << run << ": " << steps;
        while (edit->CanRedo())
            edit->Redo();
        ASSERT_EQ(Trimmed(LinesOf(*edit)), Trimmed(done)) << "run " << run << ": " << steps;
    }
}

}  // namespace
}  // namespace lum
