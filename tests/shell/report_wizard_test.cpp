// The report wizard on a small customer database: its four step
// sequences, the refusals that keep a step (a table or query that does not
// open, wrong layout values), the field lists, the font samples, the three
// layouts against the measurer's own metrics, and the report it builds,
// saved and run by the run road.
#include "shell/report_wizard.h"

#include "designer/design_form.h"
#include "designer/ui/lum_design.h"
#include "document/program_settings.h"
#include "engine/model/bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/printables/db_text.h"
#include "engine/printables/text_controls.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/data/data_source.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/text_metrics.h"
#include "framework/system/registry.h"
#include "shell/document_commands.h"
#include "shell/ui/open_report.h"
#include "tests/designer/main_form_double.h"
#include "tests/document/support/run_test_support.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// A font as the wizard's samples start: Arial at 10 points on the screen.
struct TMetrics {
    int x = 0;  // width of "X"
    int h = 0;  // height of "Qpq"
};
// Gives the metrics the wizard's layout is expected to use. The layout tests compare against the
// measurer itself rather than fixed pixel numbers that depend on the screen's resolution.
TMetrics Measure(bool bold, int size = 10)
{
    TFont font;
    // The resolution is set before the size so Height() converts points at the screen's pixels per
    // inch.
    font.SetPixelsPerInch(ScreenPixelsPerInch());
    font.SetSize(size);
    TFontStyles style;
    if (bold)
        style.Include(fsBold);
    const auto measure = TTextMeasure::For(QStringLiteral("Arial"), font.Height(), style, fpDefault);
    // Returns the width of one "X" and the font's line height, the two units the layout tests
    // build their expected positions from.
    return {measure->Width(QStringLiteral("X")), measure->Metric().Height};
}

class ReportWizardTest : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        SetQRImperialLocale(false);
        TRegIniFile(QString::fromLatin1(kConfigBaseKey)).EraseSection(QStringLiteral("DefReport"));
        factory_ = DesignFormFactory();
        DesignFormFactory() = [](TComponent* owner) { return new TfrmLumDesign(owner); };
        // The wizard's owner is a test double owned by Application(). The fixture never deletes
        // it.
        main_ = new TTestMainForm(Application());
        MakeDatabase({QStringLiteral("Alpha Foods"), QStringLiteral("Bravo Tools")});
        // A table whose first field is wider than any band.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wizard-wide"));
        db.setDatabaseName(dbPath_);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Remark's length of 200 characters makes it wider than any band, as the Wide test checks
        // against the measured "X".
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Wide (Remark VARCHAR(200), Code VARCHAR(4))")));
        // The statement is finished and the connection closed here. Its name is only removed in
        // TearDown.
        q.finish();
        db.close();
    }
    void TearDown() override
    {
        QSqlDatabase::removeDatabase(QStringLiteral("wizard-wide"));
        DesignFormFactory() = factory_;
        RunTest::TearDown();
    }

    // From the first page to the fields of the table, all chosen.
    void ToFields(TReportWizard& wizard, int kind, const QString& table = QStringLiteral("Customers"))
    {
        // The kind is set before the first Next because it decides which steps follow.
        wizard.SetReportKind(kind);
        wizard.Next();
        wizard.SetDatabaseName(dbPath_);
        wizard.SetTableName(table);
        wizard.Next();
        // ASSERT in a helper returns only from the helper. Callers still go on and build from
        // whatever page the wizard is on.
        ASSERT_EQ(wizard.Page(), TReportWizard::pgFields);
    }
    TCustomLumDesignForm* Build(TReportWizard& wizard)
    {
        // Walks Next while the step lies in the kind's range. A Next that leaves the step
        // unchanged was refused, and nullptr is returned. Example for a simple table report: 101,
        // 102, 103, 104, 105; then the loop ends and the last Next builds the form.
        while (wizard.Step() < wizard.LastStep() && wizard.Step() != 0) {
            const int before = wizard.Step();
            wizard.Next();
            if (wizard.Step() == before)
                return nullptr;
        }
        // Next from the last step returns the built design form. The tests below treat nullptr as
        // no report made.
        return wizard.Next();
    }
    static TQRCustomBand* Band(TCustomLumDesignForm* form, TQRBandType kind)
    {
        // Yields nullptr when the report has no band of that kind, as the labels test expects for
        // the headers.
        return form->Report()->BandOfKind(kind);
    }
    template <class T>
    static std::vector<T*> On(TQRCustomBand* band)
    {
        // Keeps the band's ControlList order. The tests rely on it matching the chosen fields'
        // order.
        std::vector<T*> found;
        for (TControl* c : band->ControlList())
            if (auto* t = dynamic_cast<T*>(c))
                found.push_back(t);
        return found;
    }
    int DesignForms() const
    {
        int n = 0;
        for (const TComponent* c : Application()->ComponentList())
            n += dynamic_cast<const TCustomLumDesignForm*>(c) != nullptr;
        return n;
    }

    // Declared first, so it is built before and destroyed after the other members.
    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
    TDesignFormFactory factory_;
    TTestMainForm* main_ = nullptr;
};

