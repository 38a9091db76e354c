// TfrmEtiket: before a label report runs, the sheet is shown as cells
// numbered down each column; a click picks the first free label, and the
// copies of each record are set.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QSpinBox;

namespace lum {

class TCustomQReport;
class TQReport;

class TfrmEtiket : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEtiket(QWidget* parent = nullptr);

    // Takes the sheet's rows and columns from the report and sizes the
    // drawing to its page; start goes back to 1.
    void SetReport(const TCustomQReport* report);
    // Shows the dialog; on OK runs generate (a print or a preview) with
    // the labels before the start left blank and the copies; nothing else.
    void Run(TCustomQReport* report, const std::function<void()>& generate);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int Start() const { return start_; }
    void SetStart(int start);
    int Copies() const;
    // The cell under a point of the sheet's drawing; 0 for none.
    int CellAt(QPoint point) const;
    QRect CellRect(int row, int column) const;
    QWidget* Sheet() const { return sheet_; }
    QSpinBox* SpinCopys() const { return spinCopys_; }

private:
    friend class TLabelCells;
    int rows_ = 1;
    int columns_ = 1;
    int start_ = 1;
    QWidget* sheet_;
    QSpinBox* spinCopys_;
};

// The run road's label run: the start dialog, then the run.
void RunLabelReportWithStart(TQReport* report, const std::function<void()>& generate);

}  // namespace lum
