// The tool's pieces in-process: reading its command line, giving query
// parameters their values from text, and opening data sets masters first.
#include "e2e_support.h"

#include "document/report_file.h"
#include "document/report_form.h"
#include "document/run_data_sets.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/format/format_settings.h"
#include "tests/support/test_support.h"
#include "tools/render_data.h"
#include "tools/render_job.h"
#include "tools/render_options.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

namespace lum {
namespace {

// Turns a brace list of UTF-8 literals into a QStringList in the same order.
QStringList Args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

// --param appears twice, once with a separate value and once as "--param=limit=5"; both land in
// params in the order given.
TEST(RenderOptions, ReadsEveryPartOfAFullCommandLine)
{
    const TRenderOptions o =
        ParseRenderArguments(Args({"r.LMT", "--param", "country=Spain", "--db", "Demo=/tmp/d.db", "--param=limit=5",
                                   "--export", "out.TXT", "--filter", "Text file", "--stats"}));
    EXPECT_EQ(o.report, QStringLiteral("r.LMT"));
    ASSERT_EQ(o.params.size(), 2u);
    EXPECT_EQ(o.params[0], std::make_pair(QStringLiteral("country"), QStringLiteral("Spain")));
    // Only the first "=" splits: a value may hold more.
    EXPECT_EQ(o.params[1], std::make_pair(QStringLiteral("limit"), QStringLiteral("5")));
    ASSERT_EQ(o.databases.size(), 1u);
    EXPECT_EQ(o.databases[0], std::make_pair(QStringLiteral("Demo"), QStringLiteral("/tmp/d.db")));
    // The output kind comes from the output switch, here --export, and --filter is accepted
    // because it goes with --export.
    EXPECT_EQ(o.output, TRenderOutput::Export);
    EXPECT_EQ(o.outputFile, QStringLiteral("out.TXT"));
    EXPECT_EQ(o.filterName, QStringLiteral("Text file"));
    EXPECT_TRUE(o.stats);
}

TEST(RenderOptions, KeepsEqualsSignsInsideAValue)
{
    // The name ends at the first "=": "expr=a=b" gives the name expr and the value "a=b".
    const TRenderOptions o = ParseRenderArguments(Args({"r.LMT", "--param", "expr=a=b", "--qrp", "o.QRP"}));
    ASSERT_EQ(o.params.size(), 1u);
    EXPECT_EQ(o.params[0].second, QStringLiteral("a=b"));
    EXPECT_EQ(o.output, TRenderOutput::Qrp);
}

TEST(RenderOptions, SaveTakesEitherReportFormOrAFormFileInAnyCase)
{
    // The extension is compared in any case, and a name with a blank in it is still a single
    // argument.
    for (const char* name : {"o.LMT", "o.lmr", "o.Lmt", "o.DFM", "sales report.dfm"}) {
        const TRenderOptions o = ParseRenderArguments(Args({"r.LMT", "--save", name}));
        EXPECT_EQ(o.output, TRenderOutput::Save) << name;
    }
}

TEST(RenderOptions, PngTakesItsResolutionOr96)
{
    const TRenderOptions plain = ParseRenderArguments(Args({"r.LMT", "--png", "o.png"}));
    EXPECT_EQ(plain.output, TRenderOutput::Png);
    EXPECT_EQ(plain.dpi, 96);
    // --dpi comes before --png here, so the order of the two switches does not matter.
    const TRenderOptions fine = ParseRenderArguments(Args({"r.LMT", "--dpi=600", "--png", "o.png"}));
    EXPECT_EQ(fine.dpi, 600);
}

TEST(RenderOptions, ScriptsStopAfterAMinuteUnlessToldOtherwise)
{
    // Seconds on the command line become milliseconds: 0.3 gives 300, and 0.0001 gives 1, not 0,
    // since 0 means no limit at all. 86400 seconds is 86,400,000 ms, which still fits in an int.
    const struct Case {
        QStringList arguments;
        int ms;
    } cases[] = {
        {{}, 60000},
        {{"--script-time-limit", "0"}, 0},
        {{"--script-time-limit=0.3"}, 300},
        {{"--script-time-limit", "0.0001"}, 1},
        {{"--script-time-limit", "86400"}, 86400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The limit switches go after the output switch, so switches are read wherever they stand
        // on the line.
        const TRenderOptions o = ParseRenderArguments(QStringList{"r.LMT", "--qrp", "o.QRP"} + c.arguments);
        EXPECT_EQ(o.scriptTimeLimitMs, c.ms);
    }
}

// --help alone is accepted, with no report or output.
TEST(RenderOptions, HelpNeedsNothingElse) { EXPECT_TRUE(ParseRenderArguments(Args({"--help"})).help); }

// The help a person reads: every argument's description starts in one
// column, and every switch the tool takes is described.
TEST(RenderOptions, HelpListsEverySwitchWithItsDescriptionInOneColumn)
{
    const e2e::TToolRun run = e2e::RunTool({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    QStringList described;
    int column = -1;
    for (const QString& line : run.stdOut.split(QLatin1Char('\n'))) {
        // Only lines indented by exactly two blanks start an argument; lines with deeper
        // indentation continue a description and are skipped.
        if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("   ")))
            continue;
        // The argument, then at least two blanks, then the description.
        const qsizetype gap = line.indexOf(QLatin1String("  "), 2);
        // A gap past index 2 means the argument text is not empty. In "  --db NAME=FILE  ...", the
        // gap is found after "FILE".
        ASSERT_GT(gap, 2) << line.toStdString();
        qsizetype start = gap;
        while (start < line.size() && line[start] == QLatin1Char(' '))
            ++start;
        // The first argument line sets the column, and every later line must start its description
        // in that same column.
        if (column < 0)
            column = static_cast<int>(start);
        EXPECT_EQ(start, column) << line.toStdString();
        // Keeps only the first word of the argument, so "--db NAME=FILE" records "--db".
        described << line.mid(2, gap - 2).section(QLatin1Char(' '), 0, 0);
    }
    // Compared as a list, so both the order of the help and the set of switches it describes are
    // checked.
    EXPECT_EQ(described,
              QStringList({"REPORT", "--param", "--db", "--qrp", "--export", "--filter", "--export-option", "--print",
                           "--save", "--png", "--dpi", "--stats", "--no-script", "--script-time-limit"}));
}

// One command line the parser must refuse. why names the test instance and appears in the failure
// text; message is a piece of the refusal text.
struct TBadLine {
    const char* why;
    std::vector<const char*> args;
    const char* message;
};

// The three resolution cases expect the same range message whether the value is 0, not a number,
// or past 2400.
const TBadLine kBadLines[] = {
    {"two reports", {"a.LMT", "b.LMT", "--qrp", "o.QRP"}, "only one report"},
    {"a db name without a file", {"a.LMT", "--db", "Demo=", "--qrp", "o.QRP"}, "names no file"},
    {"a param without a name", {"a.LMT", "--param", "=x", "--qrp", "o.QRP"}, "the name is empty"},
    {"an empty output name", {"a.LMT", "--qrp", ""}, "--qrp expects a file name"},
    {"a value given to --stats", {"a.LMT", "--qrp", "o.QRP", "--stats=yes"}, "--stats takes no value"},
    {"an empty filter name", {"a.LMT", "--export", "o.TXT", "--filter", ""}, "expects a filter name"},
    {"save to a data module", {"a.LMT", "--save", "o.LMD"}, "LMT, LMR or DFM"},
    {"a resolution without --png", {"a.LMT", "--qrp", "o.QRP", "--dpi", "150"}, "--dpi goes with --png only"},
    {"a resolution of 0", {"a.LMT", "--png", "o.png", "--dpi", "0"}, "from 1 to 2400"},
    {"a resolution that is no number", {"a.LMT", "--png", "o.png", "--dpi", "fine"}, "from 1 to 2400"},
    {"a resolution too large for memory", {"a.LMT", "--png", "o.png", "--dpi", "100000"}, "from 1 to 2400"},
    {"png and qrp together", {"a.LMT", "--png", "o.png", "--qrp", "o.QRP"}, "only one of"},
    {"print into a text file", {"a.LMT", "--print", "o.TXT"}, "--print writes PDF files"},
    {"print and save pages", {"a.LMT", "--print", "o.pdf", "--qrp", "o.QRP"}, "only one of"},
};

class RenderBadLine : public ::testing::TestWithParam<TBadLine> {};

TEST_P(RenderBadLine, IsRefusedWithItsReason)
{
    QStringList args;
    for (const char* a : GetParam().args)
        args << QString::fromUtf8(a);
    // Only ERenderUsage is caught. Returning normally fails the test with why, and any other
    // exception escapes and fails the test as an error.
    try {
        ParseRenderArguments(args);
        FAIL() << "accepted " << GetParam().why;
    } catch (const ERenderUsage& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().message))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RenderBadLine, ::testing::ValuesIn(kBadLines), test::NamedBy(&TBadLine::why));

// ---- the data of a loaded sample

class RenderSampleData : public ::testing::Test {
protected:
    // InitializeRenderTool runs before the form is made. The form's owner is Application(), and
    // the data sets are listed only after the report has loaded.
    void SetUp() override
    {
        InitializeRenderTool();
        form_ = new TLumReportForm(Application());
        ASSERT_TRUE(LoadReportFromFile(form_, e2e::SamplePath(QStringLiteral("customer_orders.LMT"))));
        dataSets_ = FormDataSets(form_);
    }
    void TearDown() override
    {
        // Closes in reverse of the listed order, so Items and Orders close before their master,
        // Customers; the form is freed only after that.
        for (auto it = dataSets_.rbegin(); it != dataSets_.rend(); ++it)
            (*it)->Close();
        form_->Free();
    }
    // Exact, case-sensitive name match; it returns nullptr when no data set has the name, and the
    // tests use the result without checking.
    TDataSet* Find(const char* name) const
    {
        for (TDataSet* d : dataSets_)
            if (d->Name() == QLatin1String(name))
                return d;
        return nullptr;
    }