// Next walks the range of the kind and data set; every step has its page.
TEST_F(ReportWizardTest, EachKindAndDataSetWalksItsStepsAndPages)
{
    using P = TReportWizard;
    const std::vector<P::TPage> pages = {P::pgFirst,          P::pgFields, P::pgFonts,
                                         P::pgReportSettings, P::pgLabels, P::pgLast};
    // first is the step number of each kind and data set's data page. LastStep is first + 5.
    // Example for labels of a query: 0, 310 (Query), 311 Fields, 312 Fonts, 313 ReportSettings,
    // 314 Labels, and Last at 315.
    const struct {
        const char* what;
        int kind;
        int dataSet;
        int first;
        P::TPage dataPage;
    } cases[] = {
        {"simple list of a table", P::rkSimple, P::dsTable, 100, P::pgTable},
        {"simple list of a query", P::rkSimple, P::dsQuery, 110, P::pgQuery},
        {"labels of a table", P::rkLabels, P::dsTable, 300, P::pgTable},
        {"labels of a query", P::rkLabels, P::dsQuery, 310, P::pgQuery},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TReportWizard wizard(main_);
        EXPECT_FALSE(wizard.BackEnabled());
        wizard.SetReportKind(c.kind);
        // The data set is set on the public field directly. Both a table and an SQL text are
        // filled in, so whichever is chosen opens.
        wizard.mainDataSet = c.dataSet;
        wizard.SetDatabaseName(dbPath_);
        wizard.SetTableName(QStringLiteral("Customers"));
        wizard.queryDatabaseName = dbPath_;
        wizard.SetSQL({QStringLiteral("SELECT * FROM Customers")});
        std::vector<std::pair<int, P::TPage>> walked{{wizard.Step(), wizard.Page()}};
        for (int i = 0; i < 5; ++i) {
            wizard.Next();
            walked.emplace_back(wizard.Step(), wizard.Page());
        }
        std::vector<std::pair<int, P::TPage>> expected{{0, P::pgFirst}, {c.first, c.dataPage}};
        for (int i = 1; i < 5; ++i)
            expected.emplace_back(c.first + i, pages[i]);
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(wizard.FirstStep(), c.first);
        EXPECT_EQ(wizard.LastStep(), c.first + 5);
        EXPECT_TRUE(wizard.BackEnabled());
        // The sixth Next reaches Last, one step past the walked five.
        wizard.Next();
        EXPECT_EQ(wizard.Page(), P::pgLast);
        // Back runs the range down and leaves it for the first page.
        for (int i = 0; i < 6; ++i)
            wizard.Back();
        EXPECT_EQ(wizard.Step(), 0);
        EXPECT_EQ(wizard.Page(), P::pgFirst);
    }
}

