/*
 * Adds the VBScript and SQL highlighter classes, in that order, to the list of placeable
 * highlighters.
 */
#include "codeedit/register_highlighters.h"

#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"

namespace lum {

void RegisterHighlighters()
{
    RegisterPlaceableHighlighter(TlbVbsSyn::StaticClass());
    RegisterPlaceableHighlighter(TwmSQLSyn::StaticClass());
}

}  // namespace lum
