/*
 * Builds expressions in a five-page dialog: a main page with the expression editor and operator
 * buttons, and sub-pages for data fields, registry functions, function arguments and variables,
 * stacked so that one shows at a time. Each sub-page opens through OpenPage and ends through
 * ClosePage with an OK or cancel flag. On OK it inserts its text at the editor's cursor. FillLists
 * fills the lists the first time they are needed. An argument edit can open a nested builder, and
 * Validate runs the text through the evaluator against the listed data sets and variables.
 * GetExpression and GetExpressionIn run a builder either embedded in a visible host or modally,
 * and hand back the text.
 */
#include "engine/ui/qr_expression_builder.h"

#include "engine/expr/environment.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/function_library.h"
#include "engine/model/report_helpers.h"
#include "engine/ui/qr_environment_editor.h"
#include "framework/controls/ui/control_peer.h"
#include "framework/controls/ui/form_host.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace lum {

namespace {

// Fixed size of both the dialog and its page stack; every widget below is placed by absolute
// coordinates within it.
constexpr int kWidth = 480;
constexpr int kHeight = 290;
constexpr int kRowStep = 40;  // parameter rows, and the box's scroll step

// Order matters: CategoryChosen turns a row number into the digit it filters on, and row 0 means
// every entry.
const char* const kCategories[] = {"All",      "Date & time", "Math & trig", "Statistical",
                                   "Database", "Logical",     "Information", "Other"};

// Auto-default is off so that a focused button does not take Enter away from the page's explicit
// default button.
QPushButton* Button(QWidget* parent, const QString& caption, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

// Maps one argument-code letter, in either case, to the wording of a parameter row; any letter
// other than B, N or S reads as a plain value.
QString ArgumentKindText(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case 'B': return QStringLiteral("logical value");
    case 'N': return QStringLiteral("numeric value");
    case 'S': return QStringLiteral("text Value");
    default: return QStringLiteral("value");
    }
}

// Runs action; a failure shows its message instead of leaving the slot.
template <class F>
void Guarded(F&& action)
{
    try {
        action();
    } catch (...) {
        ShowCurrentException();
    }
}

// The widget that shows a windowed control: its peer, or the host of a root.
QWidget* WidgetOf(TWinControl* control)
{
    // A null control has no widget.
    if (!control)
        return nullptr;
    TWinControl* root = control;
    // Walks up to the root, because only the root has a form host and the host maps its controls
    // to peers.
    while (root->Parent())
        root = root->Parent();
    TFormHost* host = TFormHost::For(root);
    // The root itself is shown by its host; without a host there is nothing to show.
    if (!host || root == control)
        return host;
    TControlPeer* peer = host->PeerOf(control);
    // A control without a peer falls back to the host widget.
    return peer ? peer->Widget() : host;
}

}  // namespace

QString QRFunctionSyntax(const QString& description)
{
    // Splits at the first bar only: for "F(x)|Adds|more" the syntax is "F(x)" and the text is
    // "Adds|more".
    const int bar = description.indexOf(QLatin1Char('|'));
    return bar < 0 ? description : description.left(bar);
}

QString QRFunctionDescriptionText(const QString& description)
{
    const int bar = description.indexOf(QLatin1Char('|'));
    // Without a bar the whole description counts as syntax, so the text is empty.
    return bar < 0 ? QString() : description.mid(bar + 1);
}

