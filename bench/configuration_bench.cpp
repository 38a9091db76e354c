// Cost of the configuration at start-up and shut-down: the load reads the
// store's file and every value, the palette layout included; the save writes
// every value in one update, so one merge and one rename of the file.
#include "designer/recent_files.h"
#include "designer/register_designer.h"
#include "document/program_settings.h"
#include "framework/system/settings_store.h"
#include "shell/configuration.h"
#include "startup/start_up.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// A well-used configuration: full recent lists and the other sections a
// program writes over time (40 keys of 12 values).
class TBenchHost : public TConfigHost {
public:
    TBenchHost()
    {
        for (int kind = 0; kind < kRecentKinds; ++kind)
            for (int i = 0; i < kRecentMax; ++i)
                recent.AddRecentFile(kind, false, QStringLiteral("/home/user/reports/file%1-%2.LMR").arg(kind).arg(i));
    }
    TRecentFiles* RecentFiles() override { return &recent; }
    bool ApplyLanguage(const QString&, QString*) override { return true; }
    TRecentFiles recent;
};

QString Prepare(const QTemporaryDir& dir)
{
    static bool started = false;
    if (!started) {
        started = true;
        StartUpCore();
        RegisterDesigner();
    }
    const QString path = dir.path() + QStringLiteral("/registry.ini");
    TSettingsStore store(path);
    store.BeginUpdate();
    for (int k = 0; k < 40; ++k)
        for (int v = 0; v < 12; ++v)
            store.WriteString(QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Other%1").arg(k),
                              QStringLiteral("Value%1").arg(v), QStringLiteral("/home/user/data/file%1").arg(v));
    store.EndUpdate();
    TBenchHost host;
    SaveConfig(host, nullptr, &store);
    return path;
}

void BM_LoadConfig(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = Prepare(dir);
    for (auto _ : state) {
        TSettingsStore store(path);
        TBenchHost host;
        LoadConfig(host, &store);
        benchmark::DoNotOptimize(host.recent.List(rkReports).size());
    }
}
BENCHMARK(BM_LoadConfig)->Unit(benchmark::kMicrosecond);

void BM_SaveConfig(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = Prepare(dir);
    TSettingsStore store(path);
    TBenchHost host;
    int i = 0;
    for (auto _ : state) {
        ProgramSettings().gridX = ++i % 100;  // a change, as at a real shut-down
        benchmark::DoNotOptimize(SaveConfig(host, nullptr, &store));
    }
}
BENCHMARK(BM_SaveConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
