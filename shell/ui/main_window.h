// TfrmLumeno: the program's main window. The form itself is the designer's
// main-window base (it owns the command items, the speed panels' buttons and
// the catalogue, so the walks over its components find them); its window,
// TLumenoWindow, is a screen-wide strip at the top with the main menu (the
// command scheme's menu shown as a menu bar), and below it the tool strip
// PanelManager holding the speed bars, the component bar mpVCL and the
// property panel pnlEditors.
//
// Placement: Left 0, Top 0, the screen's width and a fixed height; back at
// Top 0 on every activation; with AutoHide on it stays on top and a mouse
// coming in brings a window slid above the screen back to Top 0.
#pragma once

#include "designer/lum_form.h"
#include "designer/palette_registry.h"
#include "designer/ui/panel_manager.h"
#include "framework/system/printers.h"
#include "shell/command_scheme.h"
#include "shell/report_runner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace lum {

class TLumenoWindow;
class TMenuMirror;
class TMSpeedPanel;
struct TSpeedBarState;

// The tool strip's row height.
inline constexpr int kStripRowHeight = 34;

class TfrmLumeno : public TCustomLumForm {
    LUM_OBJECT(TfrmLumeno, TCustomLumForm)
public:
    // Becomes the main window; its window is made, not shown.
    explicit TfrmLumeno(TComponent* owner);
    ~TfrmLumeno() override;

    TLumenoWindow* Window() const { return window_; }
    TCommandScheme& Scheme() { return *scheme_; }
    TReportRunner& Runner() { return *runner_; }
    TMenuItem* Item(const QString& name) const { return scheme_->Item(name); }
    TPanelManager* PanelManager() const { return panelManager_; }
    TMPanel* ComponentBarPanel() const { return mpVCL_; }
    QTabWidget* VCLPages() const { return vclPages_; }
    TMPanel* EditorPanel() const { return pnlEditors_; }
    QLabel* NoControlsLabel() const { return lbNoControls_; }
    // The fixed height of the window's client area.
    int FixedHeight() const;

    // The main-window operations, in the base's order.
    void LoadSpeedBars() override;
    void SaveSpeedBars() override;
    void SaveConfig() override;
    void LoadConfig() override;
    QObject* GetViewMenu() override;
    void UpdateCaption() override;
    void BuildComponentBar() override;
    void DisableFormCommands() override;
    void DisableCommands() override;
    void EnableFormCommands() override;
    void EnableCommands() override;
    bool IsInsertMode() override;
    TComponent* DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y) override;
    void UpdatePropertyPanel() override;
    void ClearPropertyPanel() override;
    void ApplyToSelection(TLumPropEditor* editor) override;
    bool HandKeyToPropertyPanel(uint16_t key, TShiftState shift) override;
    void AddRecentFile(int kind, bool remove, const QString& name) override;
    void UpdateEditMenu() override;
    TPopupMenu* GetDesignPopupMenu() override;
    TPopupMenu* GetSpeedBarPopupMenu() override { return scheme_->MenuSpeedBar(); }
    TImageList* GetSpeedBarImages() override { return scheme_->MenuImages(); }
    QObject* GetSpeedBarDockParent() override;
    TLumCommandInfo FindCommand(int command) override;
    void SetSpeedHints() override;

    // The command scheme's group switching with the Reopen rule.
    void UpdateCommands(const TFormCommands& commands, bool enabled);

    // The language's texts on every part: run when the form is made and
    // whenever a language is chosen.
    void LanguageInit();

    // The speed bars as they stand and as they are rebuilt from the store.
    std::vector<TSpeedBarState> SpeedBarStates() const;
    void ApplySpeedBarStates(const std::vector<TSpeedBarState>& bars);

    // The first show: every existing file of arguments is opened, and per
    // form opened a run is posted (/PREVIEW previews, /PRINT prints).
    // Happens once; later calls do nothing.
    void FirstShow(const QStringList& arguments);
    // How long the runs the command line asks wait after the files opened
    // (ms), so the desktop has put the design forms up before a preview
    // comes over them; 0 posts them at once.
    void SetRunDelay(int ms) { runDelay_ = ms; }

    // The close question: the design forms last to first, each asking its
    // own; false (the program stays) when one refuses.
    bool CloseQuery();

    // The stay-on-top rule of AutoHide, and the mouse coming in.
    void SetStayOnTop(bool on);
    void MouseEntered();
    // The window was activated: back to Top 0 and its fixed height; the first
    // activation loads the configuration.
    void WindowActivated();
    // Back at Top 0 and the fixed height.
    void ApplyPlacementRule();
    // The window moved or was resized: the base follows its frame, which
    // the design forms are placed below.
    void SyncBounds();

    // The message shown when a SaveConfig could not write; empty when it did.
    const QString& LastSaveError() const { return saveError_; }

    // A key pressed on a design form: the main menu's item with that
    // shortcut is clicked, as from the main window. True when one was.
    bool DesignFormShortCut(QWidget* receiver, const QKeyEvent& key);
    // The status line right of the main menu: where the last print went.
    QLabel* StatusLabel() const { return lbStatus_; }
    void ShowStatus(const QString& text);

