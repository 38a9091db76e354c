// The editor's text: tab expansion, the selected text in the three modes,
// and the insertion primitive every edit goes through, with the marks that
// follow their lines.
#include "codeedit/sql_highlighter.h"
#include "codeedit/tab_expansion.h"
#include "codeedit_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::NewEditor;

TEST(TabExpansion, RunsEachTabToTheNextStop)
{
    struct Case {
        const char* line;
        int tabWidth;
        const char* expanded;
    };
    // Each tab pads to the next multiple of the width, counted from column 0, and width 0 acts
    // like 1. For "ab\tcd\te" at width 3, "ab" ends at 2 and the tab pads to 3, then "cd" ends at
    // 5 and the tab pads to 6, giving "ab cd e". For "abcd\tb" at width 4, "abcd" already ends on
    // a stop, so the tab adds a full 4.
    const Case cases[] = {
        {"a\tb", 8, "a       b"}, {"a\tb", 3, "a  b"},         {"a\tb", 1, "a b"},        {"a\tb", 0, "a b"},
        {"a\tb", 4, "a   b"},     {"abcd\tb", 4, "abcd    b"}, {"\t\tx", 4, "        x"}, {"ab\tcd\te", 3, "ab cd e"},
        {"abc\t", 3, "abc   "},   {"no tab", 8, "no tab"},
    };
    for (const Case& c : cases) {
        const QString line = QLatin1String(c.line);
        EXPECT_EQ(ExpandTabs(line, c.tabWidth), QLatin1String(c.expanded)) << c.line << " / " << c.tabWidth;
        EXPECT_EQ(ExpandedLength(line, c.tabWidth), static_cast<int>(strlen(c.expanded)));
    }
    // Display columns are 1-based and raw indices 0-based. At width 8, a is column 1, the tab
    // covers columns 2 to 8, and b is column 9. Columns 10 and 40 lie past the end, so both give
    // the length 3.
    EXPECT_EQ(RawIndexOfColumn(QStringLiteral("a\tb"), 2, 8), 1);
    EXPECT_EQ(RawIndexOfColumn(QStringLiteral("a\tb"), 5, 8), 2) << "inside the tab: after it";
    EXPECT_EQ(RawIndexOfColumn(QStringLiteral("a\tb"), 10, 8), 3);
    EXPECT_EQ(RawIndexOfColumn(QStringLiteral("a\tb"), 40, 8), 3);
}

TEST(EditText, LineTextIsTheCaretLineExpanded)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("x\na\tb"));
    edit->SetCaretXY({1, 2});
    // LineText expands the caret line again with each current tab width, while the stored line is
    // never rewritten.
    for (const auto& [width, expected] :
         std::vector<std::pair<int, const char*>>{{8, "a       b"}, {3, "a  b"}, {4, "a   b"}, {1, "a b"}}) {
        edit->SetTabWidth(width);
        EXPECT_EQ(edit->LineText(), QLatin1String(expected)) << width;
    }
    EXPECT_EQ(edit->Lines()->Get(1), QStringLiteral("a\tb")) << "the stored line keeps its tab";
    edit->SetLineText(QStringLiteral("new"));
    EXPECT_EQ(edit->Lines()->ToStringList(), QStringList({"x", "new"}));
}

