/*
 * Converts between a stored line that keeps its tabs and its displayed form, where each tab fills
 * blanks up to the next multiple of the tab width. All three functions step through the line with
 * NextTabStop and return at once when the line has no tab.
 */
#include "codeedit/tab_expansion.h"

namespace lum {

namespace {

// The display column (from 0) after a tab that starts at column.
int NextTabStop(int column, int tabWidth)
{
    if (tabWidth < 2)
        return column + 1;
    // For example, width 4 at column 5 gives (5+4) & ~3 = 8, and width 6 at column 5 gives 5 + 6 -
    // 5 = 6.
    if ((tabWidth & (tabWidth - 1)) == 0)  // a power of two: a mask does it
        return (column + tabWidth) & ~(tabWidth - 1);
    return column + tabWidth - column % tabWidth;
}

}  // namespace

QString ExpandTabs(const QString& line, int tabWidth)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    out.reserve(line.size() + 16);
    for (QChar c : line) {
        if (c == QLatin1Char('\t'))
            out.append(QString(NextTabStop(static_cast<int>(out.size()), tabWidth) - out.size(), QLatin1Char(' ')));
        else
            out.append(c);
    }
    return out;
}

int ExpandedLength(const QString& line, int tabWidth)
{
    if (!line.contains(QLatin1Char('\t')))
        return static_cast<int>(line.size());
    int column = 0;
    for (QChar c : line)
        column = c == QLatin1Char('\t') ? NextTabStop(column, tabWidth) : column + 1;
    return column;
}

int RawIndexOfColumn(const QString& line, int column, int tabWidth)
{
    if (!line.contains(QLatin1Char('\t')))
        return qBound(0, column - 1, static_cast<int>(line.size()));
    int displayed = 0;
    int index = 0;
    // A tab that spans the target column counts as starting before it; for example "\tx", width 4,
    // column 3 gives index 1.
    for (; index < line.size() && displayed < column - 1; ++index)
        displayed = line[index] == QLatin1Char('\t') ? NextTabStop(displayed, tabWidth) : displayed + 1;
    return index;
}

}  // namespace lum
