// The speed-bar editor against a main window with a small command catalogue:
// what it lists, where a dropped command lands (left half before, right half
// after), that a click removes a button and the bar narrows, that floating
// bars are left alone, the new-bar dialog, the hint options, and that
// closing always saves the bars and gives every button its command back.
#include "designer/ui/speed_bar_editor.h"

#include "designer/lum_form.h"
#include "designer/palette_registry.h"
#include "designer/speed_button_item.h"
#include "document/program_settings.h"
#include "framework/controls/menus.h"
#include "framework/system/scripted_services.h"
#include "tests/designer/main_form_double.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

struct Command {
    const char* category;
    int textId;
    int command;
};

// New, Open, Save under File; Print and Preview under Extra.
const Command kCommands[] = {
    {"File", 33045, 1}, {"File", 33051, 4}, {"File", 33055, 6}, {"Extra", 33069, 11}, {"Extra", 33067, 12}};

// A main window with a catalogue, a command table, a strip to dock bars in
// and a log of what the editor asked of it.
class TSpeedMainForm : public TTestMainForm {
public:
    // Each catalogue command becomes a TSpeedButtonItem whose click appends its own command number
    // to `clicked`. That same handler is also stored in `handlers`, so FindCommand can give
    // buttons exactly the handler the catalogue item has. The image list then gets 15 distinct
    // 24x24 images.
    TSpeedMainForm() : TTestMainForm(nullptr)
    {
        for (const Command& c : kCommands) {
            auto* item = new TSpeedButtonItem(this);
            item->SetCommand(c.command);
            item->SetGroup(c.textId);
            item->SetTextId(c.textId);
            // The command is captured by value as `n`, so each item records its own number and not
            // whatever `c` refers to later.
            item->OnClick = TNotifyEvent::FromFunction([this, n = c.command](TObject*) { clicked.push_back(n); });
            AddSpeedBarCommand(QString::fromLatin1(c.category), item);
            handlers[c.command] = item->OnClick;
        }
        images->SetSize(24, 24);
        // This gives 15 images, indexes 0 to 14, so every command number used as an image index
        // (the largest is 12) has an image behind it.
        for (int i = 0; i < 15; ++i) {
            QImage image(24, 24, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 20, 200, 200));
            images->AddMasked(image);
        }
    }
    // Instead of persisting anything, this counts the calls and snapshots each speed panel of this
    // form. Each snapshot is the panel's tab caption with its visible buttons, -1 for a separator
    // and the image index otherwise, which is the same encoding Images() uses.
    void SaveSpeedBars() override
    {
        ++saves;
        // Cleared on every call, so `saved` holds only the most recent save and a second save
        // cannot double the list.
        saved.clear();
        for (TMSpeedPanel* panel : SpeedPanelsOf(this)) {
            QList<int> buttons;
            for (TToolButton* b : panel->ToolBar()->Buttons())
                if (b->Visible())
                    buttons << (b->IsSeparator() ? -1 : b->ImageIndex());
            saved << qMakePair(panel->TabCaption(), buttons);
        }
    }
    QObject* GetSpeedBarDockParent() override { return dock; }
    TImageList* GetSpeedBarImages() override { return images; }
    TPopupMenu* GetSpeedBarPopupMenu() override { return menu; }
    // Unknown commands give a default-constructed info. Known ones give 33000 * 1000 plus the
    // command as the first field, the stored click handler, and a flag that is false only for
    // command 6. The closing test expects these as each button's Tag and Enabled.
    TLumCommandInfo FindCommand(int command) override
    {
        if (!handlers.contains(command))
            return {};
        return {33000 * 1000 + command, handlers[command], command != 6};
    }

    // A QPointer, so it reads null if the strip, parented to the fixture's window, is destroyed
    // first.
    QPointer<TPanelManager> dock;
    TImageList* images = new TImageList(this);
    TPopupMenu* menu = new TPopupMenu(this);
    QMap<int, TNotifyEvent> handlers;
    QList<int> clicked;
    int saves = 0;
    QList<QPair<QString, QList<int>>> saved;
};