TEST_F(ReportWizardTest, MasterDetailStaysOnTheFirstPage)
{
    TReportWizard wizard(main_);
    EXPECT_FALSE(wizard.DetailSettingsVisible());
    wizard.SetReportKind(TReportWizard::rkMasterDetail);
    // Next returns no report and stays on step 0.
    EXPECT_EQ(wizard.Next(), nullptr);
    EXPECT_EQ(wizard.Step(), 0);
    EXPECT_EQ(wizard.Page(), TReportWizard::pgFirst);
    EXPECT_TRUE(wizard.DetailSettingsVisible());
}

TEST_F(ReportWizardTest, AStepOutsideTheRangeShowsTheFirstPage)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    // 250 lies outside the simple table range of 100 to 105, so the step falls to 0.
    EXPECT_TRUE(wizard.SetStep(250));
    EXPECT_EQ(wizard.Step(), 0);
    EXPECT_EQ(wizard.Page(), TReportWizard::pgFirst);
}

// A data set that does not open keeps the wizard on its page going forward
// (the user is told why); going back is never refused.
TEST_F(ReportWizardTest, ADataSetThatDoesNotOpenKeepsItsStep)
{
    const struct {
        const char* what;
        int dataSet;
        const char* table;
        const char* sql;
        const char* said;  // a part of the message
    } cases[] = {
        {"a table that is not there", TReportWizard::dsTable, "Nowhere", "", "Nowhere"},
        {"a query with an SQL error", TReportWizard::dsQuery, "", "SELEC * FROM Customers", "SELEC"},
        {"a query whose parameter has no value", TReportWizard::dsQuery, "",
         "SELECT * FROM Customers WHERE Country = :Land", "Land"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TReportWizard wizard(main_);
        wizard.mainDataSet = c.dataSet;
        wizard.Next();
        const int step = wizard.Step();
        wizard.SetDatabaseName(dbPath_);
        wizard.SetTableName(QLatin1String(c.table));
        wizard.queryDatabaseName = dbPath_;
        wizard.SetSQL({QLatin1String(c.sql)});
        const auto before = Ui().Messages().size();
        // Answers the one message box the refused Next shows, so the test does not wait on it.
        Ui().QueueMessageResult(IDOK);
        wizard.Next();
        EXPECT_EQ(wizard.Step(), step);
        ASSERT_EQ(Ui().Messages().size(), before + 1);
        EXPECT_TRUE(Ui().Messages().back().text.contains(QLatin1String(c.said)))
            << Ui().Messages().back().text.toStdString();
        wizard.Back();
        EXPECT_EQ(wizard.Step(), 0);
        // A refused Next and a Back make no design form.
        EXPECT_EQ(DesignForms(), 0);
    }
}

TEST_F(ReportWizardTest, AQueryWithParameterValuesOpensAndTheReportKeepsThem)
{
    TReportWizard wizard(main_);
    wizard.mainDataSet = TReportWizard::dsQuery;
    wizard.Next();
    wizard.queryDatabaseName = dbPath_;
    wizard.SetSQL({QStringLiteral("SELECT Company FROM Customers WHERE Company = :Name")});
    // Setting SQL with a named parameter creates it in the query's Params and enables the Params
    // editing.
    ASSERT_TRUE(wizard.ParamsEnabled());
    // The value is given before Next. Without it the query would be refused, as the third case of
    // the previous test shows.
    wizard.Query()->Params()->Items(0)->SetAsString(QStringLiteral("Bravo Tools"));
    wizard.Next();
    ASSERT_EQ(wizard.Page(), TReportWizard::pgFields);
    // Only Company is available, because the SELECT names no other field.
    EXPECT_EQ(wizard.Available(), QStringList{QStringLiteral("Company")});
    wizard.AddAll();
    TCustomLumDesignForm* form = Build(wizard);
    ASSERT_NE(form, nullptr);
    auto* query = dynamic_cast<TQuery*>(form->Report()->DataSet());
    ASSERT_NE(query, nullptr);
    // The report gets its own query owned by the form, with the same database and the parameter
    // value given.
    EXPECT_EQ(query->Owner(), form);
    EXPECT_EQ(query->DatabaseName(), dbPath_);
    ASSERT_EQ(query->Params()->Count(), 1);
    EXPECT_EQ(query->Params()->Items(0)->AsString(), QStringLiteral("Bravo Tools"));
    form->SetModifiedFlag(false);
}

// The lists of the table page are filled once; another database empties them.
TEST_F(ReportWizardTest, TheTablePageListsTablesAndIndexesOnce)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wizard-index"));
        db.setDatabaseName(dbPath_);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX ByCountry ON Customers (Country)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wizard-index"));
    TReportWizard wizard(main_);
    wizard.Next();
    wizard.SetDatabaseName(dbPath_);
    // The table names are listed once the database name is set, and compared without case.
    EXPECT_TRUE(wizard.TableNames().contains(QStringLiteral("Customers"), Qt::CaseInsensitive));
    wizard.SetTableName(QStringLiteral("Customers"));
    EXPECT_EQ(wizard.title, QStringLiteral("Customers list"));
    const QStringList indexes = wizard.IndexNames();
    ASSERT_FALSE(indexes.isEmpty());
    EXPECT_EQ(indexes[0], QStringLiteral("[ Primary ]"));
    EXPECT_TRUE(indexes.contains(QStringLiteral("ByCountry"))) << indexes.join(u',').toStdString();
    wizard.indexName = QStringLiteral("ByCountry");
    // Another database clears the table and the index chosen for the old one.
    wizard.SetDatabaseName(QStringLiteral("/nowhere.db"));
    EXPECT_EQ(wizard.TableName(), QString());
    EXPECT_EQ(wizard.indexName, QString());
    // The title is the table's file name without folder and extension.
    wizard.SetTableName(QStringLiteral("data/orders.db"));
    EXPECT_EQ(wizard.title, QStringLiteral("orders list"));
}