QString QRRemoveLineBreaks(const QString& text)
{
    QString result = text;
    // Removing CR and LF separately covers CR LF, lone LF and lone CR alike, and leaves no space
    // where a break was.
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

TQRExpressionBuilder::TQRExpressionBuilder(TComponent* component, TQREvEnvironment* environment, QWidget* parent)
    : QDialog(parent), component_(component), environment_(environment)
{
    setObjectName(QStringLiteral("QRExpressionBuilder"));
    setWindowTitle(QStringLiteral("Expression Wizard"));
    // Pages are added in TPage order, so the enum values double as stack indexes for
    // setCurrentIndex; reordering one without the other shows the wrong page.
    pages_ = new QStackedWidget(this);
    pages_->setGeometry(0, 0, kWidth, kHeight);
    pages_->addWidget(MakeMainPage());
    pages_->addWidget(MakeDataFieldPage());
    pages_->addWidget(MakeFunctionPage());
    pages_->addWidget(MakeParameterPage());
    pages_->addWidget(MakeVariablePage());
    setFixedSize(kWidth, kHeight);
}

TQRExpressionBuilder::~TQRExpressionBuilder() = default;

QWidget* TQRExpressionBuilder::MakeMainPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlMain"));
    lblHeading_ = new QLabel(QStringLiteral("Enter expression:"), page);
    lblHeading_->setObjectName(QStringLiteral("lblHeading"));
    lblHeading_->setGeometry(20, 10, 440, 20);
    edExpression_ = new QPlainTextEdit(page);
    edExpression_->setObjectName(QStringLiteral("edExpression"));
    // Long expressions wrap at the editor width, even inside a word, without adding line breaks to
    // the text.
    edExpression_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edExpression_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edExpression_->setGeometry(20, 36, 341, 91);

    // Each sub-page button switches the stack; OpenPage also fills the lists on first use.
    connect(Button(page, QStringLiteral("&Database field"), "btnDataField", QRect(372, 36, 95, 25)),
            &QPushButton::clicked, this, [this] { Guarded([this] { OpenPage(pgDataField); }); });
    connect(Button(page, QStringLiteral("&Function"), "btnFunction", QRect(372, 69, 95, 25)), &QPushButton::clicked,
            this, [this] { Guarded([this] { OpenPage(pgFunction); }); });
    connect(Button(page, QStringLiteral("&Variable"), "btnVariable", QRect(372, 102, 95, 25)), &QPushButton::clicked,
            this, [this] { Guarded([this] { OpenPage(pgVariable); }); });

    // Operators are laid out left to right from x 20 and move to a new row once a button would
    // pass x 361. Three-letter captions are 40 pixels wide, the others 32, with a 2-pixel gap. The
    // ten from "+" to ">=" fill the first row (">=" ends at 358), and "Not", "And" and "Or" start
    // a second row at y 166.
    const char* const operators[] = {"+", "-", "*", "/", "=", "<", ">", "<>", "<=", ">=", "Not", "And", "Or"};
    int x = 20;
    int y = 136;
    for (const char* op : operators) {
        const QString caption = QString::fromLatin1(op);
        const int width = caption.size() > 2 ? 40 : 32;
        if (x + width > 361) {
            x = 20;
            y += 30;
        }
        auto* button = Button(page, caption, "btnOperator", QRect(x, y, width, 25));
        // The shared name given by Button is replaced by a per-operator one, such as "btnOp_<>".
        button->setObjectName(QStringLiteral("btnOp_") + caption);
        // Operators are padded with spaces so they stay apart from the neighbouring tokens.
        connect(button, &QPushButton::clicked, this,
                [this, caption] { Guarded([&] { InsertText(QLatin1Char(' ') + caption + QLatin1Char(' ')); }); });
        x += width + 2;
    }
    connect(Button(page, QStringLiteral("&Clear"), "btnClear", QRect(372, 136, 95, 25)), &QPushButton::clicked, this,
            [this] { edExpression_->clear(); });
    connect(Button(page, QStringLiteral("Valida&te"), "btnValidate", QRect(372, 166, 95, 25)), &QPushButton::clicked,
            this, [this] { Guarded([this] { Validate(); }); });
    auto* ok = Button(page, QStringLiteral("OK"), "btnOK", QRect(290, 250, 85, 27));
    ok->setDefault(true);
    // MainOk and MainCancel end the whole dialog, unlike the sub-page buttons, which only return
    // to the main page.
    connect(ok, &QPushButton::clicked, this, [this] { MainOk(); });
    connect(Button(page, QStringLiteral("Cancel"), "btnCancel", QRect(382, 250, 85, 27)), &QPushButton::clicked, this,
            [this] { MainCancel(); });
    return page;
}

