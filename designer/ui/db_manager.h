// TfrmDbManager: the tool window in which the data of the report being
// designed, or of one data module, is managed: its data sets with their
// panels, the report's primary data set and linked modules, the persistent
// fields and their display settings, and fields dragged onto a report's
// band. Made once at start-up (a long-lived window), it installs itself as
// the design forms' manager link and the modules' ownership swap, and keeps
// its place under "DB".
#pragma once

#include "designer/db_manager_core.h"
#include "designer/edit_manager.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace lum {

class TDataSet;
class TField;
class TLumEditPanel;
class TSettingsStore;

class TfrmDbManager : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDbManager(TSettingsStore* store = nullptr, QWidget* parent = nullptr);
    ~TfrmDbManager() override;

    static TfrmDbManager* Instance();

    // Shows a report form or a data module (nullptr: nothing). Errors are shown.
    void SetManaged(TComponent* component);
    TComponent* ActiveForm() const { return core_.ActiveForm(); }
    TLumDataModule* ActiveDataModule() const { return core_.ActiveDataModule(); }
    TComponent* Managed() const { return core_.Managed(); }
    TDbManagerCore& Core() { return core_; }

    // Reads the "DB" section; at creation and at every language change.
    void ReadSettings();
    // Writes the "DB" section; the long-lived shut-down step.
    void SaveSettings();
    // Leaves the link and the hook.
    void Unregister();

    // What the user does, also for tests.
    void SelectDataSet(TDataSet* dataSet);
    TDataSet* SelectedDataSet() const;
    void ShowFields();
    void MakePersistent();
    void RestoreDefaultFields();
    void HideField();
    void UnhideField(const QString& name);
    void AddLookup();
    void SetDragType(TDragCaption kind);
    // Closing: false when the shown module stays (Cancel, a failed save).
    bool CloseManager();

    QListWidget* DataSetList() const { return dataSets_; }
    QListWidget* FieldList() const { return fields_; }
    QListWidget* HiddenFieldList() const { return hiddenFields_; }
    QTabWidget* Pages() const { return pages_; }
    QCheckBox* DefaultFieldsBox() const { return cbDefaultFields_; }
    QLineEdit* DisplayLabelEdit() const { return edDisplayLabel_; }
    bool BigButtons() const { return bigButtons_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildUi();
    void LanguageInit();
    void ArrangeButtons();
    void InstallLink();
    void ManagedChanged();
    void FillDataSets();
    void FillReportPage();
    void RefreshPage();
    void UpdateCaption();
    void Modified();
    bool ApplyPanelEdits();
    TLumEditPanel* PanelFor(const TDataSet* dataSet) const;
    void ShowPanel(TDataSet* dataSet);
    TField* SelectedField() const;
    void ShowFieldSettings();
    void Activated(bool active);
    void DragOver(TObject* sender, TObject* source, int x, int y, bool& accept);
    void DragDrop(TObject* sender, TObject* source, int x, int y);

    TDbManagerCore core_;
    TSettingsStore* store_;
    TComponent dragSource_{nullptr};
    TLumList panels_;
    TLumEditPanel* shown_ = nullptr;
    int languageNotify_ = 0;
    int editing_ = 0;
    bool pendingEdits_ = false;
    bool bigButtons_ = true;
    bool hints_ = true;
    bool onTop_ = true;
    bool active_ = false;
    TDragCaption dragType_ = TDragCaption::none;

    QWidget* sbPanel_ = nullptr;
    QToolButton* sbAdd_ = nullptr;
    QToolButton* sbDelete_ = nullptr;
    QToolButton* sbShowData_ = nullptr;
    QMenu* pmDataSets_ = nullptr;
    QMenu* pmSettings_ = nullptr;
    QListWidget* dataSets_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* tsReport_ = nullptr;
    QWidget* tsDataModule_ = nullptr;
    QWidget* tsProperties_ = nullptr;
    QWidget* tsFields_ = nullptr;
    QComboBox* rpDataSet_ = nullptr;
    QListWidget* rpDataModules_ = nullptr;
    QLineEdit* edDataModuleName_ = nullptr;
    QListWidget* fields_ = nullptr;
    QListWidget* hiddenFields_ = nullptr;
    QPushButton* btnHide_ = nullptr;
    QPushButton* btnLookup_ = nullptr;
    QCheckBox* cbDefaultFields_ = nullptr;
    QTabWidget* fieldSettings_ = nullptr;
    QLineEdit* edDisplayLabel_ = nullptr;
    QLineEdit* edDisplayFormat_ = nullptr;
    std::vector<QRadioButton*> dragButtons_;
    QLabel* status_[2] = {nullptr, nullptr};
};

}  // namespace lum