TEST_F(ReportWizardTest, TheFieldListOperationsMoveFieldsInOrder)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    const QStringList all{QStringLiteral("Id"), QStringLiteral("Company"), QStringLiteral("Country")};
    ASSERT_EQ(wizard.Available(), all);
    ASSERT_TRUE(wizard.Chosen().isEmpty());
    struct Step {
        const char* what;
        std::function<void(TReportWizard&)> act;
        QStringList available;
        QStringList chosen;
    };
    // Trace from Id, Company, Country: AddOne({2, 0}) moves Id and Country in available order, not
    // in the order the indexes were given.
    const Step steps[] = {
        {"> moves the selected ones, keeping their order",
         [](TReportWizard& w) {
             w.AddOne({2, 0});
         },
         {QStringLiteral("Company")},
         {QStringLiteral("Id"), QStringLiteral("Country")}},
        {"up shifts the selected chosen field",
         [](TReportWizard& w) { EXPECT_EQ(w.MoveUp(1), 0); },
         {QStringLiteral("Company")},
         {QStringLiteral("Country"), QStringLiteral("Id")}},
        {"up on the first changes nothing",
         [](TReportWizard& w) { EXPECT_EQ(w.MoveUp(0), 0); },
         {QStringLiteral("Company")},
         {QStringLiteral("Country"), QStringLiteral("Id")}},
        {">> appends all",
         [](TReportWizard& w) { w.AddAll(); },
         {},
         {QStringLiteral("Country"), QStringLiteral("Id"), QStringLiteral("Company")}},
        {"down shifts back",
         [](TReportWizard& w) { EXPECT_EQ(w.MoveDown(0), 1); },
         {},
         {QStringLiteral("Id"), QStringLiteral("Country"), QStringLiteral("Company")}},
        {"down on the last changes nothing",
         [](TReportWizard& w) { EXPECT_EQ(w.MoveDown(2), 2); },
         {},
         {QStringLiteral("Id"), QStringLiteral("Country"), QStringLiteral("Company")}},
        {"< moves back to the end of the available list",
         [](TReportWizard& w) { w.DeleteOne({1}); },
         {QStringLiteral("Country")},
         {QStringLiteral("Id"), QStringLiteral("Company")}},
        {"<< moves all back",
         [](TReportWizard& w) { w.DeleteAll(); },
         {QStringLiteral("Country"), QStringLiteral("Id"), QStringLiteral("Company")},
         {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(wizard);
        EXPECT_EQ(wizard.Available(), s.available);
        EXPECT_EQ(wizard.Chosen(), s.chosen);
    }
}

// Chosen fields survive a round back to the data set; a field the data set
// no longer has goes.
TEST_F(ReportWizardTest, ReturningToTheFieldsKeepsTheChosenOnesItStillHas)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    wizard.AddOne({1});
    // The arrangement is set here to show that a round back to the data set keeps it too.
    wizard.arrangement = 1;
    // Back from Fields goes to the table page, so the next Next reloads the fields.
    wizard.Back();
    wizard.Next();
    EXPECT_EQ(wizard.Chosen(), QStringList{QStringLiteral("Company")});
    EXPECT_EQ(wizard.Available(), (QStringList{QStringLiteral("Id"), QStringLiteral("Country")}));
    EXPECT_EQ(wizard.arrangement, 1);
    wizard.Back();
    // Only the table changes, and Next reopens the fields from it.
    wizard.SetTableName(QStringLiteral("Orders"));
    wizard.Next();
    EXPECT_TRUE(wizard.Chosen().isEmpty());
}

