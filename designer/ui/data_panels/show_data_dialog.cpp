/*
 * Collects a data set's chain of masters and builds one read-only grid per data set in a vertical
 * splitter, the topmost master first. A grid's current row is passed to its model. The splitter
 * heights are shared out once, on the first show. ShowDataSet runs the dialog modally, can open
 * the data set before and close its owner's data sets after, and InstallShowDataSetView hooks the
 * viewer into the report run.
 */
#include "designer/ui/data_panels/show_data_dialog.h"

#include "designer/ui/data_panels/data_set_model.h"
#include "document/dataset_adapters.h"
#include "document/report_run.h"
#include "document/run_data_sets.h"
#include "document/translation.h"
#include "framework/controls/form.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lum {

std::vector<TDataSet*> TfrmShowData::MasterChain(TDataSet* dataSet)
{
    std::vector<TDataSet*> chain;
    // The size limit and the find check stop a chain that loops. For example, if A's master is B
    // and B's master is A, the result is {A, B}. The loop also ends at a data set for which
    // GetMasterDataSet reports no master.
    for (TDataSet* ds = dataSet; ds && int(chain.size()) < kMaxDataSets;) {
        if (std::find(chain.begin(), chain.end(), ds) != chain.end())
            break;
        chain.push_back(ds);
        TDataSet* master = nullptr;
        if (!GetMasterDataSet(ds, master))
            break;
        ds = master;
    }
    return chain;
}

TfrmShowData::TfrmShowData(TDataSet* dataSet, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmShowData"));
    setWindowTitle(QStringLiteral("DataSet Visible"));
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setHandleWidth(kSplitter);
    splitter_->setChildrenCollapsible(false);
    std::vector<TDataSet*> chain = MasterChain(dataSet);
    // MasterChain puts the data set first. Reversing it puts the topmost master at the top of the
    // splitter.
    std::reverse(chain.begin(), chain.end());
    for (TDataSet* ds : chain) {
        auto* grid = new QTableView(splitter_);
        grid->setObjectName(QStringLiteral("grid") + ds->Name());
        auto* model = new TDataSetGridModel(ds, grid);
        grid->setModel(model);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setShowGrid(true);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // Rows are four pixels taller than a line of the grid's font.
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
        grid->verticalHeader()->setMinimumWidth(16);
        // Moving the current row in a master's grid tells its model, so the grids below follow
        // that row.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                [model](const QModelIndex& current) { model->SetCurrentRow(current.row()); });
        grids_.push_back(grid);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LngText(33264), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(LngText(33266), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    buttons->setFixedHeight(kButtonBar);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter_, 1);
    layout->addWidget(buttons);
    resize(640, 480);
}

TDataSetGridModel* TfrmShowData::ModelOf(int grid) const
{
    return grid >= 0 && grid < int(grids_.size()) ? static_cast<TDataSetGridModel*>(grids_[size_t(grid)]->model())
                                                  : nullptr;
}

void TfrmShowData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The heights are shared out once the window has its size.
    if (!arranged_) {
        arranged_ = true;
        ArrangeGrids();
    }
}

void TfrmShowData::ArrangeGrids()
{
    const int count = int(grids_.size());
    if (count == 0)
        return;
    const int client = height();
    // Example: height 480 with 3 grids gives each = (480 - 12 - 29) / 3 = 146. The last grid gets
    // 480 - 29 - 150 * 2 = 151, so the remainder of the division goes to the data set's own grid.
    const int each = std::max(0, (client - kSplitter * count - kButtonBar) / count);
    QList<int> sizes;
    for (int i = 0; i + 1 < count; ++i)
        sizes << each;
    sizes << std::max(0, client - kButtonBar - (each + kSplitter) * (count - 1));
    splitter_->setSizes(sizes);
}

int ShowDataSet([[maybe_unused]] TComponent* form, TDataSet* dataSet, bool open, bool closeAfter)
{
    if (!dataSet)
        return mrCancel;
    if (open)
        OpenDataSet(dataSet, [](TDataSet*, const QString& message) { Ui().ShowMessage(message); });
    int result = mrCancel;
    {
        // The dialog is scoped so that it and its models are destroyed before the owner's data
        // sets are closed.
        TfrmShowData dialog(dataSet);
        result = Ui().RunQtDialog(dialog) == QDialog::Accepted ? mrOk : mrCancel;
    }
    // Closing needs an owner. A data set without one stays as it is.
    if (closeAfter && dataSet->Owner())
        CloseAllDataSets(dataSet->Owner());
    return result;
}

void InstallShowDataSetView()
{
    ReportDataSetView() = [](TDataSet* dataSet) {
        // The viewer neither opens nor closes anything here. Only OK lets the run continue as
        // true.
        return ShowDataSet(dataSet ? dataSet->Owner() : nullptr, dataSet, false, false) == mrOk;
    };
}

}  // namespace lum
