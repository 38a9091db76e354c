// Feeds arbitrary text to the expression parser and evaluates it, once plainly
// and once as an aggregation pass: every input must give a value, never a
// crash, a hang or a runaway allocation.
#include "engine/expr/environment.h"
#include "engine/expr/evaluator.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static lum::TQREvEnvironment* env = [] {
        auto* e = new lum::TQREvEnvironment();
        e->AddExpression(QStringLiteral("X"), QStringLiteral("2.5"));
        e->AddExpression(QStringLiteral("SELF"), QStringLiteral("SELF + 1"));
        e->AddExpression(QStringLiteral("NAME"), QStringLiteral("'Lumeno'"));
        return e;
    }();
    env->Prepare();
    {
        lum::TQREvaluator evaluator;
        evaluator.SetEnvironment(env);
        evaluator.Prepare(text);
        const lum::TQREvValue v = evaluator.Value();
        if (v.strResult.size() > lum::kQREvMaxString)
            __builtin_trap();
        evaluator.RunAggregation();
        evaluator.Reset();
        (void)evaluator.IsAggregate();
        (void)evaluator.Value();
    }
    env->Unprepare();
    return 0;
}
