// The main window as the program makes it, offscreen with a scripted user:
// its parts, the speed bars from the store, command enabling with and
// without a design form, the handlers that only speak, the placement and
// auto-hide rules, the command line's files and the shut-down sequence.
#include "shell/ui/main_window.h"

#include "designer/ui/lum_design.h"
#include "designer/ui/panel_manager.h"
#include "designer/ui/speed_panel.h"
#include "document/data_module.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "engine/printables/custom_label.h"
#include "engine/printables/printable.h"
#include "export/ui/export_settings_window.h"
#include "framework/controls/menus.h"
#include "framework/controls/messages.h"
#include "framework/controls/tool_bar.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"
#include "framework/system/registry.h"
#include "framework/system/scripted_services.h"
#include "framework/system/settings_store.h"
#include "shell/configuration.h"
#include "shell/speed_bar_store.h"
#include "shell/ui/desktop_start_up.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace lum {
namespace {

const QString kSample = QStringLiteral(LUM_SOURCE_DIR "/samples/customer_list.LMT");

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpDesktop();
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
        // A first run: nothing of an earlier test in the store.
        TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
        ini.EraseSection(QStringLiteral("SpeedBars"));
        ini.EraseSection(QStringLiteral("Config"));
        main_ = new TfrmLumeno(Application());
        window_ = main_->Window();
        main_->LoadConfig();
    }
    void TearDown() override
    {
        if (main_) {
            main_->Free();
            delete window_;
        }
        FreeApplication();
        scope_.reset();
    }

    TMenuItem* Item(const char* name) const { return main_->Item(QLatin1String(name)); }
    // The speed button of a command, on any bar.
    TToolButton* Button(int command) const
    {
        for (TMSpeedPanel* panel : SpeedPanelsOf(main_))
            for (TToolButton* b : panel->ToolBar()->Buttons())
                if (!b->IsSeparator() && b->ImageIndex() == command)
                    return b;
        return nullptr;
    }
    TfrmLumDesign* OpenSample()
    {
        auto* form = new TfrmLumDesign(Application());
        EXPECT_TRUE(form->LoadFromFile(kSample));
        // Shown and active, as the user sees it.
        form->ShowForm();
        QCoreApplication::processEvents();
        return form;
    }

    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    TfrmLumeno* main_ = nullptr;
    QPointer<TLumenoWindow> window_;
};