QWidget* TQRExpressionBuilder::MakeDataFieldPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlDataField"));
    auto* dataSetLabel = new QLabel(QStringLiteral("Data sets"), page);
    dataSetLabel->setGeometry(20, 10, 200, 20);
    auto* fieldLabel = new QLabel(QStringLiteral("Fields"), page);
    fieldLabel->setGeometry(250, 10, 200, 20);
    lbDataSets_ = new QListWidget(page);
    lbDataSets_->setObjectName(QStringLiteral("lbDataSets"));
    lbDataSets_->setGeometry(20, 32, 210, 205);
    lbFields_ = new QListWidget(page);
    lbFields_->setObjectName(QStringLiteral("lbFields"));
    lbFields_->setGeometry(250, 32, 210, 205);
    // Choosing a data set refills the field list; a double-click on a field acts as OK.
    connect(lbDataSets_, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { DataSetChosen(); }); });
    connect(lbFields_, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { DataFieldOk(); }); });
    connect(Button(page, QStringLiteral("OK"), "btnDataFieldOK", QRect(290, 250, 85, 27)), &QPushButton::clicked, this,
            [this] { Guarded([this] { DataFieldOk(); }); });
    connect(Button(page, QStringLiteral("Cancel"), "btnDataFieldCancel", QRect(382, 250, 85, 27)),
            &QPushButton::clicked, this, [this] { ClosePage(kCancel); });
    return page;
}

QWidget* TQRExpressionBuilder::MakeFunctionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlFunction"));
    lbCategories_ = new QListWidget(page);
    lbCategories_->setObjectName(QStringLiteral("lbCategories"));
    lbCategories_->setGeometry(20, 10, 130, 150);
    for (const char* category : kCategories)
        lbCategories_->addItem(QString::fromLatin1(category));
    lbFunctions_ = new QListWidget(page);
    lbFunctions_->setObjectName(QStringLiteral("lbFunctions"));
    lbFunctions_->setGeometry(160, 10, 300, 150);
    lblSyntax_ = new QLabel(page);
    lblSyntax_->setObjectName(QStringLiteral("lblSyntax"));
    lblSyntax_->setGeometry(20, 166, 440, 20);
    QFont bold = lblSyntax_->font();
    bold.setBold(true);
    lblSyntax_->setFont(bold);
    lblDescription_ = new QLabel(page);
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    lblDescription_->setGeometry(20, 188, 440, 54);
    lblDescription_->setWordWrap(true);
    lblDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Changing the category rebuilds the function list, whose row change then updates the syntax
    // and description labels.
    connect(lbCategories_, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { CategoryChosen(); }); });
    connect(lbFunctions_, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { FunctionChosen(); }); });
    // A double-click or Continue either inserts a function that takes no arguments or moves on to
    // the parameter page.
    connect(lbFunctions_, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { FunctionContinue(); }); });
    connect(Button(page, QStringLiteral("Continue"), "btnContinue", QRect(290, 250, 85, 27)), &QPushButton::clicked,
            this, [this] { Guarded([this] { FunctionContinue(); }); });
    connect(Button(page, QStringLiteral("Cancel"), "btnFunctionCancel", QRect(382, 250, 85, 27)), &QPushButton::clicked,
            this, [this] { ClosePage(kCancel); });
    return page;
}

QWidget* TQRExpressionBuilder::MakeParameterPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlParameters"));
    lblParamFunction_ = new QLabel(page);
    lblParamFunction_->setObjectName(QStringLiteral("lblParamFunction"));
    lblParamFunction_->setGeometry(20, 10, 440, 20);
    sbParameters_ = new QScrollArea(page);
    sbParameters_->setObjectName(QStringLiteral("sbParameters"));
    sbParameters_->setGeometry(20, 34, 440, 206);
    // Rows are sized to the area's width, so horizontal scrolling is off; one scroll step or page
    // moves by exactly one parameter row.
    sbParameters_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbParameters_->verticalScrollBar()->setSingleStep(kRowStep);
    sbParameters_->verticalScrollBar()->setPageStep(kRowStep);
    connect(Button(page, QStringLiteral("OK"), "btnParametersOK", QRect(290, 250, 85, 27)), &QPushButton::clicked, this,
            [this] { Guarded([this] { ParameterOk(); }); });
    connect(Button(page, QStringLiteral("Cancel"), "btnParametersCancel", QRect(382, 250, 85, 27)),
            &QPushButton::clicked, this, [this] { ClosePage(kCancel); });
    return page;
}

