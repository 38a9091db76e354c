// The program's own texts by number: what every translatable text reads
// until a language file replaces it (translation.h). Numbers from 33000
// are the user-interface texts; a control's caption is text n and its hint
// text n + 1.
#pragma once

#include <QString>

namespace lum {

// The built-in text of a number; empty for a number the program has no
// text for.
QString BuiltinText(int id);

// The common buttons of every dialog.
inline constexpr int kTextOk = 33264;
inline constexpr int kTextCancel = 33266;
inline constexpr int kTextHelp = 33268;

}  // namespace lum
