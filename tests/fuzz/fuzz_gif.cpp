// GIF bytes from anywhere: a picture comes out or EInvalidGraphic, never a
// crash, a hang or an allocation beyond the decoder's limit.
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/painter_canvas.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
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
        lum::TImageCanvas canvas(32, 24);
        canvas.StretchDraw(lum::Rect(0, 0, 32, 24), &gif);
    } catch (const lum::Exception&) {
    }
    return 0;
}
