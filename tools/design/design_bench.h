// The design bench's main window: a Qt window that carries the designer's
// main-window base (TBenchMainForm) until the program's own main window
// exists. It shows the component bar, Open / Save / Save As / Close and an
// empty property panel; the design forms are windows of their own below it.
#pragma once

#include "designer/lum_form.h"
#include "designer/popup_menu.h"

#include <QMainWindow>
#include <QPointer>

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
    void SetSpeedHints() override {}
    void UpdateCaption() override;
    TLumPopupMenu* GetDesignPopupMenu() override { return &designMenu_; }

private:
    TDesignBenchWindow* window_;
    TLumPopupMenu designMenu_;  // only the component editors' verbs
};

class TDesignBenchWindow : public QMainWindow {
public:
    // saveAsPath: where Save As writes without asking (empty: the dialog).
    explicit TDesignBenchWindow(const QString& saveAsPath);
    ~TDesignBenchWindow() override;

    TBenchMainForm* MainForm() const { return main_; }
    QTabWidget* ComponentBar() const { return bar_; }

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

    QString saveAsPath_;
    TBenchMainForm* main_ = nullptr;
    QTabWidget* bar_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* saveAs_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace lum
