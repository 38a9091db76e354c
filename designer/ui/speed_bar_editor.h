// The speed-bar editor: the user drags commands from the main window's
// command catalogue onto the docked speed bars, removes buttons by clicking
// them, adds new bars and sets the hint options. One editor at a time,
// non-modal and on top; closing it has the main window save the bars and
// gives every button its command back.
//
// Edit state: while the editor is open, every button of every docked bar is
// enabled and a click removes it. While a command is dragged from the
// commands list (BeginCommandDrag .. EndCommandDrag) the docked bars and
// their buttons take the drop; outside a drag they refuse it. Floating bars
// are never edited: they take no drops and keep their commands.
#pragma once

#include "designer/speed_button_item.h"
#include "designer/ui/speed_panel.h"
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/controls/form.h"
#include "framework/controls/label.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace lum {

class TCustomLumForm;
class TfrmSpeedBarEditor;

// The commands list: owner-drawn rows of 20 pixels; dragging a row drags
// its command.
class TSpeedCommandList : public QListWidget {
    Q_OBJECT
public:
    explicit TSpeedCommandList(TfrmSpeedBarEditor* editor, QWidget* parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    TfrmSpeedBarEditor* editor_;
};

class TfrmSpeedBarEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1030;
    static constexpr int kRowHeight = 20;

    explicit TfrmSpeedBarEditor(TCustomLumForm* mainForm, QWidget* parent = nullptr);
    ~TfrmSpeedBarEditor() override;

    // The open editor; nullptr when none.
    static TfrmSpeedBarEditor* Current();
    // Brings the open editor forward, or makes one for the main window and
    // shows it.
    static TfrmSpeedBarEditor* ShowEditor(TCustomLumForm* mainForm, QWidget* parent = nullptr);

    // Fills the lists and puts the docked bars into edit mode (on show).
    void FormActivate();
    // The bars list: every speed panel of the main window.
    void InitToolBars();
    // Lists the commands of a category (nothing when it is listed already).
    void SelectCategory(int index);
    // The command of a row of the commands list (nullptr out of range).
    TSpeedButtonItem* CommandAt(int row) const;
    // The editor's own separator command.
    TSpeedButtonItem* SeparatorItem() const { return separator_.Get(); }
    // The image a command shows: its image index, else its command number.
    static int CommandImage(const TSpeedButtonItem* item);

    // A drag of a command from the list starts and ends.
    void BeginCommandDrag(TSpeedButtonItem* item);
    void EndCommandDrag();
    bool CommandDragActive() const { return dragged_.Get() != nullptr; }

    // A new bar named name (what the name dialog's OK does).
    TMSpeedPanel* AddToolbar(const QString& name);
    // Asks the name in TfrmSpdName, then AddToolbar; nullptr on Cancel.
    TMSpeedPanel* btnAddToolbarClick();
    void ShowToolTipsClick(bool checked);
    void ShowShortCutClick(bool checked);

    // The docked speed panels being edited.
    std::vector<TMSpeedPanel*> DockedPanels() const;

    QTabWidget* Pages = nullptr;
    QWidget* tsCommands = nullptr;
    QWidget* tsToolbars = nullptr;
    QWidget* tsOptions = nullptr;
    QLabel* lbHint = nullptr;
    QLabel* lbCategorie = nullptr;
    QLabel* lbCommands = nullptr;
    QListWidget* Categories = nullptr;
    TSpeedCommandList* Commands = nullptr;
    QListWidget* ToolBars = nullptr;
    QPushButton* btnAddToolbar = nullptr;
    QPushButton* btnReset = nullptr;
    QCheckBox* ShowToolTips = nullptr;
    QCheckBox* ShowCaptions = nullptr;
    QCheckBox* ShowShortCut = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyTexts();
    void EnableToolButtons();
    void DisableToolButtons();
    void SetDragHandlers(bool on);
    void EditButton(TToolButton* button);
    void RemoveButtonClick(TObject* sender);
    void DragOverBar(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void DragDropBar(TObject* sender, TObject* source, int x, int y);
    // The command a drop brings: only the one dragged from the list.
    TSpeedButtonItem* DroppedCommand(TObject* source) const;
    void CloseDown();

    TWeak<TCustomLumForm> mainForm_;
    TOwned<TSpeedButtonItem> separator_;
    std::vector<TWeak<TSpeedButtonItem>> listed_;  // the commands list's rows
    int listedCategory_ = -1;
    TWeak<TSpeedButtonItem> dragged_;
    bool closed_ = false;
};

// Asks the name of a new speed bar.
class TfrmSpdName : public TForm {
    LUM_OBJECT(TfrmSpdName, TForm)
public:
    explicit TfrmSpdName(TComponent* owner);
    QString BarName() const;

    TLabel* lbName;
    TEdit* Edit;
    TButton* btnOk;
    TButton* btnCancel;
};

}  // namespace lum
