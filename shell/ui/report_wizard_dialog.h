// TfrmReportWizard: the report wizard's window over TReportWizard. Its
// notebook Pages holds "First", "Table", "Query", "Fields", "Fonts",
// "Labels", "MasterDetail" (never shown), "ReportSettings" and the last
// page; Back and Next walk the wizard's steps, and Next on the last step
// builds the report and closes the window.
#pragma once

#include "shell/report_wizard.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace lum {

class TCustomLumForm;

class TfrmReportWizard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportWizard(TCustomLumForm* main, QWidget* parent = nullptr);

    // Shows a new wizard modally through the dialog service; the design
    // form it built, or nullptr when cancelled.
    static TCustomLumDesignForm* Execute(TCustomLumForm* main, QWidget* parent = nullptr);

    TReportWizard& Wizard() { return wizard_; }
    TCustomLumDesignForm* Built() const { return built_; }

    // The buttons' work, also for tests.
    void btnNextClick();
    void btnPrevClick();
    void btnCancelClick();
    void btnAddOneClick();
    void btnAddAllClick();
    void btnDeleteOneClick();
    void BtnDeleteAllClick();
    void MoveUpClick();
    void MoveDownClick();
    void ParamsClick();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeFirstPage();
    QWidget* MakeTablePage();
    QWidget* MakeQueryPage();
    QWidget* MakeFieldsPage();
    QWidget* MakeFontsPage();
    QWidget* MakeLabelsPage();
    QWidget* MakeReportSettingsPage();
    QWidget* MakeLastPage();
    // The values typed on the current page go into the wizard.
    void TakePage();
    // The page and lists as the wizard has them now.
    void ShowStep();
    void ShowFieldLists();
    void ShowSample(int index);
    void FillTables();
    void FillIndexes();

    TReportWizard wizard_;
    TCustomLumDesignForm* built_ = nullptr;
    QStackedWidget* Pages_;
    QButtonGroup* ReportOptions_;
    QButtonGroup* MainDataSet_;
    QGroupBox* detailSettings_;
    QComboBox* tableDatabase_;
    QComboBox* tableName_;
    QComboBox* indexName_;
    QGroupBox* extraBands_;
    QComboBox* queryDatabase_;
    QPlainTextEdit* sql_;
    QPushButton* btnParams_;
    QListWidget* available_;
    QListWidget* chosen_;
    QButtonGroup* arrangement_;
    QRadioButton* horizontal_;
    QRadioButton* vertical_;
    QLabel* samples_[TReportWizard::kFontCount];
    QLineEdit* layout_[6];
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QLineEdit* title_;
    QCheckBox* framed_;
    QPushButton* btnPrev_;
    QPushButton* btnNext_;
    QPushButton* btnCancel_;
};

}  // namespace lum
