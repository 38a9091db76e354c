// Standard controls: a large form (500 edits, 500 labels, 100 combo boxes)
// read from its text form, and read and shown up to its first paint with a
// widget per windowed control. Peak memory of the process is reported.
#include "bench/bench_support.h"
#include "framework/controls/standard_controls.h"
#include "framework/controls/ui/form_host.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace lum;

// Rows of label, edit and (every fifth row) a combo box, as a long
// parameter form lays them out.
QByteArray LargeFormText()
{
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    form->SetBounds(0, 0, 900, 700);
    auto* box = new TScrollBox(form.Get());
    box->SetName(QStringLiteral("Rows"));
    box->SetParent(form.Get());
    box->SetAlign(alClient);
    int combos = 0;
    for (int i = 0; i < 500; ++i) {
        auto* label = new TLabel(form.Get());
        label->SetName(QStringLiteral("Label%1").arg(i));
        label->SetParent(box);
        label->SetCaption(QStringLiteral("&Parameter %1").arg(i));
        label->SetBounds(10, 4 + i * 24, 120, 16);
        auto* edit = new TEdit(form.Get());
        edit->SetName(QStringLiteral("Edit%1").arg(i));
        edit->SetParent(box);
        edit->SetBounds(140, i * 24, 200, 21);
        edit->SetText(QStringLiteral("value %1").arg(i));
        label->SetFocusControl(edit);
        if (i % 5 == 0) {
            auto* combo = new TComboBox(form.Get());
            combo->SetName(QStringLiteral("Combo%1").arg(combos++));
            combo->SetParent(box);
            combo->SetBounds(360, i * 24, 150, 21);
            combo->Items()->SetText(QStringLiteral("first\nsecond\nthird\nfourth"));
            combo->SetItemIndex(i % 4);
        }
    }
    return ComponentToText(form.Get());
}

const QByteArray& FormText()
{
    static const QByteArray text = [] {
        RegisterStandardControls();
        return LargeFormText();
    }();
    return text;
}

int64_t PeakMemoryKB()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

void BM_LoadLargeForm(benchmark::State& state)
{
    const QByteArray& text = FormText();
    for (auto _ : state) {
        TOwned<TForm> form(new TForm(nullptr));
        ComponentFromText(text, form.Get());
        benchmark::DoNotOptimize(form->ComponentCount());
    }
    state.counters["peak_kb"] = static_cast<double>(PeakMemoryKB());
}
BENCHMARK(BM_LoadLargeForm)->Unit(benchmark::kMillisecond);

// Read, shown and painted once: every edit and combo box gets its widget.
void BM_LoadAndShowLargeForm(benchmark::State& state)
{
    const QByteArray& text = FormText();
    for (auto _ : state) {
        TOwned<TForm> form(new TForm(nullptr));
        ComponentFromText(text, form.Get());
        TFormHost* host = TFormHost::For(form.Get());
        form->Show();
        const QPixmap first = host->grab();
        benchmark::DoNotOptimize(first.cacheKey());
        state.PauseTiming();
        form.Reset();
        QApplication::processEvents();  // the widgets' deferred deletes
        state.ResumeTiming();
    }
    state.counters["peak_kb"] = static_cast<double>(PeakMemoryKB());
}
BENCHMARK(BM_LoadAndShowLargeForm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
