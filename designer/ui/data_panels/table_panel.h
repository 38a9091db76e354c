// The table panel: a table's name, database, table name, index and master,
// the master-detail link dialog and, for a report, whether the table is the
// report's primary data set. Table names load once per database and index
// names once per table, when the user first enters their lists.
#pragma once

#include "designer/ui/data_panels/db_data_set_panel.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace lum {

class TTable;

class TTablePanel : public TLumDBDataSetPanel {
    Q_OBJECT
public:
    explicit TTablePanel(QWidget* parent = nullptr);
    ~TTablePanel() override;

    // "[ Primary ]": the index item that stands for the primary key.
    static QString PrimaryItem();

    TLumPanelCombo* cbTableName() const { return cbTableName_; }
    TLumPanelCombo* cbIndex() const { return cbIndex_; }
    QPushButton* btnMasterDetail() const { return btnMasterDetail_; }
    QToolButton* SpeedButton1() const { return speedButton1_; }
    TTable* Table() const;

    // The captions and hints of the language in force.
    void Translate();
    // The list loads that entering the combos does.
    void LoadTableNames();
    void LoadIndexNames();
    // The master-detail button and the primary data set toggle.
    void MasterDetailClicked();
    void PrimaryToggled(bool down);

protected:
    QString NamePrefix() const override { return QStringLiteral("Table"); }
    TDBDataSet* NewDataSet(TComponent* owner) const override;
    TDataSource* MasterOf(TDBDataSet* ds) const override;
    void SetMasterOf(TDBDataSet* ds, TDataSource* source) const override;
    void FillOwn(TDBDataSet* ds) override;
    std::function<void()> WriteOwn(TDBDataSet* ds) override;
    void DatabaseChanged() override;
    void MasterChosen(bool some) override;
    bool RaisesOnBadName() const override { return false; }
    bool NameCaseMatters() const override { return false; }

private:
    void ForgetIndexes();

    TLumPanelCombo* cbTableName_;
    TLumPanelCombo* cbIndex_;
    QPushButton* btnMasterDetail_;
    QToolButton* speedButton1_;
    QLabel* labels_[5];
    QLabel* nameLabel_;
    int languageNotify_ = 0;
    // The database whose tables, and the table whose indexes, are listed.
    QString tablesOf_;
    bool tablesLoaded_ = false;
    QString indexesOf_;
    bool indexesLoaded_ = false;
    QString tableName_;
};

}  // namespace lum
