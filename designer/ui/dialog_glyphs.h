// The designer dialogs' own small pictures (glyphs/draw_glyphs.py draws
// them): the frame dialog's side buttons and the window chooser's report
// and data-module pictures.
#pragma once

#include <QPixmap>
#include <QString>

namespace lum {

// The glyph of a name; a null pixmap when there is none.
QPixmap DialogGlyph(const QString& name);

}  // namespace lum
