/*
 * Builds the shared fixture for report-run tests. RunTest::SetUp starts the core, installs a
 * scripted user and sends printing to PDF files in the private folder, while TState holds the run
 * settings and sets every run seam to null until TearDown. MakeDatabase writes the SQLite file
 * that NewCustomerForm's table reads, so it has to be called first. TPreviewCatcher takes over the
 * preview: each printer shown is polled on the event loop until its pages are finished. Its pages
 * are then drawn onto a TTextCanvas that records every string, the texts are kept, and the preview
 * is closed.
 */
#include "tests/document/support/run_test_support.h"

#include "document/report_file.h"
#include "engine/printables/db_text.h"
#include "engine/printables/text_controls.h"
#include "framework/core/application.h"
#include "framework/data/data_source.h"
#include "framework/data/session.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"
#include "startup/start_up.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace lum::test {

namespace {

// Records each text a metafile draws instead of painting it; the list of placed texts is optional
// and, when given, also gets each text's coordinates.
class TTextCanvas : public TMeasureCanvas {
public:
    explicit TTextCanvas(QStringList& out, std::vector<TPlacedText>* placed = nullptr)
        : TMeasureCanvas(254, 254, 10000, 10000), out_(out), placed_(placed)
    {}

protected:
    void DoExtTextOut(int x, int y, uint32_t, const TRect*, const QString& text) override
    {
        out_ << text;
        if (placed_)
            placed_->push_back({x, y, text});
    }

private:
    QStringList& out_;
    std::vector<TPlacedText>* placed_;
};

}  // namespace

// Returns an empty list when the printer gives no metafile for that page.
std::vector<TPlacedText> PlacedTexts(TQRPrinter& printer, int page)
{
    QStringList texts;
    std::vector<TPlacedText> placed;
    if (std::unique_ptr<TMetafile> metafile = printer.GetPage(page)) {
        TTextCanvas canvas(texts, &placed);
        metafile->Draw(canvas, TRect{0, 0, metafile->Width(), metafile->Height()});
    }
    return placed;
}

// Pages are numbered from 1 through PageCount; a page without a metafile still adds an empty
// entry, so index n-1 always matches page n.
std::vector<QStringList> PageTexts(TQRPrinter& printer)
{
    std::vector<QStringList> pages;
    for (int n = 1; n <= printer.PageCount(); ++n) {
        QStringList texts;
        if (std::unique_ptr<TMetafile> page = printer.GetPage(n)) {
            TTextCanvas canvas(texts);
            page->Draw(canvas, TRect{0, 0, page->Width(), page->Height()});
        }
        pages.push_back(texts);
    }
    return pages;
}

// ---- TPreviewCatcher

TPreviewCatcher::TPreviewCatcher()
    : preview_(QRPreviewInterface(), [this](TQRPrinter& printer) {
          // Marks the printer as showing a preview, then defers the check to the event loop so
          // that the run can go on producing pages.
          printer.SetShowingPreview(true);
          TQRPrinter* shown = &printer;
          QTimer::singleShot(0, [this, shown] { WaitAndClose(shown); });
      })
{}

TPreviewCatcher::~TPreviewCatcher() = default;

void TPreviewCatcher::WaitAndClose(TQRPrinter* printer)
{
    // The pages are still being made: look again on the next turn.
    if (printer->Status() != mpFinished) {
        QTimer::singleShot(0, [this, printer] { WaitAndClose(printer); });
        return;
    }
    // Both lists are pushed together, so Previews and FirstPages keep the same index for each
    // preview.
    previews_.push_back(PageTexts(*printer));
    placed_.push_back(PlacedTexts(*printer, 1));
    printer->ClosePreview();
    printer->SetShowingPreview(false);
}

// ---- RunTest

struct RunTest::TState {
    std::unique_ptr<TUiScope> ui;
    // A test's settings and seams go with it.
    TScopedOverride<TReportRunSettings> settings{ReportRunSettings(), ReportRunSettings()};
    TScopedOverride<TReportParamsPrompt> prompt{ReportParamsPrompt(), nullptr};
    TScopedOverride<TReportStartHook> start{ReportStartHook(), nullptr};
    TScopedOverride<TReportStopHook> stop{ReportStopHook(), nullptr};
    TScopedOverride<TReportDataSetView> view{ReportDataSetView(), nullptr};
    TScopedOverride<TReportLabelRun> label{ReportLabelRun(), nullptr};
};

RunTest::RunTest() = default;
RunTest::~RunTest() = default;

void RunTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    StartUpCore();
    state_ = std::make_unique<TState>();
    auto ui = std::make_unique<TScriptedUiServices>();
    ui_ = ui.get();
    state_->ui = std::make_unique<TUiScope>(std::move(ui));
    // Printing goes to PDF files under "printed" in the private folder, and PrintedFiles lists
    // them.
    TPrinters::Instance().SetBackend(std::make_unique<TPdfPrinterBackend>(Path(QStringLiteral("printed"))));
}

