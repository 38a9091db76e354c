// Groups, sub-details, loop and strings bands, and query parameters.
#include "engine/expr/environment.h"
#include "framework/data/query.h"
#include "tests/engine/generate/generator_test_support.h"

namespace lum::gentest {
namespace {

// Every group header and footer added here records the Name of the current record, so the log
// shows which record each band saw.
class GroupTest : public GeneratorTest {
protected:
    // Two regions; the north has two cities.
    void SetUp() override
    {
        GeneratorTest::SetUp();
        // Consecutive rows decide the breaks: City changes after Bob, and both Region and City
        // change after Cid.
        people_ = PeopleTable({{1, "N", "Oslo", "Ann"},
                               {2, "N", "Oslo", "Bob"},
                               {3, "N", "Bergen", "Cid"},
                               {4, "S", "Rome", "Dan"}});
        report_->SetDataSet(people_);
    }
    // Groups nest in the order they are added, so Region added before City is the outer group
    // below.
    TQRGroup* AddGroup(const QString& name, const QString& expression, int height = 50)
    {
        auto* group = AddBand<TQRGroup>(name, rbGroupHeader, height, false);
        group->SetExpression(expression);
        Record(group, name.toStdString())->value = Field(people_, "Name");
        return group;
    }
    // The group prints this footer when its value changes and again when the data ends.
    TQRBand* AddFooter(TQRGroup* group, const QString& name, int height = 50)
    {
        TQRBand* footer = AddBand(name, rbGroupFooter, height, false);
        Record(footer, name.toStdString())->value = Field(people_, "Name");
        group->SetFooterBand(footer);
        return footer;
    }
    TTable* people_ = nullptr;
};

// The inner footer closes before the outer one, then the outer header opens
// before the inner; footers see the last record of their group.
TEST_F(GroupTest, NestedGroupsBreakInOrderAndFootersSeeTheLastRecord)
{
    TQRGroup* region = AddGroup(QStringLiteral("Region"), QStringLiteral("Region"));
    TQRGroup* city = AddGroup(QStringLiteral("City"), QStringLiteral("City"));
    AddFooter(region, QStringLiteral("RegionEnd"));
    AddFooter(city, QStringLiteral("CityEnd"));
    Record(AddBand(QStringLiteral("Detail"), rbDetail, 50, false), "D")->value = Field(people_, "Name");
    // Values only: positions are the page tests' business.
    for (TComponent* c : form_->ComponentList())
        if (auto* p = dynamic_cast<TRecordingPrintable*>(c))
            p->withPosition = false;
    Generate();
    // Oslo to Bergen breaks only City, while N to S breaks both groups, inner footer first.
    EXPECT_EQ(log_, (TLog{"Region =Ann", "City =Ann", "D =Ann", "D =Bob", "CityEnd =Bob", "City =Cid", "D =Cid",
                          "CityEnd =Cid", "RegionEnd =Cid", "Region =Dan", "City =Dan", "D =Dan", "CityEnd =Dan",
                          "RegionEnd =Dan"}));
    // Generation leaves the data set on its last record.
    EXPECT_EQ(people_->FieldByName("Name")->AsString(), "Dan");
}

TEST_F(GroupTest, AnErrorValueNeverBreaksAGroup)
{
    // The expression refers to an unknown field, so every evaluation is an error. The header
    // prints once, for Ann, and no break follows for the other three records.
    AddGroup(QStringLiteral("Broken"), QStringLiteral("NoSuchField + 1"));
    // This detail has no recording printable, so only the group header reaches the log.
    AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    for (TComponent* c : form_->ComponentList())
        if (auto* p = dynamic_cast<TRecordingPrintable*>(c))
            p->withPosition = false;
    Generate();
    EXPECT_EQ(log_, (TLog{"Broken =Ann"}));
}

struct ReprintCase {
    const char* name;
    bool reprint;
    TLog expected;
};

class ReprintTest : public GroupTest, public ::testing::WithParamInterface<ReprintCase> {};

// Region N has three details of 300 under a header of 100: the third goes
// to page 2, where a repeating header opens the page again.
TEST_P(ReprintTest, GroupHeaderOnANewPage)
{
    TQRGroup* region = AddGroup(QStringLiteral("Region"), QStringLiteral("Region"), 100);
    region->SetReprintOnNewPage(GetParam().reprint);
    AddBand(QStringLiteral("Detail"), rbDetail, 300, false);
    Generate();
    EXPECT_EQ(Only({"Region"}), GetParam().expected);
}

// With the reprint, page 2 opens with the header at y100 for Cid, so Dan's header lands at 500
// after Cid's 300-high detail. Without the reprint, Cid's detail starts at 100 and Dan's header
// lands at 400.
INSTANTIATE_TEST_SUITE_P(
    Generator, ReprintTest,
    ::testing::Values(ReprintCase{"reprinted", true,
                                  {"Region p1 c1 x50 y100 =Ann", "Region p2 c1 x50 y100 =Cid",
                                   "Region p2 c1 x50 y500 =Dan"}},
                      ReprintCase{"notReprinted", false, {"Region p1 c1 x50 y100 =Ann", "Region p2 c1 x50 y400 =Dan"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct SubDetailCase {
    const char* name;
    bool printBefore;
    TLog expected;
};

class SubDetailTest : public GeneratorTest, public ::testing::WithParamInterface<SubDetailCase> {};

TEST_P(SubDetailTest, SubDetailsPrintBeforeOrAfterEachDetail)
{
    TTable* people = PeopleTable({{1, "N", "Oslo", "Ann"}, {2, "S", "Rome", "Bob"}});
    report_->SetDataSet(people);
    Record(AddBand(QStringLiteral("Detail"), rbDetail, 50, false), "D")->value = Field(people, "Name");
    auto* sub = AddBand<TQRSubDetail>(QStringLiteral("Sub"), rbSubDetail, 50, false);
    // The sub-detail logs PAGENUMBER, which is read from the report's functions each time the band
    // prints.
    Record(sub, "S")->value = [this] { return QREvValueText(report_->Functions()->ValueOf("PAGENUMBER")); };
    sub->SetPrintBefore(GetParam().printBefore);
    int calls = 0;
    // The counter keeps running across master records: calls 1 and 2 return true, call 3 returns
    // false, then calls 4 and 5 return true and call 6 returns false. This gives each master two
    // sub-detail rows.
    sub->OnNeedData = TQRNeedDataEvent::FromFunction([&](TObject* sender, bool& more) {
        EXPECT_EQ(sender, sub);
        more = ++calls % 3 != 0;  // two rows per master record
    });
    // The header and footer bracket each master's block of sub-detail rows, on either side of the
    // detail.
    TQRBand* head = AddBand(QStringLiteral("SubHead"), rbGroupHeader, 50);
    TQRBand* foot = AddBand(QStringLiteral("SubFoot"), rbGroupFooter, 50);
    sub->SetHeaderBand(head);
    sub->SetFooterBand(foot);
    for (TComponent* c : form_->ComponentList())
        if (auto* p = dynamic_cast<TRecordingPrintable*>(c))
            p->withPosition = false;
    Generate();
    EXPECT_EQ(log_, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Generator, SubDetailTest,
    ::testing::Values(SubDetailCase{"before", true,
                                    {"SubHead", "S =1", "S =1", "SubFoot", "D =Ann", "SubHead", "S =1", "S =1",
                                     "SubFoot", "D =Bob"}},
                      SubDetailCase{"after", false,
                                    {"D =Ann", "SubHead", "S =1", "S =1", "SubFoot", "D =Bob", "SubHead", "S =1",
                                     "S =1", "SubFoot"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, SubDetailOverItsOwnDataSet)
{
    TTable* people = PeopleTable({{1, "N", "Oslo", "Ann"}, {2, "S", "Rome", "Bob"}});
    report_->SetDataSet(people);
    // A second table over the same People file, holding Oslo and Rome.
    auto* cities = new TTable(form_.Get());
    cities->SetName(QStringLiteral("Cities"));
    cities->SetDatabaseName(dbPath_);
    cities->SetTableName(QStringLiteral("People"));
    cities->Open();
    Record(AddBand(QStringLiteral("Detail"), rbDetail, 50, false), "D")->value = Field(people, "Name");
    auto* sub = AddBand<TQRSubDetail>(QStringLiteral("Sub"), rbSubDetail, 50, false);
    // With its own data set, the sub-detail needs no OnNeedData. It walks the cities from the
    // first row for each master, so both Ann and Bob see Oslo then Rome.
    sub->SetDataSet(cities);
    Record(sub, "S")->value = Field(cities, "City");
    for (TComponent* c : form_->ComponentList())
        if (auto* p = dynamic_cast<TRecordingPrintable*>(c))
            p->withPosition = false;
    Generate();
    EXPECT_EQ(log_, (TLog{"D =Ann", "S =Oslo", "S =Rome", "D =Bob", "S =Oslo", "S =Rome"}));
}

TEST_F(GeneratorTest, LoopAndStringsBandsSetTheirLocalVariable)
{
    // The report has no data set: the first call asks for a record and the second ends the run,
    // giving one master record.
    report_->OnNeedData = TQRNeedDataEvent::FromFunction([calls = 0](TObject*, bool& more) mutable {
        more = calls++ < 1;  // one master record
    });
    AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    auto* loop = AddBand<TQRLoopBand>(QStringLiteral("Loop"), rbSubDetail, 50, false);
    // The loop band prints three times and exposes its 0-based index under its own name, read as
    // LOOP.
    loop->SetPrintCount(3);
    TRecordingPrintable* lp = Record(loop, "L");
    lp->withPosition = false;
    lp->value = [this] { return QREvValueText(report_->Functions()->ValueOf(QStringLiteral("LOOP"))); };
    auto* strings = AddBand<TQRStringsBand>(QStringLiteral("Lines"), rbSubDetail, 50, false);
    // The strings band prints once per item and exposes the current item under its name, read as
    // LINES.
    strings->Items()->Add(QStringLiteral("alpha"));
    strings->Items()->Add(QStringLiteral("beta"));
    TRecordingPrintable* sp = Record(strings, "S");
    sp->withPosition = false;
    sp->value = [this] { return QREvValueText(report_->Functions()->ValueOf(QStringLiteral("LINES"))); };
    Generate();
    EXPECT_EQ(log_, (TLog{"L =0", "L =1", "L =2", "S =alpha", "S =beta"}));
    // After the run, the loop index is back at 0.
    EXPECT_EQ(loop->LoopIndex(), 0);
}

TEST_F(GeneratorTest, QueryParametersNamingFunctionsAreRefreshedBeforeTheRun)
{
    PeopleTable({{1, "N", "Oslo", "Ann"}, {2, "S", "Rome", "Bob"}, {3, "S", "Pisa", "Cid"}});
    auto* query = new TQuery(form_.Get());
    query->SetName(QStringLiteral("Q"));
    query->SetDatabaseName(dbPath_);
    // The parameter :WANTED shares its name with a report function added below.
    query->SQL()->Add(QStringLiteral("SELECT Name FROM People WHERE Region = :WANTED ORDER BY Id"));
    ASSERT_EQ(query->ParamCount(), 1);
    TParam* param = query->Params()->Items(0);
    param->SetDataType(ftString);
    // The query is first opened with N, which would select only Ann and Bob.
    param->SetAsString(QStringLiteral("N"));
    query->Open();
    report_->SetDataSet(query);
    // Before generation, this function's value S replaces the parameter, so only the S rows, Bob
    // then Cid, are printed.
    report_->Functions()->AddExpression(QStringLiteral("WANTED"), QStringLiteral("'S'"));
    TRecordingPrintable* p = Record(AddBand(QStringLiteral("Detail"), rbDetail, 50, false), "D");
    p->withPosition = false;
    p->value = Field(query, "Name");
    Generate();
    EXPECT_EQ(log_, (TLog{"D =Bob", "D =Cid"}));
    // The parameter keeps the refreshed value after the run.
    EXPECT_EQ(param->AsString(), "S");
}

}  // namespace
}  // namespace lum::gentest
