// The main window's command scheme: every user command is an item of the
// main menu whose Tag is the text id of its caption times 1000 plus its
// command number, and the command number is also the image index of its
// glyph. Speed buttons keep only the command number and borrow the rest from
// the item FindCommand finds; EnableCommandGroup switches items and buttons
// by the text id. The scheme makes the menus and items as components of the
// main window, so the window only owns them and walks over its components
// find them.
#pragma once

#include "designer/lum_form.h"
#include "framework/controls/menus.h"

#include <QString>

#include <bitset>
#include <functional>

namespace lum {

class TSpeedButtonItem;

// One command item: its component name, caption text id and command number.
struct TCommandDef {
    const char* name;
    int textId;
    int command;
};
// The 40 command items (35 commands, five items of command 0).
extern const TCommandDef kCommandDefs[40];

// The form commands design forms and the main window exchange; elements
// 21 to 29 are used.
using TFormCommands = std::bitset<256>;
TFormCommands AllFormCommands();
// The item groups (caption text ids) an element switches; none for 24.
std::vector<int> FormCommandGroups(int element);

// A group is a Tag's text id, the command its number.
inline int CommandGroup(int tag) { return tag / 1000; }
inline int CommandNumber(int tag) { return tag % 1000; }

class TCommandScheme {
public:
    // Makes MainMenu, MenuImages, the pop-ups menuSpeedBar, MenuVCL and
    // ElPopUpMenu and every item, all owned by owner and named as the
    // program's other parts know them; captions and tags come with InitLanguage.
    explicit TCommandScheme(TComponent* owner);

    TComponent* Owner() const { return owner_; }
    TMainMenu* MainMenu() const { return mainMenu_; }
    TImageList* MenuImages() const { return menuImages_; }
    TPopupMenu* MenuSpeedBar() const { return menuSpeedBar_; }
    TPopupMenu* MenuVCL() const { return menuVCL_; }
    TPopupMenu* ElPopUpMenu() const { return elPopUpMenu_; }
    // An item of the scheme by component name; nullptr when none.
    TMenuItem* Item(const QString& name) const;

    // Captions of top menus, commands and pop-ups from the language in
    // force; every command item's image index (its command, -1 for 0) and
    // Tag (text id x 1000 + command).
    void InitLanguage();

    // Every menu item of the owner whose group is group, and every tool button
    // whose Tag is group or whose group is group.
    void EnableCommandGroup(int group, bool enabled);
    // Reopen first, enabled exactly when there are recent reports; then the
    // groups of each element of commands.
    void UpdateCommands(const TFormCommands& commands, bool enabled, bool haveRecentReports);
    // The first item of a visible top menu, in menu order, whose command is
    // command: its Tag, click and enabled state. Nothing found (and command
    // 0, no command at all): no click, not enabled.
    TLumCommandInfo FindCommand(int command) const;
    // " (Ctrl+N)" for the command's item with a shortcut; empty otherwise.
    QString GetShortCutText(int command) const;
    // Every tool button of the owner with a group: hint = text group + 1,
    // with the shortcut when ShortCuts is on; ShowHint = SpeedHints.
    void SetSpeedHints();
    // One TSpeedButtonItem (owned by the owner) per visible command item of
    // a visible top menu, handed to add under the top menu's caption
    // without "&".
    void BuildSpeedBarCatalogue(const std::function<void(const QString& category, TSpeedButtonItem* item)>& add) const;

    // Fills the Language item with one entry per language of the index file
    // "Layout.LNG"; choosing one applies it and makes it the configured
    // language. The number of languages.
    int BuildLanguageItems();

    // Gives every command item without a click one that tells the user that
    // the command is not available in this version; the Save-all item beeps
    // and the help items say help is not installed.
    void SetDefaultHandlers();

private:
    TMenuItem* MakeItem(TMenuItem* parent, const QString& name, const QString& caption = {});

    TComponent* owner_;
    TMainMenu* mainMenu_;
    TImageList* menuImages_;
    TPopupMenu* menuSpeedBar_;
    TPopupMenu* menuVCL_;
    TPopupMenu* elPopUpMenu_;
};

// "<what>: not available in this version" (what without "&"), and the
// message box that says it, for a command whose window is not built yet.
QString NotAvailableText(const QString& what);
void TellNotAvailable(const QString& what);

// Shows pop-up menus through the UI services (a scripted test answers
// them): the visible items with their check marks; the chosen one clicked.
TPopupPresenter UiServicesPopupPresenter();
void UsePopupMenusThroughUiServices();

}  // namespace lum
