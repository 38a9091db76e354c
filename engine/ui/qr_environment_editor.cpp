/*
 * A modal dialog shows the named expressions of the local or the global environment in a
 * two-column grid, and a second dialog collects a new entry. Cell edits flow into the environment
 * through CellChanged. FillGrid rebuilds the grid when the radio choice toggles and after an entry
 * is added. The filling_ flag stops cellChanged from writing back while the code itself writes
 * cells. Every slot runs inside Guarded, so an exception is shown to the user instead of leaving
 * through the event loop.
 */
#include "engine/ui/qr_environment_editor.h"

#include "engine/expr/environment.h"
#include "engine/ui/qr_expression_builder.h"
#include "framework/system/ui_services.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lum {

namespace {

// Without auto-default, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton* Button(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Catches every exception type and shows it; the action is abandoned but the dialog stays open.
template <class F>
void Guarded(F&& action)
{
    try {
        action();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace

TQREnvironmentEditor::TQREnvironmentEditor(TQREvEnvironment* environment, bool allowGlobal, TComponent* component,
                                           QWidget* parent)
    : QDialog(parent), local_(environment), component_(component)
{
    setObjectName(QStringLiteral("QREnvironmentEditor"));
    setWindowTitle(QStringLiteral("User Defined Functions Edtor"));
    rbLocal_ = new QRadioButton(QStringLiteral("&Local defines"), this);
    rbLocal_->setObjectName(QStringLiteral("rbLocal"));
    rbGlobal_ = new QRadioButton(QStringLiteral("&Global defines"), this);
    rbGlobal_->setObjectName(QStringLiteral("rbGlobal"));
    rbLocal_->setEnabled(environment != nullptr);
    rbGlobal_->setEnabled(allowGlobal);
    // With no local environment the global choice is checked even when it is disabled, so Shown
    // still returns the global environment.
    if (environment)
        rbLocal_->setChecked(true);
    else
        rbGlobal_->setChecked(true);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("grdEnvironment"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Expression")});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 120);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click opens the builder; typing or F2 edits the cell.
    grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);

    auto* edit = Button(QStringLiteral("&Edit"), "btnEdit");
    auto* add = Button(QStringLiteral("&Add"), "btnAdd");
    auto* close = Button(QStringLiteral("Close"), "btnClose");

    auto* choices = new QHBoxLayout;
    choices->addWidget(rbLocal_);
    choices->addWidget(rbGlobal_);
    choices->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(edit);
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(460, 320);

    // Only the local button's toggled signal is connected: the two radios are exclusive, so it
    // fires on every switch in either direction.
    connect(rbLocal_, &QRadioButton::toggled, this, [this] { Guarded([this] { FillGrid(); }); });
    connect(grid_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { Guarded([&] { CellChanged(row, column); }); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Guarded([&] { EditRow(row); }); });
    connect(edit, &QPushButton::clicked, this, [this] { Guarded([this] { EditRow(grid_->currentRow()); }); });
    connect(add, &QPushButton::clicked, this, [this] { Guarded([this] { AddEntry(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The first fill shows whichever environment was checked above.
    FillGrid();
}

// Can return null when the local choice is checked and local_ yields null; every caller checks for
// that.
TQREvEnvironment* TQREnvironmentEditor::Shown() const
{
    if (rbLocal_->isChecked())
        return local_.Get();
    return &QRGlobalEnvironment();
}

void TQREnvironmentEditor::FillGrid()
{
    // setItem raises cellChanged for each new cell; the flag keeps those signals from being stored
    // back.
    filling_ = true;
    grid_->setRowCount(0);
    if (TQREvEnvironment* environment = Shown()) {
        grid_->setRowCount(environment->Count());
        for (int i = 0; i < environment->Count(); ++i) {
            grid_->setItem(i, 0, new QTableWidgetItem(environment->Strings(i)));
            grid_->setItem(i, 1, new QTableWidgetItem(environment->Expression(i)));
        }
    }
    filling_ = false;
}

void TQREnvironmentEditor::CellChanged(int row, int column)
{
    TQREvEnvironment* environment = Shown();
    // filling_ also makes the setText calls below re-enter harmlessly.
    if (filling_ || !environment || row < 0 || row >= environment->Count())
        return;
    QTableWidgetItem* item = grid_->item(row, column);
    if (!item)
        return;
    filling_ = true;
    if (column == 0) {
        // Names are stored in upper case, and the cell shows the stored form; typing "total"
        // stores and shows "TOTAL".
        const QString name = item->text().toUpper();
        environment->Put(row, name);
        item->setText(name);
    } else if (environment->Prepared()) {
        // A prepared entry is in use by a run: its expression stays.
        item->setText(environment->Expression(row));
    } else if (TQREvEmbeddedFunction* entry = environment->Entry(row)) {
        entry->SetExpression(item->text());
    }
    filling_ = false;
}

void TQREnvironmentEditor::EditRow(int row)
{
    TQREvEnvironment* environment = Shown();
    if (!environment || row < 0 || row >= environment->Count())
        return;
    QString expression = environment->Expression(row);
    // GetExpressionIn edits expression in place and returns false when cancelled. The builder
    // always gets the local environment, even while the global one is shown.
    if (!GetExpressionIn(nullptr, environment->Strings(row), expression, component_.Get(), local_.Get()))
        return;
    if (QTableWidgetItem* item = grid_->item(row, 1))
        item->setText(expression);  // stored, or put back while prepared, by CellChanged
}

void TQREnvironmentEditor::AddEntry()
{
    TQREvEnvironment* environment = Shown();
    if (!environment)
        return;
    // The box's builder sees the local environment, while the entry itself goes into whichever
    // environment is shown.
    TQRNewEntryDialog box(local_.Get(), component_.Get(), this);
    if (Ui().RunQtDialog(box) != QDialog::Accepted)
        return;
    const QString name = box.Name().trimmed();
    // A blank or whitespace-only name adds nothing.
    if (name.isEmpty())
        return;
    environment->AddExpression(name, box.Expression());
    // The grid is rebuilt rather than one row appended, so the rows follow the environment's own
    // order.
    FillGrid();
}

TQRNewEntryDialog::TQRNewEntryDialog(TQREvEnvironment* environment, TComponent* component, QWidget* parent)
    : QDialog(parent), environment_(environment), component_(component)
{
    setObjectName(QStringLiteral("QRNewEntry"));
    setWindowTitle(QStringLiteral("New entry"));
    edName_ = new QLineEdit(this);
    edName_->setObjectName(QStringLiteral("edName"));
    edExpression_ = new QLineEdit(this);
    edExpression_->setObjectName(QStringLiteral("edExpression"));
    auto* more = Button(QStringLiteral("..."), "btnBuilder");
    more->setFixedWidth(24);
    auto* ok = Button(QStringLiteral("&OK"), "btnOK");
    ok->setDefault(true);
    auto* cancel = Button(QStringLiteral("&Cancel"), "btnCancel");

    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(edExpression_);
    expressionRow->addWidget(more);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name :"), edName_);
    form->addRow(QStringLiteral("Expression :"), expressionRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The width is fixed at 380, and the height comes from the layout's size hint.
    resize(380, sizeHint().height());

    connect(more, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            QString expression = edExpression_->text();
            // The builder is headed with whatever name has been typed so far.
            if (GetExpressionIn(nullptr, edName_->text(), expression, component_.Get(), environment_.Get()))
                edExpression_->setText(expression);
        });
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TQRNewEntryDialog::Name() const { return edName_->text(); }

QString TQRNewEntryDialog::Expression() const { return edExpression_->text(); }

void EditEnvironment(TQREvEnvironment* environment, bool allowGlobal, TComponent* component, QWidget* parent)
{
    // The editor lives on the stack and is destroyed once the modal run returns. The dialog's
    // result is ignored, because each edit was already written to the environment.
    TQREnvironmentEditor editor(environment, allowGlobal, component, parent);
    Ui().RunQtDialog(editor);
}

}  // namespace lum
