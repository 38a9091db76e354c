// The code editor's hot paths without painting: scanning lines with the
// VBScript and SQL highlighters, setting a 100,000-line text with its full
// range scan, inserting a line at the top (the rescan stops at once),
// typing a comment opening on the first line of a long SQL text (the rescan
// runs to the end), typing in the middle of a long script, and pasting and
// undoing a 1 MB block.
#include "bench/bench_support.h"
#include "codeedit/custom_edit.h"
#include "codeedit/edit_clipboard.h"
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using namespace lum;

constexpr int kLines = 100000;

// Heap memory in use now, in MiB (freed blocks the allocator keeps do not
// count, so a text set after others is measured alike).
double HeapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

QString Fit(QString line)
{
    line = line.leftJustified(60, QLatin1Char(' '), true);
    return line;
}

QStringList VbsLines()
{
    static const char* const shapes[] = {
        "    Dim total%1 : total%1 = Report.Value(\"Amount\") * 1.25E2 ' sum",
        "    If Band%1.Height <> 0 Then Call Resize(Band%1, #1/2/2003#)",
        "Sub OnPrint%1(Sender) : Set x = Sender.Parent : End Sub",
        "    s = \"line \" & CStr(%1) & \" of the \"\"report\"\"\" ' note",
    };
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines << Fit(QString::fromLatin1(shapes[i % 4]).arg(i));
    return lines;
}

QStringList SqlLines()
{
    static const char* const shapes[] = {
        "select c.Name, o.Total%1 from Customers c join Orders o",
        "  on o.CustomerId = c.Id where o.Total > 12.50 -- big %1",
        "  and c.Country = 'Sweden' /* open */ order by 2, c.Id%1",
        "union all select \"Key\", 0x1F from Extra where Id = %1;",
    };
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines << Fit(QString::fromLatin1(shapes[i % 4]).arg(i));
    return lines;
}