QWidget* TQRExpressionBuilder::MakeVariablePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlVariable"));
    lbVariables_ = new QListWidget(page);
    lbVariables_->setObjectName(QStringLiteral("lbVariables"));
    lbVariables_->setGeometry(20, 10, 200, 230);
    lblVarExpression_ = new QLabel(page);
    lblVarExpression_->setObjectName(QStringLiteral("lblVarExpression"));
    lblVarExpression_->setGeometry(235, 10, 225, 120);
    lblVarExpression_->setWordWrap(true);
    lblVarExpression_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Selecting a variable shows its defining expression beside the list.
    connect(lbVariables_, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { VariableChosen(); }); });
    connect(lbVariables_, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { VariableOk(); }); });
    connect(Button(page, QStringLiteral("&Modify variables"), "btnModifyVariables", QRect(235, 140, 140, 27)),
            &QPushButton::clicked, this, [this] { Guarded([this] { ModifyVariables(); }); });
    connect(Button(page, QStringLiteral("OK"), "btnVariableOK", QRect(290, 250, 85, 27)), &QPushButton::clicked, this,
            [this] { Guarded([this] { VariableOk(); }); });
    connect(Button(page, QStringLiteral("Cancel"), "btnVariableCancel", QRect(382, 250, 85, 27)), &QPushButton::clicked,
            this, [this] { ClosePage(kCancel); });
    return page;
}

void TQRExpressionBuilder::SetHeading(const QString& heading)
{
    if (!heading.isEmpty())
        lblHeading_->setText(heading);
}

void TQRExpressionBuilder::SetText(const QString& text)
{
    edExpression_->setPlainText(text);
    // The preselection makes a first insertion replace the whole given text, because InsertText
    // writes through the editor's selection.
    edExpression_->selectAll();
}

QString TQRExpressionBuilder::Text() const { return edExpression_->toPlainText(); }

QString TQRExpressionBuilder::Expression() const { return QRRemoveLineBreaks(Text()); }

void TQRExpressionBuilder::InsertText(const QString& text)
{
    // Inserting replaces a selection and leaves the cursor behind the text.
    edExpression_->textCursor().insertText(text);
    // Focus comes back to the editor after a clicked button took it.
    edExpression_->setFocus();
}

void TQRExpressionBuilder::FillLists()
{
    // Set first; OpenPage, Validate and RunEmbedded fill the lists only while this is still false.
    listsFilled_ = true;
    lbDataSets_->clear();
    // dataSets_ and lbDataSets_ stay parallel: a row index in the list is the index of its weak
    // data-set reference.
    dataSets_.clear();
    // Each entry carries an attached object; an entry whose object is not a data set is left out
    // of both containers, which keeps them aligned.
    const std::unique_ptr<TStringList> list = GetDataSetList(component_.Get(), true);
    for (int i = 0; i < list->Count(); ++i) {
        auto* dataSet = dynamic_cast<TDataSet*>(list->Objects(i));
        if (!dataSet)
            continue;
        dataSets_.emplace_back(dataSet);
        lbDataSets_->addItem(list->Strings(i));
    }
    // Selecting row 0 emits currentRowChanged, which fills the field list through DataSetChosen.
    if (lbDataSets_->count() > 0)
        lbDataSets_->setCurrentRow(0);
    // Setting a row that is already current emits no signal, so an existing category selection is
    // re-applied by a direct call; a first fill selects All and lets the signal do it.
    if (lbCategories_->currentRow() < 0)
        lbCategories_->setCurrentRow(0);
    else
        CategoryChosen();
    FillVariables();
}

void TQRExpressionBuilder::FillVariables()
{
    // Local variables are listed before global ones; VariableChosen relies on this order to map a
    // row back to its environment.
    lbVariables_->clear();
    lblVarExpression_->clear();
    // Without a local environment only the global variables appear.
    if (TQREvEnvironment* local = environment_.Get())
        for (int i = 0; i < local->Count(); ++i)
            lbVariables_->addItem(local->Strings(i));
    TQREvEnvironment& global = QRGlobalEnvironment();
    for (int i = 0; i < global.Count(); ++i)
        lbVariables_->addItem(global.Strings(i));
}

std::vector<TDataSet*> TQRExpressionBuilder::ListedDataSets() const
{
    std::vector<TDataSet*> result;
    // Because destroyed data sets are dropped, a position in the result can differ from a list
    // row.
    for (const TWeak<TDataSet>& dataSet : dataSets_)
        if (TDataSet* d = dataSet.Get())
            result.push_back(d);
    return result;
}

