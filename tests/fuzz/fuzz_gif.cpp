// GIF bytes from anywhere: a picture comes out or EInvalidGraphic, never a
// crash, a hang or an allocation beyond the decoder's limit or the picture
// budget, and every pixel charged goes back when the picture goes.
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/graphics/picture_budget.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {
// Small, so inputs reach the budget as well as the decoder's own limit.
constexpr int64_t kBudget = int64_t(1) << 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    static lum::TPictureBudgetScope budget(kBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The signature is given, so the fuzzer works on what follows it.
    QByteArray bytes("GIF89a");
    bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        lum::TGIFImage gif;
        gif.LoadFromBytes(bytes);
        if (static_cast<int64_t>(gif.Width()) * gif.Height() > lum::kMaxGifPixels)
            std::abort();
        if (lum::PicturePixelsHeld() > kBudget)
            std::abort();
        lum::TImageCanvas canvas(32, 24);
        canvas.StretchDraw(lum::Rect(0, 0, 32, 24), &gif);
    } catch (const lum::Exception&) {
    }
    if (lum::PicturePixelsHeld() != 0)
        std::abort();
    return 0;
}
