#include "designer/ui/dialog_glyphs.h"

#include <QFile>

// Static libraries bring their resources in by hand.
static void InitGlyphResources() { Q_INIT_RESOURCE(glyphs); }

namespace lum {

QPixmap DialogGlyph(const QString& name)
{
    InitGlyphResources();
    QPixmap glyph;
    QFile file(QStringLiteral(":/designer/glyphs/%1.bmp").arg(name));
    if (file.open(QIODevice::ReadOnly))
        glyph.loadFromData(file.readAll());
    return glyph;
}

}  // namespace lum
