// Text printables: word-wrapping a long memo with the screen font, a
// 10,000-row listing of data texts with a masked amount and a report total
// generated into the page store, a memo going on over many pages (the
// fitted complexity should read N: each page goes on with the lines laid
// out, it does not lay them out again), and a caption far wider than any
// page. Counters: words/s, rows/s, lines/s and pages/s.
#include "bench/bench_support.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/db_text.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/form.h"
#include "framework/data/table.h"
#include "startup/start_up.h"

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

constexpr int kWords = 5000;
constexpr int kRows = 10000;

QString Words(int count)
{
    static const char* const words[] = {"report", "band",    "detail",     "expression", "a",
                                        "of",     "summary", "page-break", "column",     "total"};
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1String(words[i % 10]) + QLatin1Char(' ');
    return text;
}

TQReport* NewReport(TForm* form)
{
    auto* report = new TQReport(form);
    report->SetName(QStringLiteral("Report"));
    report->SetParent(form);
    report->Font()->SetName(QStringLiteral("Arial"));
    report->Font()->SetSize(10);
    return report;
}

// The detail band of a new report on form, the classes registered.
TQRCustomBand* NewDetailBand(TForm* form)
{
    StartUpCore();
    return NewReport(form)->CreateBand(rbDetail);
}

// One run of report into a fresh page store; the pages it made.
int GeneratePages(TCustomQReport* report)
{
    TQRPrinter printer;
    report->SetQRPrinter(&printer);
    report->CreateReport(false);
    report->SetQRPrinter(nullptr);
    return printer.PageCount();
}

void BM_WrapLongMemo(benchmark::State& state)
{
    TOwned<TForm> form(new TForm(nullptr));
    TQRCustomBand* band = NewDetailBand(form.Get());
    auto* memo = new TQRMemo(form.Get());
    memo->SetParent(band);
    memo->SetAutoSize(false);
    memo->SetBounds(0, 0, 700, 40);
    memo->Lines()->SetText(Words(kWords));
    for (auto _ : state) {
        memo->FormatLines();
        benchmark::DoNotOptimize(memo->FormattedLines().size());
    }
    state.counters["words/s"] = benchmark::Counter(double(kWords) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["lines"] = double(memo->FormattedLines().size());
}
BENCHMARK(BM_WrapLongMemo)->Unit(benchmark::kMillisecond);

// One run of a report whose one detail is an AutoStretch memo of
// state.range(0) lines, into the page store.
void BM_MemoAcrossPages(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    TOwned<TForm> form(new TForm(nullptr));
    TQRCustomBand* band = NewDetailBand(form.Get());
    TCustomQReport* report = band->ParentReport();
    auto* memo = new TQRMemo(form.Get());
    memo->SetParent(band);
    memo->SetAutoSize(false);
    memo->SetAutoStretch(true);
    memo->SetBounds(0, 0, 700, 20);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << QStringLiteral("Line %1 of a memo that goes on over many pages").arg(i);
    memo->Lines()->SetStringList(lines);
    int pages = 0;
    for (auto _ : state)
        pages = GeneratePages(report);
    state.SetComplexityN(lineCount);
    state.counters["lines/s"] = benchmark::Counter(double(lineCount) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MemoAcrossPages)
    ->Unit(benchmark::kMillisecond)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

// An AutoSize label whose caption is millions of characters on one line:
// only what a page can show is measured and drawn.
void BM_HugeCaption(benchmark::State& state)
{
    TOwned<TForm> form(new TForm(nullptr));
    TQRCustomBand* band = NewDetailBand(form.Get());
    TCustomQReport* report = band->ParentReport();
    auto* label = new TQRLabel(form.Get());
    label->SetParent(band);
    label->SetCaption(QStringLiteral("word ").repeated(2000000));
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratePages(report));
    state.counters["chars"] = double(label->Caption().size());
}
BENCHMARK(BM_HugeCaption)->Unit(benchmark::kMillisecond)->Iterations(3);

QString MakeTable(const QString& folder)
{
    return bench::MakeListTable(folder + QStringLiteral("/sales.db"), QStringLiteral("Sales"),
                                QStringLiteral("Customer number"), kRows);
}

void BM_ListingOfDataTexts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = MakeTable(dir.path());
    if (path.isEmpty()) {
        state.SkipWithError("no SQLite table");
        return;
    }
    StartUpCore();
    TOwned<TForm> form(new TForm(nullptr));
    TQReport* report = NewReport(form.Get());
    auto* table = new TTable(form.Get());
    table->SetName(QStringLiteral("Sales"));
    table->SetDatabaseName(path);
    table->SetTableName(QStringLiteral("Sales"));
    table->Open();
    report->SetDataSet(table);
    TQRCustomBand* detail = report->CreateBand(rbDetail);
    int left = 0;
    for (const char* field : {"Id", "Name", "Amount"}) {
        auto* text = new TQRDBText(form.Get());
        text->SetParent(detail);
        text->SetDataSet(table);
        text->SetDataField(QString::fromLatin1(field));
        text->SetAlignment(left == 0 ? taRightJustify : taLeftJustify);
        text->SetLeft(left);
        left += 200;
    }
    static_cast<TQRDBText*>(detail->ControlList().back())->SetMask(QStringLiteral("#,##0.00"));
    TQRCustomBand* summary = report->CreateBand(rbSummary);
    auto* total = new TQRExpr(form.Get());
    total->SetParent(summary);
    total->SetExpression(QStringLiteral("SUM(Sales.Amount)"));
    int pages = 0;
    for (auto _ : state)
        pages = GeneratePages(report);
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListingOfDataTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
