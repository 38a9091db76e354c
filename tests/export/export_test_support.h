// Drives an export filter the way a report run does, from a table of pages.
#pragma once

#include "engine/pages/export_filter.h"
#include "framework/graphics/graphics_objects.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <vector>

// Failures show the bytes as a C string, escapes for what is not printable.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *os << '\\' << c;
        else if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (u < 0x20 || u >= 0x7F)
            *os << "\\x" << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
        else
            *os << c;
    }
    *os << '"';
}

namespace lum::test {

// One TextOut: position in tenths of a millimetre, the text's font size and
// colour, its alignment.
struct TextCall {
    double x;
    double y;
    const char* text;
    int size = 10;
    TColor color = clBlack;
    TAlignment alignment = taLeftJustify;
};

using Page = std::vector<TextCall>;

struct RunSettings {
    int baseSize = 10;
    TColor baseColor = clBlack;
    int paperWidth = 2100;
    int paperHeight = 2970;
};

inline void SendText(TQRExportFilter& filter, const TextCall& t)
{
    TFont font;
    font.SetSize(t.size);
    font.SetColor(t.color);
    filter.TextOut(t.x, t.y, &font, clWhite, t.alignment, QString::fromUtf8(t.text));
}

// Start, the end of the page before the first, per page NewPage, its texts
// and EndPage, then Finish.
inline void RunPages(TQRExportFilter& filter, const std::vector<Page>& pages, const RunSettings& run = {})
{
    TFont base;
    base.SetSize(run.baseSize);
    base.SetColor(run.baseColor);
    filter.Start(run.paperWidth, run.paperHeight, &base);
    filter.EndPage();
    for (const Page& page : pages) {
        filter.NewPage();
        for (const TextCall& t : page)
            SendText(filter, t);
        filter.EndPage();
    }
    filter.Finish();
}

}  // namespace lum::test
