// The master-detail link dialog: pairs the detail table's index fields with
// fields of its master, in index order, and writes MasterFields, the index
// name and an empty IndexFieldNames on OK. The master is opened for its field
// names and closed again when the dialog ends, unless it was open before.
#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace lum {

class TDataSet;
class TTable;

class TfrmMasterDetail : public QDialog {
    Q_OBJECT
public:
    // The separator of a pair as the joined list shows it.
    static constexpr const char* kArrow = " -> ";

    TfrmMasterDetail(TDataSet* master, TTable* table, QWidget* parent = nullptr);
    ~TfrmMasterDetail() override;

    // Shows the dialog modally for master and table; "Master not assigned"
    // without both. True when the user confirmed (and the table changed).
    static bool Execute(TDataSet* master, TTable* table, QWidget* parent = nullptr);

    // The lists, for tests and the dialog's own handlers.
    QComboBox* Indexes() const { return indexes_; }
    QListWidget* Detail() const { return detail_; }
    QListWidget* Master() const { return master_; }
    QListWidget* JoinedFields() const { return joined_; }
    QPushButton* AddButton() const { return add_; }

    // The index chosen: refills both field lists and clears the pairs.
    void IndexChanged();
    // Pairs the selected detail and master fields.
    void AddPair();
    // Gives the selected pair's fields back to their lists.
    void DeletePair();
    void ClearPairs();
    // Writes the pairs and the index into the table.
    void Apply();
    // Closes the master when the dialog opened it (Execute does, at the end).
    void ReleaseMaster();

private:
    void FillIndexes();
    void FillFields();
    void RestorePairs();
    void UpdateButtons();
    QStringList MasterFieldNames() const;

    TDataSet* masterSet_;
    TTable* table_;
    bool closeMaster_ = false;
    QComboBox* indexes_;
    QListWidget* detail_;
    QListWidget* master_;
    QListWidget* joined_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* clear_;
};

}  // namespace lum
