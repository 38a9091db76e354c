/*
 * Builds the language menu and captions single menu items from translated texts. FillLanguageMenu
 * clears the menu and adds one action per entry from BuildLanguageMenu. Triggering an action calls
 * SelectLanguage with that action's code; a reported failure or any exception is shown to the
 * user.
 */
#include "document/ui/language_menu.h"

#include "framework/system/ui_services.h"

#include <QAction>
#include <QMenu>

namespace lum {

int FillLanguageMenu(QMenu* menu, int baseId, const QString& prefix)
{
    if (!menu)
        return 0;
    menu->clear();
    const QList<TLanguageMenuEntry> entries = BuildLanguageMenu(baseId, prefix);
    for (const TLanguageMenuEntry& entry : entries) {
        QAction* action = menu->addAction(entry.caption);
        action->setStatusTip(entry.hint);
        action->setData(entry.code);
        const QString code = entry.code;
        // The code and baseId are captured by value so each action keeps its own. The menu is the
        // connection's context, so the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu, [code, baseId] {
            try {
                QString error;
                if (!SelectLanguage(code, baseId, &error))
                    ShowException(error);
            } catch (...) {
                ShowCurrentException();
            }
        });
    }
    return static_cast<int>(entries.size());
}

void LngMenuItem(QAction* item, int id)
{
    if (!item)
        return;
    item->setText(LngText(id));
    // Each caption's status tip is the text with the next id after the caption's.
    item->setStatusTip(LngText(id + 1));
}

}  // namespace lum
