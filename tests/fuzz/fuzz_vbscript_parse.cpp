// Feeds arbitrary bytes to the script engine's parser: every input must be
// parsed or refused with a compile error at a position inside the text,
// never a crash, a hang or a runaway allocation.
#include "vbscript/engine.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

class TFuzzSite : public lum::IVbsSite {
public:
    void OnScriptError(const lum::TVbsScriptError& e) override
    {
        ++errors;
        if (e.line < 0 || e.character < 0 || e.description.isEmpty())
            __builtin_trap();
    }
    int errors = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TFuzzSite site;
    lum::TVbsEngine engine;
    engine.SetScriptSite(&site);
    const lum::TVbsResult r = engine.ParseScriptText(text, 3);
    // A failed parse reports exactly one error; a good one none.
    if ((r == lum::S_OK) != (site.errors == 0) || site.errors > 1)
        __builtin_trap();
    engine.Close();
    return 0;
}