TEST_F(ReportWizardTest, LabelsForceTheVerticalArrangementWithoutFrame)
{
    TReportWizard wizard(main_);
    EXPECT_TRUE(wizard.ArrangementEnabled());
    wizard.SetReportKind(TReportWizard::rkLabels);
    // Choosing labels sets the arrangement to 1, the vertical one, then locks both the arrangement
    // and the frame.
    EXPECT_EQ(wizard.arrangement, 1);
    EXPECT_FALSE(wizard.ArrangementEnabled());
    EXPECT_FALSE(wizard.FrameEnabled());
}

TEST_F(ReportWizardTest, FontTagsPickTheSampleAndTheStyle)
{
    TReportWizard wizard(main_);
    // The master caption sample starts bold, the field sample does not.
    EXPECT_TRUE(wizard.Sample(TReportWizard::fnMCaption).Style().Contains(fsBold));
    EXPECT_FALSE(wizard.Sample(TReportWizard::fnMFields).Style().Contains(fsBold));
    // Name and size take their own indexes: name 2 reaches the master fields sample and size 4 the
    // detail fields sample.
    wizard.SetFontName(2, QStringLiteral("Courier New"));
    wizard.SetFontSize(4, 14);
    EXPECT_EQ(wizard.Sample(TReportWizard::fnMFields).Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(wizard.Sample(TReportWizard::fnDFields).Size(), 14);
    EXPECT_EQ(wizard.Sample(TReportWizard::fnMCaption).Name(), QStringLiteral("Arial"));
    const struct {
        int tag;
        int sample;
        TFontStyle style;
    } buttons[] = {{0, 0, fsBold}, {1, 0, fsItalic}, {5, 1, fsUnderline}, {7, 2, fsItalic}, {9, 3, fsBold}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tag);
        wizard.SetStyle(b.tag, true);
        EXPECT_TRUE(wizard.Sample(b.sample).Style().Contains(b.style));
        wizard.SetStyle(b.tag, false);
        EXPECT_FALSE(wizard.Sample(b.sample).Style().Contains(b.style));
    }
}