void TQRExpressionBuilder::OpenPage(TPage page)
{
    // The lists are filled the first time any sub-page opens.
    if (!listsFilled_)
        FillLists();
    page_ = page;
    // The page's flag goes back to waiting on each opening, so PageResult reports only the answer
    // from the current visit.
    results_[page] = kWaiting;
    pages_->setCurrentIndex(page);
    // Focus goes to the list the user picks from first; the parameter page gets focus on its first
    // edit in BuildParameterRows instead.
    switch (page) {
    case pgDataField: lbDataSets_->setFocus(); break;
    case pgFunction: lbFunctions_->setFocus(); break;
    case pgVariable: lbVariables_->setFocus(); break;
    default: break;
    }
}

void TQRExpressionBuilder::ClosePage(int result)
{
    // On the main page there is no sub-page to end; MainOk and MainCancel answer that page
    // instead.
    if (page_ == pgMain)
        return;
    results_[page_] = result;
    // The parameter rows are removed on every exit from that page, by OK or by cancel, so they are
    // rebuilt for each function.
    if (page_ == pgParameters)
        ClearParameterRows();
    page_ = pgMain;
    pages_->setCurrentIndex(pgMain);
    edExpression_->setFocus();
}

void TQRExpressionBuilder::MainOk()
{
    results_[pgMain] = kOk;
    // done hides the dialog and emits finished, which ends the local loop in RunEmbedded.
    done(QDialog::Accepted);
}

void TQRExpressionBuilder::MainCancel()
{
    results_[pgMain] = kCancel;
    done(QDialog::Rejected);
}

void TQRExpressionBuilder::CancelAll()
{
    // An open sub-page is cancelled first so that its flag is not left waiting.
    if (page_ != pgMain)
        ClosePage(kCancel);
    MainCancel();
}

void TQRExpressionBuilder::closeEvent(QCloseEvent* event)
{
    // The window frame cancels whatever page shows, and the builder with it.
    if (results_[pgMain] == kWaiting)
        CancelAll();
    // The close is always accepted; a main page already answered by OK or Cancel keeps its result,
    // because CancelAll runs only while it is waiting.
    event->accept();
}

// Unlike the window frame, Escape on a sub-page only returns to the main page; a second Escape
// then cancels the builder.
void TQRExpressionBuilder::reject()
{
    // Escape is the showing page's Cancel.
    if (page_ != pgMain)
        ClosePage(kCancel);
    else
        MainCancel();
}

void TQRExpressionBuilder::DataSetChosen()
{
    // The field list is emptied first, so an invalid or vanished selection leaves it empty; this
    // includes the -1 row reported while the data-set list is cleared.
    lbFields_->clear();
    const int row = lbDataSets_->currentRow();
    if (row < 0 || row >= static_cast<int>(dataSets_.size()))
        return;
    TDataSet* dataSet = dataSets_[row].Get();
    // The weak reference yields null once the data set is destroyed.
    if (!dataSet)
        return;
    TStringList names;
    dataSet->GetFieldNames(&names);
    for (int i = 0; i < names.Count(); ++i)
        lbFields_->addItem(names.Strings(i));
}

void TQRExpressionBuilder::DataFieldOk()
{
    // The items are read before ClosePage, which only switches pages and leaves both lists intact.
    const QListWidgetItem* dataSet = lbDataSets_->currentItem();
    const QListWidgetItem* field = lbFields_->currentItem();
    // The page closes as OK even when no field is chosen, and then nothing is inserted; otherwise
    // the text is qualified, as in "Customers.Name".
    ClosePage(kOk);
    if (dataSet && field)
        InsertText(dataSet->text() + QLatin1Char('.') + field->text());
}

void TQRExpressionBuilder::CategoryChosen()
{
    lbFunctions_->clear();
    functionIndexes_.clear();
    lblSyntax_->clear();
    lblDescription_->clear();
    // A missing row (-1) is treated as All.
    const int category = std::max(0, lbCategories_->currentRow());
    const TQRFunctionLibrary& library = QRFunctionLibrary();
    for (int i = 0; i < library.Count(); ++i) {
        const TQRLibraryEntry* entry = library.EntryAt(i);
        if (!entry)
            continue;
        // The first character of the argument code is the category digit; an entry with an empty
        // code has no digit and shows only under All.
        const QChar digit = entry->ArgumentCode.isEmpty() ? QChar() : entry->ArgumentCode.at(0);
        // Row n keeps entries whose digit is '0' + n, so row 3 ("Statistical") keeps the codes
        // that start with '3'.
        if (category != 0 && digit != QLatin1Char(static_cast<char>('0' + category)))
            continue;
        // Skipped entries make list rows and registry indexes differ, which is why the mapping is
        // kept.
        functionIndexes_.push_back(i);
        lbFunctions_->addItem(entry->Name);
    }
    // Selecting the first function fires FunctionChosen, which fills the syntax and description.
    if (lbFunctions_->count() > 0)
        lbFunctions_->setCurrentRow(0);
}

