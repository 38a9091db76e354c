// TfrmReportSetUp: the report setup dialog over TReportSetup, for one
// report (applied on OK) or for the defaults of new reports (the start-up
// instance, kept by TStartUpReportSetup from start-up to shut-down). Its
// widgets carry the names the setup's fields have.
#pragma once

#include "framework/core/scoped_override.h"
#include "shell/document_commands.h"
#include "shell/report_setup.h"

#include <QDialog>
#include <QObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lum {

class TfrmReportSetUp : public QDialog {
    Q_OBJECT
public:
    TfrmReportSetUp(TReportSetup& setup, QWidget* parent = nullptr);

    // A new dialog set to report, modally; OK applies it. True for OK.
    static bool ExecuteForReport(TQReport* report, QWidget* parent = nullptr);
    // The start-up instance's dialog (the defaults for new reports).
    static bool ExecuteDefaults(TReportSetup& setup, QWidget* parent = nullptr);

    TReportSetup& Setup() { return setup_; }

    // The buttons' work, also for tests.
    void OkClick();
    void ColorClick();
    void HelpClick();
    // The widgets from the values and back.
    void ShowValues();
    void TakeValues();

private:
    QLineEdit* NumericEdit(const char* name);
    void UnitChosen(int index);
    void CharSetChosen(int index);
    void ShowColor();

    TReportSetup& setup_;
    QComboBox* pPaperSize_;
    QComboBox* pOrientation_;
    QComboBox* PUnits_;
    QLineEdit* lengths_[TReportSetup::kLengthCount];
    QSpinBox* UDColumns_;
    QComboBox* FontName_;
    QComboBox* FontSize_;
    QComboBox* cbCharSet_;
    QCheckBox* fTop_;
    QCheckBox* fBottom_;
    QCheckBox* fLeft_;
    QCheckBox* fRight_;
    QFrame* shpColor_;
    QPushButton* btnColor_;
    QSpinBox* UDFrame_;
    QCheckBox* FirstHeader_;
    QCheckBox* LastFooter_;
    QCheckBox* StartingEtiket_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QPushButton* btnHelp_;
    TColor color_ = clBlack;
};

// The start-up instance: made by the program body, it applies itself to
// every new report; shut-down writes the defaults when it was shown.
class TStartUpReportSetup : public QObject {
public:
    TStartUpReportSetup();
    ~TStartUpReportSetup() override;

    TReportSetup& Setup() { return setup_; }
    // The long-lived save-settings step.
    void SaveSettings() const;

private:
    TReportSetup setup_{true};
    TScopedOverride<TNewReportSetup> hook_;
};

}  // namespace lum
