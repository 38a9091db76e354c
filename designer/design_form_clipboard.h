// The component clipboard of the design forms: selected controls travel as
// the text rendering of component streams ("object Name: TClass" ... "end"
// blocks, one per control), so any program that shows plain text shows
// them, and a text of that shape from anywhere pastes.
#pragma once

#include <QString>

namespace lum {

// The class a clipboard text offers to paste: from its first line, whose
// first blank-separated word is "object" (without regard to case), the third
// word, else the second; empty when the line is not of that shape.
QString PasteClassName(const QString& text);
// Whether the clipboard holds text that offers a class to paste; false when
// the clipboard cannot be read.
bool CanPaste();

// The longest clipboard text a paste reads; a longer one is refused whole.
inline constexpr qsizetype kMaxPasteText = 16 * 1024 * 1024;

}  // namespace lum
