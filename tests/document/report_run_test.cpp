// Running a report file: loaded with its data, previewed or printed, the
// printer dialog and the parameter values asked when due, data sets opened
// masters first, print conditions on bands, and the form back as it was
// afterwards, whatever happened.
#include "document/data_module.h"
#include "document/report_file.h"
#include "document/report_run.h"
#include "document/run_data_sets.h"
#include "engine/model/bands.h"
#include "engine/printables/expr_text.h"
#include "framework/core/application.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "tests/document/support/run_test_support.h"

#include <QFile>

#include <optional>

namespace lum::test {
namespace {

// These are the rows MakeDatabase writes, in order; kAllLines is the preview's first page, with
// the title label followed by one line per company.
const QStringList kCompanies = {"Alfa", "Bravo", "Charlie"};
const QStringList kAllLines = {"Customer list", "Alfa", "Bravo", "Charlie"};

// Counts the report forms still owned by the application; the tests use it to show that a run
// frees the form it loaded.
int ReportForms()
{
    int n = 0;
    for (TComponent* c : Application()->ComponentList())
        n += dynamic_cast<TLumReportForm*>(c) ? 1 : 0;
    return n;
}

class ReportRunTest : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        MakeDatabase(kCompanies);
        // All settings start false, so per the dialog table below neither a preview nor a print
        // asks for the printer dialog unless a test sets otherwise.
        ReportRunSettings() = {false, false, false};
    }
};

TEST_F(ReportRunTest, PreviewShowsTheTitleAndEveryCustomerFromEitherFileKind)
{
    // The names cover the text kind, the binary kind and a lower-case extension, which must be
    // recognised just the same.
    for (const char* name : {"customers.LMT", "customers.LMR", "lower.lmt"}) {
        SCOPED_TRACE(name);
        const QString file = SaveForm(NewCustomerForm(), QString::fromLatin1(name));
        TPreviewCatcher catcher;
        RunReportFile(file, true);
        // A file run must show exactly one preview holding exactly one page.
        ASSERT_EQ(catcher.Previews().size(), 1u);
        ASSERT_EQ(catcher.Previews()[0].size(), 1u);
        EXPECT_EQ(catcher.Previews()[0][0], kAllLines);
        EXPECT_EQ(ReportForms(), 0) << "the run's form is freed";
        EXPECT_TRUE(Ui().Messages().isEmpty());
    }
}

// Parts of the file the reader could not use are told once, before the
// preview; the rest of the report runs.
TEST_F(ReportRunTest, WhatTheReaderLeftOutIsToldOnceAndTheReportStillRuns)
{
    const QString file = SaveForm(NewCustomerForm(), QStringLiteral("odd.LMT"));
    QByteArray text;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        text = f.readAll();
    }
    // The last "end" closes the form object, so the inserted lines land inside the form, past
    // every other child.
    const qsizetype at = text.lastIndexOf("end");
    ASSERT_GT(at, 0);
    // This adds a property the form does not have and a child of an unknown class, giving two
    // separate problems for the reader to report.
    text.insert(at, "  Shine = 1\r\n  object Gizmo1: TNoSuchGizmo\r\n  end\r\n");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // The queued IDOK answers the single message box that lists the problems.
    Ui().QueueMessageResult(IDOK);
    TPreviewCatcher catcher;
    RunReportFile(file, true);
    ASSERT_EQ(Ui().Messages().size(), 1);
    const QString message = Ui().Messages()[0].text;
    // One message names the file and then lists each problem, prefixed with its component.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Parts of %1 could not be read").arg(file))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(".Shine: Property Shine does not exist"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("Gizmo1: Class TNoSuchGizmo not found"))) << message.toStdString();
    ASSERT_EQ(catcher.Previews().size(), 1u);
    EXPECT_EQ(catcher.Previews()[0][0], kAllLines);
}

