// TQREnvironmentEditor ("User Defined Functions Edtor"): lists the named
// expressions of the local or the global environment in a grid where names
// and expressions are edited, entries added and expressions built.
#pragma once

#include "framework/core/component.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace lum {

class TQREvEnvironment;

class TQREnvironmentEditor : public QDialog {
    Q_OBJECT
public:
    // Without a local environment the global one shows and the local choice
    // is off; without allowGlobal the global choice is off. The builders it
    // opens offer component's data sets.
    TQREnvironmentEditor(TQREvEnvironment* environment, bool allowGlobal, TComponent* component,
                         QWidget* parent = nullptr);

    // The environment the grid shows now.
    TQREvEnvironment* Shown() const;
    // Fills the grid from the shown environment.
    void FillGrid();
    // The builder on a row's expression, headed with its name.
    void EditRow(int row);
    // The "New entry" box; adds the entry on OK.
    void AddEntry();

private:
    void CellChanged(int row, int column);

    TWeak<TQREvEnvironment> local_;
    TWeak<TComponent> component_;
    QRadioButton* rbLocal_ = nullptr;
    QRadioButton* rbGlobal_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};

// The "New entry" box: a name and an expression, which "..." builds.
class TQRNewEntryDialog : public QDialog {
    Q_OBJECT
public:
    TQRNewEntryDialog(TQREvEnvironment* environment, TComponent* component, QWidget* parent = nullptr);
    QString Name() const;
    QString Expression() const;

private:
    TWeak<TQREvEnvironment> environment_;
    TWeak<TComponent> component_;
    QLineEdit* edName_ = nullptr;
    QLineEdit* edExpression_ = nullptr;
};

// Shows the environment editor modally through the UI services.
void EditEnvironment(TQREvEnvironment* environment, bool allowGlobal, TComponent* component, QWidget* parent = nullptr);

}  // namespace lum