TEST_F(MainWindowTest, HasThePartsOtherPartsName)
{
    for (const char* name : {"MainMenu", "MenuImages", "menuSpeedBar", "MenuVCL", "ElPopUpMenu", "miLanguage"})
        EXPECT_NE(main_->FindComponent(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(main_->PanelManager()->objectName(), QStringLiteral("PanelManager"));
    EXPECT_EQ(main_->ComponentBarPanel()->Name(), QStringLiteral("mpVCL"));
    EXPECT_EQ(main_->EditorPanel()->Name(), QStringLiteral("pnlEditors"));
    EXPECT_GT(main_->VCLPages()->count(), 0);
    EXPECT_TRUE(main_->NoControlsLabel()->isVisibleTo(main_->EditorPanel()));
    EXPECT_EQ(main_->GetSpeedBarDockParent(), main_->PanelManager());

    // The menu bar shows the six top menus with their accelerators.
    QStringList tops;
    for (QAction* action : window_->menuBar()->actions())
        tops << action->text();
    EXPECT_EQ(tops, (QStringList{"&File", "&Edit", "&View", "&Tools", "E&xtra", "&Help"}));
    EXPECT_NE(main_->GetViewMenu(), nullptr);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("QReport Lumeno"));
}

// The property panel: its label speaks the language in force and shows while
// the panel holds no editors; an emptied panel shrinks; a floating panel's
// window follows its size.
TEST_F(MainWindowTest, ThePropertyPanelSaysWhenNothingIsSelected)
{
    QLabel* label = main_->NoControlsLabel();
    TMPanel* panel = main_->EditorPanel();
    EXPECT_EQ(label->text(), LngText(33155));
    EXPECT_EQ(label->text(), QStringLiteral("No controls selected"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSize(), 12);

    auto* editor = new QLabel(panel);
    main_->UpdatePropertyPanel();
    EXPECT_FALSE(label->isVisibleTo(panel));
    delete editor;
    main_->UpdatePropertyPanel();
    EXPECT_TRUE(label->isVisibleTo(panel));

    panel->resize(panel->width(), 90);
    main_->ClearPropertyPanel();
    EXPECT_EQ(panel->height(), 40);
    EXPECT_TRUE(label->isVisibleTo(panel));

    main_->PanelManager()->FloatPanel(panel, 300, 200);
    ASSERT_TRUE(panel->Floating());
    panel->resize(260, 120);
    main_->UpdatePropertyPanel();
    EXPECT_EQ(panel->FloatWindow()->size(), QSize(260, 120));
    main_->PanelManager()->DockPanel(panel, caHide);
}

// A key typed on a selected control that starts a value goes to the property
// panel's first edit box (depth first, past what is no edit box) and arrives
// there as typed; keys of the design form's own stay with it.
TEST_F(MainWindowTest, AValueTypedOnASelectedControlArrivesInThePropertyPanel)
{
    TfrmLumDesign* form = OpenSample();
    TControl* control = nullptr;
    for (TComponent* c : form->ComponentList())
        if ((control = dynamic_cast<TQRCustomLabel*>(c)))
            break;
    ASSERT_NE(control, nullptr);
    form->SelectControl(control);

    TMPanel* panel = main_->EditorPanel();
    auto* editor = new QWidget(panel);
    new QLabel(QStringLiteral("Caption"), editor);
    auto* row = new QWidget(editor);
    auto* first = new QLineEdit(row);
    auto* second = new QLineEdit(editor);
    TFormHost* host = TFormHost::For(form);
    ASSERT_NE(host, nullptr);
    const auto type = [&](int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QCoreApplication::sendEvent(host, &press);
        // The key is posted: it arrives once the event loop runs.
        for (int turn = 0; turn < 100 && !first->text().endsWith(text); ++turn)
            QCoreApplication::processEvents();
    };
    type(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(first->text(), QStringLiteral("a"));
    type(Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    type(Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"));
    EXPECT_EQ(first->text(), QStringLiteral("aB7"));
    EXPECT_EQ(second->text(), QString());
    EXPECT_FALSE(main_->NoControlsLabel()->isVisibleTo(panel)) << "the panel was refreshed first";

    // Numpad + zooms the design form; nothing reaches the panel.
    type(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    EXPECT_EQ(first->text(), QStringLiteral("aB7"));

    delete editor;
    EXPECT_FALSE(main_->HandKeyToPropertyPanel('C', TShiftState())) << "no edit box: nothing to hand to";
    form->Free();
}

// The speed bars and the component bar pop up the main window's own menus
// and draw their glyphs from its command images; a right click shows the
// hint settings as check marks, and Show hints switches the buttons' hints.
TEST_F(MainWindowTest, TheBarMenusShowTheHintSettingsChecked)
{
    auto* speedBarMenu = dynamic_cast<TPopupMenu*>(main_->FindComponent(QStringLiteral("menuSpeedBar")));
    auto* menuVCL = dynamic_cast<TPopupMenu*>(main_->FindComponent(QStringLiteral("MenuVCL")));
    auto* menuImages = dynamic_cast<TImageList*>(main_->FindComponent(QStringLiteral("MenuImages")));
    ASSERT_TRUE(speedBarMenu && menuVCL && menuImages);
    const std::vector<TMSpeedPanel*> bars = SpeedPanelsOf(main_);
    ASSERT_FALSE(bars.empty());
    for (TMSpeedPanel* bar : bars) {
        EXPECT_EQ(bar->PopUpMenu(), speedBarMenu);
        EXPECT_EQ(bar->ToolBar()->Images(), menuImages);
    }
    EXPECT_EQ(main_->ComponentBarPanel()->PopUpMenu(), menuVCL);
    EXPECT_EQ(main_->GetSpeedBarImages(), menuImages);
    EXPECT_EQ(menuImages->Width(), 24);
    EXPECT_FALSE(menuImages->Image(Item("miOpen")->ImageIndex()).isNull());

    const auto rightClick = [](QWidget* widget) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(widget, &event);
    };
    const auto shown = [this](size_t call) {
        QStringList captions;
        for (const TPopupItem& item : ui_->Popups().at(call).items)
            captions << item.caption + (item.checked ? QStringLiteral(" [x]") : QString());
        return captions;
    };
    ASSERT_TRUE(ProgramSettings().speedHints);
    ui_->QueuePopup(0);  // Show hints
    rightClick(bars[0]);
    EXPECT_EQ(shown(0), (QStringList{"Show hints [x]", "Help", "Properties"}));
    EXPECT_FALSE(ProgramSettings().speedHints);
    EXPECT_FALSE(Button(4)->ShowHint());
    EXPECT_FALSE(Item("miSpdHints")->Checked());

    // The check follows the setting as it stands when the menu opens.
    ui_->QueuePopup(-1);
    rightClick(bars[0]);
    EXPECT_EQ(shown(1), (QStringList{"Show hints", "Help", "Properties"}));
    ProgramSettings().speedHints = true;  // as the configuration dialog sets it
    ui_->QueuePopup(-1);
    rightClick(bars[0]);
    EXPECT_EQ(shown(2), (QStringList{"Show hints [x]", "Help", "Properties"}));
    main_->SetSpeedHints();
    EXPECT_TRUE(Item("miSpdHints")->Checked());
    EXPECT_TRUE(Button(4)->ShowHint());

    // The component bar's menu: its own hint setting, toggled by its item.
    const bool vclHints = ProgramSettings().vclShowHint;
    ui_->QueuePopup(0);
    rightClick(main_->ComponentBarPanel());
    EXPECT_EQ(ui_->Popups().at(3).items.at(0).checked, vclHints);
    EXPECT_EQ(ProgramSettings().vclShowHint, !vclHints);
    EXPECT_EQ(Item("miVCLHints")->Checked(), !vclHints);
}

// The design form's menu starts with the selection's items: whatever the
// last control's editor put above them is gone.
TEST_F(MainWindowTest, TheDesignMenuDropsTheLastControlsVerbs)
{
    TPopupMenu* menu = main_->GetDesignPopupMenu();
    TMenuItem* first = Item("FirstElement");
    auto* verb = new TMenuItem(menu);
    verb->SetCaption(QStringLiteral("Verb"));
    menu->Items()->Insert(0, verb);
    TWeak<TMenuItem> gone(verb);
    EXPECT_EQ(main_->GetDesignPopupMenu(), menu);
    EXPECT_FALSE(gone);
    ASSERT_EQ(menu->Items()->Count(), 3);
    EXPECT_EQ(menu->Items()->Items(0), first);
    EXPECT_TRUE(first->Visible());
}

TEST_F(MainWindowTest, AFirstRunGivesTheDefaultBarsWithTheirCommands)
{
    const std::vector<TSpeedBarState> bars = main_->SpeedBarStates();
    ASSERT_EQ(bars.size(), 3u);
    std::vector<int> file;
    for (const TSpeedBarButton& b : bars[0].buttons)
        file.push_back(b.imageIndex);
    EXPECT_EQ(file, (std::vector<int>{1, 2, 4, 6, 9, 5}));
    // Each button borrows the Tag and click of its command's item.
    TToolButton* open = Button(4);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Tag(), Item("miOpen")->Tag());
    EXPECT_FALSE(open->Hint().isEmpty());
    // One category per top menu, each with its commands.
    ASSERT_EQ(main_->SpeedBarCatalogue().size(), 6u);
    EXPECT_EQ(main_->SpeedBarCatalogue()[0].name, QStringLiteral("File"));
}

TEST_F(MainWindowTest, SpeedBarsComeBackAsSavedWithSeparatorsFourWide)
{
    std::vector<TSpeedBarState> bars = main_->SpeedBarStates();
    bars[0].buttons = {{sbkButton, 4, true}, {sbkSeparator, 0, true}, {sbkButton, 11, true}};
    bars[0].tabName = QStringLiteral("Mine");
    main_->ApplySpeedBarStates(bars);
    main_->SaveSpeedBars();

    // The store's bars rebuild the same panels, found by name.
    main_->ApplySpeedBarStates({});
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    main_->ApplySpeedBarStates(LoadSpeedBarStates(ini, {23, kStripRowHeight}));
    const std::vector<TSpeedBarState> again = main_->SpeedBarStates();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].tabName, QStringLiteral("Mine"));
    ASSERT_EQ(again[0].buttons.size(), 3u);
    EXPECT_EQ(again[0].buttons[1].kind, sbkSeparator);
    const std::vector<TToolButton*> buttons = SpeedPanelsOf(main_)[0]->ToolBar()->Buttons();
    EXPECT_EQ(buttons[1]->Width(), kSpeedSeparatorWidth);
    EXPECT_EQ(buttons[2]->Tag(), Item("miPrint")->Tag());
}

TEST_F(MainWindowTest, FormCommandsFollowTheActiveDesignForm)
{
    // No design form: the form commands and their buttons are off.
    for (const char* name : {"miSave", "miSaveAs", "miClose", "miPrint", "miPreview", "miZoomIn", "miTables"})
        EXPECT_FALSE(Item(name)->Enabled()) << name;
    EXPECT_TRUE(Item("miNew")->Enabled());
    ASSERT_NE(Button(6), nullptr);
    EXPECT_FALSE(Button(6)->Enabled());
    EXPECT_TRUE(Button(4)->Enabled());

    TfrmLumDesign* form = OpenSample();
    ASSERT_EQ(main_->ActiveDesignForm(), form);
    for (const char* name : {"miSave", "miSaveAs", "miClose", "miPrint", "miPreview", "miZoomIn", "miTables"})
        EXPECT_TRUE(Item(name)->Enabled()) << name;
    EXPECT_TRUE(Button(6)->Enabled());
    // The Reopen rule holds whatever the form commands say.
    EXPECT_FALSE(Item("miReOpen")->Enabled());
    EXPECT_EQ(window_->windowTitle(), main_->Caption());

    // Nothing selected: only Paste may be on, and only with a clipboard.
    main_->UpdateEditMenu();
    EXPECT_FALSE(Item("miCut")->Enabled());
    EXPECT_FALSE(Item("miDelete")->Enabled());

    form->Free();
    EXPECT_EQ(main_->ActiveDesignForm(), nullptr);
    EXPECT_FALSE(Item("miSave")->Enabled());
    EXPECT_FALSE(Button(6)->Enabled());
    // The closed report went onto the recent list: Reopen is on now.
    EXPECT_TRUE(Item("miReOpen")->Enabled());
}

TEST_F(MainWindowTest, CommandsWithoutTheirWindowsSaySoAndSaveAllBeeps)
{
    struct TCase {
        const char* item;
        QString message;
    };
    const TCase cases[] = {
        {"miNewDM", QStringLiteral("New data module: not available in this version")},
        {"miContents", QStringLiteral("Help is not installed.")},
    };
    for (const TCase& c : cases) {
        const int before = static_cast<int>(ui_->Messages().size());
        ui_->QueueMessageResult(IDOK);
        Item(c.item)->Click();
        ASSERT_EQ(ui_->Messages().size(), before + 1) << c.item;
        const QString text = ui_->Messages().back().text;
        if (c.message.startsWith(QStringLiteral("Help")))
            EXPECT_EQ(text, c.message);
        else
            EXPECT_TRUE(text.endsWith(QStringLiteral(": not available in this version"))) << qPrintable(text);
    }
    // The item keeps its Tag.
    EXPECT_EQ(Item("miNewDM")->Tag(), 33047 * 1000 + 2);
    const int beeps = ui_->BeepCount();
    Item("miSaveAll")->Click();
    EXPECT_EQ(ui_->BeepCount(), beeps + 1);
}

TEST_F(MainWindowTest, EditCommandsWorkOnTheActiveForm)
{
    TfrmLumDesign* form = OpenSample();
    TControl* control = nullptr;
    for (TComponent* c : form->ComponentList())
        if (auto* label = dynamic_cast<TQRCustomLabel*>(c)) {
            control = label;
            break;
        }
    ASSERT_NE(control, nullptr);
    TWeak<TControl> alive = control;
    form->SelectControl(control);
    main_->UpdateEditMenu();
    EXPECT_TRUE(Item("miDelete")->Enabled());
    EXPECT_TRUE(Item("miSentToBack")->Enabled());
    EXPECT_TRUE(Item("miCut")->Enabled());
    EXPECT_TRUE(Item("miCopy")->Enabled());
    TWinControl* band = control->Parent();
    const QString name = control->Name();

    // Paste follows what another program puts on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("object QRLabel9: TQRLabel\nend\n"));
    EXPECT_TRUE(Item("miPaste")->Enabled());
    QApplication::clipboard()->setText(QStringLiteral("plain words"));
    EXPECT_FALSE(Item("miPaste")->Enabled());

    // Cut keeps a copy on the clipboard; with the band selected Paste
    // brings the control back onto it.
    Item("miCut")->Click();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(form->IsModified());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("object ") + name + QStringLiteral(": ")));
    form->SelectControl(band);
    EXPECT_TRUE(Item("miPaste")->Enabled());
    Item("miPaste")->Click();
    auto* pasted = dynamic_cast<TControl*>(form->FindComponent(name));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Parent(), band);

    Item("miDelete")->Click();
    EXPECT_EQ(form->FindComponent(name), nullptr);
    EXPECT_FALSE(Item("miDelete")->Enabled());
    form->SetModifiedFlag(false);
    form->Free();
}

