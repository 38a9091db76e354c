// Cost of the settings store and INI files: every single write merges with the
// file and renames a new copy into place, so its price is what a setting costs.
#include "framework/system/ini_file.h"
#include "framework/system/settings_store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A store the size of a well-used configuration: 40 keys of 12 values.
void Fill(lum::TSettingsStore& store)
{
    // BeginUpdate and EndUpdate bracket all 480 writes (40 keys × 12 values) as one batch, so the
    // setup is not charged the merge-and-rename that each lone write costs.
    store.BeginUpdate();
    for (int k = 0; k < 40; ++k)
        for (int v = 0; v < 12; ++v)
            store.WriteString(QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Key%1").arg(k),
                              QStringLiteral("Value%1").arg(v), QStringLiteral("/home/user/reports/file%1.LMR").arg(v));
    store.EndUpdate();
}

// Each timed iteration is one WriteInteger with no update bracket, against a file that already
// holds 480 values; ++i gives every write a new number.
void BM_StoreSingleWrite(benchmark::State& state)
{
    // QTemporaryDir deletes the folder and its ini file when the benchmark function returns.
    QTemporaryDir dir;
    lum::TSettingsStore store(dir.path() + QStringLiteral("/registry.ini"));
    Fill(store);
    int i = 0;
    for (auto _ : state)
        store.WriteInteger(QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config"), QStringLiteral("GridX"), ++i);
}
BENCHMARK(BM_StoreSingleWrite)->Unit(benchmark::kMicrosecond);

// Each iteration times a whole batch of 50 writes, so dividing by 50 gives a per-setting cost to
// compare with BM_StoreSingleWrite.
void BM_StoreSaveConfigBatch(benchmark::State& state)
{
    QTemporaryDir dir;
    lum::TSettingsStore store(dir.path() + QStringLiteral("/registry.ini"));
    Fill(store);
    int i = 0;
    for (auto _ : state) {
        store.BeginUpdate();
        for (int v = 0; v < 50; ++v)
            store.WriteInteger(QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config"), QStringLiteral("V%1").arg(v), ++i);
        store.EndUpdate();
    }
}
BENCHMARK(BM_StoreSaveConfigBatch)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state)
{
    QTemporaryDir dir;
    lum::TSettingsStore store(dir.path() + QStringLiteral("/registry.ini"));
    Fill(store);
    // The key and name differ in letter case from what Fill wrote ("SOFTWARE", "KEY20",
    // "value11"). The returned string is never checked, so a lookup that finds nothing would be
    // timed just the same.
    const QString key = QStringLiteral("SOFTWARE\\Haldorn\\QrLumeno\\5.0\\KEY20");
    const QString name = QStringLiteral("value11");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ReadString(key, name));
}
BENCHMARK(BM_StoreRead);

// 200 entries (10 groups × 20 keys) are written one at a time before timing starts. Each iteration
// then rewrites "n" in Group5 with a new integer.
void BM_IniWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    lum::TIniFile ini(dir.path() + QStringLiteral("/qrlumeno.ETI"));
    for (int g = 0; g < 10; ++g)
        for (int d = 0; d < 20; ++d)
            ini.WriteString(QStringLiteral("Group%1").arg(g), QStringLiteral("{%1}").arg(d), QStringLiteral("9;10;20;700;720;380;3;7;L7160"));
    int i = 0;
    for (auto _ : state)
        ini.WriteInteger(QStringLiteral("Group5"), QStringLiteral("n"), ++i);
}
BENCHMARK(BM_IniWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
