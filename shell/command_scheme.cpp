/*
 * Builds the main window's menus and popup menus from fixed tables, then drives them through each
 * item's tag. InitLanguage sets a command item's tag to textId * 1000 + command. Enabling, hints,
 * lookup by command number and the speed-bar catalogue all compare the tag's group and command
 * with those table values. The constructor has to run first, because every lookup goes through the
 * items it creates under owner_. InitLanguage must run before anything reads tags.
 * SetDefaultHandlers only fills items that still have no OnClick.
 */
#include "shell/command_scheme.h"

#include "designer/speed_button_item.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/controls/tool_bar.h"
#include "framework/system/ui_services.h"

namespace lum {

// Each row holds an item name, its text id and its command number. The text id is also the group
// that enabling and hints compare against. The command number is the image index, and 0 means no
// glyph. Every name here must be an item that the constructor builds.
const TCommandDef kCommandDefs[40] = {
    {"miNew", 33045, 1},
    {"miNewDM", 33047, 2},
    {"miWizard", 33049, 3},
    {"miOpen", 33051, 4},
    {"miReOpen", 33053, 5},
    {"miSave", 33055, 6},
    {"miSaveAs", 33057, 7},
    {"miSaveAsDFM", 33059, 35},
    {"miSaveAll", 33061, 8},
    {"miClose", 33063, 9},
    {"miCloseAll", 33065, 10},
    {"miPreview", 33067, 12},
    {"miPrint", 33069, 11},
    {"miExit", 33073, 13},
    {"miUndo", 33077, 14},
    {"miRedo", 33079, 15},
    {"miCut", 33081, 16},
    {"miCopy", 33083, 17},
    {"miPaste", 33085, 18},
    {"miDelete", 33087, 19},
    {"miSentToBack", 33089, 20},
    {"miBringToFront", 33091, 21},
    {"miZoomIn", 33093, 22},
    {"miZoomOut", 33095, 23},
    {"miTables", 33103, 24},
    {"miWList", 33105, 25},
    {"miAlignmentPalette", 33107, 26},
    {"miComponentEditor", 33109, 0},
    {"miComponentBar", 33111, 0},
    {"miReportManager", 33113, 27},
    {"miConfiguration", 33117, 28},
    {"miToolsSpeedbar", 33119, 29},
    {"miPalette", 33121, 0},
    {"miRptSetup", 33123, 30},
    {"miNewReport", 33125, 31},
    {"miEtiketManager", 33129, 36},
    {"miLanguage", 33133, 33},
    {"miAssociate", 33135, 0},
    {"miContents", 33141, 34},
    {"miAbout", 33143, 0},
};

namespace {

// The main menu as the user sees it: top menus in order, "-" a separator.
// The printer setup and the export settings items are commands without a
// number (no glyph, no speed button).
struct TTopMenuDef {
    const char* name;
    int textId;
    std::vector<const char*> items;
};

const std::vector<TTopMenuDef>& TopMenus()
{
    // Items are created in this order, so this is the order on screen. Names that also appear in
    // kCommandDefs get their caption from InitLanguage, and the others get theirs from
    // FixedCaption.
    static const std::vector<TTopMenuDef> menus = {
        {"miFile", 33043, {"miNew",     "miNewDM", "miWizard",       "-",          "miOpen",
                           "miReOpen",  "-",       "miSave",         "miSaveAs",   "miSaveAsDFM",
                           "miSaveAll", "-",       "miClose",        "miCloseAll", "-",
                           "miPreview", "miPrint", "miPrinterSetup", "-",          "miExit"}},
        {"miEdit",
         33075,
         {"miUndo", "miRedo", "miCut", "miCopy", "miPaste", "miDelete", "-", "miSentToBack", "miBringToFront", "-",
          "miZoomIn", "miZoomOut"}},
        {"miView",
         33101,
         {"miTables", "miWList", "miAlignmentPalette", "miComponentEditor", "miComponentBar", "miReportManager"}},
        {"miTools",
         33115,
         {"miConfiguration", "miToolsSpeedbar", "miPalette", "-", "miRptSetup", "miNewReport", "miEtiketManager", "-",
          "KestrinFilters1"}},
        {"miExtra", 33131, {"miLanguage", "miAssociate"}},
        {"miHelp", 33137, {"miContents", "-", "miAbout"}},
    };
    return menus;
}

// Captions of the items that have no text of their own.
const char* FixedCaption(const QString& name)
{
    if (name == QLatin1String("miPrinterSetup"))
        return "P&rinter setup...";
    if (name == QLatin1String("KestrinFilters1"))
        return "Kestrin Filters";
    return nullptr;
}

struct TShortCutDef {
    const char* name;
    TShortCut shortCut;
};
constexpr TShortCutDef kShortCuts[] = {
    {"miNew", scCtrl | 'N'}, {"miOpen", scCtrl | 'O'}, {"miSave", scCtrl | 'S'},  {"miPrint", scCtrl | 'P'},
    {"miCut", scCtrl | 'X'}, {"miCopy", scCtrl | 'C'}, {"miPaste", scCtrl | 'V'},
};

// Present for the scheme but not shown.
constexpr const char* kHiddenItems[] = {"miUndo",         "miRedo",    "miComponentEditor",
                                        "miComponentBar", "miSpdHide", "miVCLHide"};

struct TPopupItemDef {
    const char* name;
    int textId;
};

QString WithoutAmpersands(QString text) { return text.remove(u'&'); }

// The item is bound, not taken from the sender: a speed button that borrows
// the handler is the sender then, and must say the same as the item.
TNotifyEvent MessageHandler(TMenuItem* item, const std::function<QString(TMenuItem*)>& text)
{
    // A weak reference, so a click that arrives after the item was freed shows nothing.
    TWeak<TMenuItem> bound = item;
    return TNotifyEvent::FromFunction([bound, text](TObject*) {
        if (TMenuItem* said = bound.Get())
            Ui().MessageBox(text(said), LngText(33000), MB_OK | MB_ICONINFORMATION);
    });
}

}  // namespace

TFormCommands AllFormCommands()
{
    TFormCommands commands;
    // Marks elements 21 to 29. Element 24 maps to no group in FormCommandGroups, so setting it
    // changes nothing.
    for (int element = 21; element <= 29; ++element)
        commands.set(static_cast<size_t>(element));
    return commands;
}

// The groups are text ids of rows in kCommandDefs, and an element without a case gives an empty
// list that enables nothing.
std::vector<int> FormCommandGroups(int element)
{
    switch (element) {
    case 21: return {33055};         // miSave
    case 22: return {33057};         // miSaveAs
    case 23: return {33063};         // miClose
    case 25: return {33069};         // miPrint
    case 26: return {33067};         // miPreview
    case 27: return {33103, 33059};  // miTables, miSaveAsDFM
    case 28: return {33093, 33095};  // miZoomIn, miZoomOut
    case 29: return {33123};         // miRptSetup
    default: return {};
    }
}

TCommandScheme::TCommandScheme(TComponent* owner)
    : owner_(owner), mainMenu_(new TMainMenu(owner)), menuImages_(new TImageList(owner)),
      menuSpeedBar_(new TPopupMenu(owner)), menuVCL_(new TPopupMenu(owner)), elPopUpMenu_(new TPopupMenu(owner))
{
    mainMenu_->SetName(QStringLiteral("MainMenu"));
    menuImages_->SetName(QStringLiteral("MenuImages"));
    menuSpeedBar_->SetName(QStringLiteral("menuSpeedBar"));
    menuVCL_->SetName(QStringLiteral("MenuVCL"));
    elPopUpMenu_->SetName(QStringLiteral("ElPopUpMenu"));
    mainMenu_->SetImages(menuImages_);

    for (const TTopMenuDef& top : TopMenus()) {
        TMenuItem* topItem = MakeItem(mainMenu_->Items(), QLatin1String(top.name));
        for (const char* name : top.items) {
            const QString itemName = QLatin1String(name);
            if (itemName == QLatin1String("-"))
                MakeItem(topItem, {}, QStringLiteral("-"));
            else
                MakeItem(topItem, itemName, QLatin1String(FixedCaption(itemName)));
        }
    }
    // These popup items start without captions, and InitLanguage gives them their text.
    for (const char* name : {"miSpdHints", "miSpdHide", "miSpdHelp", "miSpdProperties"})
        MakeItem(menuSpeedBar_->Items(), QLatin1String(name));
    for (const char* name : {"miVCLHints", "miVCLHide", "miVCLHelp", "miVCLProperties"})
        MakeItem(menuVCL_->Items(), QLatin1String(name));
    for (const char* name : {"FirstElement", "Front", "Back"})
        MakeItem(elPopUpMenu_->Items(), QLatin1String(name));

    for (const TShortCutDef& s : kShortCuts)
        Item(QLatin1String(s.name))->SetShortCut(s.shortCut);
    for (const char* name : kHiddenItems)
        Item(QLatin1String(name))->SetVisible(false);
    // Shown only when a control was right-clicked.
    Item(QStringLiteral("FirstElement"))->SetVisible(false);
}

TMenuItem* TCommandScheme::MakeItem(TMenuItem* parent, const QString& name, const QString& caption)
{
    // Every item is owned by owner_, whatever its parent, which is what lets Item find any of them
    // by name through owner_->FindComponent.
    auto* item = new TMenuItem(owner_);
    if (!name.isEmpty())
        item->SetName(name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

TMenuItem* TCommandScheme::Item(const QString& name) const
{
    // Null when no component has the name or it is not a menu item. Most callers here use the
    // result directly, so the names they pass must exist.
    return dynamic_cast<TMenuItem*>(owner_->FindComponent(name));
}

void TCommandScheme::InitLanguage()
{
    for (const TTopMenuDef& top : TopMenus())
        Item(QLatin1String(top.name))->SetCaption(LngText(top.textId));
    for (const TCommandDef& def : kCommandDefs) {
        TMenuItem* item = Item(QLatin1String(def.name));
        item->SetCaption(LngText(def.textId));
        // Command 0 gives image index -1, meaning no image. Example: miSaveAsDFM gets image 35 and
        // tag 33059 * 1000 + 35 = 33059035.
        item->SetImageIndex(def.command == 0 ? -1 : def.command);
        item->SetTag(def.textId * 1000 + def.command);
    }
    static const TPopupItemDef kPopupTexts[] = {
        {"miSpdHints", 33147},   {"miSpdHide", 33149}, {"miSpdHelp", 33151}, {"miSpdProperties", 33153},
        {"miVCLHints", 33147},   {"miVCLHide", 33149}, {"miVCLHelp", 33151}, {"miVCLProperties", 33153},
        {"FirstElement", 33097}, {"Back", 33089},      {"Front", 33091},
    };
    for (const TPopupItemDef& p : kPopupTexts)
        Item(QLatin1String(p.name))->SetCaption(LngText(p.textId));
}

void TCommandScheme::EnableCommandGroup(int group, bool enabled)
{
    for (TComponent* c : owner_->ComponentList()) {
        if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            // Menu items match on the group inside their tag. Tool buttons also match when their
            // whole tag equals the group, which covers a button tagged with a bare text id.
            if (CommandGroup(item->Tag()) == group)
                item->SetEnabled(enabled);
        } else if (auto* button = dynamic_cast<TToolButton*>(c)) {
            if (button->Tag() == group || CommandGroup(button->Tag()) == group)
                button->SetEnabled(enabled);
        }
    }
}

void TCommandScheme::UpdateCommands(const TFormCommands& commands, bool enabled, bool haveRecentReports)
{
    // The reopen group, 33053, follows only haveRecentReports, whatever enabled says.
    EnableCommandGroup(33053, haveRecentReports);
    for (int element = 0; element < static_cast<int>(commands.size()); ++element)
        if (commands.test(static_cast<size_t>(element)))
            for (int group : FormCommandGroups(element))
                EnableCommandGroup(group, enabled);
}

namespace {

// The first command item of a visible top menu with the command number.
TMenuItem* FindCommandItem(const TMainMenu* menu, int command)
{
    // Command 0 marks every item without a glyph and several rows share it, so it is never looked
    // up.
    if (command <= 0)
        return nullptr;
    const TMenuItem* root = menu->Items();
    // Only the first level under a visible top menu is searched. An item that is itself hidden,
    // such as miUndo, can still be found because only the top menu's visibility is checked.
    for (int t = 0; t < root->Count(); ++t) {
        const TMenuItem* top = root->Items(t);
        if (!top->Visible())
            continue;
        for (int i = 0; i < top->Count(); ++i)
            if (CommandNumber(top->Items(i)->Tag()) == command)
                return top->Items(i);
    }
    return nullptr;
}

}  // namespace

TLumCommandInfo TCommandScheme::FindCommand(int command) const
{
    const TMenuItem* item = FindCommandItem(mainMenu_, command);
    if (!item)
        return {};
    // With no matching item the result is a default-constructed info.
    return {item->Tag(), item->OnClick, item->Enabled()};
}

QString TCommandScheme::GetShortCutText(int command) const
{
    const TMenuItem* item = FindCommandItem(mainMenu_, command);
    if (!item || item->ShortCut() == scNone)
        return {};
    // Example: an item with Ctrl+S gives " (Ctrl+S)", ready to append to a hint.
    return QStringLiteral(" (") + ShortCutToText(item->ShortCut()) + u')';
}

void TCommandScheme::SetSpeedHints()
{
    const TProgramSettings& settings = ProgramSettings();
    for (TComponent* c : owner_->ComponentList()) {
        auto* button = dynamic_cast<TToolButton*>(c);
        if (!button)
            continue;
        // Buttons whose tag holds no group keep their hint. The hint text id is the group plus
        // one, so miSave's group 33055 shows text 33056.
        const int group = CommandGroup(button->Tag());
        if (group <= 0)
            continue;
        QString hint = LngText(group + 1);
        if (settings.shortCuts)
            hint += GetShortCutText(CommandNumber(button->Tag()));
        button->SetHint(hint);
        button->SetShowHint(settings.speedHints);
    }
}

void TCommandScheme::BuildSpeedBarCatalogue(
    const std::function<void(const QString& category, TSpeedButtonItem* item)>& add) const
{
    const TMenuItem* root = mainMenu_->Items();
    for (int t = 0; t < root->Count(); ++t) {
        const TMenuItem* top = root->Items(t);
        if (!top->Visible())
            continue;
        const QString category = WithoutAmpersands(top->Caption());
        for (int i = 0; i < top->Count(); ++i) {
            const TMenuItem* item = top->Items(i);
            // Hidden items, separators and items with command 0 are skipped, so miUndo (hidden)
            // and miAbout (command 0) never enter the catalogue.
            if (!item->Visible() || item->IsLine() || CommandNumber(item->Tag()) <= 0)
                continue;
            // Each entry is owned by owner_ and shares the item's OnClick, so a speed button made
            // from it does what the menu item does. Its text id is the same group value.
            auto* entry = new TSpeedButtonItem(owner_);
            entry->SetCommand(CommandNumber(item->Tag()));
            entry->SetGroup(CommandGroup(item->Tag()));
            entry->SetTextId(CommandGroup(item->Tag()));
            entry->SetImageIndex(item->ImageIndex());
            entry->OnClick = item->OnClick;
            add(category, entry);
        }
    }
}

void TCommandScheme::SetDefaultHandlers()
{
    const auto notAvailable = [](TMenuItem* item) { return NotAvailableText(item->Caption()); };
    const auto noHelp = [](TMenuItem*) { return QStringLiteral("Help is not installed."); };
    const auto setIfEmpty = [this](const char* name, const std::function<QString(TMenuItem*)>& text) {
        TMenuItem* item = Item(QLatin1String(name));
        if (item && !item->OnClick)
            item->OnClick = MessageHandler(item, text);
    };
    // This is set before the kCommandDefs loop below. Otherwise miSaveAll would already hold the
    // not-available message, and this beep would never be installed.
    if (TMenuItem* saveAll = Item(QStringLiteral("miSaveAll")); saveAll && !saveAll->OnClick)
        saveAll->OnClick = TNotifyEvent::FromFunction([](TObject*) { Ui().Beep(); });
    // The help items are filled before the kCommandDefs loop, so miContents says help is not
    // installed rather than not available.
    for (const char* name : {"miContents", "miSpdHelp", "miVCLHelp"})
        setIfEmpty(name, noHelp);
    for (const TCommandDef& def : kCommandDefs)
        setIfEmpty(def.name, notAvailable);
    for (const char* name :
         {"miPrinterSetup", "KestrinFilters1", "miSpdProperties", "miVCLProperties", "FirstElement", "Front", "Back"})
        setIfEmpty(name, notAvailable);
}

QString NotAvailableText(const QString& what)
{
    // Accelerator ampersands are dropped, so "&Save" gives "Save: not available in this version".
    return WithoutAmpersands(what) + QStringLiteral(": not available in this version");
}

void TellNotAvailable(const QString& what)
{
    Ui().MessageBox(NotAvailableText(what), LngText(33000), MB_OK | MB_ICONINFORMATION);
}

int TCommandScheme::BuildLanguageItems()
{
    TMenuItem* language = Item(QStringLiteral("miLanguage"));
    // Filled apart from its menu, which then hears of one change instead of
    // one per entry (each makes the shown menu anew).
    TMenuItem* parent = language->Parent();
    // The position is remembered so that the item goes back exactly where it was.
    const int at = parent ? parent->IndexOf(language) : -1;
    if (parent)
        parent->Remove(language);
    // Clear drops the entries of an earlier build, so calling this again does not duplicate them.
    language->Clear();
    const QList<TLanguageMenuEntry> entries = BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    for (const TLanguageMenuEntry& entry : entries) {
        TMenuItem* item = MakeItem(language, {}, entry.caption);
        item->SetHint(entry.hint);
        const QString code = entry.code;
        // The code is captured by value. The setting is stored only after SelectLanguage succeeds;
        // otherwise its error text is shown and the setting stays as it was.
        item->OnClick = TNotifyEvent::FromFunction([code](TObject*) {
            QString error;
            if (SelectLanguage(code, kLanguageBaseId, &error))
                ProgramSettings().language = code;
            else
                Ui().MessageBox(error, LngText(33000), MB_OK | MB_ICONERROR);
        });
    }
    if (parent)
        parent->Insert(at, language);
    return static_cast<int>(entries.size());
}

TPopupPresenter UiServicesPopupPresenter()
{
    return [](TPopupMenu* menu, int x, int y) {
        QList<TPopupItem> shown;
        std::vector<TMenuItem*> items;
        const TMenuItem* root = menu->Items();
        for (int i = 0; i < root->Count(); ++i) {
            TMenuItem* item = root->Items(i);
            // Only visible top-level items are offered. items keeps the same order as shown, so
            // the index returned by the UI maps back to the right item. A menu with nothing
            // visible shows nothing.
            if (!item->Visible())
                continue;
            shown.append({item->Caption(), item->Enabled(), item->Checked()});
            items.push_back(item);
        }
        if (items.empty())
            return;
        const int chosen = Ui().PopupMenu(shown, QPoint(x, y));
        // A choice outside the list clicks nothing.
        if (chosen >= 0 && chosen < static_cast<int>(items.size()))
            items[static_cast<size_t>(chosen)]->Click();
    };
}

// Replaces the shared presenter, so every popup menu shown afterwards goes through Ui().
void UsePopupMenusThroughUiServices() { PopupPresenter() = UiServicesPopupPresenter(); }

}  // namespace lum
