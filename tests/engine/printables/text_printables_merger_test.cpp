// Expression memos: how braces are cut out of the lines and the values put
// back, and how expression controls follow the report's records.
#include "engine/expr/environment.h"
#include "engine/generate/controller.h"
#include "engine/model/controller_bands.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/expr_memo.h"
#include "engine/printables/text_controls.h"
#include "framework/format/format_settings.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// One row of the merge table. It holds the source line, the text Prepare leaves once each brace
// span is cut out, the text Merge gives with the values put back, and how many expressions Prepare
// found. The sentence is streamed with every failed check so the failing row can be told apart.
struct MergeCase {
    const char* sentence;
    const char* line;
    const char* stripped;
    const char* merged;
    int expressions;
};

// Traced rows: in "x}y{1}z" the '}' before any '{' stays text, so stripped is "x}yz" and merged
// "x}y1z". In "{{1}}" one expression is counted, yet only "}" is left in both stripped and merged.
// Empty or blank braces count no expression.
const MergeCase kMerges[] = {
    {"the text around the braces stays", "Total: {1+2} items", "Total:  items", "Total: 3 items", 1},
    {"neighbouring braces each give a value", "{1}{2}", "", "12", 2},
    {"values of several kinds", "a {'x'} b {2*3} c {1=1}", "a  b  c ", "a x b 6 c True", 3},
    {"a float in the general format", "{1/4} of it", " of it", "0.25 of it", 1},
    {"an error prints nothing", "[{NOSUCHFUNCTION(1)}]", "[]", "[]", 1},
    {"an opening brace without a closing one is text", "open { never closed", "open { never closed",
     "open { never closed", 0},
    {"a closing brace before any opening one is text", "x}y{1}z", "x}yz", "x}y1z", 1},
    {"empty braces hold nothing", "{} empty {  }", " empty ", " empty ", 0},
    {"the first closing brace ends the expression", "{'{'}", "", "{", 1},
    {"a nested opening brace breaks the expression, not the memo", "{{1}}", "}", "}", 1},
    {"a line without braces is left as it is", "plain text", "plain text", "plain text", 0},
    {"an empty line stays", "", "", "", 0},
};

TEST(Merger, CutsBracesOutAndPutsValuesBack)
{
    // Switches the global format settings to the invariant ones so values such as 0.25 format the
    // same whatever settings were in force. The loop uses EXPECT, not ASSERT, so it always reaches
    // the restore at the end.
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings::Invariant();
    for (const MergeCase& c : kMerges) {
        // A fresh merger for each row, so no line or expression from an earlier row carries over
        // into the counts.
        TQRMerger merger;
        merger.Lines().Add(QString::fromUtf8(c.line));
        merger.Prepare();
        EXPECT_EQ(merger.StrippedLines(), QStringList{QString::fromUtf8(c.stripped)}) << c.sentence;
        EXPECT_EQ(merger.ExpressionCount(), c.expressions) << c.sentence;
        merger.Merge();
        EXPECT_EQ(merger.MergedLines(), QStringList{QString::fromUtf8(c.merged)}) << c.sentence;
        // Merge fills MergedLines only, and the source in Lines must come out unchanged.
        EXPECT_EQ(merger.Lines().Get(0), QString::fromUtf8(c.line)) << c.sentence << ": the source stays";
    }
    FormatSettings() = saved;
}