TEST(EditText, TextJoinsLinesWithCrLf)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    EXPECT_EQ(edit->Text(), QString());
    // CR LF, a lone CR and a lone LF each end a line, and a trailing break adds no empty line.
    // Text() joins with CR LF and adds no break at the end.
    edit->SetText(QStringLiteral("a\r\nb\rc\n"));
    EXPECT_EQ(edit->Lines()->ToStringList(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(edit->Text(), QStringLiteral("a\r\nb\r\nc"));
    TStringList other;
    other.Add(QStringLiteral("copied"));
    edit->SetLines(&other);
    EXPECT_EQ(edit->Text(), QStringLiteral("copied"));
    // SetLines copied the list, so later changes to the source do not reach the editor.
    other.Add(QStringLiteral("later"));
    EXPECT_EQ(edit->LineCount(), 1) << "a copy, not a link";
    edit->SetCaretXY({3, 1});
    // ClearAll leaves one empty line and puts the caret back at 1,1.
    edit->ClearAll();
    EXPECT_EQ(edit->Lines()->ToStringList(), QStringList({""}));
    EXPECT_EQ(edit->CaretXY(), (TPoint{1, 1}));
}

// ---- Selected text

struct SelCase {
    const char* why;
    TSelectionMode mode;
    TPoint begin;
    TPoint end;
    bool avail;
    const char* text;
};

TEST(EditText, SelectedTextFollowsTheMode)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("abcdef\nghij\nklmnopq\nrs"));
    // In stream mode the end column is exclusive, so {2,1} to {5,1} gives "bcd". Column mode pads
    // short lines: "rs" over columns 2 and 3 gives "s ". Line mode takes each line from the first
    // to the last whatever the columns, adds CR LF after each line but the text's last, and
    // selects nothing when both ends coincide.
    const SelCase cases[] = {
        {"part of one line", smNormal, {2, 1}, {5, 1}, true, "bcd"},
        {"either end may come first", smNormal, {5, 1}, {2, 1}, true, "bcd"},
        {"across lines", smNormal, {3, 1}, {3, 3}, true, "cdef\r\nghij\r\nkl"},
        {"up to the start of a line", smNormal, {1, 2}, {1, 3}, true, "ghij\r\n"},
        {"nothing selected", smNormal, {3, 2}, {3, 2}, false, ""},
        {"a rectangle", smColumn, {2, 1}, {4, 4}, true, "bc\r\nhi\r\nlm\r\ns "},
        {"a rectangle past short lines is padded", smColumn, {8, 4}, {5, 2}, true, "   \r\nopq\r\n   "},
        {"a rectangle of no width", smColumn, {3, 1}, {3, 4}, false, ""},
        {"a rectangle on one line", smColumn, {1, 2}, {3, 2}, true, "gh"},
        {"whole lines", smLine, {3, 2}, {1, 3}, true, "ghij\r\nklmnopq\r\n"},
        {"whole lines up to the last", smLine, {1, 3}, {2, 4}, true, "klmnopq\r\nrs"},
        {"whole lines, both ends at one point", smLine, {2, 2}, {2, 2}, false, ""},
        {"whole lines, one line", smLine, {1, 2}, {3, 2}, true, "ghij\r\n"},
    };
    for (const SelCase& c : cases) {
        edit->SetSelectionMode(c.mode);
        edit->SetBlockBegin(c.begin);
        edit->SetBlockEnd(c.end);
        EXPECT_EQ(edit->SelAvail(), c.avail) << c.why;
        EXPECT_EQ(edit->SelText(), QLatin1String(c.text)) << c.why;
    }
}

TEST(EditText, SelectedTextKeepsTabs)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("a\tb\tc"));
    edit->SetBlockBegin({2, 1});
    // The default tab width of 8 puts b at column 9, the second tab at 10 to 16, and c at 17. So
    // SelectAll ends at column 18, one past c in display columns.
    edit->SetBlockEnd({10, 1});  // the tab covers columns 2 to 8
    EXPECT_EQ(edit->SelText(), QStringLiteral("\tb"));
    edit->SelectAll();
    EXPECT_EQ(edit->SelText(), QStringLiteral("a\tb\tc"));
    EXPECT_EQ(edit->BlockEnd(), (TPoint{18, 1}));
}

TEST(EditText, BlockEndsAreClampedAndNoSelectionRefusesThem)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("abc\nde"));
    edit->SetBlockBegin({10, 9});
    EXPECT_EQ(edit->BlockBegin(), (TPoint{3, 2})) << "stream mode ends at the line's end";
    EXPECT_EQ(edit->BlockEnd(), (TPoint{3, 2}));
    edit->SetSelectionMode(smColumn);
    edit->SetBlockEnd({2000, 0});
    EXPECT_EQ(edit->BlockEnd(), (TPoint{1024, 1}));
    edit->SetBlockBegin({0, 1});
    EXPECT_EQ(edit->BlockBegin(), (TPoint{1, 1}));
    EXPECT_EQ(edit->BlockEnd(), (TPoint{1, 1})) << "setting the anchor collapses the selection";
    edit->SetOptions(edit->Options() + TceEditorOptions{ceoNoSelection});
    // With ceoNoSelection the end cannot leave the anchor, so nothing is selected.
    edit->SetBlockEnd({3, 2});
    EXPECT_EQ(edit->BlockEnd(), (TPoint{1, 1}));
    EXPECT_FALSE(edit->SelAvail());
}

// ---- The insertion primitive

struct PrimitiveCase {
    const char* why;
    const char* text;
    bool scrollPastEol;
    TSelectionMode selMode;
    TPoint begin;  // selection, or the caret when begin == end
    TPoint end;
    TSelectionMode insertMode;
    const char* insert;
    QStringList lines;
    TPoint caret;
    std::vector<int> marksBefore;
    std::vector<int> marksAfter;
};

