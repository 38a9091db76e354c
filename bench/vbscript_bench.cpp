// The script engine: the programs of bench/vbscript/*.vbs, run through the
// engine's host interface, and parsing a 10,000-line script. The same
// programs as Perl scripts (bench/vbscript/*.pl) give the reference times;
// bench/vbscript-bench.sh runs both and prints the ratios.
#include "bench/bench_support.h"
#include "vbscript/engine.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// The file is read from the compile-time folder LUM_VBS_BENCH_DIR. A missing or unreadable file
// gives an empty QString, so the engine parses nothing and the failure only shows later, when
// Expect checks the result.
QString Program(const char* name)
{
    QFile f(QStringLiteral(LUM_VBS_BENCH_DIR "/%1.vbs").arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Only the last error's description is kept, overwriting any earlier one. An empty error means
// none was reported.
class TQuietSite : public IVbsSite {
public:
    void OnScriptError(const TVbsScriptError& e) override { error = e.description; }
    QString error;
};

// A host object with one property, as lean as a host can make it.
class TValueObject : public TVbsDispatchBase {
public:
    TVbsDispId GetIDsOfNames(const QString& name) override
    {
        // Only "Value", in any letter case, maps to id 1; every other name gets DISPID_UNKNOWN.
        return name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0 ? 1 : DISPID_UNKNOWN;
    }
    TVbsResult Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                      TVbsExcepInfo&) override
    {
        if (id != 1)
            return DISP_E_MEMBERNOTFOUND;
        // A property put stores the last argument. Any other flags, a plain get or a method call,
        // hand back the stored value.
        if (flags & DISPATCH_PROPERTYPUT)
            value = args.back();
        else
            result = value;
        return S_OK;
    }
    TVbsValue value = TVbsValue::Long(0);
};

// An engine with one program loaded and started.
class TBenchScript {
public:
    // The order matters: the site is set before parsing, "Obj" is added before the script text
    // that names it, and the script is started before its dispatch is fetched.
    explicit TBenchScript(const char* program, IVbsDispatch* item = nullptr)
    {
        engine.SetScriptSite(&site);
        if (item)
            engine.AddNamedItem(QStringLiteral("Obj"), item, SCRIPTITEM_ISVISIBLE);
        engine.ParseScriptText(Program(program));
        engine.SetScriptState(SCRIPTSTATE_STARTED);
        dispatch = engine.GetScriptDispatch();
    }
    // The routine is looked up by name on every call, so each timed iteration pays for
    // GetIDsOfNames as well as Invoke. Invoke's return code is ignored, so a failure shows only
    // through site.error or the value check.
    TVbsValue Call(const QString& routine, std::vector<TVbsValue> args = {})
    {
        TVbsValue result;
        TVbsExcepInfo excep;
        dispatch->Invoke(dispatch->GetIDsOfNames(routine), DISPATCH_METHOD, args, result, excep);
        return result;
    }

    TQuietSite site;
    TVbsEngine engine;
    TVbsRef<IVbsDispatch> dispatch;
};

// Checks run in this order: a reported script error first, whose text becomes the skip message,
// then that the result is integral or Double, then its value. A Double is truncated toward zero,
// so 315.9 compares as 315.
void Expect(benchmark::State& state, const TBenchScript& s, const TVbsValue& v, int64_t expected)
{
    if (!s.site.error.isEmpty())
        state.SkipWithError(s.site.error.toUtf8().constData());
    else if (!v.IsIntegral() && v.Type() != TVbsType::Double)
        state.SkipWithError("no number");
    else if ((v.IsIntegral() ? v.IntegralValue() : static_cast<int64_t>(v.AsDouble())) != expected)
        state.SkipWithError("wrong result");
}

void BM_ArithmeticLoop5M(benchmark::State& state)
{
    TBenchScript s("arith");
    TVbsValue v;
    for (auto _ : state)
        v = s.Call(QStringLiteral("Arith"));
    Expect(state, s, v, 315);
}
BENCHMARK(BM_ArithmeticLoop5M)->Unit(benchmark::kMillisecond);

void BM_RecursiveFibonacci25(benchmark::State& state)
{
    TBenchScript s("fib");
    TVbsValue v;
    for (auto _ : state)
        v = s.Call(QStringLiteral("Fib"), {TVbsValue::Integer(25)});
    // 75025 is the 25th Fibonacci number, taking Fib(1) = Fib(2) = 1.
    Expect(state, s, v, 75025);
}
BENCHMARK(BM_RecursiveFibonacci25)->Unit(benchmark::kMillisecond);

void BM_BuildAndJoin100kStrings(benchmark::State& state)
{
    TBenchScript s("strings");
    TVbsValue v;
    for (auto _ : state)
        v = s.Call(QStringLiteral("Build"));
    Expect(state, s, v, 988889);
}
BENCHMARK(BM_BuildAndJoin100kStrings)->Unit(benchmark::kMillisecond);

// The text words.pl makes too: words "w<n>", twelve a line, 1 MB.
QString WordText()
{
    QString text;
    // One pass adds at most five characters ('w', up to three digits, a separator), and the loop
    // stops at 1,000,000, so the reserve covers the whole text. For example, i = 1 gives "w919 "
    // (7919 % 1000).
    text.reserve(1000100);
    for (int i = 0; text.size() < 1000000; ++i) {
        text += u'w';
        text += QString::number(i * 7919 % 1000);
        text += i % 12 == 11 ? u'\n' : u' ';
    }
    return text;
}

void BM_SplitAndCountWords1MB(benchmark::State& state)
{
    TBenchScript s("words");
    const TVbsValue text = TVbsValue::String(WordText());
    TVbsValue v;
    for (auto _ : state)
        v = s.Call(QStringLiteral("CountWords"), {text});
    Expect(state, s, v, 204500);
}
BENCHMARK(BM_SplitAndCountWords1MB)->Unit(benchmark::kMillisecond);

void BM_HostPropertyReadsAndWrites1M(benchmark::State& state)
{
    // The benchmark keeps obj to reset its value between calls, and drops its own reference with
    // Release at the end.
    auto* obj = new TValueObject;
    TBenchScript s("props", obj);
    TVbsValue v;
    for (auto _ : state) {
        // Resetting the value to 0 before each call makes every run start alike, so the last
        // result can be checked against 1,000,000.
        obj->value = TVbsValue::Long(0);
        v = s.Call(QStringLiteral("Props"));
    }
    Expect(state, s, v, 1000000);
    obj->Release();
}
BENCHMARK(BM_HostPropertyReadsAndWrites1M)->Unit(benchmark::kMillisecond);

// 10,000 lines: 1,000 routines of ten lines each, with the statements
// report scripts use.
QString LongScript()
{
    QString text;
    // Each pass emits the ten-line template with %1 set to i. That makes routines
    // Band0_BeforePrint through Band999_BeforePrint, exactly the 10,000 lines SetItemsProcessed
    // counts.
    for (int i = 0; i < 1000; ++i) {
        text += QStringLiteral(
                    "Function Band%1_BeforePrint(total)\n"
                    "  Dim amount, label\n"
                    "  amount = total * 1.19 + %1\n"
                    "  If amount > 1000 Then\n"
                    "    label = \"Large: \" & FormatNumber(amount, 2)\n"
                    "  ElseIf amount < 0 Then\n"
                    "    label = \"Negative\"\n"
                    "  Else label = Left(\"Small\", 5) : End If\n"
                    "  For i = 1 To 3 : label = label & \".\" : Next : Band%1_BeforePrint = Len(label) Mod 2 = 0\n"
                    "End Function\n")
                    .arg(i);
    }
    return text;
}

void BM_Parse10000Lines(benchmark::State& state)
{
    const QString text = LongScript();
    for (auto _ : state) {
        // Each iteration parses into a new site and engine. A parse failure skips with the site's
        // message and leaves the loop.
        TQuietSite site;
        TVbsEngine engine;
        engine.SetScriptSite(&site);
        if (engine.ParseScriptText(text) != S_OK) {
            state.SkipWithError(site.error.toUtf8().constData());
            break;
        }
        // Close is left out of the timing, but destroying the engine and site at the end of the
        // loop body is still timed.
        state.PauseTiming();
        engine.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Parse10000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Only a QCoreApplication is created; none of these benchmarks draws.
    QCoreApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
