// The editor's command numbers. Every selecting movement is its plain
// movement plus 100; numbers from ecUserFirst up are the user's own and only
// reach OnProcessUserCommand. Stored key bindings carry the names of these
// numbers; a number without a name is stored as the number.
#pragma once

#include "codeedit/edit_types.h"
#include "framework/core/type_info.h"

namespace lum {

constexpr TceEditorCommand ecNone = 0;
constexpr TceEditorCommand ecLeft = 1, ecRight = 2, ecUp = 3, ecDown = 4, ecWordLeft = 5, ecWordRight = 6,
                           ecLineStart = 7, ecLineEnd = 8, ecPageUp = 9, ecPageDown = 10, ecPageLeft = 11,
                           ecPageRight = 12, ecPageTop = 13, ecPageBottom = 14, ecEditorTop = 15, ecEditorBottom = 16,
                           ecGotoXY = 17;
constexpr TceEditorCommand ecSelection = 100;  // added to a movement, it selects
constexpr TceEditorCommand ecSelLeft = 101, ecSelRight = 102, ecSelUp = 103, ecSelDown = 104, ecSelWordLeft = 105,
                           ecSelWordRight = 106, ecSelLineStart = 107, ecSelLineEnd = 108, ecSelPageUp = 109,
                           ecSelPageDown = 110, ecSelPageLeft = 111, ecSelPageRight = 112, ecSelPageTop = 113,
                           ecSelPageBottom = 114, ecSelEditorTop = 115, ecSelEditorBottom = 116, ecSelGotoXY = 117,
                           ecSelectAll = 199;
constexpr TceEditorCommand ecDeleteLastChar = 401, ecDeleteChar = 402, ecDeleteWord = 403, ecDeleteLastWord = 404,
                           ecDeleteBOL = 405, ecDeleteEOL = 406, ecDeleteLine = 407, ecClearAll = 408,
                           ecLineBreak = 409, ecInsertLine = 410, ecChar = 411, ecImeStr = 500;
constexpr TceEditorCommand ecUndo = 601, ecRedo = 602, ecCut = 603, ecCopy = 604, ecPaste = 605, ecScrollUp = 606,
                           ecScrollDown = 607, ecScrollLeft = 608, ecScrollRight = 609, ecInsertMode = 610,
                           ecOverwriteMode = 611, ecToggleMode = 612, ecBlockIndent = 613, ecBlockUnindent = 614,
                           ecNormalSelect = 615, ecColumnSelect = 616, ecLineSelect = 617, ecTab = 618,
                           ecShiftTab = 619, ecMatchBracket = 620;
constexpr TceEditorCommand ecGotoMarker0 = 701, ecGotoMarker9 = 710;
constexpr TceEditorCommand ecSetMarker0 = 751, ecSetMarker9 = 760;
constexpr TceEditorCommand ecUserFirst = 1001;

// The 89 named commands in their table order.
const TIdentMap& EditorCommandIdents();
// Name <-> number over that table; false when there is none.
bool EditorCommandToIdent(int command, QString& ident);
bool IdentToEditorCommand(const QString& ident, int& command);
// The command's name, or its decimal number when it has none.
QString EditorCommandName(TceEditorCommand command);

// The published type of command properties: streamed by name, a number
// without a name as the number.
const TTypeInfo* TceEditorCommandTypeInfo();

}  // namespace lum
