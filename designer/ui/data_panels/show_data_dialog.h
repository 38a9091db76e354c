// The data viewer ("DataSet Visible"): a data set and the masters that drive
// it, one read-only grid each, the topmost master on top and the data set's
// own grid below taking the rest of the height. Choosing a master's row
// moves its cursor, so the grids below show that row's details.
#pragma once

#include <QDialog>

#include <vector>

class QSplitter;
class QTableView;

namespace lum {

class TComponent;
class TDataSet;
class TDataSetGridModel;

class TfrmShowData : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDataSets = 5;
    static constexpr int kSplitter = 4;
    static constexpr int kButtonBar = 29;

    explicit TfrmShowData(TDataSet* dataSet, QWidget* parent = nullptr);

    // The data set and its masters, the data set first, at most kMaxDataSets
    // and each once (a chain that leads back stops there).
    static std::vector<TDataSet*> MasterChain(TDataSet* dataSet);

    // The grids from the topmost master down to the data set's own.
    const std::vector<QTableView*>& Grids() const { return grids_; }
    TDataSetGridModel* ModelOf(int grid) const;
    QSplitter* Splitter() const { return splitter_; }
    // Gives the masters' grids their share of the height.
    void ArrangeGrids();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool arranged_ = false;
    QSplitter* splitter_;
    std::vector<QTableView*> grids_;
};

// Shows dataSet (and its masters) modally: opened first, masters first,
// when open is set; every data set of its owner closed afterwards when
// closeAfter is set. Gives the modal result (mrOk, mrCancel). form is the
// form the request comes from.
int ShowDataSet(TComponent* form, TDataSet* dataSet, bool open, bool closeAfter);

// Has the run road show a report's data set in the viewer before running.
void InstallShowDataSetView();

}  // namespace lum
