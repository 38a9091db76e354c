// Random command sequences on small texts: every command, typed characters,
// selection modes, ReadOnly and an in-memory clipboard. After each command
// the editor's state must hold together (see command_driver.h).
#include "tests/codeedit/command_driver.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    lum::test::TCommandDriver driver(data, size);
    while (driver.Step()) {
        const QString error = lum::test::EditorInvariantError(driver.Edit());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            __builtin_trap();
        }
    }
    return 0;
}
