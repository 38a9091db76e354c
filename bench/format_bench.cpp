// Number formatting on the hot paths: a field mask applied to every record,
// money fields, and the fixed four-decimal numbers of file formats.
#include "framework/data/display_text.h"
#include "framework/format/number_format.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNumbers = 1000000;

// One million values through a typical report mask.
void BM_FormatFloat_GroupedMask(benchmark::State& state)
{
    const lum::TFormatSettings settings = lum::TFormatSettings::Invariant();
    const QString mask = QStringLiteral("#,##0.00");
    for (auto _ : state) {
        for (int i = 0; i < kNumbers; ++i) {
            QString text = lum::FormatFloat(mask, i * 1.37 - 250000.0, settings);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FormatFloat_GroupedMask)->Unit(benchmark::kMillisecond);

// The same through a mask with text around the number and a negative section.
void BM_FormatFloat_MaskWithText(benchmark::State& state)
{
    const lum::TFormatSettings settings = lum::TFormatSettings::Invariant();
    const QString mask = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
    for (auto _ : state) {
        for (int i = 0; i < kNumbers; ++i) {
            QString text = lum::FormatFloat(mask, (i - 500000) * 0.25, settings);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FormatFloat_MaskWithText)->Unit(benchmark::kMillisecond);

// One million amounts as a money field without a mask shows them.
void BM_FieldCurrencyText(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < kNumbers; ++i) {
            QString text = lum::FieldCurrencyText(i * 0.01 - 5000.0);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FieldCurrencyText)->Unit(benchmark::kMillisecond);

// One million coordinates as a page description writes them.
void BM_FormatFixedInvariant_FourDecimals(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < kNumbers; ++i) {
            QString text = lum::FormatFixedInvariant(i * 0.2834645669, 4);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FormatFixedInvariant_FourDecimals)->Unit(benchmark::kMillisecond);

}  // namespace
