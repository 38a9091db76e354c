/*
 * Shows a label report's sheet before it runs and asks where printing starts and how many copies
 * each record gets. TfrmEtiket holds the grid's rows, columns and start. TLabelCells paints it
 * with the help of CellRect, and a click goes through CellAt to SetStart. SetReport must come
 * first: it sets the grid and the drawing's size. Run then shows the dialog and, on OK, calls
 * generate while a TLabelRunDriver holding the start and copies is alive.
 */
#include "shell/ui/label_start.h"

#include "engine/model/report.h"
#include "framework/system/ui_services.h"
#include "shell/label_sheets.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lum {

// The sheet: rounded cells, the active ones (from the start on) numbered.
class TLabelCells : public QWidget {
public:
    explicit TLabelCells(TfrmEtiket* owner) : QWidget(owner), owner_(owner)
    {
        setObjectName(QStringLiteral("pnlPaper"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // Columns are the outer loop, so cells are painted column by column.
        for (int column = 0; column < owner_->columns_; ++column)
            for (int row = 0; row < owner_->rows_; ++row) {
                const QRect cell = owner_->CellRect(row, column);
                // Every cell has the same height, so a sheet too short for its rows draws no cells
                // at all rather than some.
                if (cell.height() < 1)
                    return;
                const int number = LabelNumber(row, column, owner_->rows_);
                // Cells numbered below the start are grey and unnumbered: those labels are already
                // used.
                const bool active = number >= owner_->start_;
                painter.setBrush(active ? QColor(255, 255, 225) : QColor(200, 200, 200));
                painter.drawRoundedRect(cell, 4, 4);
                if (active)
                    painter.drawText(cell.topLeft() + QPoint(4, 4 + painter.fontMetrics().ascent()),
                                     QString::number(number));
            }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // CellAt gives 0 for a click between or outside the cells, which leaves the start as it
        // is.
        if (const int number = owner_->CellAt(event->position().toPoint()))
            owner_->SetStart(number);
    }

private:
    TfrmEtiket* owner_;
};

TfrmEtiket::TfrmEtiket(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEtiket"));
    sheet_ = new TLabelCells(this);
    spinCopys_ = new QSpinBox(this);
    spinCopys_->setObjectName(QStringLiteral("SpinCopys"));
    spinCopys_->setRange(1, 999);
    spinCopys_->setValue(1);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("Copies"), this));
    copies->addWidget(spinCopys_);
    copies->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    copies->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet_, 0, Qt::AlignHCenter);
    layout->addLayout(copies);
    // Wide enough for the caption, however small the sheet is drawn.
    setMinimumWidth(440);
    SetStart(1);
}

void TfrmEtiket::SetReport(const TCustomQReport* report)
{
    rows_ = LabelRows(report);
    // At least one column, so CellRect never divides by zero columns.
    columns_ = report ? std::max(report->Page()->Columns(), 1) : 1;
    // The page at the scale that fits it into 320 x 240 screen pixels.
    const int width = report ? report->Width() : 320;
    const int height = report ? report->Height() : 240;
    // The larger of the two ratios wins, so the whole page fits. A 640 x 240 page gives ratios 2
    // and 1, scale 2, and a 320 x 120 drawing. The tiny floor keeps a zero-sized page from
    // dividing by zero.
    const double scale = std::max({height / 240.0, width / 320.0, 1e-9});
    sheet_->setFixedSize(std::max(static_cast<int>(width / scale), 4), std::max(static_cast<int>(height / scale), 4));
    SetStart(1);
}

QRect TfrmEtiket::CellRect(int row, int column) const
{
    // Two pixels go to the frame. On a 320-pixel sheet with 3 columns, each cell is 106 wide,
    // column 1 starts at x 108, and the -1 leaves a one-pixel gap.
    const int cellWidth = (sheet_->width() - 2) / columns_;
    const int cellHeight = (sheet_->height() - 2) / rows_;
    return {column * cellWidth + 2, row * cellHeight + 2, cellWidth - 1, cellHeight - 1};
}

int TfrmEtiket::CellAt(QPoint point) const
{
    for (int column = 0; column < columns_; ++column)
        for (int row = 0; row < rows_; ++row) {
            const QRect cell = CellRect(row, column);
            if (cell.height() >= 1 && cell.contains(point))
                return LabelNumber(row, column, rows_);
        }
    return 0;
}

void TfrmEtiket::SetStart(int start)
{
    // The start stays between 1 and the cell count, and the max keeps that range valid when rows
    // times columns is 0 or less.
    start_ = std::clamp(start, 1, std::max(rows_ * columns_, 1));
    setWindowTitle(QStringLiteral("Start printing at etiket #%1").arg(start_));
    sheet_->update();
}

int TfrmEtiket::Copies() const { return spinCopys_->value(); }

void TfrmEtiket::Run(TCustomQReport* report, const std::function<void()>& generate)
{
    SetReport(report);
    if (Ui().RunQtDialog(*this) != QDialog::Accepted)
        return;
    // The driver is made before generate and outlives it, so the run sees the start and copies.
    // Cancel returns before this, and nothing is generated.
    TLabelRunDriver driver(report, start_, Copies());
    generate();
}

void RunLabelReportWithStart(TQReport* report, const std::function<void()>& generate)
{
    TfrmEtiket dialog;
    dialog.Run(report, generate);
}

}  // namespace lum
