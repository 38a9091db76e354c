// The code editor's painting, offscreen: a 1200 x 900 view of highlighted
// VBScript painted whole, page-downs through a 100,000-line script with the
// view painted after each, and typing with the changed line painted.
#include "bench/bench_support.h"
#include "codeedit/custom_edit.h"
#include "codeedit/vbs_highlighter.h"
#include "framework/graphics/painter_canvas.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

QString Script(int lines)
{
    static const char* const shapes[] = {
        "    Dim total%1 : total%1 = Report.Value(\"Amount\") * 1.25E2 ' sum",
        "    If Band%1.Height <> 0 Then Call Resize(Band%1, #1/2/2003#)",
        "Sub OnPrint%1(Sender) : Set x = Sender.Parent : End Sub",
        "    s = \"line \" & CStr(%1) & \" of the \"\"report\"\"\" ' note",
    };
    QStringList list;
    list.reserve(lines);
    for (int i = 0; i < lines; ++i)
        list << QString::fromLatin1(shapes[i % 4]).arg(i);
    return list.join(QStringLiteral("\r\n"));
}

// The canvas has the same 1200 x 900 size as the editor's bounds, so a paint covers the whole
// view.
struct TView {
    TOwned<TceCustomEdit> edit{new TceCustomEdit(nullptr)};
    TOwned<TlbVbsSyn> hl{new TlbVbsSyn(nullptr)};
    TImageCanvas canvas{1200, 900};
    // The highlighter is attached before SetText, so the text is set with highlighting already in
    // place.
    explicit TView(int lines)
    {
        edit->SetBounds(0, 0, 1200, 900);
        edit->SetScrollBars(ssNone);
        edit->Gutter()->SetShowLineNumbers(true);
        edit->SetHighLighter(hl.Get());
        edit->SetText(Script(lines));
    }
    // Paints into the same canvas on every call. A clip rectangle set on the canvas stays for the
    // paints after it.
    void Paint() { edit->Paint(canvas); }
};

void BM_PaintHighlightedView(benchmark::State& state)
{
    TView view(200);
    for (auto _ : state)
        view.Paint();
    // Reports how many lines fit in the 900-pixel-high view.
    state.counters["lines"] = view.edit->LinesInWindow();
}
BENCHMARK(BM_PaintHighlightedView)->Unit(benchmark::kMillisecond);

void BM_PageDownsThrough100kLines(benchmark::State& state)
{
    TView view(100000);
    for (auto _ : state) {
        // Returning to the top on each pass makes every pass cover the same 1000 pages.
        view.edit->SetCaretXY({1, 1});
        for (int i = 0; i < 1000; ++i) {
            view.edit->CommandProcessor(ecPageDown, QChar(), nullptr);
            view.Paint();
        }
    }
    // Each pass does 1000 page-downs, so the rate counts 1000 pages per iteration.
    state.counters["pages/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageDownsThrough100kLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TypingWithPainting(benchmark::State& state)
{
    TView view(2000);
    // The caret starts in the middle of the 2000-line script.
    view.edit->SetCaretXY({1, 1000});
    const QString word = QStringLiteral("Total ");
    int i = 0;
    for (auto _ : state) {
        // Types the six characters of "Total " in turn and wraps with the modulo.
        view.edit->CommandProcessor(ecChar, word[i++ % word.size()], nullptr);
        // What typing invalidates: the caret's line.
        const int y = (view.edit->CaretY() - view.edit->TopLine()) * view.edit->LineHeight();
        // The clip spans the full width and one line's height, so the paint below is limited to
        // that line.
        view.canvas.SetClipRect(Rect(0, y, 1200, y + view.edit->LineHeight()));
        view.Paint();
    }
    state.counters["keys/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypingWithPainting)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    // Returns 1 when an argument is not recognised.
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