const TQRLibraryEntry* TQRExpressionBuilder::SelectedFunction() const
{
    // Rows outside the mapping, including -1 while the list is being cleared, yield null.
    const int row = lbFunctions_->currentRow();
    if (row < 0 || row >= static_cast<int>(functionIndexes_.size()))
        return nullptr;
    return QRFunctionLibrary().EntryAt(functionIndexes_[row]);
}

void TQRExpressionBuilder::FunctionChosen()
{
    const TQRLibraryEntry* entry = SelectedFunction();
    if (!entry) {
        lblSyntax_->clear();
        lblDescription_->clear();
        return;
    }
    lblSyntax_->setText(QRFunctionSyntax(entry->Description));
    lblDescription_->setText(QRFunctionDescriptionText(entry->Description));
}

void TQRExpressionBuilder::FunctionContinue()
{
    const TQRLibraryEntry* entry = SelectedFunction();
    if (!entry)
        return;
    // The entry is copied: the registry may change while the parameter page shows.
    const TQRLibraryEntry chosen = *entry;
    // The function page closes as OK on both paths, so its flag reads OK even when the parameter
    // page is later cancelled.
    ClosePage(kOk);
    // A code of at most one character (the category digit alone, or empty) means no arguments, so
    // the bare name is inserted without parentheses.
    if (chosen.ArgumentCode.size() <= 1) {
        InsertText(chosen.Name);
        return;
    }
    // The rows are built before OpenPage, so the page shows complete; OpenPage also sets the
    // parameter page's flag back to waiting.
    BuildParameterRows(chosen);
    OpenPage(pgParameters);
}

void TQRExpressionBuilder::BuildParameterRows(const TQRLibraryEntry& entry)
{
    // Any rows left from an earlier function are removed first.
    ClearParameterRows();
    parameterFunction_ = entry.Name;
    parameterSyntax_ = QRFunctionSyntax(entry.Description);
    // An empty syntax, from an empty description or one that starts with a bar, falls back to the
    // function name for the page label and the nested headings.
    if (parameterSyntax_.isEmpty())
        parameterSyntax_ = entry.Name;
    lblParamFunction_->setText(parameterSyntax_);

    parameterBox_ = new QWidget;
    parameterBox_->setObjectName(QStringLiteral("pnlParameterRows"));
    // The page may not be laid out yet: the box is as wide as the area
    // inside its frame and beside the scroll bar.
    const int boxWidth = sbParameters_->width() - 2 * sbParameters_->frameWidth() -
        sbParameters_->verticalScrollBar()->sizeHint().width();
    // One row is built per argument letter after the category digit: a code such as "2NS" gives
    // two rows, "Argument 1 - numeric value" and "Argument 2 - text Value".
    const int rows = static_cast<int>(entry.ArgumentCode.size()) - 1;
    for (int i = 0; i < rows; ++i) {
        const int top = i * kRowStep;
        auto* label = new QLabel(
            QStringLiteral("Argument %1 - %2").arg(i + 1).arg(ArgumentKindText(entry.ArgumentCode.at(i + 1))),
            parameterBox_);
        label->setObjectName(QStringLiteral("lblArgument%1").arg(i + 1));
        // Each 40-pixel row holds a 15-pixel label, a 20-pixel edit below it, and a 20-pixel "..."
        // button whose right edge sits 20 pixels from the box's edge.
        label->setGeometry(10, top, boxWidth - 20, 15);
        auto* edit = new QLineEdit(parameterBox_);
        edit->setObjectName(QStringLiteral("edArgument%1").arg(i + 1));
        edit->setGeometry(10, top + 15, boxWidth - 60, 20);
        auto* more =
            Button(parameterBox_, QStringLiteral("..."), "btnArgument", QRect(boxWidth - 40, top + 15, 20, 20));
        more->setObjectName(QStringLiteral("btnArgument%1").arg(i + 1));
        // The row index is captured by value, so each button opens a nested builder for its own
        // edit.
        connect(more, &QPushButton::clicked, this, [this, i] { Guarded([this, i] { ParameterBuilder(i); }); });
        // parameterEdits_ holds the edits in argument order; the box owns them.
        parameterEdits_.push_back(edit);
    }
    // The height is the row count times 40, for example 120 for three arguments, and is at least
    // one row.
    parameterBox_->setFixedSize(boxWidth, std::max(1, rows) * kRowStep);
    // The scroll area takes ownership of the box; ClearParameterRows deletes it again.
    sbParameters_->setWidget(parameterBox_);
    if (!parameterEdits_.empty())
        parameterEdits_.front()->setFocus();
}