    TLumReportForm* form_ = nullptr;
    std::vector<TDataSet*> dataSets_;
};

// Masters come before details in this list, and the fixture's TearDown relies on that order.
TEST_F(RenderSampleData, ListsTheFormsDataSetsInComponentOrder)
{
    ASSERT_EQ(dataSets_.size(), 3u);
    EXPECT_EQ(dataSets_[0]->Name(), QStringLiteral("Customers"));
    EXPECT_EQ(dataSets_[1]->Name(), QStringLiteral("Orders"));
    EXPECT_EQ(dataSets_[2]->Name(), QStringLiteral("Items"));
}

// Only the sub-detail is opened; both of its masters must be active afterwards.
TEST_F(RenderSampleData, OpeningTheSubDetailOpensItsMastersFirst)
{
    OpenDataSetOrRaise(Find("Items"));
    EXPECT_TRUE(Find("Customers")->Active());
    EXPECT_TRUE(Find("Orders")->Active());
    EXPECT_TRUE(Find("Items")->Active());
    // The items follow the first order of the first customer.
    EXPECT_EQ(Find("Orders")->FieldByName(QStringLiteral("order_id"))->AsInteger(), 10240);
    EXPECT_EQ(Find("Items")->RecordCount(), 1);
}

TEST_F(RenderSampleData, ADatabaseNameIsRegisteredForAFile)
{
    // Records each data set's database name before the call, to show that registering a file
    // leaves the report's own names as they were.
    const QStringList before = [&] {
        QStringList names;
        for (TDataSet* d : dataSets_)
            names << static_cast<TDBDataSet*>(d)->DatabaseName();
        return names;
    }();
    // Registered as "lumenodemo" but found below as "LumenoDemo", so the alias lookup ignores
    // case. The stored database path is made absolute.
    RegisterDatabaseName(dataSets_, QStringLiteral("lumenodemo"), e2e::SampleDatabase());
    TAlias alias;
    ASSERT_TRUE(Session()->FindAlias(QStringLiteral("LumenoDemo"), alias));
    EXPECT_EQ(alias.database, QFileInfo(e2e::SampleDatabase()).absoluteFilePath());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(static_cast<TDBDataSet*>(dataSets_[i])->DatabaseName(), before[i]) << "the report keeps its names";
    OpenDataSetOrRaise(Find("Customers"));
    // After registering, Customers opens from the sample database and holds 8 rows.
    EXPECT_EQ(Find("Customers")->RecordCount(), 8);
}

TEST_F(RenderSampleData, AParameterNamedOnTheCommandLineMustExist)
{
    // customer_orders.LMT has no query with a country parameter, so naming one is an error and not
    // silently ignored.
    EXPECT_THROW(SetQueryParam(dataSets_, QStringLiteral("country"), QStringLiteral("x")), ERenderError);
}

TEST(RenderQueryParam, SetsTheNamedParameterOfEveryQueryHavingIt)
{
    InitializeRenderTool();
    auto* form = new TLumReportForm(Application());
    auto* a = new TQuery(form);
    a->SQL()->SetText(QStringLiteral("SELECT * FROM t WHERE x = :Country"));
    auto* b = new TQuery(form);
    b->SQL()->SetText(QStringLiteral("SELECT * FROM u WHERE y = :country AND z = :n"));
    b->ParamByName(QStringLiteral("n"))->SetDataType(ftInteger);
    const std::vector<TDataSet*> dataSets = FormDataSets(form);
    // "COUNTRY" matches :Country in one query and :country in the other, so the name match ignores
    // case and every query having the parameter gets the value.
    SetQueryParam(dataSets, QStringLiteral("COUNTRY"), QStringLiteral("Spain"));
    EXPECT_EQ(a->ParamByName(QStringLiteral("Country"))->AsString(), QStringLiteral("Spain"));
    EXPECT_EQ(b->ParamByName(QStringLiteral("country"))->AsString(), QStringLiteral("Spain"));
    // n is an integer parameter, so "many" is refused, and the parameter is left null rather than
    // half set.
    EXPECT_THROW(SetQueryParam(dataSets, QStringLiteral("n"), QStringLiteral("many")), ERenderError);
    EXPECT_TRUE(b->ParamByName(QStringLiteral("n"))->IsNull());
    form->Free();
}

// The command line converts as the parameter prompt does, but it is not
// localised, and what it refuses it names.
TEST(RenderQueryParam, TheCommandLineTakesPointDecimalsWhateverTheSettings)
{
    InitializeRenderTool();
    TFormatSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    // The format settings now use a comma as the decimal separator, so the cases below show that
    // the command line ignores them.
    TScopedOverride notation(FormatSettings(), comma);
    auto* form = new TLumReportForm(Application());
    auto* query = new TQuery(form);
    query->SetName(QStringLiteral("Orders"));
    query->SQL()->SetText(QStringLiteral("SELECT * FROM t WHERE x = :f AND y = :b"));
    query->ParamByName(QStringLiteral("f"))->SetDataType(ftFloat);
    query->ParamByName(QStringLiteral("b"))->SetDataType(ftBlob);
    const std::vector<TDataSet*> dataSets = FormDataSets(form);
    const struct Case {
        const char* sentence;
        const char* name;
        const char* text;
        const char* refusal;  // nullptr: taken
    } cases[] = {
        {"a point decimal is taken", "f", "2.5", nullptr},
        {"the settings' comma is not", "f", "2,5", "Orders.Parameter f: \"2,5\" is not a number"},
        {"a blob takes no text", "b", "x", "Orders.Parameter b: its type ftBlob cannot be given on the command line"},
    };
    // A case that is taken must have no refusal text. A refused case must carry exactly this
    // message, including the data set name "Orders" in front.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        try {
            SetQueryParam(dataSets, QString::fromUtf8(c.name), QString::fromUtf8(c.text));
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const ERenderError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.refusal));
        }
    }
    // The case order matters here: the refused "2,5" leaves the 2.5 set by the first case in
    // place.
    EXPECT_DOUBLE_EQ(query->ParamByName(QStringLiteral("f"))->AsFloat(), 2.5);
    form->Free();
}

}  // namespace
}  // namespace lum
