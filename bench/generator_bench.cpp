// Generating a list report of 100,000 rows from SQLite into the page store:
// a title, a page header and footer, and a detail band with one text per
// row, on A4. Counters: rows/s, pages/s and the process's peak memory.
#include "bench/bench_support.h"
#include "engine/generate/generator.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/controls/form.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/graphics/canvas.h"
#include "startup/start_up.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace lum;

// Times generating a list report from SQLite into a TQRPrinter page store. main creates a
// temporary list.db with an Items table of kRows rows before any benchmark runs, stores its path
// in gDatabase, and exits with 1 if the path is empty. The benchmark builds a form with the table
// and an A4 report. Its title, page header and page footer bands each print a fixed text, and the
// detail band prints two field texts. After the bands are laid out, each iteration generates the
// report into a new printer and keeps the page count. PeakKilobytes adds the process's peak
// resident memory as a counter.
constexpr int kRows = 100000;
QString gDatabase;

QString MakeTable(const QString& folder)
{
    return bench::MakeListTable(folder + QStringLiteral("/list.db"), QStringLiteral("Items"),
                                QStringLiteral("Item number"), kRows);
}

// Draws one field's text where the control sits, as a data text does.
class TFieldText : public TQRPrintable {
public:
    // With a null ds the field string itself is printed, which the title, header and footer texts
    // rely on.
    TFieldText(TComponent* owner, TDataSet* ds, const QString& field) : TQRPrintable(owner), ds_(ds), field_(field) {}
    void Print(double ofsX, double ofsY) override
    {
        TQRPrinter* printer = QRPrinter();
        // Without a printer or a canvas, nothing is drawn.
        if (!printer || !printer->Canvas())
            return;
        const QString text = ds_ ? ds_->FieldByName(field_)->AsString() : field_;
        // The band offset is added to the control's native left and top, then converted to device
        // units through XPos and YPos.
        printer->Canvas()->TextOut(printer->XPos(ofsX + Size()->Native(TQRPrintableSize::kLeft)),
                                   printer->YPos(ofsY + Size()->Native(TQRPrintableSize::kTop)), text);
    }

private:
    TDataSet* ds_;
    QString field_;
};

TQRBand* AddBand(TForm* form, TQReport* report, const QString& name, TQRBandType kind, double height)
{
    auto* band = new TQRBand(form);
    band->SetName(name);
    band->SetBandType(kind);
    band->SetParent(report);
    // Height is set in native units through Size(), not in pixels.
    band->Size()->SetNativeLength(height);
    return band;
}

long PeakKilobytes()
{
    // The file exists only on Linux; elsewhere, or when it cannot be opened, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void BM_GenerateListReport(benchmark::State& state)
{
    StartUpCore();
    // The form owns the table, the report, the bands and the texts, so all of them go when the
    // TOwned goes.
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("BenchForm"));
    auto* table = new TTable(form.Get());
    table->SetName(QStringLiteral("Items"));
    table->SetDatabaseName(gDatabase);
    table->SetTableName(QStringLiteral("Items"));
    table->Open();
    auto* report = new TQReport(form.Get());
    report->SetName(QStringLiteral("Report"));
    report->SetParent(form.Get());
    report->Page()->SetPaperSize(TQRPaperSize::A4);
    report->SetDataSet(table);
    (new TFieldText(form.Get(), nullptr, QStringLiteral("Item list")))
        ->SetParent(AddBand(form.Get(), report, QStringLiteral("Title"), rbTitle, 100));
    (new TFieldText(form.Get(), nullptr, QStringLiteral("Name")))
        ->SetParent(AddBand(form.Get(), report, QStringLiteral("Head"), rbPageHeader, 60));
    (new TFieldText(form.Get(), nullptr, QStringLiteral("Page")))
        ->SetParent(AddBand(form.Get(), report, QStringLiteral("Foot"), rbPageFooter, 60));
    TQRBand* detail = AddBand(form.Get(), report, QStringLiteral("Detail"), rbDetail, 45);
    (new TFieldText(form.Get(), table, QStringLiteral("Name")))->SetParent(detail);
    auto* amount = new TFieldText(form.Get(), table, QStringLiteral("Amount"));
    // A left of 1200 native units places Amount to the right of Name on the same detail line.
    amount->Size()->SetNative(TQRPrintableSize::kLeft, 1200);
    amount->SetParent(detail);
    // Bands are laid out once, before the timed loop.
    report->LayoutBands();

    int pages = 0;
    for (auto _ : state) {
        TQRPrinter printer;
        // The printer is a local of the iteration, so the report is detached from it before it is
        // destroyed.
        report->SetQRPrinter(&printer);
        report->CreateReport(false);
        report->SetQRPrinter(nullptr);
        pages = printer.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    // Pages comes from the last iteration and is multiplied by the iteration count, assuming every
    // run gives the same number.
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
    // Kilobytes divided by 1024; 0 wherever PeakKilobytes cannot read the status file.
    state.counters["peakMB"] = PeakKilobytes() / 1024.0;
}
// Two iterations, since each one generates all 100,000 rows.
BENCHMARK(BM_GenerateListReport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    // The temporary folder lives for the whole of main, so the database stays valid while every
    // benchmark runs.
    QTemporaryDir tmp;
    gDatabase = MakeTable(tmp.path());
    if (gDatabase.isEmpty()) {
        std::fprintf(stderr, "no database for the benchmark\n");
        return 1;
    }
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    // The session's database is closed before tmp removes the folder.
    lum::Session()->CloseDatabase(gDatabase);
    return 0;
}