protected:
    void BeforeDestruction() override;
    // The designer moves the form's Top to hide the window (auto hide): the
    // window follows.
    void BoundsChanged() override;

private:
    void MakeParts();
    void MakeGlyphs();
    void SetHandlers();
    void WrapLanguageItems();
    TMSpeedPanel* SpeedBarFor(const TSpeedBarState& state);
    void FitHeight();
    // Design forms whose Top lies under the window go below it.
    void MoveDesignFormsBelow();

    std::unique_ptr<TCommandScheme> scheme_;
    std::unique_ptr<TReportRunner> runner_;
    QPointer<TLumenoWindow> window_;
    std::unique_ptr<TMenuMirror> menuMirror_;
    QPointer<TPanelManager> panelManager_;
    QPointer<TMPanel> mpVCL_;
    QPointer<QTabWidget> vclPages_;
    QPointer<TMPanel> pnlEditors_;
    QPointer<QLabel> lbNoControls_;
    QPointer<QLabel> lbStatus_;
    QPointer<QObject> designFormKeys_;
    std::unique_ptr<TPrintListener> printListener_;
    bool syncing_ = false;
    bool firstShow_ = true;
    bool stayOnTop_ = false;
    int runDelay_ = 0;
    QString saveError_;
    QMetaObject::Connection focusWatch_;
};

// The program body's desktop road: the splash, the main window, the
// long-lived windows (made in the table's order), the files of the command
// line; and after the message loop the shut-down, each step explicit.
class TLumenoProgram {
public:
    // A window the program keeps from start-up to shut-down, or what a
    // registration of such windows keeps. Settings are written by the
    // explicit step, never from a destructor.
    struct TLongLivedForm {
        const char* name;
        // Makes it at start-up; shut-down frees it (closing it only hides it).
        std::function<std::unique_ptr<QObject>()> create;
        // Writes what it keeps in the settings store; shut-down runs this
        // for every window, first to last, before any window is freed.
        std::function<void(QObject&)> saveSettings;
        // Takes it out of what it registered in (listeners, registries),
        // just before it is freed.
        std::function<void(QObject&)> unregister;
    };
    // The program's table; each window joins it when it exists.
    static const std::vector<TLongLivedForm>& LongLivedForms();

    explicit TLumenoProgram(std::vector<TLongLivedForm> forms = LongLivedForms());
    ~TLumenoProgram();
    TLumenoProgram(const TLumenoProgram&) = delete;
    TLumenoProgram& operator=(const TLumenoProgram&) = delete;

    // Makes and shows everything; the command line's files open from the
    // event loop, once the configuration is in force.
    void Start(const QStringList& arguments);
    // The loop ended (the main window's close question said yes): the
    // configuration is saved, then every long-lived window saves its
    // settings, then they are unregistered and freed last to first, then
    // the main window goes. A step that fails is shown and the others still
    // run. Runs once.
    void ShutDown();

    TfrmLumeno* Main() const { return main_; }
    QWidget* Splash() const;

private:
    struct TMadeForm {
        const TLongLivedForm* entry;
        std::unique_ptr<QObject> object;
    };

    // FirstShow once the window has its frame; waited: ms so far.
    void WhenFramed(int waited, const QStringList& arguments);

    std::vector<TLongLivedForm> table_;
    std::vector<TMadeForm> forms_;
    TfrmLumeno* main_ = nullptr;
    QPointer<QWidget> splash_;
    QPointer<TLumenoWindow> window_;
};

// The main window's window. What happens to it goes to the form.
class TLumenoWindow : public QMainWindow {
public:
    explicit TLumenoWindow(TfrmLumeno* form);

    // nullptr once the form is gone (the window outlives it briefly).
    TfrmLumeno* Form() const { return form_; }
    void Detach() { form_ = nullptr; }
    // Shows the window where it belongs, at its fixed height.
    void ShowStrip();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TfrmLumeno* form_;
};

}  // namespace lum
