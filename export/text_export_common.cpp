#include "export/text_export_common.h"

#include "framework/core/cp1252.h"
#include "framework/graphics/graphics_objects.h"

namespace lum {

double CharCellSize(const TFont* font)
{
    int size = font ? font->Size() : 10;
    if (size < 0)
        size = -size;
    if (size == 0)
        size = 10;
    return static_cast<double>(size * kPointToPageUnits);
}

namespace {

QString WithoutNul(QStringView text)
{
    QString out = text.toString();
    out.remove(QChar(u'\0'));
    return out;
}

}  // namespace

QByteArray ExportBytes(QStringView text)
{
    if (!text.contains(QChar(u'\0')))
        return text.toUtf8();
    return WithoutNul(text).toUtf8();
}

QByteArray HtmlExportBytes(QStringView text)
{
    return EncodeCp1252(WithoutNul(text));
}

}  // namespace lum
