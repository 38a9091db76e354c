// The editor's line list: never empty outside a load bracket, and seven
// callbacks in the order the editor relies on.
#include "codeedit/edit_list.h"
#include "framework/streams/stream.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// Records every callback as a word.
class EditList : public ::testing::Test {
protected:
    // Each callback appends one word to log, so tests can compare the exact order; cleared records
    // Count() at call time, which shows it fires before the lines go.
    void SetUp() override
    {
        list.OnAdded = TNotifyEvent::FromFunction([this](TObject*) { log << QStringLiteral("added"); });
        list.OnCleared =
            TNotifyEvent::FromFunction([this](TObject*) { log << QStringLiteral("cleared(%1)").arg(list.Count()); });
        list.OnDeleted =
            TceIndexEvent::FromFunction([this](TObject*, int i) { log << QStringLiteral("deleted %1").arg(i); });
        list.OnInserted =
            TceIndexEvent::FromFunction([this](TObject*, int i) { log << QStringLiteral("inserted %1").arg(i); });
        list.OnTextSet = TNotifyEvent::FromFunction([this](TObject*) { log << QStringLiteral("text set"); });
        list.OnPutted =
            TceIndexEvent::FromFunction([this](TObject*, int i) { log << QStringLiteral("put %1").arg(i); });
        list.OnScanRanges = TNotifyEvent::FromFunction([this](TObject*) { log << QStringLiteral("scan"); });
    }

    TceEditList list;
    QStringList log;
};

TEST_F(EditList, IsNeverEmptyOutsideALoadBracket)
{
    list.Add(QStringLiteral("a"));
    list.Add(QStringLiteral("b"));
    // Clear puts a single empty line back.
    list.Clear();
    EXPECT_EQ(list.ToStringList(), QStringList({""}));
    list.Put(0, QStringLiteral("only"));
    list.Delete(0);
    EXPECT_EQ(list.ToStringList(), QStringList({""})) << "deleting the only line empties it";
    list.Put(0, QStringLiteral("x"));
    list.DeleteRange(0, 1);
    EXPECT_EQ(list.ToStringList(), QStringList({""}));

    // Within two nested BeginLoading calls, Clear leaves zero lines, and only the outermost
    // EndLoading puts the empty line back.
    list.BeginLoading();
    list.BeginLoading();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.EndLoading();
    EXPECT_EQ(list.Count(), 0) << "only the outermost bracket fills in";
    list.EndLoading();
    EXPECT_EQ(list.ToStringList(), QStringList({""}));
    list.EndLoading();  // unbalanced: ignored
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(EditList, FiresItsCallbacksAfterTheChangeAndClearedBefore)
{
    list.Add(QStringLiteral("a"));
    list.Insert(0, QStringLiteral("b"));
    list.Put(1, QStringLiteral("c"));
    list.Delete(0);
    list.Clear();
    // Clear logs cleared(1) for the one line "c" left, then "added" for the empty line it puts
    // back.
    EXPECT_EQ(log, QStringList({"added", "inserted 0", "put 1", "deleted 0", "cleared(1)", "added"}));
    log.clear();
    // A trailing CR ends the last line without adding a fourth one.
    list.SetText(QStringLiteral("x\r\ny\nz\r"));
    EXPECT_EQ(list.ToStringList(), QStringList({"x", "y", "z"}));
    // SetText clears first, adds each line, then reports "text set".
    EXPECT_EQ(log, QStringList({"cleared(1)", "added", "added", "added", "text set"}));
    log.clear();
    list.SetText(QString());
    EXPECT_EQ(list.ToStringList(), QStringList({""}));
    // Empty text still ends as one added empty line.
    EXPECT_EQ(log, QStringList({"cleared(3)", "added", "text set"}));
}

TEST_F(EditList, LoadsAStreamWithOneRangeScan)
{
    // The last two bytes are UTF-8 for e-acute, and they are expected back as one character.
    TMemoryStream stream(QByteArray("first\r\nsecond\n\xC3\xA9"));
    list.LoadFromStream(stream);
    EXPECT_EQ(list.ToStringList(), QStringList({"first", "second", QStringLiteral("é")}));
    // Loading fires cleared, text set and one range scan, with no per-line added callbacks.
    EXPECT_EQ(log, QStringList({"cleared(0)", "text set", "scan"})) << "no added callbacks while loading";
}

TEST_F(EditList, AssignCopiesInsideALoadBracket)
{
    TStringList source;
    source.Add(QStringLiteral("one"));
    source.Add(QStringLiteral("two"));
    list.Assign(&source);
    EXPECT_EQ(list.ToStringList(), QStringList({"one", "two"})) << "no leftover empty line";
    EXPECT_EQ(log.back(), QStringLiteral("scan"));
    TStringList empty;
    // Assigning an empty list still leaves the one empty line.
    list.Assign(&empty);
    EXPECT_EQ(list.ToStringList(), QStringList({""}));
}

TEST_F(EditList, InsertsAndDeletesRangesWithOneCallback)
{
    list.SetText(QStringLiteral("a\nb\nc"));
    log.clear();
    list.InsertStrings(1, {QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "x", "y", "b", "c"}));
    // Lines inserted as a range are marked kUnscanned until a scan fills in their state.
    EXPECT_EQ(list.Range(1), TceEditList::kUnscanned);
    // The second argument is a count: three lines go from index 1, leaving "a" and "c".
    list.DeleteRange(1, 3);
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "c"}));
    EXPECT_EQ(log, QStringList({"inserted 1", "deleted 1"}));
    list.SetRange(0, 7);
    EXPECT_EQ(list.Range(0), 7);
}

TEST_F(EditList, TracksTheLongestLineAsDisplayed)
{
    list.SetText(QStringLiteral("ab\n\tx\nabcd"));
    // With tab width 8, "\tx" shows as 9 columns and is the longest; with width 1 it is 2, so
    // "abcd" wins with 4.
    EXPECT_EQ(list.LongestLineLength(8), 9);
    EXPECT_EQ(list.LongestLineLength(1), 4);
    list.Put(2, QString(30, QLatin1Char('z')));
    EXPECT_EQ(list.LongestLineLength(1), 30);
    list.Put(2, QString(31, QLatin1Char('z')));
    EXPECT_EQ(list.LongestLineLength(1), 31);
    list.Put(2, QStringLiteral("z"));
    // Shrinking the longest line makes the list find the next longest: "ab" and "\tx", both 2.
    EXPECT_EQ(list.LongestLineLength(1), 2);
    list.Put(2, QString(30, QLatin1Char('z')));
    list.Delete(2);
    // Deleting the longest line likewise falls back to 2.
    EXPECT_EQ(list.LongestLineLength(1), 2);
}

}  // namespace
}  // namespace lum
