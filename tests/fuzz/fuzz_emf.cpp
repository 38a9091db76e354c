// Metafile bytes from anywhere: the reader must refuse what does not fit and
// the player must draw whatever it accepts, onto pixels and into a recorder.
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"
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
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        lum::TMetafile metafile;
        metafile.LoadFromBytes(bytes);
        lum::TImageCanvas image(64, 48);
        image.StretchDraw(lum::Rect(0, 0, 64, 48), &metafile);
        lum::TMetafileCanvas recorder(64, 48);
        lum::PlayEnhMetafile(metafile.Data(), recorder, lum::Rect(0, 0, 64, 48));
        recorder.Finish();
    } catch (const lum::Exception&) {
    }
    return 0;
}