// Visible buttons only, encoded as in SaveSpeedBars: -1 for a separator, else the image index.
// Because MakeBar uses the command as the image index, the list reads as commands.
QList<int> Images(TToolBar* bar)
{
    QList<int> list;
    for (TToolButton* b : bar->Buttons())
        if (b->Visible())
            list << (b->IsSeparator() ? -1 : b->ImageIndex());
    return list;
}

class SpeedBarEditor : public ::testing::Test {
protected:
    // The scripted UI services are installed before anything else, so beeps and dialogs during
    // setup already go to `ui`. Every test then starts with a docked "File" bar holding commands
    // 1, 4, 6 and an "Extra" bar holding 11, which is floated after the window is shown. The
    // editor is created only after both bars exist and one floats.
    void SetUp() override
    {
        ui = new TScriptedUiServices;
        // The scope owns the services; `ui` is only a non-owning pointer kept for the tests'
        // queries such as BeepCount.
        scope = std::make_unique<TUiScope>(std::unique_ptr<TUiServices>(ui));
        window.resize(700, 200);
        main.dock = new TPanelManager(&window);
        main.dock->setGeometry(0, 0, 700, 10);
        main.dock->SetPanelKind(pkVeltrix);
        // Both bars are created inside the strip; they must be laid out and sized before
        // `floating` is taken out of it.
        docked = MakeBar("File", {1, 4, 6});
        floating = MakeBar("Extra", {11});
        docked->setGeometry(10, 0, 100, 26);
        floating->setGeometry(200, 0, 100, 26);
        main.dock->Rearrange();
        docked->AdjustWidth();
        floating->AdjustWidth();
        window.show();
        // Only "Extra" floats, so the tests can compare an edited docked bar with an untouched
        // floating one.
        main.dock->FloatPanel(floating, 300, 300);
        editor = new TfrmSpeedBarEditor(&main);
        editor->show();
    }
    void TearDown() override
    {
        // The editor may already be gone: the QPointer is null once a test has closed it and its
        // deferred delete has run.
        if (editor)
            editor->close();
        // Flushes pending deleteLater calls, so the closed editor is destroyed here rather than
        // outliving the fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The panel is owned by `main` and parented to the strip. Buttons are placed left to right,
    // each one pixel past the previous one's width. Each button's image index is its command, and
    // its OnClick is the handler FindCommand returns, as a real bar's buttons would have.
    TMSpeedPanel* MakeBar(const QString& caption, std::initializer_list<int> commands)
    {
        auto* panel = new TMSpeedPanel(&main, main.dock);
        panel->SetName(caption + "Bar");
        panel->SetTabCaption(caption);
        TToolBar* bar = panel->CreateToolBar();
        bar->SetImages(main.images);
        int x = 0;
        for (int c : commands) {
            // The buttons are owned by the main form, not by the bar they are parented to.
            auto* b = new TToolButton(&main);
            b->SetImageIndex(c);
            b->SetLeft(x);
            b->SetParent(bar);
            b->OnClick = main.FindCommand(c).onClick;
            x += b->Width() + 1;
        }
        return panel;
    }
    // Searches every category in catalogue order and returns the first item with that command, or
    // nullptr if there is none.
    TSpeedButtonItem* Item(int command)
    {
        for (const TSpeedBarCategory& category : main.SpeedBarCatalogue())
            for (const auto& [caption, item] : category.commands)
                if (item->Command() == command)
                    return item;
        return nullptr;
    }
    // A drop of a command on a control of a bar, as the bar's host delivers it.
    void Drop(TControl* target, int x, TSpeedButtonItem* item)
    {
        // This is the order the editor needs. BeginCommandDrag arms the bars for this item,
        // DragOver must accept it, DragDrop inserts it, and EndCommandDrag disarms the bars again.
        // y is fixed at 5, inside the 26-pixel-high bar.
        editor->BeginCommandDrag(item);
        bool accept = false;
        target->DragOver(item, x, 5, dsDragMove, accept);
        EXPECT_TRUE(accept);
        target->DragDrop(item, x, 5);
        editor->EndCommandDrag();
    }

    TScriptedUiServices* ui = nullptr;
    std::unique_ptr<TUiScope> scope;
    QWidget window;
    TSpeedMainForm main;
    TMSpeedPanel* docked = nullptr;
    TMSpeedPanel* floating = nullptr;
    // A QPointer, so both the tests and TearDown can see whether the editor has deleted itself.
    QPointer<TfrmSpeedBarEditor> editor;
};

TEST_F(SpeedBarEditor, ListsCategoriesCommandsAndBarsWithTheirTexts)
{
    EXPECT_EQ(TfrmSpeedBarEditor::Current(), editor.data());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Speedbar Editor"));
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(editor->lbHint->text(),
              QStringLiteral("To add command buttons, drag and drop buttons on the speedbar. "
                             "To delete click on the button."));
    EXPECT_EQ(editor->Pages->tabText(0), QStringLiteral("Commands"));
    EXPECT_EQ(editor->Pages->tabText(1), QStringLiteral("Toolbars"));
    EXPECT_EQ(editor->Pages->tabText(2), QStringLiteral("Options"));
    EXPECT_EQ(editor->btnClose->text(), QStringLiteral("&Close"));
    EXPECT_EQ(editor->btnAddToolbar->text(), QStringLiteral("&Add toolbar"));

    // Two categories, "File" and "Extra", listed in the order the catalogue was built, with the
    // first one selected.
    ASSERT_EQ(editor->Categories->count(), 2);
    EXPECT_EQ(editor->Categories->item(0)->text(), QStringLiteral("File"));
    EXPECT_EQ(editor->Categories->currentRow(), 0);
    QStringList commands;
    for (int i = 0; i < editor->Commands->count(); ++i)
        commands << editor->Commands->item(i)->text();
    // A "Separator" row always leads the list, so "File"'s three commands show as four rows.
    EXPECT_EQ(commands, (QStringList{"Separator", "New", "Open...", "Save"}));
    EXPECT_EQ(editor->Commands->visualItemRect(editor->Commands->item(1)).height(), 20);
    editor->Categories->setCurrentRow(1);
    EXPECT_EQ(editor->Commands->count(), 3);
    // Row indexes count the separator row. After selecting "Extra", rows are Separator, 11, 12, so
    // row 2 is command 12.
    EXPECT_EQ(editor->CommandAt(2), Item(12));

    // The floating bar is listed too; it is only excluded from editing.
    ASSERT_EQ(editor->ToolBars->count(), 2);
    EXPECT_EQ(editor->ToolBars->item(0)->text(), QStringLiteral("File"));
}

TEST_F(SpeedBarEditor, DockedButtonsAreEditedAndFloatingOnesKeepTheirCommands)
{
    // While the editor is open, every button of the docked bar is enabled, including command 6,
    // which FindCommand reports as disabled.
    for (TToolButton* b : docked->ToolBar()->Buttons())
        EXPECT_TRUE(b->Enabled());
    TToolButton* floatingButton = floating->ToolBar()->Buttons()[0];
    // The floating bar keeps the OnClick MakeBar gave it, so the click still records command 11.
    floatingButton->Click();
    EXPECT_EQ(main.clicked, QList<int>{11}) << "a floating bar's button still runs its command";
    editor->BeginCommandDrag(Item(1));
    bool accept = false;
    floatingButton->DragOver(Item(1), 5, 5, dsDragMove, accept);
    EXPECT_FALSE(accept) << "a floating bar takes no drops";
    // `accept` is still false going in, so this checks that the bar itself does not switch it on
    // for a floating panel.
    floating->ToolBar()->DragOver(Item(1), 5, 5, dsDragMove, accept);
    EXPECT_FALSE(accept);
    editor->EndCommandDrag();
    EXPECT_EQ(Images(floating->ToolBar()), QList<int>{11});
}

struct DropCase {
    const char* says;
    // This is an index into Buttons() of the docked bar, which starts as 1, 4, 6.
    int onButton;  // index of the button dropped on; -1: the bar itself
    int x;
    int command;  // 0: the separator
    QList<int> expected;
};

// Combining the fixture with the parameter gives every drop case a fresh SetUp: a docked bar
// holding 1, 4, 6.
class SpeedBarDrops : public SpeedBarEditor, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SpeedBarDrops, InsertWhereTheDropPointSays)
{
    const DropCase& c = GetParam();
    TToolBar* bar = docked->ToolBar();
    const int widthBefore = docked->width();
    // A negative index drops on the tool bar itself rather than on one of its buttons.
    TControl* target = c.onButton < 0 ? static_cast<TControl*>(bar) : bar->Buttons()[c.onButton];
    Drop(target, c.x, c.command == 0 ? editor->SeparatorItem() : Item(c.command));
    EXPECT_EQ(Images(bar), c.expected);
    // Exactly one beep per accepted drop.
    EXPECT_EQ(ui->BeepCount(), 1);
    // A separator adds 4 pixels and a command button adds the bar's button width, so after
    // dropping 12 the panel is wider by ButtonWidth.
    const int added = c.command == 0 ? 4 : bar->ButtonWidth();
    EXPECT_EQ(docked->width(), widthBefore + added) << "the panel fits the new button";
}