// A page header and a page footer taller than the page: both roads print
// every page and end.
TEST_F(ReportRunTest, APageFooterTallerThanThePageStillPrintsAndPreviews)
{
    TLumReportForm* form = NewCustomerForm();
    TQReport* report = FindFormReport(form);
    ASSERT_TRUE(report);
    // The footer is 100 units taller than the page length, so it can never fit on any page.
    for (const auto& [kind, height] :
         {std::pair{rbPageHeader, 50.0}, std::pair{rbPageFooter, report->Page()->Native(TQRPage::kLength) + 100}}) {
        auto* band = new TQRBand(form);
        band->SetName(kind == rbPageHeader ? QStringLiteral("HeaderBand") : QStringLiteral("FooterBand"));
        band->SetBandType(kind);
        band->SetParent(report);
        band->Size()->SetNativeLength(height);
    }
    const QString file = SaveForm(form, QStringLiteral("tall_footer.LMT"));
    {
        TPreviewCatcher catcher;
        RunReportFile(file, true);
        ASSERT_EQ(catcher.Previews().size(), 1u);
        // The title's page and one page for each company make four pages for the three companies.
        EXPECT_EQ(catcher.Previews()[0].size(), kCompanies.size() + 1) << "the title's page and one page each";
    }
    // The print road must also end, writing exactly one file without any message.
    RunReportFile(file, false);
    EXPECT_EQ(PrintedFiles().size(), 1);
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(ReportRunTest, PrintWritesTheReportToThePrinter)
{
    const QString file = SaveForm(NewCustomerForm(), QStringLiteral("customers.LMT"));
    TPreviewCatcher catcher;
    RunReportFile(file, false);
    EXPECT_TRUE(catcher.Previews().empty());
    const QStringList printed = PrintedFiles();
    ASSERT_EQ(printed.size(), 1);
    // Printed output lands under "printed/" in the test directory; it is checked for the PDF
    // signature.
    QFile pdf(Path(QStringLiteral("printed/")) + printed[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(ReportForms(), 0);
}

TEST_F(ReportRunTest, ThePrinterDialogComesFirstWhenTheSettingsAskForIt)
{
    const QString file = SaveForm(NewCustomerForm(), QStringLiteral("customers.LMT"));
    TPrintDialogData ok;
    ok.printerIndex = 0;
    ok.copies = 1;
    // Per the cases, the first setting makes a preview ask for the printer dialog and the second
    // makes a print ask; a nullopt answer stands for a cancelled dialog.
    const struct Case {
        const char* sentence;
        bool preview;
        TReportRunSettings settings;
        std::optional<TPrintDialogData> answer;
        int dialogs;
        bool runs;
    } cases[] = {
        {"by default a preview asks nothing", true, {false, true}, std::nullopt, 0, true},
        {"by default a print asks first", false, {false, true}, ok, 1, true},
        {"a cancelled dialog ends the print quietly", false, {false, true}, std::nullopt, 1, false},
        {"asked for, the preview asks too", true, {true, false}, ok, 1, true},
        {"a cancelled dialog ends the preview quietly", true, {true, false}, std::nullopt, 1, false},
        {"without the setting a print asks nothing", false, {true, false}, std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        ReportRunSettings() = c.settings;
        // The dialog log and the printed files accumulate across cases, so each case counts only
        // what it adds.
        const qsizetype dialogsBefore = Ui().PrintDialogs().size();
        const qsizetype printedBefore = PrintedFiles().size();
        // An answer is queued only when a dialog is expected, and AllAnswersUsed then proves that
        // the dialog was shown.
        if (c.dialogs > 0)
            Ui().QueuePrint(c.answer);
        TPreviewCatcher catcher;
        RunReportFile(file, c.preview);
        EXPECT_EQ(Ui().PrintDialogs().size() - dialogsBefore, c.dialogs);
        // A preview run counts as done when a preview appeared; a print run counts as done when a
        // new printed file exists.
        const bool ran = c.preview ? !catcher.Previews().empty() : PrintedFiles().size() > printedBefore;
        EXPECT_EQ(ran, c.runs);
        EXPECT_TRUE(Ui().AllAnswersUsed());
        EXPECT_TRUE(Ui().Messages().isEmpty()) << "a cancel is no error";
    }
}

// The prompt is called once, with the form as argument and kTagAskParams set in its Tag, while
// Customers is still closed. A false answer ends the run with no preview, and either way Customers
// is closed afterwards.
TEST_F(ReportRunTest, ParametersAreAskedOnTheFormBeforeItsDataOpens)
{
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "the prompt lets the run go on" : "the prompt ends the run");
        TLumReportForm* form = NewCustomerForm();
        TTable* customers = Customers(form);
        int asked = 0;
        ReportParamsPrompt() = [&](TComponent* asking) {
            ++asked;
            EXPECT_EQ(asking, form);
            EXPECT_TRUE(asking->Tag() & kTagAskParams);
            EXPECT_FALSE(customers->Active()) << "the values come before the data";
            return answer;
        };
        TPreviewCatcher catcher;
        RunFormReport(form, FindFormReport(form), true);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(catcher.Previews().size(), answer ? 1u : 0u);
        EXPECT_FALSE(customers->Active());
        // RunFormReport leaves a form it was handed to the caller, so each pass frees its own.
        form->Free();
    }
}

TEST_F(ReportRunTest, TheFormIsBackAsItWasAfterTheRun)
{
    TLumReportForm* form = NewCustomerForm();
    TQReport* report = FindFormReport(form);
    TQRBand* detail = DetailBand(form);
    auto* label = form->FindComponent(QStringLiteral("TitleLabel"));
    // The form is put in design state with a disabled detail band, and the hint "1=1" is a true
    // print condition, so the run has everything to undo.
    form->SetDesigning(true);
    detail->SetEnabled(false);
    detail->SetHint(QStringLiteral("1=1"));

    bool designingDuringRun = true;
    bool enabledDuringRun = false;
    // The prompt runs during the run, so it records the state there: nothing designing, the detail
    // enabled, and BeforePrint handlers installed on the report and the detail.
    ReportParamsPrompt() = [&](TComponent*) {
        designingDuringRun = report->IsDesigning() || detail->IsDesigning() || label->IsDesigning();
        enabledDuringRun = detail->Enabled();
        EXPECT_TRUE(report->BeforePrint.Assigned());
        EXPECT_TRUE(detail->BeforePrint.Assigned());
        return true;
    };
    TPreviewCatcher catcher;
    RunFormReport(form, report, true);

    ASSERT_EQ(catcher.Previews().size(), 1u);
    EXPECT_EQ(catcher.Previews()[0][0], kAllLines) << "the run saw the data, not design state";
    EXPECT_FALSE(designingDuringRun);
    EXPECT_TRUE(enabledDuringRun);
    // After the run every design flag, the stored disabled state, the handlers, the data and the
    // Tag bit must be back as they were before.
    EXPECT_TRUE(report->IsDesigning());
    EXPECT_TRUE(detail->IsDesigning());
    EXPECT_TRUE(label->IsDesigning());
    EXPECT_FALSE(detail->Enabled()) << "a band stored disabled stays so for the next save";
    EXPECT_FALSE(report->BeforePrint.Assigned());
    EXPECT_FALSE(detail->BeforePrint.Assigned());
    EXPECT_FALSE(Customers(form)->Active());
    EXPECT_FALSE(form->Tag() & kTagAskParams) << "the run's bit is not left for Save to write";
}

TEST_F(ReportRunTest, AnEngineErrorPassesOnAfterTheReset)
{
    TLumReportForm* form = NewCustomerForm();
    TQReport* report = FindFormReport(form);
    // The report's own event fails in the middle of the run.
    TQRBand* detail = DetailBand(form);
    detail->SetHint(QStringLiteral("1=1"));
    // The failing OnStartPage handler is installed from the prompt, so it is in place once the run
    // is under way.
    ReportParamsPrompt() = [&](TComponent*) {
        report->OnStartPage =
            TNotifyEvent::FromFunction([](TObject*) { throw ERunError(QStringLiteral("page refused")); });
        return true;
    };
    TPreviewCatcher catcher;
    try {
        RunFormReport(form, report, false);
        ADD_FAILURE() << "the error did not pass on";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("page refused"));
    }
    // The reset still ran despite the error: the data is closed and both BeforePrint handlers are
    // gone.
    EXPECT_FALSE(Customers(form)->Active());
    EXPECT_FALSE(detail->BeforePrint.Assigned());
    EXPECT_FALSE(report->BeforePrint.Assigned());
}

// The hint is evaluated for each row. A Boolean result decides whether the row prints, while a
// number, a text or an expression that fails to parse is ignored and every row prints.
TEST_F(ReportRunTest, ABandHintIsAPrintConditionWhenItGivesABoolean)
{
    const struct Case {
        const char* sentence;
        const char* hint;
        QStringList lines;
    } cases[] = {
        {"no hint prints every row", "", kAllLines},
        {"a true condition prints every row", "1=1", kAllLines},
        {"a false condition prints none", "1=2", {"Customer list"}},
        {"a condition on a field picks rows", "Customers.Country = 'Germany'", {"Customer list", "Alfa", "Charlie"}},
        {"a number is no condition", "5", kAllLines},
        {"a text is no condition", "'no'", kAllLines},
        {"a broken expression is no condition", "NOSUCHFUNCTION(1", kAllLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewCustomerForm();
        DetailBand(form)->SetHint(QString::fromLatin1(c.hint));
        TPreviewCatcher catcher;
        RunFormReport(form, FindFormReport(form), true);
        ASSERT_EQ(catcher.Previews().size(), 1u);
        EXPECT_EQ(catcher.Previews()[0][0], c.lines);
        form->Free();
    }
}

// During the run the hint's condition takes the band's BeforePrint slot, so the band's own handler
// is not called; the run is expected to beep exactly once.
TEST_F(ReportRunTest, ABandHintReplacesTheBandsOwnHandlerWithABeep)
{
    TLumReportForm* form = NewCustomerForm();
    TQRBand* detail = DetailBand(form);
    int ownCalls = 0;
    detail->BeforePrint = TQRBandBeforePrintEvent::FromFunction([&](TObject*, bool&) { ++ownCalls; });
    detail->SetHint(QStringLiteral("Customers.Company <> 'Bravo'"));
    TPreviewCatcher catcher;
    RunFormReport(form, FindFormReport(form), true);
    ASSERT_EQ(catcher.Previews().size(), 1u);
    EXPECT_EQ(catcher.Previews()[0][0], (QStringList{"Customer list", "Alfa", "Charlie"}));
    EXPECT_EQ(ownCalls, 0);
    EXPECT_EQ(Ui().BeepCount(), 1);
    // The band's own handler is back once the run is over.
    ASSERT_TRUE(detail->BeforePrint.Assigned());
    bool print = true;
    // Calling the restored handler directly proves it is the band's own one and not the condition.
    detail->BeforePrint(detail, print);
    EXPECT_EQ(ownCalls, 1);
    form->Free();
}

TEST_F(ReportRunTest, ExpressionsReachTheDataSetsOfLinkedModules)
{
    // A shared module with its own table, named by a link on the form.
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("dmShared"));
    auto* orders = new TTable(module);
    orders->SetName(QStringLiteral("SharedOrders"));
    orders->SetDatabaseName(dbPath_);
    orders->SetTableName(QStringLiteral("Orders"));
    TLumReportForm* form = NewCustomerForm();
    auto* link = new TLumDataModuleLink(form);
    link->SetDataModule(module);
    auto* expr = new TQRExpr(form);
    expr->SetName(QStringLiteral("FirstItem"));
    expr->SetParent(dynamic_cast<TQRBand*>(form->FindComponent(QStringLiteral("TitleBand"))));
    expr->SetLeft(400);
    // "SharedOrders" names the module's table, reached through the link; its first row is "Item
    // 1", which shows up after the title in the expected lines.
    expr->SetExpression(QStringLiteral("SharedOrders.Item"));

    TPreviewCatcher catcher;
    RunFormReport(form, FindFormReport(form), true);
    ASSERT_EQ(catcher.Previews().size(), 1u);
    EXPECT_EQ(catcher.Previews()[0][0], (QStringList{"Customer list", "Item 1", "Alfa", "Bravo", "Charlie"}));
    // Only the form's own data sets are closed after the run; the module's table stays open.
    EXPECT_TRUE(orders->Active()) << "the module's data stays open for the next run";
    EXPECT_FALSE(Customers(form)->Active());
    form->Free();
}

// Customers -> Orders -> Lines, each a detail of the one before.
struct TChain {
    TTable* customers;
    TTable* orders;
    TTable* lines;
};

// Orders follows the Id of Customers by CustomerId through CustomersSource, and Lines follows the
// Id of Orders by OrderId through OrdersSource. Customers and CustomersSource must already be on
// the form, as NewCustomerForm provides them.
TChain AddOrderChain(TLumReportForm* form, const QString& db)
{
    TTable* customers = dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Customers")));
    auto* orders = new TTable(form);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(db);
    orders->SetTableName(QStringLiteral("Orders"));
    orders->SetIndexFieldNames(QStringLiteral("CustomerId"));
    orders->SetMasterFields(QStringLiteral("Id"));
    orders->SetMasterSource(dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("CustomersSource"))));
    auto* ordersSource = new TDataSource(form);
    ordersSource->SetName(QStringLiteral("OrdersSource"));
    ordersSource->SetDataSet(orders);
    auto* lines = new TTable(form);
    lines->SetName(QStringLiteral("Lines"));
    lines->SetDatabaseName(db);
    lines->SetTableName(QStringLiteral("Lines"));
    lines->SetIndexFieldNames(QStringLiteral("OrderId"));
    lines->SetMasterFields(QStringLiteral("Id"));
    lines->SetMasterSource(ordersSource);
    return {customers, orders, lines};
}