TEST_F(MainWindowTest, AutoHideKeepsTheWindowOnTopAndBringsItBack)
{
    window_->ShowStrip();
    EXPECT_EQ(window_->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowStaysOnTopHint);

    ProgramSettings().autoHide = true;
    main_->SetStayOnTop(true);
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window_->isVisible());
    window_->move(0, -40);
    main_->MouseEntered();
    EXPECT_EQ(window_->frameGeometry().top(), 0);

    // Without AutoHide the mouse leaves it where it is; activation does not.
    ProgramSettings().autoHide = false;
    main_->SetStayOnTop(false);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    window_->move(0, -40);
    main_->MouseEntered();
    EXPECT_EQ(window_->frameGeometry().top(), -40);
    main_->WindowActivated();
    EXPECT_EQ(window_->frameGeometry().top(), 0);
    EXPECT_EQ(window_->height(), main_->FixedHeight());
}

TEST_F(MainWindowTest, TheCommandLineOpensEachFileAndPostsItsRun)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.LMT"));
    const QString b = dir.filePath(QStringLiteral("b.LMT"));
    ASSERT_TRUE(QFile::copy(kSample, a));
    ASSERT_TRUE(QFile::copy(kSample, b));
    // With their data module beside them, so nothing of them is left out.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUM_SOURCE_DIR "/samples/lumeno_demo.LMD"),
                            dir.filePath(QStringLiteral("lumeno_demo.LMD"))));
    main_->FirstShow({a, QStringLiteral("/print"), dir.filePath(QStringLiteral("none.LMT")), b});
    EXPECT_EQ(main_->DesignForms().size(), 2u);
    EXPECT_EQ(main_->Runner().PendingRuns(), 2);
    // Only the first show reads the command line.
    main_->FirstShow({a});
    EXPECT_EQ(main_->DesignForms().size(), 2u);
}