// x is in the target's own coordinates. On a button, 0 and 3 are in its left half and 20 and 27 in
// its right half. On the bar, 0 is before the first button's middle and 200 is past every button.
const DropCase kDrops[] = {
    {"left half of the second button: before it", 1, 3, 12, {1, 12, 4, 6}},
    {"right half of the second button: after it", 1, 20, 12, {1, 4, 12, 6}},
    {"left half of the first button: first", 0, 0, 11, {11, 1, 4, 6}},
    {"right half of the last button: last", 2, 27, 11, {1, 4, 6, 11}},
    {"on the bar past the buttons: last", -1, 200, 11, {1, 4, 6, 11}},
    {"on the bar before the first button's middle: first", -1, 0, 11, {11, 1, 4, 6}},
    {"the separator in the right half of the first button", 0, 20, 0, {1, -1, 4, 6}},
};

// NamedBy turns each case's `says` text into the test instance's name.
INSTANTIATE_TEST_SUITE_P(Editor, SpeedBarDrops, ::testing::ValuesIn(kDrops), NamedBy(&DropCase::says));

// A button of odd width has its middle between two pixels: 23 wide, the
// middle is 11.5, so x 11 still lies in the left half.
TEST_F(SpeedBarEditor, AnOddWidthButtonIsSplitAtItsRealMiddle)
{
    const struct {
        int x;
        QList<int> expected;
    } cases[] = {
        {11, {1, 12, 4, 6}},
        {12, {1, 4, 12, 6}},
    };
    // Following the 11.5 middle, x 12 lies in the right half and lands after the second button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TToolBar* bar = docked->ToolBar();
        // The previous case left 12 on the bar; freeing it restores 1, 4, 6 before the next drop.
        for (TToolButton* b : bar->Buttons())
            if (b->ImageIndex() == 12)
                b->Free();
        TToolButton* second = bar->Buttons()[1];
        second->SetWidth(23);
        ASSERT_EQ(second->Width(), 23);
        Drop(second, c.x, Item(12));
        EXPECT_EQ(Images(bar), c.expected);
    }
}

