// The glyph of each command number (its image index in MenuImages), for the
// menus and the speed bars. Commands the desktop has a standard icon for
// take it from the icon theme by its standard name, falling back to the same
// icon bundled with the program (shell/ui/icons); the others are drawn here
// as small pictures of what they do.
#pragma once

#include <QImage>
#include <QString>

namespace lum {

// The highest command number that has a glyph.
inline constexpr int kLastCommandGlyph = 36;

// The standard icon name of a command; empty when it has none.
QString CommandIconName(int command);
// The command's glyph, size x size with alpha; a transparent image for the
// numbers without a command (0 and 32).
QImage CommandGlyph(int command, int size);

}  // namespace lum
