// Input at the edges of what the editor holds: very long lines, a million
// lines, mixed line breaks and NUL characters inside lines.
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"
#include "codeedit_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::NewEditor;

TEST(EditBigInput, ALineOf100000CharactersStaysWholeAndReachable)
{
    const QString word = QStringLiteral("select x /* y */ 'z' -- ");
    QString line;
    while (line.size() < 100000)
        line += word;
    // Appending 24-character words overshoots the target (4167 words make 100008 characters), so
    // truncate trims the line to exactly 100000, cutting the last word short.
    line.truncate(100000);

    TOwned<TceCustomEdit> edit = NewEditor();
    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    edit->SetHighLighter(hl.Get());
    edit->SetText(QStringLiteral("first\n") + line + QStringLiteral("\nlast"));
    EXPECT_EQ(edit->Lines()->Get(1).size(), 100000);
    // The expected value is one more than the line's length, the column just after its last
    // character.
    EXPECT_EQ(edit->MaxLeftChar(), 100001);
    // With scrolling past the end of line turned off, column 100001, just after the last
    // character, must still be accepted as it is.
    edit->SetOptions(edit->Options() - TceEditorOptions{ceoScrollPastEol});
    edit->SetCaretXY({100001, 2});
    EXPECT_EQ(edit->CaretXY(), (TPoint{100001, 2}));
    // The window has to scroll sideways far enough that the caret column falls within
    // CharsInWindow of LeftChar.
    EXPECT_GE(edit->LeftChar(), 100001 - edit->CharsInWindow());

    // Every token of it, back to back.
    hl->SetRange(TwmSQLSyn::rsUnknown);
    // Index 1 is the long line's place in the text; the scan starts from the rsUnknown state set
    // just above.
    hl->SetLine(line, 1);
    int covered = 0;
    while (!hl->GetEol()) {
        // Each token has to begin where the previous one ended, so that no gap or overlap hides
        // inside the 100000 characters.
        ASSERT_EQ(hl->GetTokenPos(), covered);
        covered += hl->GetToken().size();
        hl->Next();
    }
    EXPECT_EQ(covered, 100000);
}

TEST(EditBigInput, AMillionLinesLoadWithTheirStates)
{
    QString text;
    text.reserve(4 * 1000000);
    for (int i = 0; i < 1000000; ++i)
        text += (i % 1000 == 0) ? QStringLiteral("/*\r\n")
                                : (i % 1000 == 1 ? QStringLiteral("*/\n") : QStringLiteral("x\r"));
    TOwned<TceCustomEdit> edit = NewEditor();
    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    edit->SetHighLighter(hl.Get());
    edit->SetText(text);
    ASSERT_EQ(edit->LineCount(), 1000000);
    EXPECT_EQ(edit->EditList()->Range(0), TwmSQLSyn::rsUnknown);
    EXPECT_EQ(edit->EditList()->Range(1), TwmSQLSyn::rsComment);
    EXPECT_EQ(edit->EditList()->Range(2), TwmSQLSyn::rsUnknown);
    EXPECT_EQ(edit->EditList()->Range(999001), TwmSQLSyn::rsComment);
    edit->SetCaretXY({1, 1000000});
    // A caret placed on the last line scrolls so that this line is the bottom visible one.
    EXPECT_EQ(edit->TopLine(), 1000000 - edit->LinesInWindow() + 1);
    edit->SelectAll();
    edit->SetSelTextPrimitive(smNormal, QString());
    // Deleting everything still leaves one empty line.
    EXPECT_EQ(edit->Lines()->ToStringList(), QStringList({""}));
}

TEST(EditBigInput, NulCharactersStayInsideTheirLine)
{
    // The 8 units are a, NUL, quote, b, NUL, quote, NUL, c; the explicit length keeps the NULs
    // from ending the string.
    const QString line = QString::fromUtf16(u"a\0\"b\0\"\0c", 8);
    TOwned<TceCustomEdit> edit = NewEditor();
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    edit->SetHighLighter(hl.Get());
    edit->SetText(line + QStringLiteral("\r\nnext"));
    ASSERT_EQ(edit->LineCount(), 2);
    EXPECT_EQ(edit->Lines()->Get(0), line);
    EXPECT_EQ(edit->Lines()->Get(0).size(), 8);
    // The NUL inside the quotes stays part of the string token, while each NUL outside becomes a
    // one-character unknown token.
    EXPECT_EQ(test::ScanTokens(*hl, line, TlbVbsSyn::rsUnknown),
              (test::TTokens{{TlbVbsSyn::tkIdentifier, "a"},
                             {TlbVbsSyn::tkUnknown, QString(QChar(0))},
                             {TlbVbsSyn::tkString, QString::fromUtf16(u"\"b\0\"", 4)},
                             {TlbVbsSyn::tkUnknown, QString(QChar(0))},
                             {TlbVbsSyn::tkIdentifier, "c"}}));
    edit->SetBlockBegin({2, 1});
    edit->SetBlockEnd({7, 1});
    // Columns 2 to 7 cover characters 2 through 6, from the first NUL to the closing quote, so
    // SelText must not stop at a NUL.
    EXPECT_EQ(edit->SelText(), QString::fromUtf16(u"\0\"b\0\"", 5));
}

}  // namespace
}  // namespace lum