TEST_F(SpeedBarEditor, ADropBetweenTwoButtonsGoesBeforeTheRightOneAfterASeparator)
{
    TToolBar* bar = docked->ToolBar();
    // x 20 is in the right half of button 1, so the separator goes after it.
    Drop(bar->Buttons()[0], 20, editor->SeparatorItem());  // 1 | 4 6
    TToolButton* separator = bar->Buttons()[1];
    ASSERT_TRUE(separator->IsSeparator());
    EXPECT_EQ(separator->Width(), 4);
    // The separator is 4 wide with its middle at 2, so x 1 puts 12 before it: 1, 12, |, 4, 6.
    Drop(separator, 1, Item(12));  // left half of the separator
    EXPECT_EQ(Images(bar), (QList<int>{1, 12, -1, 4, 6}));
    // Index 2 is now the separator. x 3 is in its right half, so 11 lands right after it and
    // before 4.
    Drop(bar->Buttons()[2], 3, Item(11));  // right half of the separator
    EXPECT_EQ(Images(bar), (QList<int>{1, 12, -1, 11, 4, 6}));
}

TEST_F(SpeedBarEditor, OnlyTheCommandDraggedFromTheListIsTaken)
{
    TToolBar* bar = docked->ToolBar();
    bool accept = false;
    // No drag has begun, so even a catalogue item is refused.
    bar->DragOver(Item(1), 5, 5, dsDragMove, accept);
    EXPECT_FALSE(accept) << "outside a drag the bars refuse";
    editor->BeginCommandDrag(Item(1));
    // Only the item passed to BeginCommandDrag is inserted. A different item is ignored and, since
    // nothing was inserted, no beep sounds.
    bar->DragDrop(Item(4), 200, 5);  // something else arrives
    EXPECT_EQ(Images(bar), (QList<int>{1, 4, 6}));
    editor->EndCommandDrag();
    EXPECT_EQ(ui->BeepCount(), 0);
}