TEST_F(MainWindowTest, SwitchesAloneOpenAndRunNothing)
{
    main_->FirstShow({QStringLiteral("/PREVIEW"), QStringLiteral("/PRINT")});
    EXPECT_TRUE(main_->DesignForms().empty());
    EXPECT_EQ(main_->Runner().PendingRuns(), 0);
}

// The close question asks the design forms last to first; one that refuses
// keeps the program and every form.
TEST_F(MainWindowTest, CloseQueryAsksLastToFirstAndARefusalKeepsTheProgram)
{
    std::vector<QString> asked;
    QString refuser;
    std::vector<TWeak<TfrmLumDesign>> forms;
    for (const char* name : {"First", "Second", "Third"}) {
        auto* form = new TfrmLumDesign(Application());
        form->SetName(QLatin1String(name));
        form->OnCloseQuery = TCloseQueryEvent::FromFunction([&asked, &refuser, form](TObject*, bool& canClose) {
            asked.push_back(form->Name());
            canClose = form->Name() != refuser;
        });
        forms.emplace_back(form);
    }
    refuser = QStringLiteral("Second");
    EXPECT_FALSE(main_->CloseQuery());
    EXPECT_EQ(asked, (std::vector<QString>{"Third", "Second"}));
    EXPECT_FALSE(forms[2]);
    EXPECT_TRUE(forms[1] && forms[0]);

    asked.clear();
    refuser.clear();
    EXPECT_TRUE(main_->CloseQuery());
    EXPECT_EQ(asked, (std::vector<QString>{"Second", "First"}));
    EXPECT_TRUE(main_->DesignForms().empty());
}

