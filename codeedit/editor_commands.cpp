/*
 * Maps editor command numbers to their names, so key bindings and command properties can be stored
 * by name. The table is built once, on the first call to EditorCommandIdents. Both conversions are
 * lookups over it through IntToIdent and IdentToInt. EditorCommandName falls back to the decimal
 * number, and the type info publishes the same table with the integer range 0..0xFFFF.
 */
#include "codeedit/editor_commands.h"

namespace lum {

const TIdentMap& EditorCommandIdents()
{
    // The table is not in numeric order: ecTab and ecShiftTab come after ecBlockUnindent, and
    // ecMatchBracket comes before ecNormalSelect. The marker names are built from offsets:
    // ecGotoMarker0 + 8 is 709, and 701..710 ends at ecGotoMarker9. The set markers run 751..760
    // the same way. ecUserFirst has a name, but the user's numbers above it do not.
    static const TIdentMap map = {
        {ecNone, "ecNone"},
        {ecLeft, "ecLeft"},
        {ecRight, "ecRight"},
        {ecUp, "ecUp"},
        {ecDown, "ecDown"},
        {ecWordLeft, "ecWordLeft"},
        {ecWordRight, "ecWordRight"},
        {ecLineStart, "ecLineStart"},
        {ecLineEnd, "ecLineEnd"},
        {ecPageUp, "ecPageUp"},
        {ecPageDown, "ecPageDown"},
        {ecPageLeft, "ecPageLeft"},
        {ecPageRight, "ecPageRight"},
        {ecPageTop, "ecPageTop"},
        {ecPageBottom, "ecPageBottom"},
        {ecEditorTop, "ecEditorTop"},
        {ecEditorBottom, "ecEditorBottom"},
        {ecGotoXY, "ecGotoXY"},
        {ecSelLeft, "ecSelLeft"},
        {ecSelRight, "ecSelRight"},
        {ecSelUp, "ecSelUp"},
        {ecSelDown, "ecSelDown"},
        {ecSelWordLeft, "ecSelWordLeft"},
        {ecSelWordRight, "ecSelWordRight"},
        {ecSelLineStart, "ecSelLineStart"},
        {ecSelLineEnd, "ecSelLineEnd"},
        {ecSelPageUp, "ecSelPageUp"},
        {ecSelPageDown, "ecSelPageDown"},
        {ecSelPageLeft, "ecSelPageLeft"},
        {ecSelPageRight, "ecSelPageRight"},
        {ecSelPageTop, "ecSelPageTop"},
        {ecSelPageBottom, "ecSelPageBottom"},
        {ecSelEditorTop, "ecSelEditorTop"},
        {ecSelEditorBottom, "ecSelEditorBottom"},
        {ecSelGotoXY, "ecSelGotoXY"},
        {ecSelectAll, "ecSelectAll"},
        {ecDeleteLastChar, "ecDeleteLastChar"},
        {ecDeleteChar, "ecDeleteChar"},
        {ecDeleteWord, "ecDeleteWord"},
        {ecDeleteLastWord, "ecDeleteLastWord"},
        {ecDeleteBOL, "ecDeleteBOL"},
        {ecDeleteEOL, "ecDeleteEOL"},
        {ecDeleteLine, "ecDeleteLine"},
        {ecClearAll, "ecClearAll"},
        {ecLineBreak, "ecLineBreak"},
        {ecInsertLine, "ecInsertLine"},
        {ecChar, "ecChar"},
        {ecImeStr, "ecImeStr"},
        {ecUndo, "ecUndo"},
        {ecRedo, "ecRedo"},
        {ecCut, "ecCut"},
        {ecCopy, "ecCopy"},
        {ecPaste, "ecPaste"},
        {ecScrollUp, "ecScrollUp"},
        {ecScrollDown, "ecScrollDown"},
        {ecScrollLeft, "ecScrollLeft"},
        {ecScrollRight, "ecScrollRight"},
        {ecInsertMode, "ecInsertMode"},
        {ecOverwriteMode, "ecOverwriteMode"},
        {ecToggleMode, "ecToggleMode"},
        {ecBlockIndent, "ecBlockIndent"},
        {ecBlockUnindent, "ecBlockUnindent"},
        {ecTab, "ecTab"},
        {ecShiftTab, "ecShiftTab"},
        {ecMatchBracket, "ecMatchBracket"},
        {ecNormalSelect, "ecNormalSelect"},
        {ecColumnSelect, "ecColumnSelect"},
        {ecLineSelect, "ecLineSelect"},
        {ecUserFirst, "ecUserFirst"},
        {ecGotoMarker0, "ecGotoMarker0"},
        {ecGotoMarker0 + 1, "ecGotoMarker1"},
        {ecGotoMarker0 + 2, "ecGotoMarker2"},
        {ecGotoMarker0 + 3, "ecGotoMarker3"},
        {ecGotoMarker0 + 4, "ecGotoMarker4"},
        {ecGotoMarker0 + 5, "ecGotoMarker5"},
        {ecGotoMarker0 + 6, "ecGotoMarker6"},
        {ecGotoMarker0 + 7, "ecGotoMarker7"},
        {ecGotoMarker0 + 8, "ecGotoMarker8"},
        {ecGotoMarker9, "ecGotoMarker9"},
        {ecSetMarker0, "ecSetMarker0"},
        {ecSetMarker0 + 1, "ecSetMarker1"},
        {ecSetMarker0 + 2, "ecSetMarker2"},
        {ecSetMarker0 + 3, "ecSetMarker3"},
        {ecSetMarker0 + 4, "ecSetMarker4"},
        {ecSetMarker0 + 5, "ecSetMarker5"},
        {ecSetMarker0 + 6, "ecSetMarker6"},
        {ecSetMarker0 + 7, "ecSetMarker7"},
        {ecSetMarker0 + 8, "ecSetMarker8"},
        {ecSetMarker9, "ecSetMarker9"},
    };
    return map;
}

// A direct lookup over the table; it returns false for a number with no name.
bool EditorCommandToIdent(int command, QString& ident) { return IntToIdent(command, ident, EditorCommandIdents()); }

bool IdentToEditorCommand(const QString& ident, int& command)
{
    // IdentToInt writes an int32_t, so the value goes through a local. The caller's command is
    // left untouched when the name is unknown.
    int32_t value = 0;
    if (!IdentToInt(ident, value, EditorCommandIdents()))
        return false;
    command = value;
    return true;
}

QString EditorCommandName(TceEditorCommand command)
{
    // For example, ecUndo yields "ecUndo" and a user command 1005 yields "1005".
    QString name;
    if (!EditorCommandToIdent(command, name))
        name = QString::number(command);
    return name;
}

const TTypeInfo* TceEditorCommandTypeInfo()
{
    // The lambda runs once, on first use. idents points at the function-static table, which lives
    // for the rest of the program, so the pointer stays valid.
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.kind = TTypeKind::Integer;
        t.name = QStringLiteral("TceEditorCommand");
        t.minValue = 0;
        t.maxValue = 0xFFFF;
        t.idents = &EditorCommandIdents();
        return t;
    }();
    return &info;
}

}  // namespace lum