// The layout is checked before anything is made: no design form appears.
TEST_F(ReportWizardTest, WrongLayoutValuesAreRefusedBeforeTheReportIsMade)
{
    const struct {
        const char* what;
        std::function<void(TReportWizard&)> change;
        const char* field;
    } cases[] = {
        {"columns abc", [](TReportWizard& w) { w.columns = QStringLiteral("abc"); }, "Columns"},
        {"columns 0", [](TReportWizard& w) { w.columns = QStringLiteral("0"); }, "Columns"},
        {"a margin that is no number", [](TReportWizard& w) { w.top = QStringLiteral("1,5x"); }, "Top margin"},
        {"side margins wider than the paper", [](TReportWizard& w) { w.left = QStringLiteral("300"); }, "Left margin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TReportWizard wizard(main_);
        ToFields(wizard, TReportWizard::rkSimple);
        wizard.AddAll();
        while (wizard.Page() != TReportWizard::pgLabels)
            wizard.Next();
        // Each wrong value is entered on the layout page only, after every earlier page was
        // passed.
        c.change(wizard);
        Ui().QueueMessageResult(IDOK);
        wizard.Next();
        EXPECT_EQ(wizard.Page(), TReportWizard::pgLabels) << "the layout page stays";
        ASSERT_FALSE(Ui().Messages().empty());
        // The message starts with the label of the field at fault.
        EXPECT_TRUE(Ui().Messages().back().text.startsWith(QLatin1String(c.field)))
            << Ui().Messages().back().text.toStdString();
        // BuildReport repeats the check and shows the message again, so a second answer is queued
        // before it is called.
        Ui().QueueMessageResult(IDOK);
        EXPECT_EQ(wizard.BuildReport(), nullptr);
        EXPECT_EQ(DesignForms(), 0);
    }
}

// Side by side: each field's width is its size in "X"s of the field font
// (10 for other fields) plus 10 pixels; captions stand above in the column
// header with the caption font.
TEST_F(ReportWizardTest, AHorizontalListPlacesFieldsAndCaptionsByTheFontMetrics)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    wizard.AddAll();
    TCustomLumDesignForm* form = Build(wizard);
    ASSERT_NE(form, nullptr);
    const TMetrics field = Measure(false);
    const TMetrics caption = Measure(true);
    ASSERT_GT(field.x, 0);

    const auto texts = On<TQRDBText>(Band(form, rbDetail));
    ASSERT_EQ(texts.size(), 3u);
    // Id counts 10 X's and Company 40, each plus 10 pixels, from the left edge of 2. Example with
    // an X of 7 pixels: 2, 82 and 372.
    const int lefts[] = {2, 2 + 10 * field.x + 10, 2 + 10 * field.x + 10 + 40 * field.x + 10};
    const char* names[] = {"Id", "Company", "Country"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(texts[i]->DataField(), QLatin1String(names[i]));
        EXPECT_EQ(texts[i]->DataSet(), form->Report()->DataSet());
        EXPECT_EQ(texts[i]->Left(), lefts[i]);
        EXPECT_EQ(texts[i]->Top(), 2);
        EXPECT_TRUE(texts[i]->Transparent());
    }
    // One text row plus 2 pixels above and 2 below.
    EXPECT_EQ(Band(form, rbDetail)->Height(), field.h + 4);

    const auto captions = On<TQRLabel>(Band(form, rbColumnHeader));
    ASSERT_EQ(captions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(captions[i]->Caption(), QLatin1String(names[i]));
        EXPECT_EQ(captions[i]->Left(), lefts[i]);
        // The captions use the bold caption font at the same lefts as their values.
        EXPECT_TRUE(captions[i]->Font()->Style().Contains(fsBold));
    }
    EXPECT_EQ(Band(form, rbColumnHeader)->Height(), caption.h + 4);

    const auto titles = On<TQRLabel>(Band(form, rbPageHeader));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->Caption(), QStringLiteral("Customers list"));
    EXPECT_EQ(titles[0]->Font()->Size(), 18);
    EXPECT_TRUE(titles[0]->AlignToBand());
    EXPECT_EQ(titles[0]->Alignment(), taCenter);
    // The page header ends 10 pixels below the title.
    EXPECT_EQ(Band(form, rbPageHeader)->Height(), titles[0]->Top() + titles[0]->Height() + 10);

    EXPECT_EQ(form->Report()->ReportTitle(), QStringLiteral("Customers list"));
    EXPECT_TRUE(form->IsModified());
    auto* table = dynamic_cast<TTable*>(form->Report()->DataSet());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->TableName(), QStringLiteral("Customers"));
    EXPECT_EQ(table->Owner(), form);
    // The table is owned by the form but left closed.
    EXPECT_FALSE(table->Active()) << "the report's data set opens when it runs";
    form->SetModifiedFlag(false);
}

