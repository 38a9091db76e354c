// The code editor's option sets, modes and notifications.
#pragma once

#include "framework/controls/control_window.h"
#include "framework/core/colors.h"
#include "framework/core/events.h"
#include "framework/core/type_info.h"
#include "framework/graphics/geometry.h"

namespace lum {

class TCanvas;
class TStrings;

LUM_ENUM(TceEditorOption, ceoAutoIndent, ceoDragDropEditing, ceoDropFiles, ceoHalfPageScroll, ceoNoCaret,
         ceoNoSelection, ceoScrollPastEol, ceoShowScrollHint, ceoTabsToSpaces, ceoSmartTabs)
using TceEditorOptions = TSet<TceEditorOption>;
// ceoAutoIndent, ceoDragDropEditing, ceoScrollPastEol, ceoShowScrollHint,
// ceoTabsToSpaces and ceoSmartTabs: the value 963.
constexpr TceEditorOptions kDefaultEditorOptions{ceoAutoIndent,     ceoDragDropEditing, ceoScrollPastEol,
                                                 ceoShowScrollHint, ceoTabsToSpaces,    ceoSmartTabs};

// Stream, rectangle between two columns, whole lines: the order is the mode
// byte of a copied block.
LUM_ENUM(TSelectionMode, smNormal, smColumn, smLine)
LUM_ENUM(TCaretType, ctVerticalLine, ctHorizontalLine, ctHalfBlock, ctBlock)

// What changed, as bits 2 to 128; scAll (bit 1) is never reported alone.
LUM_ENUM(TceStatusChange, scAll, scCaretX, scCaretY, scLeftChar, scTopLine, scInsertMode, scCanUndo, scSelection)
using TceStatusChanges = TSet<TceStatusChange>;

// The editor's command numbers; their names and values come with the key
// bindings.
using TceEditorCommand = uint16_t;

class TMark;

using TStatusChangeEvent = TEvent<void(TObject* sender, TceStatusChanges changes)>;
using TDropFilesEvent = TEvent<void(TObject* sender, int x, int y, TStrings* files)>;
using TGutterClickEvent = TEvent<void(TObject* sender, int x, int y, int line, TMark* mark)>;
using TPaintEvent = TEvent<void(TObject* sender, TCanvas* canvas)>;
using TPlaceMarkEvent = TEvent<void(TObject* sender, TMark*& mark)>;
using TPrintStatusEvent = TEvent<void(TObject* sender, int status, int pageNumber, bool& abort)>;
using TProcessCommandEvent = TEvent<void(TObject* sender, TceEditorCommand& command, QChar& aChar, void* data)>;
using TReplaceTextEvent =
    TEvent<void(TObject* sender, const QString& search, const QString& replace, int line, int column, int& action)>;
using TSpecialLineColorsEvent = TEvent<void(TObject* sender, int line, bool& special, TColor& fg, TColor& bg)>;

}  // namespace lum
