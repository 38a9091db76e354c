// RTF from anywhere: the reader loads what it can read, and the document it
// gives can be written, read back and laid out onto a page without fault.
#include "framework/graphics/canvas.h"
#include "framework/richedit/rich_layout.h"
#include "framework/richedit/rtf_reader.h"
#include "framework/richedit/rtf_writer.h"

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
    const lum::TRichDocument document = lum::ReadRtf(bytes);
    const lum::TRichDocument again = lum::ReadRtf(lum::WriteRtf(document));
    if (!(again == document))
        std::abort();
    lum::TMeasureCanvas canvas(96, 96, 800, 1100);
    int cp = 0;
    for (int page = 0; page < 50 && cp < document.Length(); ++page) {
        const int next =
            lum::FormatRange(document, canvas, lum::Rect(0, 0, 8000, 4000), lum::Rect(0, 0, 8000, 4000), cp, true);
        if (next <= cp)
            break;
        cp = next;
    }
    return 0;
}
