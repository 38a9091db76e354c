// Keyboard shortcuts as one 16-bit value: the virtual key in the low byte,
// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 is none. Menus and key bindings
// store them this way and show them as "Ctrl+C", "Shift+Ins", "PgDn".
#pragma once

#include "framework/controls/messages.h"

#include <QString>

#include <cstdint>

namespace lum {

using TShortCut = uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// Only Shift, Ctrl and Alt of shift count; a key above 255 gives 0.
TShortCut ShortCut(uint16_t key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift);

// The modifiers as "Shift+", "Ctrl+", "Alt+" (in that order) before the key's
// name; empty for 0 and for a key without a name.
QString ShortCutToText(TShortCut shortCut);
// The modifiers in any order and any case, then a key name; 0 when the text
// names no key.
TShortCut TextToShortCut(const QString& text);

// The published type of shortcut properties (streamed as numbers).
const TTypeInfo* TShortCutTypeInfo();

}  // namespace lum