// A field wider than the band stays on its empty first row; the next one
// wraps below it.
TEST_F(ReportWizardTest, AFieldWiderThanTheBandKeepsTheFirstRow)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple, QStringLiteral("Wide"));
    wizard.AddAll();
    TCustomLumDesignForm* form = Build(wizard);
    ASSERT_NE(form, nullptr);
    const TMetrics field = Measure(false);
    // Confirms that Remark, at 200 X's, is wider than the detail band, so the case under test
    // really occurs.
    ASSERT_GT(200 * field.x, Band(form, rbDetail)->Width());
    const auto texts = On<TQRDBText>(Band(form, rbDetail));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->Left(), 2);
    EXPECT_EQ(texts[0]->Top(), 2);
    EXPECT_EQ(texts[1]->Left(), 2);
    // Code wraps to a new row: 2 pixels gap below the first row's height.
    EXPECT_EQ(texts[1]->Top(), 2 + field.h + 2);
    EXPECT_EQ(Band(form, rbDetail)->Height(), field.h + 4 + field.h + 2);
    const auto captions = On<TQRLabel>(Band(form, rbColumnHeader));
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0]->Top(), 2);
    // The caption rows wrap the same way, using the bold font's height.
    EXPECT_EQ(captions[1]->Top(), 2 + Measure(true).h + 2);
    form->SetModifiedFlag(false);
}

// One under the other: name, ":" and value per row; the header band shows
// only the title and the first page gets its page header.
TEST_F(ReportWizardTest, AVerticalListPutsNameColonAndValueOnEachRow)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    wizard.arrangement = 1;
    // Only Company and Country are chosen, one per row.
    wizard.AddOne({1, 2});
    TCustomLumDesignForm* form = Build(wizard);
    ASSERT_NE(form, nullptr);
    const TMetrics field = Measure(false);
    const TMetrics caption = Measure(true);
    // Example with an X of 8 pixels: values start at 80, and the colon at 80 - 16 = 64.
    const int valueX = (7 + 3) * caption.x;  // "Company" is the longest name
    TQRCustomBand* detail = Band(form, rbDetail);
    const auto texts = On<TQRDBText>(detail);
    const auto labels = On<TQRLabel>(detail);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(labels.size(), 4u);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // Each row lies one field height plus 2 pixels below the previous, starting at 2.
        const int y = 2 + row * (field.h + 2);
        // The labels come in pairs per row: the name, then the colon.
        EXPECT_EQ(labels[2 * row]->Left(), 2);
        EXPECT_EQ(labels[2 * row]->Top(), y);
        EXPECT_EQ(labels[2 * row + 1]->Caption(), QStringLiteral(":"));
        EXPECT_EQ(labels[2 * row + 1]->Left(), valueX - 2 * caption.x);
        EXPECT_EQ(texts[row]->Left(), valueX);
        EXPECT_EQ(texts[row]->Top(), y);
    }
    EXPECT_EQ(labels[0]->Caption(), QStringLiteral("Company"));
    EXPECT_EQ(texts[1]->DataField(), QStringLiteral("Country"));
    EXPECT_EQ(detail->Height(), field.h + 4 + 2 * (field.h + 2));
    // In this arrangement the column header has no captions.
    EXPECT_TRUE(On<TQRLabel>(Band(form, rbColumnHeader)).empty());
    EXPECT_TRUE(form->Report()->Options().Contains(FirstPageHeader));
    form->SetModifiedFlag(false);
}

TEST_F(ReportWizardTest, ALabelsReportHasValuesOnlyFromTheLeftEdge)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkLabels);
    wizard.AddAll();
    TCustomLumDesignForm* form = Build(wizard);
    ASSERT_NE(form, nullptr);
    // A labels report has neither a page header nor a column header.
    EXPECT_EQ(Band(form, rbPageHeader), nullptr);
    EXPECT_EQ(Band(form, rbColumnHeader), nullptr);
    const TMetrics field = Measure(false);
    const auto texts = On<TQRDBText>(Band(form, rbDetail));
    ASSERT_EQ(texts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i]->Left(), 2);
        EXPECT_EQ(texts[i]->Top(), 2 + i * (field.h + 2));
    }
    // Only values are placed, one per row: there are no name labels.
    EXPECT_TRUE(On<TQRLabel>(Band(form, rbDetail)).empty());
    form->SetModifiedFlag(false);
}

