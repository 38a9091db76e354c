// The highlighter's start state stored with every line: after any edit it
// equals what a scan of the whole text gives, and an edit that changes no
// state rescans no more than it must.
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"
#include "codeedit_test_support.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/stream.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::NewEditor;

// Counts the lines it is given, so a test can see how far a rescan went.
class TCountingSQLSyn : public TwmSQLSyn {
public:
    using TwmSQLSyn::TwmSQLSyn;
    void SetLine(const QString& line, int lineNumber) override
    {
        // Counts every line handed to the highlighter, whatever the reason. Tests reset the count
        // to zero just before the edit they measure.
        ++linesScanned;
        TwmSQLSyn::SetLine(line, lineNumber);
    }
    int linesScanned = 0;
};

class EditRanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = NewEditor();
        hl.Reset(new TCountingSQLSyn(nullptr));
        edit->SetHighLighter(hl.Get());
    }

    // Stored states against a fresh scan from the first line.
    ::testing::AssertionResult RangesAreCurrent() const
    {
        // The reference scan uses a separate plain highlighter, so it neither reads nor raises the
        // counter of the one installed in the editor.
        TOwned<TwmSQLSyn> fresh(new TwmSQLSyn(nullptr));
        fresh->ResetRange();
        TceRange state = fresh->GetRange();
        const TceEditList& lines = *edit->EditList();
        for (int i = 0; i < lines.Count(); ++i) {
            // The stored value for line i is checked before scanning that line. The state after
            // scanning line i becomes the expected start of line i+1. Failures report 1-based line
            // numbers.
            if (lines.Range(i) != state)
                return ::testing::AssertionFailure()
                    << "line " << i + 1 << " starts in " << lines.Range(i) << ", a rescan says " << state;
            state = fresh->ScanRange(lines.Get(i), i, state);
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<TceRange> Ranges() const
    {
        std::vector<TceRange> out;
        for (int i = 0; i < edit->LineCount(); ++i)
            out.push_back(edit->EditList()->Range(i));
        return out;
    }

    TOwned<TceCustomEdit> edit;
    TOwned<TCountingSQLSyn> hl;
};

TEST_F(EditRanges, StoreEachLinesStartState)
{
    edit->SetText(QStringLiteral("select a /* one\ntwo\nthree */ from t\nwhere"));
    EXPECT_EQ(Ranges(), (std::vector<TceRange>{2, 1, 1, 2}));
    EXPECT_TRUE(RangesAreCurrent());
}

TEST_F(EditRanges, StayCurrentAfterEveryKindOfEdit)
{
    edit->SetText(QStringLiteral("a\nb /* c\nd\ne */ f\ng\nh\n/*\ni\nj */\nk"));
    ASSERT_TRUE(RangesAreCurrent());
    struct Step {
        const char* why;
        std::function<void(TceCustomEdit&)> edit;
    };
    // All steps run in order on one editor, each on the text the previous step left. Line and
    // column numbers in later steps refer to that text, not the original.
    const Step steps[] = {
        {"put a line that closes a comment", [](auto& e) { e.Lines()->Put(2, QStringLiteral("d */")); }},
        {"put it back", [](auto& e) { e.Lines()->Put(2, QStringLiteral("d")); }},
        {"insert a comment opening at the top", [](auto& e) { e.Lines()->Insert(0, QStringLiteral("/*")); }},
        {"delete it again", [](auto& e) { e.Lines()->Delete(0); }},
        {"append an opening", [](auto& e) { e.Lines()->Add(QStringLiteral("/* open")); }},
        {"append inside it", [](auto& e) { e.Lines()->Add(QStringLiteral("x")); }},
        {"delete the line that closed a comment", [](auto& e) { e.Lines()->Delete(3); }},
        {"insert many lines",
         [](auto& e) {
             // InsertStrings and DeleteRange act on the edit list directly, while other steps go
             // through Lines() or the selection primitive. Both paths must keep the stored states
             // current.
             e.EditList()->InsertStrings(1, {QStringLiteral("*/"), QStringLiteral("/*"), QStringLiteral("q")});
         }},
        {"delete many lines", [](auto& e) { e.EditList()->DeleteRange(2, 4); }},
        {"type a comment opening",
         [](auto& e) {
             e.SetCaretXY({1, 1});
             e.SetSelTextPrimitive(smNormal, QStringLiteral("/*"));
         }},
        {"remove it by a stream selection",
         [](auto& e) {
             e.SetSelectionMode(smNormal);
             e.SetBlockBegin({1, 1});
             e.SetBlockEnd({3, 1});
             e.SetSelTextPrimitive(smNormal, QString());
         }},
        {"paste lines", [](auto& e) { e.SetSelTextPrimitive(smLine, QStringLiteral("*/\n/*\n")); }},
        {"cut lines",
         [](auto& e) {
             e.SetSelectionMode(smLine);
             e.SetBlockBegin({1, 2});
             e.SetBlockEnd({1, 4});
             e.SetSelTextPrimitive(smNormal, QString());
         }},
        {"a column insert",
         [](auto& e) {
             e.SetSelectionMode(smColumn);
             e.SetCaretXY({1, 1});
             e.SetBlockBegin({1, 1});
             e.SetSelTextPrimitive(smColumn, QStringLiteral("*/\n/*\n*/"));
         }},
        {"the line text", [](auto& e) { e.SetLineText(QStringLiteral("/* again")); }},
        {"clear", [](auto& e) { e.ClearAll(); }},
        {"set the text", [](auto& e) { e.SetText(QStringLiteral("/*\n\n*/ x")); }},
    };
    // The check follows every step, so a failure names the first step that left a stale state.
    for (const Step& step : steps) {
        step.edit(*edit);
        EXPECT_TRUE(RangesAreCurrent()) << step.why;
    }
}

TEST_F(EditRanges, RescanStopsWhereTheStateAlreadyHolds)
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("select x from t where a = %1").arg(i);
    edit->SetText(lines.join(QLatin1Char('\n')));

    hl->linesScanned = 0;
    // All 1000 lines start in the same state, so after a plain comment line is inserted the rescan
    // should stop within two lines, once a stored state matches again.
    edit->Lines()->Insert(0, QStringLiteral("-- a new first line"));
    EXPECT_LE(hl->linesScanned, 2);
    hl->linesScanned = 0;
    edit->Lines()->Put(500, QStringLiteral("select 1"));
    EXPECT_EQ(hl->linesScanned, 1);

    hl->linesScanned = 0;
    // Opening an unclosed comment changes the start state of every line below it. All the others,
    // 1000 of 1001 lines, must be scanned.
    edit->Lines()->Put(0, QStringLiteral("/* everything below is comment now"));
    EXPECT_GE(hl->linesScanned, 1000) << "a comment opening rescans to the end";
    EXPECT_TRUE(RangesAreCurrent());
    hl->linesScanned = 0;
    // Closing the comment on the same line restores the old states, which differ from the stored
    // ones all the way down.
    edit->Lines()->Put(0, QStringLiteral("/* closed */"));
    EXPECT_GE(hl->linesScanned, 1000);
    EXPECT_TRUE(RangesAreCurrent());
}

