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

QByteArray ExportBytes(QStringView text)
{
    return EncodeCp1252(text);
}

}  // namespace lum