// The page comes from the new-report setup, then the wizard's layout page.
TEST_F(ReportWizardTest, TheReportTakesTheSetupAndThenTheLayoutPage)
{
    int applied = 0;
    // The setup hook is called once, before the wizard's layout values are put in, so Letter stays
    // while orientation, margins and columns come from the layout page.
    NewReportSetup() = [&applied](TQReport* report) {
        ++applied;
        report->Page()->SetPaperSize(TQRPaperSize::Letter);
    };
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    wizard.AddAll();
    while (wizard.Page() != TReportWizard::pgLabels)
        wizard.Next();
    wizard.top = QStringLiteral("15");
    wizard.left = QStringLiteral("20.5");
    wizard.columns = QStringLiteral("2");
    wizard.space = QStringLiteral("4");
    wizard.portrait = false;
    TCustomLumDesignForm* form = Build(wizard);
    // The hook is cleared before the asserts, so a failed one cannot leave it installed for later
    // tests.
    NewReportSetup() = nullptr;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(applied, 1);
    const TQRPage* page = form->Report()->Page();
    EXPECT_EQ(page->PaperSize(), TQRPaperSize::Letter);
    EXPECT_EQ(page->Orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(page->TopMargin(), 15);
    EXPECT_DOUBLE_EQ(page->LeftMargin(), 20.5);
    EXPECT_EQ(page->Columns(), 2);
    EXPECT_DOUBLE_EQ(page->ColumnSpace(), 4);
    form->SetModifiedFlag(false);
}

// The built report, saved and run as the program runs files: the preview
// and the printed PDF show the captions and the first company.
TEST_F(ReportWizardTest, TheBuiltReportRunsWithTheChosenFields)
{
    TReportWizard wizard(main_);
    ToFields(wizard, TReportWizard::rkSimple);
    wizard.AddOne({1, 2});
    TCustomLumDesignForm* form = Build(wizard);
    ASSERT_NE(form, nullptr);
    const QString file = Path(QStringLiteral("wizard.LMT"));
    // The form is saved, then unmarked and freed, so the run below reads the report only from the
    // file.
    ASSERT_TRUE(form->SaveToFile(file));
    form->SetModifiedFlag(false);
    form->Free();

    {
        TPreviewCatcher catcher;
        // With true the report is previewed. The catcher keeps each preview's pages as lists of
        // the texts shown.
        OpenReportFile(file, true);
        ASSERT_EQ(catcher.Previews().size(), 1u);
        // The first preview's first page holds the captions and both companies.
        const QStringList& page = catcher.Previews()[0].at(0);
        for (const char* text : {"Customers list", "Company", "Country", "Alpha Foods", "Bravo Tools"})
            EXPECT_TRUE(page.contains(QLatin1String(text))) << text << ": " << page.join(u'|').toStdString();
        // Id was not chosen, so neither its caption nor its values appear.
        EXPECT_FALSE(page.contains(QStringLiteral("Id"))) << "only the chosen fields";
    }

    // Without pdftotext the printed PDF cannot be read, so the rest of the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    // Printed as /PRINT prints: without the printer dialog.
    ProgramSettings().run.setupPrint = false;
    // With false the report is printed. LastPrintedFile names the PDF that was written.
    OpenReportFile(file, false);
    const QString pdf = LastPrintedFile();
    ASSERT_FALSE(pdf.isEmpty());
    QProcess process;
    // "-raw" keeps the text in content order, and "-" writes it to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* word : {"Customers list", "Company", "Country", "Alpha Foods"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << ": " << text.toStdString();
    // In raw order the caption row comes before the first detail row.
    EXPECT_LT(text.indexOf(QStringLiteral("Company")), text.indexOf(QStringLiteral("Alpha Foods")))
        << "the captions stand above the first company";
}

}  // namespace
}  // namespace lum::test