TEST(Merger, RecordsTheLineAndPositionOfEachExpression)
{
    TQRMerger merger;
    merger.Lines().SetStringList({"no braces", "ab{1}cd{2}", "{3}"});
    merger.Prepare();
    ASSERT_EQ(merger.ExpressionCount(), 3);
    const struct {
        int line;
        int position;
    } expected[] = {{1, 2}, {1, 4}, {2, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(merger.Expression(i).Line(), expected[i].line) << i;
        EXPECT_EQ(merger.Expression(i).Position(), expected[i].position) << i;
    }
    merger.Merge();
    EXPECT_EQ(merger.MergedLines(), (QStringList{"no braces", "ab1cd2", "3"}));
    // The global environment is prepared only while the merger is.
    const int count = QRGlobalEnvironment().PrepareCount();
    merger.Unprepare();
    // Unprepare lowers the environment's prepare count by the number of expressions, 3 here, and
    // empties the expression list.
    EXPECT_EQ(QRGlobalEnvironment().PrepareCount(), count - 3);
    EXPECT_FALSE(merger.Prepared());
    EXPECT_EQ(merger.ExpressionCount(), 0);
}

// ---------------------------------------------------------------- records

class ExprNotifyTest : public test::ModelTest {
protected:
    // Each test gets one summary band, and every expression it adds sits on that band.
    void SetUp() override
    {
        ModelTest::SetUp();
        band_ = AddBand(QStringLiteral("Summary1"), rbSummary);
    }
    // Numbers the names Expr1, Expr2 and so on from count_, so several expressions made in one
    // test never clash. The form owns each one.
    TQRExpr* AddExpr(const QString& expression)
    {
        auto* e = new TQRExpr(form_.Get());
        e->SetName(QStringLiteral("Expr%1").arg(++count_));
        e->SetParent(band_);
        e->SetExpression(expression);
        return e;
    }
    // Linear search of the report's notify clients. It compares addresses only.
    bool IsClient(const TObject* o) const
    {
        const auto& clients = report_->NotifyClients();
        return std::find(clients.begin(), clients.end(), o) != clients.end();
    }

    TQRBand* band_ = nullptr;
    int count_ = 0;
};

TEST_F(ExprNotifyTest, OnlyAggregatesOrAMasterFollowTheRecords)
{
    const struct {
        const char* sentence;
        const char* expression;
        bool reportAsMaster;
        bool follows;
    } cases[] = {
        {"an aggregate without a master follows its report", "COUNT", false, true},
        {"a plain value without a master does not", "1 + 2", false, false},
        {"a report as master makes even a plain value follow", "1 + 2", true, true},
    };
    // Each row adds a new expression, so a master set in one row does not carry into the next.
    // After Unprepare, none of them stays registered.
    for (const auto& c : cases) {
        TQRExpr* e = AddExpr(QString::fromUtf8(c.expression));
        if (c.reportAsMaster)
            e->SetMaster(report_);
        e->Prepare();
        EXPECT_EQ(e->Registered(), c.follows) << c.sentence;
        EXPECT_EQ(IsClient(e), c.follows) << c.sentence;
        e->Unprepare();
        EXPECT_FALSE(e->Registered()) << c.sentence;
    }
}

// COUNT with no master counts only next-record notifications from the report's controller: three
// of them give 3. A sub-detail's record and a size change add nothing.
TEST_F(ExprNotifyTest, OnlyTheMastersRecordsAggregate)
{
    TQRExpr* e = AddExpr(QStringLiteral("COUNT"));
    auto* sub = AddBand<TQRSubDetail>(QStringLiteral("Sub1"));
    e->Prepare();
    for (int i = 0; i < 3; ++i)
        e->BandNotify(report_->Controller(), kQRNextRecord);
    e->BandNotify(sub->Controller(), kQRNextRecord);      // another controller's record
    e->BandNotify(report_->Controller(), kQRBandSizeChanged);  // not a record
    EXPECT_EQ(e->Evaluator().Value().intResult, 3);
    e->Unprepare();
    // After Unprepare a record notification leaves the evaluator unprepared.
    e->BandNotify(report_->Controller(), kQRNextRecord);  // after the run: nothing
    EXPECT_FALSE(e->Evaluator().Prepared());

    // With the sub-detail as master, only its two records count, giving 2, and the report's record
    // is ignored.
    e->SetMaster(sub);
    e->Prepare();
    e->BandNotify(report_->Controller(), kQRNextRecord);
    e->BandNotify(sub->Controller(), kQRNextRecord);
    e->BandNotify(sub->Controller(), kQRNextRecord);
    EXPECT_EQ(e->Evaluator().Value().intResult, 2);
    e->Unprepare();
}

// An aggregate registers as a client on Prepare. Freeing it after Unprepare must take it off the
// report's list as well.
TEST_F(ExprNotifyTest, AFreedExpressionLeavesTheReportsClients)
{
    TQRExpr* e = AddExpr(QStringLiteral("SUM(1)"));
    e->Prepare();
    ASSERT_TRUE(IsClient(e));
    e->Unprepare();
    e->Free();
    EXPECT_FALSE(IsClient(e));
}

// SetMaster accepts a sub-detail, the report or nullptr. A plain band is ignored and the previous
// master is kept.
TEST_F(ExprNotifyTest, MasterTakesOnlyAReportOrASubDetail)
{
    TQRExpr* e = AddExpr(QStringLiteral("COUNT"));
    auto* sub = AddBand<TQRSubDetail>(QStringLiteral("Sub1"));
    e->SetMaster(sub);
    EXPECT_EQ(e->Master(), sub);
    e->SetMaster(band_);  // a plain band is refused
    EXPECT_EQ(e->Master(), sub);
    e->SetMaster(report_);
    EXPECT_EQ(e->Master(), report_);
    e->SetMaster(nullptr);
    EXPECT_EQ(e->Master(), nullptr);
}

}  // namespace
}  // namespace lum
