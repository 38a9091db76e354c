// A label run of 10,000 records, three labels across an A4 sheet, each
// record printed three times from the fifth label on, against the same
// report printing each record once without the label driver. Counters:
// records/s, labels/s and pages/s.
#include "bench/bench_support.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/controls/form.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/graphics/canvas.h"
#include "shell/label_sheets.h"
#include "startup/start_up.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace lum;

// Times a label run of kRecords records printed through TLabelRunDriver against the same report
// printing each record once. main creates a labels.db with an Items table of kRecords rows, stores
// its path in gDatabase, and exits with 1 if it is empty. RunLabels builds a form with the table
// and a report with one detail band holding a field text. It applies the given label sheet and
// lays out the bands. Each iteration creates a driver with the start label and copy count, then
// generates into a fresh printer. The counters are records, labels and pages per second, plus the
// page count.
constexpr int kRecords = 10000;
QString gDatabase;

// One field's text where the control sits.
class TFieldText : public TQRPrintable {
public:
    TFieldText(TComponent* owner, TDataSet* ds, const QString& field) : TQRPrintable(owner), ds_(ds), field_(field) {}
    void Print(double ofsX, double ofsY) override
    {
        TQRPrinter* printer = QRPrinter();
        if (!printer || !printer->Canvas())
            return;
        // The field is always read from ds_, so every TFieldText here needs a data set.
        printer->Canvas()->TextOut(printer->XPos(ofsX + Size()->Native(TQRPrintableSize::kLeft)),
                                   printer->YPos(ofsY + Size()->Native(TQRPrintableSize::kTop)),
                                   ds_->FieldByName(field_)->AsString());
    }

private:
    TDataSet* ds_;
    QString field_;
};

void RunLabels(benchmark::State& state, int start, int copies)
{
    StartUpCore();
    // The form owns the table, the report and the field text, so they are freed together when
    // RunLabels returns.
    TOwned<TForm> form(new TForm(nullptr));
    auto* table = new TTable(form.Get());
    table->SetName(QStringLiteral("Items"));
    table->SetDatabaseName(gDatabase);
    table->SetTableName(QStringLiteral("Items"));
    table->Open();
    auto* report = new TQReport(form.Get());
    report->SetName(QStringLiteral("Report"));
    report->SetParent(form.Get());
    report->SetDataSet(table);
    // The detail band is created through the report itself rather than constructed and parented by
    // hand.
    TQRCustomBand* detail = report->CreateBand(rbDetail);
    (new TFieldText(form.Get(), table, QStringLiteral("Name")))->SetParent(detail);
    ApplyLabelSheet(report, {QString(), 9, QStringLiteral("A4 3 x 7"), 151, 72, 635, 660, 3, 7, 381});
    report->LayoutBands();

    int pages = 0;
    for (auto _ : state) {
        // The driver is a local of the iteration. It lives across CreateReport and goes away
        // before the next run creates its own.
        TLabelRunDriver driver(report, start, copies);
        TQRPrinter printer;
        // The report holds the printer only for the generation, because the printer is destroyed
        // at the end of the iteration.
        report->SetQRPrinter(&printer);
        report->CreateReport(false);
        report->SetQRPrinter(nullptr);
        // Pages is overwritten on each iteration, so the counters use the value from the last run.
        pages = printer.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    // Labels counts every copy plus the start - 1 labels before the first one. That is 10,000 * 3
    // + 4 = 30,004 for the label run, and 10,000 * 1 + 0 = 10,000 for the plain run.
    const double labels = double(kRecords) * copies + start - 1;
    state.counters["records/s"] =
        benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["labels/s"] = benchmark::Counter(labels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
}

void BM_LabelRunFromLabel5ThreeCopies(benchmark::State& state) { RunLabels(state, 5, 3); }
void BM_PlainRunOneLabelEach(benchmark::State& state) { RunLabels(state, 1, 1); }
// Two iterations each, since each run generates all 10,000 records.
BENCHMARK(BM_LabelRunFromLabel5ThreeCopies)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainRunOneLabelEach)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    // The temporary folder stays alive for the whole of main, keeping the database file valid for
    // both benchmarks.
    QTemporaryDir tmp;
    gDatabase = lum::bench::MakeListTable(tmp.path() + QStringLiteral("/labels.db"), QStringLiteral("Items"),
                                          QStringLiteral("Customer"), kRecords);
    if (gDatabase.isEmpty()) {
        std::fprintf(stderr, "no database for the benchmark\n");
        return 1;
    }
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    // The session's database is closed before the folder is removed.
    lum::Session()->CloseDatabase(gDatabase);
    return 0;
}