// The shut-down: the configuration saved first, then every long-lived window
// saves its settings (each while all of them still stand), then each is
// unregistered and freed, last to first, then the main window. A step that
// fails is shown and the others still run.
TEST_F(MainWindowTest, ShutDownSavesEveryWindowBeforeAnyIsFreed)
{
    main_->Free();
    delete window_;
    main_ = nullptr;

    std::vector<QString> events;
    std::vector<QPointer<QObject>> made;
    const auto form = [&](const char* name, bool failingSave = false) {
        const QString n = QLatin1String(name);
        return TLumenoProgram::TLongLivedForm{
            name,
            [&events, &made, n] {
                auto object = std::make_unique<QObject>();
                QObject::connect(object.get(), &QObject::destroyed, [&events, n] { events.push_back(n + " freed"); });
                made.emplace_back(object.get());
                events.push_back(QStringLiteral("made ") + n);
                return object;
            },
            [&events, &made, n, failingSave](QObject&) {
                const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
                const bool configSaved =
                    !ini.ReadString(QStringLiteral("Config"), QStringLiteral("FirstTime"), {}).isEmpty();
                const bool allStand = std::all_of(made.begin(), made.end(), [](const auto& o) { return !o.isNull(); });
                events.push_back(n + (configSaved && allStand ? " saved" : " saved too early"));
                if (failingSave)
                    throw EOSError(QStringLiteral("%1 could not be saved").arg(n));
            },
            [&events, n](QObject&) { events.push_back(n + " unregistered"); }};
    };
    ui_->QueueMessageResult(IDOK);
    {
        TLumenoProgram program({form("align"), form("setup", true), form("manager")});
        program.Start({});
        ASSERT_NE(program.Main(), nullptr);
        EXPECT_EQ(LumMainForm(), program.Main());
        EXPECT_TRUE(program.Main()->Window()->isVisible());
        program.ShutDown();
        EXPECT_EQ(LumMainForm(), nullptr);
    }
    EXPECT_EQ(events,
              (std::vector<QString>{"made align", "made setup", "made manager", "align saved", "setup saved",
                                    "manager saved", "manager unregistered", "manager freed", "setup unregistered",
                                    "setup freed", "align unregistered", "align freed"}));
    ASSERT_EQ(ui_->Messages().size(), 1);
    EXPECT_EQ(ui_->Messages()[0].text, QStringLiteral("setup could not be saved"));
}