void TQRExpressionBuilder::ClearParameterRows()
{
    // The edits are children of the box, so the pointers are dropped first and deleting the box
    // then destroys the edits.
    parameterEdits_.clear();
    if (parameterBox_) {
        // takeWidget hands the box back from the scroll area so that it can be deleted.
        delete sbParameters_->takeWidget();
        parameterBox_ = nullptr;
    }
}

void TQRExpressionBuilder::ParameterBuilder(int row)
{
    if (row < 0 || row >= static_cast<int>(parameterEdits_.size()))
        return;
    // The QPointer notices if the edit is destroyed while the nested dialog runs, so the result is
    // written only to an edit that still exists.
    QPointer<QLineEdit> edit = parameterEdits_[row];
    QString text = edit->text();
    const QString heading = QStringLiteral("Enter %1. parameter for %2").arg(row + 1).arg(parameterSyntax_);
    // The nested builder offers the same data sets and variables and starts from the edit's
    // current text, preselected.
    TQRExpressionBuilder nested(component_.Get(), environment_.Get(), this);
    nested.SetHeading(heading);
    nested.SetText(text);
    nested.FillLists();
    Ui().RunQtDialog(nested);
    // The edit changes only when the nested builder was answered with OK.
    if (nested.PageResult(pgMain) == kOk && edit)
        edit->setText(nested.Expression());
}

void TQRExpressionBuilder::ParameterOk()
{
    QStringList arguments;
    for (QLineEdit* edit : parameterEdits_)
        arguments << edit->text();
    // Arguments are joined with bare commas in row order, and empty ones are kept: for "F" with
    // the edits "1", "" and "x" the call is "F(1,,x)".
    const QString call = parameterFunction_ + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
    // The call text is built before the page closes, because closing deletes the parameter edits.
    ClosePage(kOk);
    InsertText(call);
}

void TQRExpressionBuilder::VariableChosen()
{
    lblVarExpression_->clear();
    int row = lbVariables_->currentRow();
    if (row < 0)
        return;
    // The local names come first, then the global ones.
    if (TQREvEnvironment* local = environment_.Get()) {
        if (row < local->Count()) {
            lblVarExpression_->setText(local->Expression(row));
            return;
        }
        // Past the local names, the row is shifted to index the global environment: with 3 local
        // variables, row 4 is global variable 1.
        row -= local->Count();
    }
    TQREvEnvironment& global = QRGlobalEnvironment();
    // Rows beyond both environments leave the label empty.
    if (row < global.Count())
        lblVarExpression_->setText(global.Expression(row));
}

void TQRExpressionBuilder::VariableOk()
{
    const QListWidgetItem* item = lbVariables_->currentItem();
    const QString name = item ? item->text() : QString();
    // The page closes as OK even without a selection, and then nothing is inserted.
    ClosePage(kOk);
    if (!name.isEmpty())
        InsertText(name);
}

void TQRExpressionBuilder::ModifyVariables()
{
    EditEnvironment(environment_.Get(), true, component_.Get(), this);
    // The list is rebuilt after the environment editor returns so that it shows the current
    // variables; the selection and the shown expression are cleared.
    FillVariables();
}

