// Reads arbitrary text-form bytes into a report form with every class the
// start-up registers (so the program's own printables read their defined
// properties, "BinaryLines" among them), then writes the form again. Every
// outcome must be a form or a typed error, never a crash or a freed object.
#include "framework/controls/form.h"
#include "framework/core/exceptions.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "startup/start_up.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    lum::StartUpCore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    using namespace lum;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TOwned<TForm> form(new TForm(nullptr));
    try {
        ComponentFromText(text, form.Get());
    } catch (const Exception&) {
        return 0;
    }
    try {
        (void)ComponentToText(form.Get());
    } catch (const Exception&) {
    }
    return 0;
}
