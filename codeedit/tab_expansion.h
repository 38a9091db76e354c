// Tab expansion: the editor counts columns on the line as displayed, with
// each tab running to the next tab stop; the stored line keeps its tabs.
#pragma once

#include <QString>

namespace lum {

// A tab width below 2 makes every tab one blank.
QString ExpandTabs(const QString& line, int tabWidth);
// The length of the expanded line, without building it.
int ExpandedLength(const QString& line, int tabWidth);
// The index in the stored line of display column (from 1): the number of
// characters that start before that column. Past the end: the line's length.
int RawIndexOfColumn(const QString& line, int column, int tabWidth);

}  // namespace lum
