// TfrmLumEtikManager: the label file's groups and sheets, kept and edited,
// with the selected sheet's facts; the selected sheet can be applied to a
// report.
#pragma once

#include "shell/label_sheets.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lum {

class TfrmLumEtikManager : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLumEtikManager(std::unique_ptr<TLabelLibrary> library = TLabelLibrary::Open(),
                                QWidget* parent = nullptr);

    // Shows the manager modally; true when closed with OK.
    bool Execute();
    // Applies the selected sheet; false (with a message) when there is none
    // or it cannot be used.
    bool ApplyToReport(TCustomQReport* report);

    // The user's steps, also for tests.
    void SelectGroup(int index);
    void AddGroupClick();
    void RenameGroupClick();
    void DeleteGroupClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    // The sheet selected in the list; nullptr for none.
    const TLumEtikInfo* Selected() const;

    QListWidget* Groups() const { return groups_; }
    QListWidget* Sheets() const { return sheets_; }
    QLineEdit* edGroup() const { return edGroup_; }
    QCheckBox* IsMM() const { return isMM_; }
    QLabel* Info(int index) const { return info_[index]; }
    QPushButton* Button(const char* name) const;
    TLabelLibrary& Library() { return *library_; }

    // The facts of Info(index).
    enum { kSize, kLabelWidth, kLabelHeight, kPaperWidth, kPaperLength, kInfoCount };

private:
    void LoadGroup();
    void ShowInfo();
    void UpdateButtons();
    QString GroupName() const;
    // Runs a change of the file; a failure is told and changes nothing.
    template <class F>
    bool Change(F change);

    std::unique_ptr<TLabelLibrary> library_;
    std::vector<TLumEtikInfo> shown_;
    QListWidget* groups_;
    QListWidget* sheets_;
    QLineEdit* edGroup_;
    QCheckBox* isMM_;
    QLabel* info_[kInfoCount];
};

// The label manager for the main window's command and the report's verb.
void InstallLabelSheetManager();

}  // namespace lum