// The program's own table: the export settings window's holder stands from
// start-up, and the window comes only when it is first shown.
TEST_F(MainWindowTest, TheProgramKeepsTheExportSettingsHolderNotItsWindow)
{
    const auto& table = TLumenoProgram::LongLivedForms();
    const auto entry = std::find_if(table.begin(), table.end(), [](const TLumenoProgram::TLongLivedForm& f) {
        return QLatin1String(f.name) == QLatin1String("ExportSettings");
    });
    ASSERT_NE(entry, table.end());
    std::unique_ptr<QObject> made = entry->create();
    auto* holder = dynamic_cast<TExportSettingsHolder*>(made.get());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Window(), nullptr);
}

// A command whose window is not built yet says so once and changes
// nothing, the same from its menu item as from a speed button that borrows
// the item's click (the button is the sender then).
TEST_F(MainWindowTest, ANotBuiltCommandSaysTheSameOnceFromButtonAndMenu)
{
    TfrmLumDesign* form = OpenSample();
    ASSERT_EQ(main_->ActiveDesignForm(), form);
    const struct {
        const char* item;
        int command;
        const char* message;
    } cases[] = {
        {"miTables", 24, "Tables: not available in this version"},
        {"miNewDM", 2, "New data module: not available in this version"},
    };
    const auto modules = [] {
        int n = 0;
        for (const TComponent* component : Application()->ComponentList())
            n += dynamic_cast<const TLumDataModule*>(component) != nullptr;
        return n;
    };
    const int modulesOfTheReport = modules();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto* button = new TToolButton(main_);
        button->SetImageIndex(c.command);
        button->OnClick = main_->FindCommand(c.command).onClick;
        for (const char* road : {"menu", "button"}) {
            SCOPED_TRACE(road);
            const int before = static_cast<int>(ui_->Messages().size());
            ui_->QueueMessageResult(IDOK);
            if (road == std::string("menu"))
                Item(c.item)->Click();
            else
                button->Click();
            ASSERT_EQ(ui_->Messages().size(), before + 1) << "said once";
            EXPECT_EQ(ui_->Messages().back().text, QLatin1String(c.message));
            EXPECT_EQ(modules(), modulesOfTheReport) << "no hidden data module";
            EXPECT_EQ(main_->CurrentRoot(), form);
        }
        button->Free();
    }
    form->SetModifiedFlag(false);
    form->Free();
}