TEST_F(SpeedBarEditor, ACommandDroppedThroughTheBarsWidgetLands)
{
    TToolBar* bar = docked->ToolBar();
    TFormHost* host = docked->BarHost();
    ASSERT_NE(host, nullptr);
    TToolButton* second = bar->Buttons()[1];
    // Two pixels left of the second button's right edge, which is its right half, so 12 lands
    // after 4.
    const QPoint at(second->Left() + second->Width() - 2, 5);  // right half
    auto* data = new TDragSourceData(Item(12));
    editor->BeginCommandDrag(Item(12));
    // This goes through Qt's drag events on the bar's host widget rather than calling
    // DragOver/DragDrop directly, so the host's translation to the bar is exercised too.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &drop);
    editor->EndCommandDrag();
    // Neither event owns the mime data, so it is deleted here, after the drag has ended.
    delete data;
    EXPECT_EQ(Images(bar), (QList<int>{1, 4, 12, 6}));
}

TEST_F(SpeedBarEditor, AClickRemovesTheButtonAndTheBarNarrows)
{
    TToolBar* bar = docked->ToolBar();
    const int widthBefore = docked->width();
    // While the editor is open, a click removes the button instead of running its command.
    bar->Buttons()[1]->Click();
    EXPECT_EQ(Images(bar), (QList<int>{1, 6}));
    // Removing a command button narrows the panel by exactly the bar's button width.
    EXPECT_EQ(docked->width(), widthBefore - bar->ButtonWidth());
    EXPECT_TRUE(main.clicked.isEmpty()) << "no command ran";
}

TEST_F(SpeedBarEditor, ClosingSavesEvenUnchangedBarsAndGivesTheButtonsTheirCommands)
{
    // Closing saves even though nothing was changed, and the editor then no longer counts as the
    // current one.
    editor->close();
    EXPECT_EQ(main.saves, 1);
    EXPECT_EQ(TfrmSpeedBarEditor::Current(), nullptr);
    ASSERT_EQ(main.saved.size(), 2);
    EXPECT_EQ(main.saved[0].first, QStringLiteral("File"));
    EXPECT_EQ(main.saved[0].second, (QList<int>{1, 4, 6}));
    TToolBar* bar = docked->ToolBar();
    // On close, every docked button gets its Tag and Enabled from FindCommand, so command 6
    // becomes disabled again.
    for (TToolButton* b : bar->Buttons()) {
        EXPECT_EQ(b->Tag(), 33000 * 1000 + b->ImageIndex());
        EXPECT_EQ(b->Enabled(), b->ImageIndex() != 6) << "enabled as the command is";
    }
    bar->Buttons()[0]->Click();
    EXPECT_EQ(main.clicked, QList<int>{1}) << "the button runs its command again";
    // `accept` starts true, so the bar must actively refuse; a DragOver that left it untouched
    // would fail here.
    bool accept = true;
    bar->DragOver(Item(1), 5, 5, dsDragMove, accept);
    EXPECT_FALSE(accept);
    // The editor deletes itself with a deferred delete; flushing it nulls the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor) << "the editor frees itself";
}

