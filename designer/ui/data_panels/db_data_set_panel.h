// What the table and query panels share: the data set's name, its database
// and its master, creating a data set with its data source and deleting
// both, and writing the panel back all at once. The panels add their own
// controls and properties through the virtual steps.
//
// State: filling_ is set while the panel is filled from the data set, so the
// controls' change handlers neither mark modified nor write back; name_ and
// database_ remember what the data set held when filled (or the user last
// settled on), against which a change is told.
#pragma once

#include "designer/ui/data_panels/edit_panel.h"
#include "designer/ui/data_panels/panel_combo.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QFormLayout;
class QLineEdit;

namespace lum {

class TDBDataSet;
class TDataSource;

class TLumDBDataSetPanel : public TLumEditPanel {
    Q_OBJECT
public:
    // The first item of the master list.
    static const QString& NoneItem();

    explicit TLumDBDataSetPanel(QWidget* parent = nullptr);

    QLineEdit* edName() const { return edName_; }
    TLumPanelCombo* cbDataBase() const { return cbDataBase_; }
    TLumPanelCombo* cbMaster() const { return cbMaster_; }
    TDBDataSet* DataSet() const;

    // The data sources that may drive ds, under the designer's names for
    // them: those of ds's form, except the ones that show ds.
    static std::vector<std::pair<QString, TDataSource*>> MasterSources(TDBDataSet* ds);

protected:
    // The name stem of a new data set ("Table", "SQL").
    virtual QString NamePrefix() const = 0;
    virtual TDBDataSet* NewDataSet(TComponent* owner) const = 0;
    virtual TDataSource* MasterOf(TDBDataSet* ds) const = 0;
    virtual void SetMasterOf(TDBDataSet* ds, TDataSource* source) const = 0;
    // The panel's own controls from the data set (while filling).
    virtual void FillOwn(TDBDataSet* ds) = 0;
    // Writes the panel's own properties; returns what puts them back.
    virtual std::function<void()> WriteOwn(TDBDataSet* ds) = 0;
    // The database text changed for good: lists that depend on it go.
    virtual void DatabaseChanged() {}
    // A master item was chosen (true for a data source, false for none).
    virtual void MasterChosen(bool) {}
    // The query panel raises a bad name; the table panel only beeps.
    virtual bool RaisesOnBadName() const = 0;
    // The query panel tells a change of the name's case too.
    virtual bool NameCaseMatters() const = 0;

    void InitPanel();
    void Fill();
    void WriteBack();
    void Modified() { DsgnPanel().Modified(); }
    bool Filling() const { return filling_; }
    QFormLayout* Form() const { return form_; }

private:
    void FillMasterList();
    void DatabaseEdited(const QString& text);
    void CreateObj(TComponent* owner, TDataSet*& made);

    QFormLayout* form_;
    QLineEdit* edName_;
    TLumPanelCombo* cbDataBase_;
    TLumPanelCombo* cbMaster_;
    bool filling_ = false;
    QString name_;
    QString database_;
};

}  // namespace lum
