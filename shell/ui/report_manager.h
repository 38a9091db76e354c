// TfrmReportManager: a floating tree of the active report, its bands and
// their printables. It follows the designer's news, selects the clicked
// component in its design form, renames in place, moves printables to
// another band by drag and drop, hides and shows bands. Made once at
// start-up (a long-lived window), it keeps its place under "RepManag".
#pragma once

#include "designer/lum_form.h"
#include "shell/report_tree.h"

#include <QWidget>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace lum {

class TSettingsStore;

class TfrmReportManager : public QWidget, public TCustomLumBasicForm {
    Q_OBJECT
public:
    // Registers with the main window as a listener and takes its place from
    // the settings (store: the program's when nullptr).
    explicit TfrmReportManager(TSettingsStore* store = nullptr, QWidget* parent = nullptr);
    ~TfrmReportManager() override;

    // The manager the program made; nullptr when there is none.
    static TfrmReportManager* Instance();

    void Notify(TObject* sender, int kind, const QString& text) override;
    int IndexOfControl(const TComponent* control) const { return tree_.IndexOfControl(control); }

    // Writes its place and whether it shows; the long-lived shut-down step.
    void SaveSettings();
    // Leaves the main window's listeners.
    void Unregister();

    // What the user does, also for tests.
    void SelectNode(const TComponent* component);
    void ToggleBandClick();
    // The settings dialog on the selected control; its changed sizes are
    // applied after OK.
    void PropertiesClick();
    void BringToFrontClick();
    void SendToBackClick();
    bool RenameNode(const TComponent* component, const QString& text);
    bool DropOn(const TComponent* dragged, const TComponent* target);
    // The pop-up for the selected node, as a right click opens it.
    QMenu* PreparedMenu();

    const TReportTree& Tree() const { return tree_; }
    QTreeWidget* TreeView() const { return view_; }
    bool VisibleFlag() const { return visible_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Refill();
    TComponent* Selected() const;
    QTreeWidgetItem* ItemOf(const TComponent* component) const;

    TReportTree tree_;
    QTreeWidget* view_;
    QMenu* menu_;
    TSettingsStore* store_;
    bool visible_ = false;
    bool registered_ = false;
    bool filling_ = false;
};

}  // namespace lum