TEST(EditText, InsertionPrimitiveDeletesInsertsAndMovesMarks)
{
    const PrimitiveCase cases[] = {
        {"replace part of a line",
         "hello world",
         true,
         smNormal,
         {1, 1},
         {6, 1},
         smNormal,
         "bye",
         {"bye world"},
         {4, 1},
         {1},
         {1}},
        {"delete across lines",
         "abc\ndef\nghi\njkl",
         true,
         smNormal,
         {2, 1},
         {2, 3},
         smNormal,
         "",
         {"ahi", "jkl"},
         {2, 1},
         {1, 2, 3, 4},
         {1, 1, 1, 2}},
        {"joined line trimmed with scroll past end of line",
         "ab  xx\n  ",
         true,
         smNormal,
         {5, 1},
         {1, 2},
         smNormal,
         "",
         {"ab"},
         {5, 1},
         {},
         {}},
        {"joined line kept without",
         "ab  xx\n  ",
         false,
         smNormal,
         {5, 1},
         {1, 2},
         smNormal,
         "",
         {"ab    "},
         {5, 1},
         {},
         {}},
        {"insert lines into a line",
         "abc",
         true,
         smNormal,
         {2, 1},
         {2, 1},
         smNormal,
         "X\r\nY\nZ",
         {"aX", "Y", "Zbc"},
         {2, 3},
         {1, 2},
         {3, 4}},
        {"a trailing break leaves the rest on a new line",
         "abc",
         true,
         smNormal,
         {3, 1},
         {3, 1},
         smNormal,
         "X\r",
         {"abX", "c"},
         {1, 2},
         {},
         {}},
        {"insert past the end pads with blanks",
         "ab",
         true,
         smNormal,
         {5, 1},
         {5, 1},
         smNormal,
         "x",
         {"ab  x"},
         {6, 1},
         {},
         {}},
        {"insert before a tab", "a\tb", true, smNormal, {2, 1}, {2, 1}, smNormal, "z", {"az\tb"}, {3, 1}, {}, {}},
        {"delete a rectangle",
         "abcdef\nghijkl\nmn",
         true,
         smColumn,
         {2, 1},
         {4, 3},
         smNormal,
         "",
         {"adef", "gjkl", "m"},
         {2, 3},
         {1, 2, 3},
         {1, 2, 3}},
        {"a line short of the rectangle is only trimmed",
         "abcdef\ng \nmnop",
         true,
         smColumn,
         {3, 1},
         {5, 3},
         smNormal,
         "",
         {"abef", "g", "mn"},
         {3, 3},
         {},
         {}},
        {"insert a rectangle",
         "abcd\nef",
         true,
         smColumn,
         {4, 1},
         {4, 1},
         smColumn,
         "12\n34\n56",
         {"abc12d", "ef 34", "   56"},
         {6, 3},
         {1, 2},
         {1, 2}},
        // The caret of a deleted rectangle stands on the line of its moving
        // end, so the new rectangle starts there.
        {"replace a rectangle",
         "abcd\nefgh",
         true,
         smColumn,
         {2, 1},
         {4, 2},
         smColumn,
         "X\nY",
         {"ad", "eXh", " Y"},
         {3, 3},
         {},
         {}},
        {"replace a rectangle chosen upwards",
         "abcd\nefgh",
         true,
         smColumn,
         {4, 2},
         {2, 1},
         smColumn,
         "X\nY",
         {"aXd", "eYh"},
         {3, 2},
         {},
         {}},
        {"delete lines",
         "a\nb\nc\nd",
         true,
         smLine,
         {1, 2},
         {1, 3},
         smNormal,
         "",
         {"a", "d"},
         {1, 2},
         {1, 2, 3, 4},
         {1, 2, 2, 2}},
        {"delete lines up to the last",
         "a\nb\nc",
         true,
         smLine,
         {1, 2},
         {1, 3},
         smNormal,
         "",
         {"a", ""},
         {1, 2},
         {2, 3},
         {2, 2}},
        {"insert whole lines",
         "a\nb",
         true,
         smNormal,
         {3, 2},
         {3, 2},
         smLine,
         "x\ny\n",
         {"a", "x", "y", "b"},
         {1, 4},
         {1, 2},
         {1, 4}},
        {"insert lines and a piece",
         "a",
         true,
         smNormal,
         {1, 1},
         {1, 1},
         smLine,
         "x\nz",
         {"x", "za"},
         {2, 2},
         {1},
         {2}},
        {"replace lines with lines",
         "a\nb\nc",
         true,
         smLine,
         {1, 1},
         {1, 2},
         smLine,
         "X\r\n",
         {"X", "c"},
         {1, 2},
         {},
         {}},
        {"delete everything", "abc\ndef", true, smNormal, {1, 1}, {4, 2}, smNormal, "", {""}, {1, 1}, {2}, {1}},
        {"delete every line", "abc\ndef", true, smLine, {1, 1}, {1, 2}, smNormal, "", {""}, {1, 1}, {}, {}},
    };
    for (const PrimitiveCase& c : cases) {
        TOwned<TceCustomEdit> edit = NewEditor();
        edit->SetText(QLatin1String(c.text));
        TceEditorOptions options = edit->Options();
        if (c.scrollPastEol)
            options.Include(ceoScrollPastEol);
        else
            options.Exclude(ceoScrollPastEol);
        edit->SetOptions(options);
        for (int line : c.marksBefore) {
            auto mark = std::make_unique<TMark>();
            mark->SetLine(line);
            mark->SetVisible(true);
            edit->Marks().Add(std::move(mark));
        }
        edit->SetSelectionMode(c.selMode);
        // The caret goes to the end point first. When begin equals end it is the insertion point;
        // in column mode it stands on the moving end's line.
        edit->SetCaretXY(c.end);
        edit->SetBlockBegin(c.begin);
        edit->SetBlockEnd(c.end);
        edit->SetSelTextPrimitive(c.insertMode, QLatin1String(c.insert));
        EXPECT_EQ(edit->Lines()->ToStringList(), c.lines) << c.why;
        EXPECT_EQ(edit->CaretXY(), c.caret) << c.why << ": " << edit->CaretX() << "," << edit->CaretY();
        // After every case no selection remains and both block ends coincide.
        EXPECT_FALSE(edit->SelAvail()) << c.why;
        EXPECT_EQ(edit->BlockBegin(), edit->BlockEnd()) << c.why;
        std::vector<int> marks;
        for (int i = 0; i < edit->Marks().Count(); ++i)
            marks.push_back(edit->Marks().Items(i)->Line());
        EXPECT_EQ(marks, c.marksAfter) << c.why;
    }
}