TEST_F(SpeedBarEditor, ANewBarAsksItsNameAndDocksEmpty)
{
    editor->setGeometry(400, 300, 320, 240);
    ui->QueueDialog([](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmSpdName&>(form);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Toolbar name"));
        // Centred over the editor, not at the screen's corner.
        EXPECT_NEAR(dialog.Left() + dialog.Width() / 2, 400 + 320 / 2, 1);
        EXPECT_NEAR(dialog.Top() + dialog.Height() / 2, 300 + 240 / 2, 1);
        EXPECT_EQ(dialog.FormStyle(), fsStayOnTop) << "the editor stays on top: the dialog over it must too";
        EXPECT_EQ(dialog.lbName->Caption(), QStringLiteral("Name"));
        dialog.Edit->SetText(QStringLiteral("Mine"));
        return mrOk;
    });
    // After OK, the new panel is owned by the main form and sits in its strip, one row high. It
    // uses the form's popup menu and image list, and it is listed third.
    TMSpeedPanel* panel = editor->btnAddToolbarClick();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->TabCaption(), QStringLiteral("Mine"));
    EXPECT_EQ(panel->Owner(), &main);
    EXPECT_EQ(panel->parentWidget(), main.dock.data());
    EXPECT_EQ(panel->height(), main.dock->ButtonHeight()) << "one row of the strip";
    EXPECT_EQ(panel->PopUpMenu(), main.menu);
    ASSERT_NE(panel->ToolBar(), nullptr);
    EXPECT_EQ(panel->ToolBar()->Images(), main.images);
    EXPECT_EQ(editor->ToolBars->count(), 3);
    EXPECT_EQ(editor->ToolBars->item(2)->text(), QStringLiteral("Mine"));

    // x 0 on the empty bar inserts 4. x 100 is past 4, so 6 goes after it.
    Drop(panel->ToolBar(), 0, Item(4));
    Drop(panel->ToolBar(), 100, Item(6));
    EXPECT_EQ(Images(panel->ToolBar()), (QList<int>{4, 6}));

    // A cancelled name dialog returns nullptr and leaves the list at three bars.
    ui->QueueDialog([](TCustomForm&) { return mrCancel; });
    EXPECT_EQ(editor->btnAddToolbarClick(), nullptr);
    EXPECT_EQ(editor->ToolBars->count(), 3);
}

TEST_F(SpeedBarEditor, TheHintOptionsAreStoredAndApplied)
{
    const TProgramSettings before = ProgramSettings();
    // Each click flips its stored setting. Both clicks ask the main form to reapply the hints,
    // hence two SetSpeedHints calls.
    editor->ShowToolTips->click();
    EXPECT_EQ(ProgramSettings().speedHints, !before.speedHints);
    editor->ShowShortCut->click();
    EXPECT_EQ(ProgramSettings().shortCuts, !before.shortCuts);
    EXPECT_EQ(main.calls.count(QStringLiteral("SetSpeedHints")), 2);
    // The settings are shared program-wide, so they are restored for the tests that follow.
    ProgramSettings() = before;
}

TEST_F(SpeedBarEditor, ShowEditorBringsTheOpenOneForward)
{
    // ShowEditor returns the editor that is already open instead of creating a second one.
    EXPECT_EQ(TfrmSpeedBarEditor::ShowEditor(&main), editor.data());
}

TEST(SpeedBarEditorCatalogue, AnEmptyCatalogueOrDuplicateImagesOpenWithoutTrouble)
{
    TTestMainForm main(nullptr);
    QPointer<TfrmSpeedBarEditor> editor = new TfrmSpeedBarEditor(&main);
    editor->show();
    // With no categories there is no selection, so even the separator row is absent and
    // CommandAt(0) gives nullptr.
    EXPECT_EQ(editor->Categories->count(), 0);
    EXPECT_EQ(editor->Commands->count(), 0);
    EXPECT_EQ(editor->CommandAt(0), nullptr);
    editor->close();
    // Three items with the same command and text in one category are not merged.
    for (int i = 0; i < 3; ++i) {
        auto* item = new TSpeedButtonItem(&main);
        item->SetCommand(4);
        item->SetTextId(33051);
        main.AddSpeedBarCommand(QStringLiteral("File"), item);
    }
    // The first editor was closed and is only queued for deletion; the final flush removes both
    // editors.
    editor = new TfrmSpeedBarEditor(&main);
    editor->show();
    EXPECT_EQ(editor->Commands->count(), 4) << "the separator and the three";
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}

}  // namespace
}  // namespace lum::test