// Frees the application first, closes the session's database, then removes the printer backend and
// finally restores the settings and seams.
void RunTest::TearDown()
{
    FreeApplication();
    // Only tests that made a database have a path to close.
    if (!dbPath_.isEmpty())
        Session()->CloseDatabase(dbPath_);
    TPrinters::Instance().SetBackend(nullptr);
    state_.reset();
}

// Customers get ids from 1 and alternate between Germany and France; each gets two orders,
// numbered across all customers, and each order gets a Lines row whose quantity is ten times its
// id. For Alfa and Bravo: Alfa is 1 in Germany with orders 1 and 2, and Bravo is 2 in France with
// orders 3 and 4, of quantities 30 and 40.
void RunTest::MakeDatabase(const QStringList& companies)
{
    dbPath_ = Path(QStringLiteral("customers.db"));
    {
        // A named connection leaves the default one alone; the braces end db before
        // removeDatabase, so the connection is no longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shell-make"));
        db.setDatabaseName(dbPath_);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("CREATE TABLE Customers (Id INTEGER, Company VARCHAR(40), Country VARCHAR(20))")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Orders (Id INTEGER, CustomerId INTEGER, Item VARCHAR(20))")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Lines (OrderId INTEGER, Quantity INTEGER)")));
        int order = 0;
        for (int i = 0; i < companies.size(); ++i) {
            q.prepare(QStringLiteral("INSERT INTO Customers VALUES (?, ?, ?)"));
            q.addBindValue(i + 1);
            q.addBindValue(companies[i]);
            q.addBindValue(i % 2 == 0 ? QStringLiteral("Germany") : QStringLiteral("France"));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            for (int k = 0; k < 2; ++k) {
                ++order;
                q.prepare(QStringLiteral("INSERT INTO Orders VALUES (?, ?, ?)"));
                q.addBindValue(order);
                q.addBindValue(i + 1);
                q.addBindValue(QStringLiteral("Item %1").arg(order));
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
                ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Lines VALUES (%1, %2)").arg(order).arg(order * 10)));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shell-make"));
}

TLumReportForm* RunTest::NewCustomerForm()
{
    auto* form = new TLumReportForm(Application());
    form->SetName(QStringLiteral("frmCustomers"));
    auto* table = new TTable(form);
    table->SetName(QStringLiteral("Customers"));
    // The table reads dbPath_, so this form needs MakeDatabase to have run.
    table->SetDatabaseName(dbPath_);
    table->SetTableName(QStringLiteral("Customers"));
    auto* source = new TDataSource(form);
    source->SetName(QStringLiteral("CustomersSource"));
    source->SetDataSet(table);

    auto* report = new TQReport(form);
    report->SetName(QStringLiteral("Report"));
    report->SetParent(form);
    report->SetReportTitle(QStringLiteral("Customers"));
    report->SetDataSet(table);
    report->SetShowProgress(false);

    auto* title = new TQRBand(form);
    title->SetName(QStringLiteral("TitleBand"));
    title->SetBandType(rbTitle);
    title->SetParent(report);
    title->Size()->SetNativeLength(100);
    auto* label = new TQRLabel(form);
    label->SetName(QStringLiteral("TitleLabel"));
    label->SetParent(title);
    label->SetCaption(QStringLiteral("Customer list"));

    auto* detail = new TQRBand(form);
    detail->SetName(QStringLiteral("DetailBand"));
    detail->SetBandType(rbDetail);
    detail->SetParent(report);
    detail->Size()->SetNativeLength(50);
    auto* company = new TQRDBText(form);
    company->SetName(QStringLiteral("CompanyText"));
    company->SetParent(detail);
    company->SetDataSet(table);
    company->SetDataField(QStringLiteral("Company"));
    // The bands are laid out only after both have been parented to the report.
    report->LayoutBands();
    return form;
}

TTable* RunTest::Customers(TLumReportForm* form) const
{
    // Gives null when the form has no component of that name or when that component is not a
    // table.
    return dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Customers")));
}

TQRBand* RunTest::DetailBand(TLumReportForm* form) const
{
    return dynamic_cast<TQRBand*>(form->FindComponent(QStringLiteral("DetailBand")));
}

QString RunTest::SaveForm(TLumReportForm* form, const QString& name)
{
    const QString file = Path(name);
    // The form is freed and its path returned even when the save fails; only the expectation
    // records the failure.
    EXPECT_TRUE(SaveReportToFile(form, file)) << name.toStdString();
    form->Free();
    return file;
}

QStringList RunTest::PrintedFiles() const
{
    // Lists only files, sorted by name.
    return QDir(Path(QStringLiteral("printed"))).entryList(QDir::Files, QDir::Name);
}

}  // namespace lum::test
