// Parses arbitrary text and runs it: the script-level code, then the
// routines F, Main and Run with zero to two arguments, against a fake host
// object lending its members as global names. A step budget on the
// interrupt and small limits keep every input finite; errors are reported,
// never a crash, a hang or a runaway allocation.
#include "tests/vbscript/fake_host.h"
#include "vbscript/engine.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

class TFuzzSite : public lum::IVbsSite {
public:
    void OnScriptError(const lum::TVbsScriptError&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    using namespace lum;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TFuzzSite site;
    TVbsEngine engine;
    engine.SetScriptSite(&site);
    engine.Limits().maxStringLength = 1 << 16;
    engine.Limits().maxArrayElements = 1 << 14;
    engine.Limits().maxCallDepth = 200;
    int steps = 0;
    engine.SetInterruptCallback([&steps] { return ++steps > 20000; });

    auto* host = new vbstest::TFakeObject;
    host->SetRecording(false);
    host->Property(QStringLiteral("Value"), TVbsValue::Integer(1));
    host->Property(QStringLiteral("Caption"), TVbsValue::String(QStringLiteral("Report")));
    host->Method(QStringLiteral("Twice"), [](std::span<const TVbsValue> args) {
        return args.empty() ? TVbsValue()
                            : TVbsValue::Double(args[0].IsIntegral() ? args[0].IntegralValue() * 2.0 : 0.0);
    });
    host->Method(QStringLiteral("Fail"),
                 [](std::span<const TVbsValue>) -> TVbsValue { throw std::runtime_error("host failure"); });
    engine.AddNamedItem(QStringLiteral("Host"), host, SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS);
    host->Release();

    if (engine.ParseScriptText(text) == S_OK) {
        engine.SetScriptState(SCRIPTSTATE_STARTED);
        const TVbsRef<IVbsDispatch> d = engine.GetScriptDispatch();
        const TVbsValue args[2] = {TVbsValue::Integer(3), TVbsValue::String(QStringLiteral("x"))};
        for (const char* name : {"F", "Main", "Run"}) {
            const TVbsDispId id = d->GetIDsOfNames(QString::fromLatin1(name));
            for (size_t n = 0; n <= 2 && id != DISPID_UNKNOWN; ++n) {
                TVbsValue result;
                TVbsExcepInfo excep;
                d->Invoke(id, DISPATCH_METHOD, std::span<const TVbsValue>(args, n), result, excep);
            }
        }
    }
    engine.Close();
    return 0;
}