void ScanAll(benchmark::State& state, TceCustomHighLighter& hl, const QStringList& lines)
{
    for (auto _ : state) {
        hl.ResetRange();
        TceRange range = hl.GetRange();
        int tokens = 0;
        for (int i = 0; i < lines.size(); ++i) {
            hl.SetRange(range);
            hl.SetLine(lines[i], i);
            while (!hl.GetEol()) {
                ++tokens;
                hl.Next();
            }
            range = hl.GetRange();
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(lines.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_VbsScan100kLines(benchmark::State& state)
{
    const QStringList lines = VbsLines();
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    ScanAll(state, *hl, lines);
}
BENCHMARK(BM_VbsScan100kLines)->Unit(benchmark::kMillisecond);

void BM_SqlScan100kLines(benchmark::State& state)
{
    const QStringList lines = SqlLines();
    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    ScanAll(state, *hl, lines);
}
BENCHMARK(BM_SqlScan100kLines)->Unit(benchmark::kMillisecond);

TOwned<TceCustomEdit> NewEditor(TceCustomHighLighter* hl)
{
    TOwned<TceCustomEdit> edit(new TceCustomEdit(nullptr));
    edit->SetCellMetrics(std::make_shared<TceFixedCellMetrics>(8, 16));
    edit->SetBounds(0, 0, 1200, 900);
    edit->SetHighLighter(hl);
    return edit;
}

// The whole text set at once, every line's start state scanned.
void BM_SetText100kLinesVbs(benchmark::State& state)
{
    const QString text = VbsLines().join(QStringLiteral("\r\n"));
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    double above = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TOwned<TceCustomEdit> edit = NewEditor(hl.Get());
        const double before = HeapInUseMiB();
        state.ResumeTiming();
        edit->SetText(text);
        state.PauseTiming();
        above = std::max(above, HeapInUseMiB() - before);
        edit.Reset();
        state.ResumeTiming();
    }
    state.counters["MiB above baseline"] = above;
}
BENCHMARK(BM_SetText100kLinesVbs)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new first line whose end state is the old first line's start: the
// rescan stops after one line.
void BM_InsertLineAtTopVbs(benchmark::State& state)
{
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    TOwned<TceCustomEdit> edit = NewEditor(hl.Get());
    edit->SetText(VbsLines().join(QLatin1Char('\n')));
    const QString line = QStringLiteral("    ' a new first line");
    for (auto _ : state) {
        edit->SetCaretXY({1, 1});
        edit->SetSelTextPrimitive(smLine, line + QStringLiteral("\n"));
        state.PauseTiming();
        edit->Lines()->Delete(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertLineAtTopVbs)->Unit(benchmark::kMicrosecond);

// "/*" typed on line 1 turns the whole text into a comment: every line's
// state changes.
void BM_TypeCommentOpenerAtTopSql(benchmark::State& state)
{
    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    TOwned<TceCustomEdit> edit = NewEditor(hl.Get());
    QStringList lines = SqlLines();
    for (QString& line : lines)
        line.replace(QStringLiteral("/* open */"), QStringLiteral("-- open -- "));
    edit->SetText(lines.join(QLatin1Char('\n')));
    for (auto _ : state) {
        edit->SetCaretXY({1, 1});
        edit->SetSelTextPrimitive(smNormal, QStringLiteral("/*"));
        state.PauseTiming();
        edit->SetBlockBegin({1, 1});
        edit->SetBlockEnd({3, 1});
        edit->SetSelTextPrimitive(smNormal, QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeCommentOpenerAtTopSql)->Unit(benchmark::kMillisecond);

// Typing in the middle of a long script: each keystroke is a command, an
// undo entry and the rescan of its line. A new line every 50 characters, or
// (argument 0) all on one line, which is then always the longest.
void BM_TypeInTheMiddleVbs(benchmark::State& state)
{
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    TOwned<TceCustomEdit> edit = NewEditor(hl.Get());
    edit->SetText(VbsLines().join(QLatin1Char('\n')));
    const QString typed = QStringLiteral("x = Report.Value(\"Total\") & \" of \" ' checked ");
    const int perLine = static_cast<int>(state.range(0));
    int line = kLines / 2;
    int n = 0;
    edit->SetCaretXY({5, line});
    for (auto _ : state) {
        edit->CommandProcessor(ecChar, typed[n % typed.size()], nullptr);
        ++n;
        if (perLine > 0 && n % perLine == 0) {
            state.PauseTiming();
            edit->SetCaretXY({5, ++line});
            state.ResumeTiming();
        }
    }
    state.counters["keys/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypeInTheMiddleVbs)->Unit(benchmark::kMicrosecond)->Iterations(10000)->Arg(50)->Arg(0);

// A block of 20,000 lines (about 1 MB) pasted into the middle of the long
// script, and that paste undone.
QString PasteBlock()
{
    QStringList lines = VbsLines().mid(0, 20000);
    for (QString& line : lines)
        line = line.leftJustified(50, QLatin1Char(' '), true);
    return lines.join(QStringLiteral("\r\n"));
}

// The long script with the block on the clipboard.
struct TPasteSetup {
    TOwned<TlbVbsSyn> hl{new TlbVbsSyn(nullptr)};
    TOwned<TceCustomEdit> edit = NewEditor(hl.Get());
    std::shared_ptr<TceMemoryClipboard> clipboard = std::make_shared<TceMemoryClipboard>();
    TPasteSetup()
    {
        edit->SetText(VbsLines().join(QLatin1Char('\n')));
        clipboard->SetAsText(PasteBlock());
        edit->SetClipboard(clipboard);
    }
    void Paste()
    {
        edit->SetCaretXY({1, kLines / 2});
        edit->CommandProcessor(ecPaste, QChar(), nullptr);
    }
};

void BM_PasteOneMegabyteVbs(benchmark::State& state)
{
    TPasteSetup setup;
    for (auto _ : state) {
        setup.Paste();
        state.PauseTiming();
        setup.edit->Undo();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(setup.clipboard->AsText().size()) / 1e6;
}
BENCHMARK(BM_PasteOneMegabyteVbs)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoPasteOfOneMegabyteVbs(benchmark::State& state)
{
    TPasteSetup setup;
    for (auto _ : state) {
        state.PauseTiming();
        setup.Paste();
        state.ResumeTiming();
        setup.edit->Undo();
    }
}
BENCHMARK(BM_UndoPasteOfOneMegabyteVbs)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