TEST_F(EditRanges, AreRescannedWholeWhenTheHighlighterChanges)
{
    edit->SetText(QStringLiteral("/*\nx\n*/\ny"));
    TOwned<TlbVbsSyn> vbs(new TlbVbsSyn(nullptr));
    edit->SetHighLighter(vbs.Get());
    // The VBS highlighter gives every line of this text one start state. Switching back restores
    // the SQL states, so each highlighter change rescans the whole text rather than only edited
    // lines.
    EXPECT_EQ(Ranges(), (std::vector<TceRange>{1, 1, 1, 1}));
    edit->SetHighLighter(hl.Get());
    EXPECT_EQ(Ranges(), (std::vector<TceRange>{2, 1, 1, 2}));
}

TEST_F(EditRanges, StreamedLinesReplaceTheEmptyLine)
{
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* source = new TceCustomEdit(form.Get());
    source->SetName(QStringLiteral("Script"));
    source->SetParent(form.Get());
    source->SetText(QStringLiteral("Dim x\r\nx = 1"));
    source->SetTabWidth(4);
    source->Gutter()->SetWidth(0);
    // The streamed text must carry the gutter's zero width as a nested property.
    const QByteArray text = ComponentToText(form.Get());
    EXPECT_TRUE(text.contains("Gutter.Width = 0")) << text.constData();

    // Registration lets the reader create the editor by class name, so it has to happen before
    // ComponentFromText.
    RegisterClasses({TceCustomEdit::StaticClass()});
    TOwned<TForm> copy(new TForm(nullptr));
    ComponentFromText(text, copy.Get());
    auto* read = dynamic_cast<TceCustomEdit*>(copy->FindComponent(QStringLiteral("Script")));
    ASSERT_NE(read, nullptr);
    // The copy holds exactly the two streamed lines. The single empty line a fresh editor holds,
    // which ClearAll also leaves, must not remain ahead of them.
    EXPECT_EQ(read->Lines()->ToStringList(), QStringList({"Dim x", "x = 1"}));
    EXPECT_EQ(read->TabWidth(), 4);
    EXPECT_EQ(read->Gutter()->Width(), 0);
}

}  // namespace
}  // namespace lum
