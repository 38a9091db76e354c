// Picture bytes of any kind from anywhere (JPEG, PNG, BMP, GIF by their
// signatures): a picture comes out or EInvalidGraphic, never a crash or a
// hang; the pixels held stay within the picture budget, a JPEG stops at the
// scan limit and at a cancel, and every pixel charged goes back.
#include "framework/graphics/graphic.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/graphics/picture_budget.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int64_t kBudget = int64_t(1) << 20;
// A decode asks at every step; past this many it is cancelled, as a run's
// Cancel would, so no input decodes for long.
constexpr int kStepsBeforeCancel = 20000;
int steps = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    static lum::TPictureBudgetScope budget(kBudget);
    lum::PictureDecodeCancelled() = [] { return ++steps > kStepsBeforeCancel; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the signature, so the fuzzer works on what follows it.
    static const QByteArray signatures[] = {QByteArray("\xFF\xD8", 2), QByteArray("\x89PNG\r\n\x1a\n"),
                                            QByteArray("BM"), QByteArray("GIF89a")};
    QByteArray bytes = signatures[data[0] % 4];
    bytes.append(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    steps = 0;
    try {
        lum::TPicture picture;
        picture.LoadFromBytes(bytes);
        if (lum::PicturePixelsHeld() > kBudget)
            std::abort();
        lum::TImageCanvas canvas(32, 24);
        canvas.StretchDraw(lum::Rect(0, 0, 32, 24), picture.Graphic());
    } catch (const lum::Exception&) {
    }
    if (lum::PicturePixelsHeld() != 0)
        std::abort();
    lum::TakePictureBudgetMessage();
    return 0;
}
