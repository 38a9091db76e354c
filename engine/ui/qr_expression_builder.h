// TQRExpressionBuilder ("Expression Wizard"): assembles an expression from
// data fields, registered functions with their arguments, variables and
// operator buttons, and checks it. Five pages show one at a time; each keeps
// a result flag (0 waiting, 1 OK, 2 cancel) that its OK or Cancel sets and
// that the window frame sets to cancel on every page.
#pragma once

#include "framework/core/component.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QLineEdit;

namespace lum {

class TDataSet;
class TQREvEnvironment;
struct TQRLibraryEntry;
class TWinControl;

class TQRExpressionBuilder : public QDialog {
    Q_OBJECT
public:
    enum TPage { pgMain, pgDataField, pgFunction, pgParameters, pgVariable, kPageCount };
    static constexpr int kWaiting = 0;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // The data sets offered are component's (and the data modules'); the
    // variables those of environment (optional) and the global one.
    TQRExpressionBuilder(TComponent* component, TQREvEnvironment* environment, QWidget* parent = nullptr);
    ~TQRExpressionBuilder() override;

    // Replaces "Enter expression:"; an empty heading keeps it.
    void SetHeading(const QString& heading);
    // The text, preselected.
    void SetText(const QString& text);
    QString Text() const;
    // The text without its line breaks, as OK gives it.
    QString Expression() const;

    TPage CurrentPage() const { return page_; }
    int PageResult(TPage page) const { return results_[page]; }
    // Inserts at the cursor and puts the cursor behind the insertion.
    void InsertText(const QString& text);

    // Fills the data set, category and variable lists.
    void FillLists();
    // Opens a page; its flag waits until its OK or Cancel.
    void OpenPage(TPage page);
    // Ends the whole builder as cancelled, as the window frame does.
    void CancelAll();

    // The message Validate shows, computed without showing it.
    QString ValidationMessage() const;
    void Validate();

    // The data sets listed, in list order (gone ones skipped).
    std::vector<TDataSet*> ListedDataSets() const;

    // Runs the builder inside host (top-left, no border) until its main page
    // is answered; true on OK.
    bool RunEmbedded(QWidget* host);

    // Escape: the showing page's Cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeMainPage();
    QWidget* MakeDataFieldPage();
    QWidget* MakeFunctionPage();
    QWidget* MakeParameterPage();
    QWidget* MakeVariablePage();
    // Ends the current sub-page with result and goes back to the main page.
    void ClosePage(int result);
    void MainOk();
    void MainCancel();
    void DataSetChosen();
    void DataFieldOk();
    void CategoryChosen();
    void FunctionChosen();
    void FunctionContinue();
    void BuildParameterRows(const TQRLibraryEntry& entry);
    void ClearParameterRows();
    void ParameterBuilder(int row);
    void ParameterOk();
    void VariableChosen();
    void VariableOk();
    void ModifyVariables();
    void FillVariables();
    const TQRLibraryEntry* SelectedFunction() const;

    TWeak<TComponent> component_;
    TWeak<TQREvEnvironment> environment_;
    std::vector<TWeak<TDataSet>> dataSets_;
    std::vector<int> functionIndexes_;  // registry index of each listed function
    TPage page_ = pgMain;
    std::array<int, kPageCount> results_{};
    bool listsFilled_ = false;

    QStackedWidget* pages_ = nullptr;
    QLabel* lblHeading_ = nullptr;
    QPlainTextEdit* edExpression_ = nullptr;
    QListWidget* lbDataSets_ = nullptr;
    QListWidget* lbFields_ = nullptr;
    QListWidget* lbCategories_ = nullptr;
    QListWidget* lbFunctions_ = nullptr;
    QLabel* lblSyntax_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QLabel* lblParamFunction_ = nullptr;
    QScrollArea* sbParameters_ = nullptr;
    QWidget* parameterBox_ = nullptr;
    std::vector<QLineEdit*> parameterEdits_;
    QString parameterFunction_;  // the name the parameter page inserts
    QString parameterSyntax_;
    QListWidget* lbVariables_ = nullptr;
    QLabel* lblVarExpression_ = nullptr;
};

// Edits expression in the builder headed heading, offering component's data
// sets and environment's variables. With a host the builder sits inside it
// and runs in a local loop, otherwise it shows modally through the UI
// services. True on OK with the text (line breaks removed) in expression; on
// cancel the expression is emptied and false comes back.
bool GetExpression(const QString& heading, QString& expression, TComponent* component, TQREvEnvironment* environment,
                   TWinControl* hostForm);
bool GetExpressionIn(QWidget* host, const QString& heading, QString& expression, TComponent* component,
                     TQREvEnvironment* environment);

// A registry description's syntax (before its first "|", or all of it) and
// its text (after that "|", or nothing).
QString QRFunctionSyntax(const QString& description);
QString QRFunctionDescriptionText(const QString& description);

// The text with every line break (CR LF, LF, CR) removed.
QString QRRemoveLineBreaks(const QString& text);

}  // namespace lum