TEST_F(ReportRunTest, ADetailOpensAfterItsMastersFromTheTop)
{
    TLumReportForm* form = NewCustomerForm();
    const TChain chain = AddOrderChain(form, dbPath_);
    QStringList log;
    TOpenLog customersLog(form, chain.customers, log);
    TOpenLog ordersLog(form, chain.orders, log);
    TOpenLog linesLog(form, chain.lines, log);
    // Attaching the logs records the closed state, which is cleared so that only the opening steps
    // are compared.
    log.clear();  // linking tells of the closed state
    // Opening only the innermost detail must open its masters first, from the top of the chain
    // down.
    ASSERT_TRUE(OpenDataSet(chain.lines));
    EXPECT_EQ(log, (QStringList{"open Customers", "open Orders", "open Lines"}))
        << log.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(chain.customers->Active());
    EXPECT_TRUE(chain.orders->Active());
    EXPECT_TRUE(chain.lines->Active());
    // The first customer's orders, and the first order's one line.
    EXPECT_EQ(chain.orders->RecordCount(), 2);
    EXPECT_EQ(chain.orders->FieldByName(QStringLiteral("Item"))->AsString(), QStringLiteral("Item 1"));
    EXPECT_EQ(chain.lines->RecordCount(), 1);
    EXPECT_EQ(chain.lines->FieldByName(QStringLiteral("Quantity"))->AsString(), QStringLiteral("10"));

    // Closing goes details first, so no detail is left following a closed master.
    log.clear();
    CloseAllDataSets(form);
    EXPECT_EQ(log, (QStringList{"close Lines", "close Orders", "close Customers"}))
        << log.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(Ui().Messages().isEmpty());
    EXPECT_EQ(Ui().BeepCount(), 0);
    form->Free();
}

