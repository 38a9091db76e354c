// Editor colour settings kept by other editors in the settings store, read
// into a token style. Two forms exist: one string of seven fields, and a key
// of seven values. Both answer false, and change nothing, when the setting
// is incomplete or damaged; no registry error escapes them.
#pragma once

#include "codeedit/highlighter.h"

#include <array>
#include <optional>

namespace lum {

// The sixteen colours a stored colour index names.
const std::array<TColor, 16>& ColorIndexTable();
// The colour of an index: nothing outside 0..15.
std::optional<TColor> ColorFromIndex(int index);
// The colour of an index text: nothing for a non-number or one outside 0..15.
std::optional<TColor> ColorFromIndexText(const QString& text);

// Old form: value valueName of key holds "a,b,styles,defaultFg,defaultBg,fg,bg"
// (styles holds B, I, U; "1" means the default colour; fg and bg index the
// table).
bool ReadOldFormColorSetting(const QString& key, const QString& valueName, TceHighLightAttributes& attr);
// New form: key\settingName holds "Foreground Color", "Background Color"
// (indexes), "Bold", "Italic", "Underline", "Default Foreground" and
// "Default Background" (true unless "FALSE" or "0").
bool ReadNewFormColorSetting(const QString& key, const QString& settingName, TceHighLightAttributes& attr);

}  // namespace lum