QString TQRExpressionBuilder::ValidationMessage() const
{
    TQREvEnvironment& global = QRGlobalEnvironment();
    TQREvEnvironment* local = environment_.Get();
    // Whatever happens in between, the environments go back unprepared.
    struct TPrepared {
        TQREvEnvironment* environment;
        explicit TPrepared(TQREvEnvironment* e) : environment(e)
        {
            if (environment)
                environment->Prepare();
        }
        ~TPrepared()
        {
            if (environment)
                environment->Unprepare();
        }
    };
    QString message;
    try {
        // Global is prepared before local and, by destruction order, unprepared after it; an
        // exception anywhere in the block still runs both destructors, and a null local
        // environment is skipped.
        TPrepared preparedGlobal(&global);
        TPrepared preparedLocal(local);
        // The evaluator sees only the data sets already listed, which is why Validate fills the
        // lists first.
        TQRDataSetList dataSets = ListedDataSets();
        TQREvaluator evaluator;
        evaluator.SetEnvironment(local);
        evaluator.SetDataSets(&dataSets);
        evaluator.Prepare(Expression());
        TQREvValue value;
        // The evaluator is unprepared on both the normal path and the throwing path, before the
        // error reaches the outer handlers.
        try {
            value = evaluator.Value();
        } catch (...) {
            evaluator.Unprepare();
            throw;
        }
        evaluator.Unprepare();
        // An error value, or any result whose text comes out empty, gives "ERROR: " followed by
        // strResult; otherwise the result text is reported.
        const QString text = value.kind == resError ? QString() : QREvValueText(value);
        message = text.isEmpty() ? QStringLiteral("ERROR: ") + value.strResult
                                 : QStringLiteral("There are no errors. The result is : ") + text;
    } catch (const std::exception& error) {
        // Exceptions become the message instead of propagating; an exception not derived from
        // std::exception gives just the prefix.
        message = QStringLiteral("ERROR: ") + QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("ERROR: ");
    }
    return message;
}

void TQRExpressionBuilder::Validate()
{
    if (!listsFilled_)
        FillLists();
    Ui().ShowMessage(ValidationMessage());
}

bool TQRExpressionBuilder::RunEmbedded(QWidget* host)
{
    // Reparenting with Qt::Widget makes the dialog a plain child widget of the host, without a
    // window frame, placed at its top-left corner.
    setParent(host, Qt::Widget);
    move(0, 0);
    if (!listsFilled_)
        FillLists();
    // The main flag is reset so that an earlier answer does not end the run at once.
    results_[pgMain] = kWaiting;
    show();
    edExpression_->setFocus();
    // self tracks whether the builder is destroyed while the loop runs; no member is touched after
    // that.
    QPointer<TQRExpressionBuilder> self(this);
    QEventLoop loop;
    // The loop ends on OK or Cancel, which call done and so emit finished, or when the builder is
    // destroyed.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A builder that is already answered skips the loop, so an answer given before the loop starts
    // cannot leave it waiting.
    if (results_[pgMain] == kWaiting)
        loop.exec();
    if (!self)
        return false;
    hide();
    return results_[pgMain] == kOk;
}

bool GetExpressionIn(QWidget* host, const QString& heading, QString& expression, TComponent* component,
                     TQREvEnvironment* environment)
{
    // Without a host the builder is parented to the active window; the QPointer notices if the
    // builder is deleted during the run.
    QPointer<TQRExpressionBuilder> builder =
        new TQRExpressionBuilder(component, environment, host ? host : QApplication::activeWindow());
    builder->SetHeading(heading);
    builder->SetText(expression);
    bool ok = false;
    // If the run throws, the builder is deleted and the exception passes on to the caller.
    try {
        if (host) {
            ok = builder->RunEmbedded(host);
        } else {
            // In modal use the lists are filled up front; an embedded run fills them inside
            // RunEmbedded.
            builder->FillLists();
            Ui().RunQtDialog(*builder);
            // The builder pointer is checked again because the builder may have been destroyed
            // while the dialog ran.
            ok = builder && builder->PageResult(TQRExpressionBuilder::pgMain) == TQRExpressionBuilder::kOk;
        }
    } catch (...) {
        delete builder.data();
        throw;
    }
    // The text is read before the builder is deleted; on cancel, or when the builder is gone, the
    // caller's expression is emptied.
    expression = ok && builder ? builder->Expression() : QString();
    delete builder.data();
    return ok;
}

bool GetExpression(const QString& heading, QString& expression, TComponent* component, TQREvEnvironment* environment,
                   TWinControl* hostForm)
{
    // A host nobody sees could never be answered: the builder shows modally then.
    QWidget* host = WidgetOf(hostForm);
    if (host && !host->isVisible())
        host = nullptr;
    return GetExpressionIn(host, heading, expression, component, environment);
}

}  // namespace lum
