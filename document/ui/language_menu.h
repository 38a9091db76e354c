// The language menu: one action per language of the index file, captioned
// "&A English" and so on, its code as status tip. Choosing one applies the
// language; one whose text file cannot be loaded is said so and changes
// nothing.
#pragma once

#include "document/translation.h"

#include <QString>

class QAction;
class QMenu;

namespace lum {

// Replaces the menu's actions by the languages of "<prefix>.LNG"; none
// when there is no index file. Returns the number of languages.
int FillLanguageMenu(QMenu* menu, int baseId = kLanguageBaseId, const QString& prefix = QLatin1String(kLanguagePrefix));

// A menu item's caption from id and its status tip from id + 1.
void LngMenuItem(QAction* item, int id);

}  // namespace lum