// The window list, the settings of a right-clicked control and the palette
// configuration open their dialogs from their commands.
TEST_F(MainWindowTest, TheDesignDialogsOpenFromTheirCommands)
{
    TfrmLumDesign* form = OpenSample();
    auto* button = new TToolButton(main_);
    button->SetImageIndex(25);
    button->OnClick = main_->FindCommand(25).onClick;
    QStringList listed;
    for (int i = 0; i < 2; ++i)
        ui_->QueueQtDialog([&listed](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lbWindows"));
            listed << (list ? list->item(0)->text() : QStringLiteral("no list"));
            return static_cast<int>(QDialog::Rejected);
        });
    Item("miWList")->Click();
    button->Click();
    EXPECT_EQ(listed, QStringList(2, form->DocumentName()));
    button->Free();

    TQRPrintable* label = nullptr;
    for (TComponent* c : form->ComponentList())
        if ((label = dynamic_cast<TQRPrintable*>(c)))
            break;
    ASSERT_NE(label, nullptr);
    label->SetTag(0);
    form->SetModifiedFlag(false);
    main_->SetPopupControl(label);
    ui_->QueueQtDialog([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("cbCantMove"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return dialog.result();
    });
    Item("FirstElement")->Click();
    EXPECT_EQ(label->Tag(), 4);
    EXPECT_TRUE(form->IsModified());

    for (const char* item : {"miPalette", "miVCLProperties"}) {
        Item(item)->Click();
        const auto windows = QApplication::topLevelWidgets();
        const auto open = std::find_if(windows.begin(), windows.end(), [](QWidget* w) {
            return w->objectName() == QLatin1String("frmVCLConfig") && w->isVisible();
        });
        ASSERT_NE(open, windows.end()) << item;
        (*open)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    form->SetModifiedFlag(false);
    form->Free();
}

// The main menu's shortcuts work while a design form has the keyboard, with
// the effect they have on the main window; other windows keep their keys.
TEST_F(MainWindowTest, MenuShortCutsWorkFromADesignForm)
{
    Item("miNew")->Click();
    QCoreApplication::processEvents();
    auto* form = dynamic_cast<TfrmLumDesign*>(main_->ActiveDesignForm());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(Item("miSave")->Enabled()) << "the form's commands are on";
    TFormHost* host = TFormHost::For(form);
    const auto press = [](QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &event);
    };
    const struct {
        const char* says;
        int key;
        std::function<void()> answer;
        std::function<int()> count;
    } cases[] = {
        {"Ctrl+S on an unnamed report asks where to save", Qt::Key_S,
         [this] {
             ui_->QueueSaveFile({false, {}, 1});
         },
         [this] { return int(ui_->SaveDialogs().size()); }},
        {"Ctrl+O shows the open dialog", Qt::Key_O,
         [this] {
             ui_->QueueOpenFile({false, {}, 1});
         },
         [this] { return int(ui_->OpenDialogs().size()); }},
        {"Ctrl+N makes a new design form", Qt::Key_N, [] {}, [this] { return int(main_->DesignForms().size()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const int before = c.count();
        c.answer();
        press(host, c.key);
        EXPECT_EQ(c.count(), before + 1);
    }
    // A window that is no design form does not reach the main menu.
    QWidget other;
    const int forms = static_cast<int>(main_->DesignForms().size());
    press(&other, Qt::Key_N);
    EXPECT_EQ(main_->DesignForms().size(), size_t(forms));
    for (TCustomLumDesignForm* open : std::vector<TCustomLumDesignForm*>(main_->DesignForms())) {
        open->SetModifiedFlag(false);
        open->Free();
    }
}

// Hints of the speed buttons and the component bar show while the mouse
// rests on them, also when a design form is the active window.
TEST_F(MainWindowTest, HintsShowWhileAnotherWindowIsActive)
{
    EXPECT_TRUE(window_->testAttribute(Qt::WA_AlwaysShowToolTips));
    TMSpeedPanel* bar = SpeedPanelsOf(main_).front();
    main_->PanelManager()->FloatPanel(bar, 300, 300);
    ASSERT_NE(bar->FloatWindow(), nullptr);
    EXPECT_TRUE(bar->FloatWindow()->testAttribute(Qt::WA_AlwaysShowToolTips)) << "a floating bar too";
    main_->PanelManager()->DockPanel(bar, caHide);
}

// When the window grows (a bar collapsed to a tab, a second row), the design
// forms whose top it now covers go below it, where new forms are placed;
// forms further down stay.
TEST_F(MainWindowTest, DesignFormsUnderTheWindowMoveBelowWhenItGrows)
{
    window_->ShowStrip();
    QCoreApplication::processEvents();
    const int bottom = main_->Top() + main_->Height();
    auto* covered = new TfrmLumDesign(Application());
    auto* below = new TfrmLumDesign(Application());
    covered->SetTop(bottom);  // where a new form went
    below->SetTop(bottom + 400);
    // A bar collapsed to a tab: the strip takes a row of tabs.
    SpeedPanelsOf(main_).front()->SetVisible(false);
    main_->PanelManager()->Rearrange();
    QCoreApplication::processEvents();
    const int grown = main_->Top() + main_->Height();
    ASSERT_GT(grown, bottom) << "the window grew";
    ASSERT_LT(grown, bottom + 400);
    EXPECT_EQ(covered->Top(), grown);
    EXPECT_EQ(below->Top(), bottom + 400);
    covered->Free();
    below->Free();
}

// Auto hide: the mouse entering a design form slides the real window up
// until only its bottom strip shows; the mouse on that strip brings it back.
TEST_F(MainWindowTest, AutoHideHidesAndShowsTheRealWindow)
{
    window_->ShowStrip();
    QCoreApplication::processEvents();
    ProgramSettings().autoHide = true;
    main_->SetStayOnTop(true);
    auto* form = new TfrmLumDesign(Application());
    form->SetTop(4);  // where auto hide puts new forms, under the window
    TMessage enter;
    enter.Msg = CM_MOUSEENTER;
    form->Dispatch(enter);
    const QRect frame = window_->frameGeometry();
    EXPECT_EQ(frame.bottom() + 1, 4) << "only the bottom 4 pixels stay on the screen";
    EXPECT_LT(main_->Top(), 0);
    main_->MouseEntered();
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->frameGeometry().top(), 0);
    EXPECT_EQ(form->Top(), 4) << "the form keeps its place under the window";
    form->Free();
}

// File > Printer setup shows the print dialog's setup through the UI
// services; what is chosen holds for the printer.
TEST_F(MainWindowTest, PrinterSetupShowsThePrintDialog)
{
    TPrinterDevice& printer = TPrinters::Instance().Printer();
    printer.SetOrientation(poPortrait);
    TPrintDialogData chosen;
    chosen.copies = 1;
    chosen.orientation = poLandscape;
    chosen.printerIndex = TPrinters::Instance().PrinterIndex();
    ui_->QueuePrint(chosen);
    Item("miPrinterSetup")->Click();
    ASSERT_EQ(ui_->PrintDialogs().size(), 1);
    EXPECT_TRUE(ui_->Messages().isEmpty()) << "no 'not available'";
    const TPrintDialogData& shown = ui_->PrintDialogs()[0];
    EXPECT_EQ(shown.options & kPrintOptPageNums, 0) << "a setup has no page range";
    EXPECT_EQ(shown.orientation, poPortrait) << "the dialog starts from the printer's settings";
    EXPECT_EQ(TPrinters::Instance().Printer().Orientation(), poLandscape);

    ui_->QueuePrint(std::nullopt);  // cancelled: nothing changes
    Item("miPrinterSetup")->Click();
    EXPECT_EQ(ui_->PrintDialogs().size(), 2);
    EXPECT_EQ(TPrinters::Instance().Printer().Orientation(), poLandscape);
    TPrinters::Instance().Printer().SetOrientation(poPortrait);
}

// A print ended from the main window says where it went, as the preview does.
TEST_F(MainWindowTest, APrintSaysWhereItWent)
{
    QTemporaryDir dir;
    window_->ShowStrip();
    EXPECT_TRUE(main_->StatusLabel()->text().isEmpty());
    TPdfPrinterDevice device(dir.path(), QStringLiteral("PDF file"), 72);
    device.BeginDoc(QStringLiteral("Orders"));
    device.EndDoc();
    const QString notice = main_->StatusLabel()->text();
    EXPECT_EQ(notice, QStringLiteral("Printed to ") + device.Destination());
    EXPECT_TRUE(QFile::exists(device.Destination())) << qPrintable(notice);
    QCoreApplication::processEvents();
    EXPECT_GE(main_->StatusLabel()->width(), main_->StatusLabel()->sizeHint().width()) << "the whole notice shows";
    EXPECT_TRUE(main_->StatusLabel()->isVisible());
}

// The main window and the design forms name the report the same way: one
// separator, no double blank, the mark before it.
TEST_F(MainWindowTest, TheWindowsUseOneSeparatorInTheirTitles)
{
    Item("miNew")->Click();
    auto* form = dynamic_cast<TfrmLumDesign*>(main_->ActiveDesignForm());
    ASSERT_NE(form, nullptr);
    TFormHost* host = TFormHost::For(form);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Untitled - QReport Lumeno"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Untitled - QReport Lumeno"));
    form->Modified();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Untitled * - QReport Lumeno"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Untitled * - QReport Lumeno"));
    form->SetModifiedFlag(false);
    form->Free();
}

}  // namespace
}  // namespace lum