TEST_F(ReportRunTest, ADataSetThatDoesNotOpenIsShownAndTheOthersStillOpen)
{
    TLumReportForm* form = NewCustomerForm();
    // A data set that fails stands before the orders and their lines.
    auto* broken = new TTable(form);
    broken->SetName(QStringLiteral("Broken"));
    broken->SetDatabaseName(dbPath_);
    broken->SetTableName(QStringLiteral("NoSuchTable"));
    const TChain chain = AddOrderChain(form, dbPath_);
    Ui().QueueMessageResult(IDOK);
    // The result is false because one data set failed, yet the rest are open; the single error box
    // names the missing table.
    EXPECT_FALSE(OpenAllDataSets(form));
    EXPECT_FALSE(broken->Active());
    EXPECT_TRUE(chain.customers->Active());
    EXPECT_TRUE(chain.orders->Active());
    EXPECT_TRUE(chain.lines->Active());
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].flags & kMbIconMask, MB_ICONERROR);
    EXPECT_TRUE(Ui().Messages()[0].text.contains(QLatin1String("NoSuchTable")));
    CloseAllDataSets(form);
    form->Free();
}

TEST_F(ReportRunTest, FilesThatAreNoRunnableReportGiveAClearError)
{
    const QString report = SaveForm(NewCustomerForm(), QStringLiteral("good.LMT"));
    auto* empty = new TLumReportForm(Application());
    empty->SetName(QStringLiteral("frmEmpty"));
    const QString noReport = SaveForm(empty, QStringLiteral("empty.LMT"));
    QByteArray truncated;
    {
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        truncated = f.readAll();
    }
    // Cutting the file in half leaves a component stream the reader cannot finish.
    truncated.chop(truncated.size() / 2);
    const QString broken = Path(QStringLiteral("broken.LMT"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(truncated);
    }
    const QString module = Path(QStringLiteral("data.LMD"));
    // Both copies hold a valid report, so only the .LMD and .txt names decide how they are
    // refused.
    QFile::copy(report, module);
    const QString text = Path(QStringLiteral("notes.txt"));
    QFile::copy(report, text);

    const struct Case {
        const char* sentence;
        QString file;
        const char* words;
    } cases[] = {
        {"a data module is no report", module, "is a data module"},
        {"an unknown kind is refused by its name", text, "is not a report file"},
        {"a missing file says so", Path(QStringLiteral("gone.LMT")), "no such file"},
        {"a form without a report says so", noReport, "holds no report"},
        {"a cut-off file gives the reader's error", broken, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TPreviewCatcher catcher;
        try {
            RunReportFile(c.file, true);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.words))) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().isEmpty());
        }
        EXPECT_TRUE(catcher.Previews().empty());
        // Each failing run must still free any form it created, whatever step it failed at.
        EXPECT_EQ(ReportForms(), 0) << "the form goes also after an error";
    }
}

}  // namespace
}  // namespace lum::test