TEST(EditText, SelTextSetterReplacesInTheCurrentMode)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("abcd\nefgh\nijkl"));
    edit->SetSelectionMode(smColumn);
    edit->SetBlockBegin({2, 1});
    edit->SetBlockEnd({3, 3});
    edit->SetSelText(QStringLiteral("1"));
    EXPECT_EQ(edit->Text(), QStringLiteral("acd\r\negh\r\ni1kl"));
    EXPECT_FALSE(edit->SelAvail());
}

// ---- Word selection

TEST(EditText, DoubleClickSelectsTheWordUnderOrBeforeTheCaret)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(QStringLiteral("  foo.bar(x)   \n\n=== q"));
    struct Case {
        const char* why;
        TPoint at;
        TPoint begin;
        TPoint end;
    };
    // Without a highlighter every printable character is a word character.
    edit->SetWordBlock({2, 3});
    // Without a highlighter "===" counts as one word, columns 1 to 3 with the end at 4.
    EXPECT_EQ(edit->BlockBegin(), (TPoint{1, 3}));
    EXPECT_EQ(edit->BlockEnd(), (TPoint{4, 3}));
    edit->SetWordBlock({4, 1});
    // From column 4 the word runs over the dots and brackets, up to the blanks.
    EXPECT_EQ(edit->SelText(), QStringLiteral("foo.bar(x)"));

    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    // With the SQL highlighter, dots and brackets end words, so foo covers columns 3 to 5 and the
    // end column 6 is exclusive.
    edit->SetHighLighter(hl.Get());
    const Case cases[] = {
        {"inside a word", {4, 1}, {3, 1}, {6, 1}},
        {"on its first letter", {3, 1}, {3, 1}, {6, 1}},
        {"just after it: the word before", {6, 1}, {3, 1}, {6, 1}},
        {"the next word", {7, 1}, {7, 1}, {10, 1}},
        {"a blank with no word to the left: the next word", {1, 1}, {3, 1}, {6, 1}},
        {"blanks up to the end: nothing", {14, 1}, {14, 1}, {14, 1}},
        {"past the end: the caret is limited to the line", {40, 1}, {15, 1}, {15, 1}},
        {"an empty line", {1, 2}, {1, 2}, {1, 2}},
        {"symbols are not word characters", {2, 3}, {5, 3}, {6, 3}},
    };
    for (const Case& c : cases) {
        edit->SetWordBlock(c.at);
        EXPECT_EQ(edit->BlockBegin(), c.begin) << c.why;
        EXPECT_EQ(edit->BlockEnd(), c.end) << c.why;
        // SetWordBlock also moves the caret to the block end.
        EXPECT_EQ(edit->CaretXY(), c.end) << c.why;
    }
}

}  // namespace
}  // namespace lum
