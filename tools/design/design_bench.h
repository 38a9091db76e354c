// The design bench's main window: a Qt window that carries the designer's
// main-window base (TBenchMainForm) until the program's own main window
// exists. It shows the tool strip with two speed bars and the empty property
// panel (bench_speed_bars.h), Open / Save / Save As / Close, the speed-bar
// editor's button and the component bar; the design forms are windows of
// their own below it.
#pragma once

#include "designer/lum_form.h"
#include "framework/controls/menus.h"
#include "tools/design/bench_speed_bars.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QPushButton;
class QTabWidget;

namespace lum {

class TDesignBenchWindow;
class TfrmLumDesign;

// The main-window base as the bench fills it in.
class TBenchMainForm : public TCustomLumForm {
public:
    TBenchMainForm(TComponent* owner, TDesignBenchWindow* window);

    void DisableFormCommands() override;
    void DisableCommands() override;
    void EnableFormCommands() override;
    void EnableCommands() override;
    bool IsInsertMode() override;
    TComponent* DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y) override;
    void SetSpeedHints() override;
    void SaveSpeedBars() override;
    void UpdateCaption() override;
    TPopupMenu* GetDesignPopupMenu() override { return designMenu_; }
    TPopupMenu* GetSpeedBarPopupMenu() override;
    TImageList* GetSpeedBarImages() override;
    QObject* GetSpeedBarDockParent() override;
    TLumCommandInfo FindCommand(int command) override;

private:
    TDesignBenchWindow* window_;
    TPopupMenu* designMenu_ = new TPopupMenu(this);  // only the component editors' verbs
};

class TDesignBenchWindow : public QMainWindow {
public:
    // saveAsPath: where Save As writes without asking (empty: the dialog).
    explicit TDesignBenchWindow(const QString& saveAsPath);
    ~TDesignBenchWindow() override;

    TBenchMainForm* MainForm() const { return main_; }
    QTabWidget* ComponentBar() const { return bar_; }
    // nullptr until the window stands.
    TBenchSpeedBars* SpeedBars() const { return speedBars_.get(); }

    // A design form with the file's report, shown; nullptr when it does not
    // load (the error was shown). An empty name gives a new report.
    TfrmLumDesign* OpenDesignForm(const QString& fileName);

    void SetFormCommandsEnabled(bool enabled);
    // The design forms sit below the window: the base reads its bounds.
    void SyncBounds();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenClicked();
    void SaveClicked();
    void SaveAsClicked();
    void CloseClicked();
    // The strip's height changed: the window keeps its fixed height.
    void FitHeight();

    QString saveAsPath_;
    std::unique_ptr<TBenchSpeedBars> speedBars_;
    TBenchMainForm* main_ = nullptr;
    QTabWidget* bar_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* saveAs_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace lum
