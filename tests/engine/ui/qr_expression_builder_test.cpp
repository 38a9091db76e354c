// The expression builder: operator buttons and pages insert at the cursor,
// functions filter by category and take their arguments row by row, data
// fields come from the component's data sets and the data modules, Validate
// reports the value or the error and leaves no environment prepared, and
// OK, Cancel and the window frame give the builder's results on every page.
#include "engine/ui/qr_expression_builder.h"

#include "engine/expr/environment.h"
#include "engine/expr/function_library.h"
#include "engine/model/report_helpers.h"
#include "framework/controls/form.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/scoped_override.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/system/scripted_services.h"
#include "framework/system/ui/qt_services.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

using TBuilder = TQRExpressionBuilder;

// Looks up a descendant widget of type W by object name; findChild searches recursively by
// default, so widgets inside page containers and the scroll area are found too. A missing widget
// records a non-fatal failure that names it, and the caller gets nullptr.
template <class W>
W* Child(const QWidget& parent, const QString& name)
{
    W* widget = parent.findChild<W*>(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void; the failure message carries the widget name so a renamed control is easy to spot.
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// Clicks only when the button exists: a missing one has already failed inside Child, and skipping
// the click lets the rest of the test report its own results.
void Click(const QWidget& parent, const QString& name)
{
    if (auto* button = Child<QPushButton>(parent, name))
        button->click();
}

// The main page's expression editor, which the builder's Text and SetText read and write.
QPlainTextEdit* Edit(const QWidget& builder) { return Child<QPlainTextEdit>(builder, QStringLiteral("edExpression")); }

// Copies the item texts in row order. A null list gives an empty list, so the comparison that
// follows fails instead of crashing.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    // The null check sits in the loop condition, so a null list never reaches list->count().
    for (int i = 0; list && i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Makes the single exactly matching item current; setting the current item is what the builder
// reacts to in these tests, refilling the function list, the field list, the syntax labels or the
// variable expression.
void Choose(const QWidget& parent, const QString& listName, const QString& item)
{
    auto* list = Child<QListWidget>(parent, listName);
    // ASSERT in a void helper returns only from this helper; the calling test goes on after the
    // failure is recorded.
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
    // Exactly one match is required, so a name listed twice fails here instead of silently picking
    // the first row.
    ASSERT_EQ(found.size(), 1) << item.toStdString();
    list->setCurrentItem(found.front());
}

// Closes the builder as the window frame does.
void CloseByFrame(TBuilder& builder)
{
    // sendEvent delivers the event synchronously to the builder's close handling without any
    // window system, so the page results can be checked on the very next line.
    QCloseEvent event;
    QApplication::sendEvent(&builder, &event);
}

// A builder over a form that owns an SQLite table Orders (on its first row)
// and an empty table Customers, with a local environment holding TAX.
class ExpressionBuilderTest : public ::testing::Test {
protected:
    // Builds the SQLite file through a private connection first, then opens the form's tables on
    // that file by path, and adds the local variable the variable and Validate tests rely on.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("builder.db"));
        {
            // A named connection keeps this setup apart from the default connection and from
            // whatever the session opens for the tables later.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builder-setup"));
            db.setDatabaseName(path_);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            // Orders gets two rows and an opened table sits on its first, so Orders.Name evaluates
            // to Widget and Qty to 3 below; Customers stays empty but still lists its City field.
            for (const char* s :
                 {"CREATE TABLE Orders (Name VARCHAR(20), Qty INTEGER)", "INSERT INTO Orders VALUES ('Widget', 3)",
                  "INSERT INTO Orders VALUES ('Gadget', 10)", "CREATE TABLE Customers (City VARCHAR(20))"})
                ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s;
            // The QSqlDatabase handle must be closed and go out of scope before removeDatabase,
            // otherwise Qt warns that the connection is still in use; the inner block exists for
            // that.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("builder-setup"));
        // The form is the parent of every table AddTable creates, so resetting it in TearDown
        // destroys them all.
        form_.Reset(new TComponent(nullptr));
        form_->SetName(QStringLiteral("Form1"));
        // Creation order is listing order: the data field page shows Orders before Customers, and
        // an embedded builder counts exactly these two.
        AddTable(QStringLiteral("Orders"));
        AddTable(QStringLiteral("Customers"));
        // Stored as lowercase tax, yet the variable page lists TAX and Validate evaluates TAX + 1
        // to 22 (7*3 + 1), so lookups and listing here do not depend on the case it was added in.
        environment_.AddExpression(QStringLiteral("tax"), QStringLiteral("7*3"));
    }

    void TearDown() override
    {
        // The form and its tables go first, so nothing still uses the file when the session closes
        // it and the temporary directory later deletes it.
        form_.Reset();
        Session()->CloseDatabase(path_);
    }

    // Each table opens the shared file by path and name; opening here is what makes its fields
    // available to the data field page and to evaluation.
    TTable* AddTable(const QString& name)
    {
        auto* table = new TTable(form_.Get());
        table->SetName(name);
        table->SetDatabaseName(path_);
        table->SetTableName(name);
        table->Open();
        return table;
    }

    // The builder gets the form as its component and the fixture's environment by pointer, so that
    // environment must outlive every builder; as a fixture member it does.
    std::unique_ptr<TBuilder> NewBuilder(const QString& text = QString())
    {
        auto builder = std::make_unique<TBuilder>(form_.Get(), &environment_);
        // The text is set before the lists are filled, and the editor then holds it selected as a
        // whole, which the first insertion replaces.
        builder->SetText(text);
        builder->FillLists();
        return builder;
    }

    // Member order matters: scripted_ is initialized before ui_ takes a reference to the object
    // and before scope_ takes ownership, so ui_ stays valid after the move; reordering these three
    // declarations would leave ui_ dangling.
    std::unique_ptr<TScriptedUiServices> scripted_ = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui_ = *scripted_;
    TUiScope scope_{std::move(scripted_)};
    // No data modules unless a test offers some.
    TScopedOverride<TQRDataModuleSource> modules_{QRDataModuleSource(), nullptr};
    // Holds the database file; destroyed last among these members, after TearDown has closed the
    // file.
    QTemporaryDir dir_;
    QString path_;
    TOwned<TComponent> form_;
    // The local environment handed to every builder; tests add to it directly, even while a dialog
    // is open.
    TQREvEnvironment environment_;
};

TEST_F(ExpressionBuilderTest, OpensOnItsMainPageWithTheHeadingAndTheTextPreselected)
{
    auto builder = NewBuilder(QStringLiteral("1+1"));
    EXPECT_EQ(builder->windowTitle(), QStringLiteral("Expression Wizard"));
    EXPECT_EQ(builder->CurrentPage(), TBuilder::pgMain);
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblHeading"))->text(), QStringLiteral("Enter expression:"));
    // The whole initial text starts selected, so the next insertion replaces it rather than adding
    // to it.
    EXPECT_EQ(Edit(*builder)->textCursor().selectedText(), QStringLiteral("1+1"));
    // Fixed editor geometry within the main page; layout changes show up here.
    EXPECT_EQ(Edit(*builder)->geometry(), QRect(20, 36, 341, 91));
    EXPECT_EQ(Edit(*builder)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    builder->SetHeading(QStringLiteral("Create an expression"));
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblHeading"))->text(), QStringLiteral("Create an expression"));
    // An empty heading leaves the previous heading in place instead of clearing the label.
    builder->SetHeading(QString());
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblHeading"))->text(), QStringLiteral("Create an expression"));
}

// Operator buttons put their caption with a blank on each side at the
// cursor, replacing a selection, and leave the cursor behind it.
struct TInsertCase {
    // Each case is text, cursor position before the click, and the text and cursor expected after
    // it.
    const char* sentence;
    const char* button;
    const char* text;
    int cursor;
    const char* expected;
    int expectedCursor;
};

// Worked case: "ab" with the cursor at 1 and "+" gives "a" + " + " + "b" = "a + b", cursor 1 + 3 =
// 4; at position 0 " <> " is four long, so the cursor lands on 4; " Not " is five long.
const TInsertCase kInserts[] = {
    {"plus between two letters", "btnOp_+", "ab", 1, "a + b", 4},
    {"minus at the end", "btnOp_-", "x", 1, "x - ", 4},
    {"not equal at the start", "btnOp_<>", "y", 0, " <> y", 4},
    {"Not into an empty text", "btnOp_Not", "", 0, " Not ", 5},
    {"Or after a name", "btnOp_Or", "A", 1, "A Or ", 5},
    {"less or equal", "btnOp_<=", "1", 1, "1 <= ", 5},
};

TEST_F(ExpressionBuilderTest, OperatorButtonsInsertTheirCaptionBetweenBlanksAtTheCursor)
{
    for (const TInsertCase& c : kInserts) {
        auto builder = NewBuilder(QString::fromLatin1(c.text));
        // Placing the cursor drops the preselection, so these clicks insert without replacing the
        // text.
        QTextCursor cursor = Edit(*builder)->textCursor();
        cursor.setPosition(c.cursor);
        Edit(*builder)->setTextCursor(cursor);
        Click(*builder, QString::fromLatin1(c.button));
        EXPECT_EQ(builder->Text(), QString::fromLatin1(c.expected)) << c.sentence;
        EXPECT_EQ(Edit(*builder)->textCursor().position(), c.expectedCursor) << c.sentence;
    }
    // The text is preselected, so the first insertion replaces it.
    auto builder = NewBuilder(QStringLiteral("old"));
    // The whole preselected "old" is replaced by " * ".
    Click(*builder, QStringLiteral("btnOp_*"));
    EXPECT_EQ(builder->Text(), QStringLiteral(" * "));
    // Clear empties the entire text regardless of cursor or selection.
    Click(*builder, QStringLiteral("btnClear"));
    EXPECT_EQ(builder->Text(), QString());
}

// The category list filters the registry by the argument code's first
// digit, in registration order; Database has no function.
struct TCategoryCase {
    const char* category;
    QStringList functions;
};

TEST_F(ExpressionBuilderTest, CategoriesListTheirFunctionsInRegistrationOrder)
{
    // The seven categories hold 2 + 4 + 6 + 0 + 3 + 2 + 6 = 23 functions, which must equal the
    // registry's count listed under All.
    const TCategoryCase cases[] = {
        {"Date & time", {"TIME", "DATE"}},
        {"Math & trig", {"INT", "FRAC", "SQRT", "DIV"}},
        {"Statistical", {"SUM", "COUNT", "MAX", "MIN", "AVERAGE", "LUMSUM"}},
        {"Database", {}},
        {"Logical", {"IF", "TRUE", "FALSE"}},
        {"Information", {"TYPEOF", "LUMSET"}},
        {"Other", {"STR", "UPPER", "LOWER", "PRETTY", "COPY", "FORMATNUMERIC"}},
    };
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnFunction"));
    EXPECT_EQ(builder->CurrentPage(), TBuilder::pgFunction);
    EXPECT_EQ(Items(Child<QListWidget>(*builder, QStringLiteral("lbCategories"))),
              QStringList(
                  {"All", "Date & time", "Math & trig", "Statistical", "Database", "Logical", "Information", "Other"}));
    const QStringList all = Items(Child<QListWidget>(*builder, QStringLiteral("lbFunctions")));
    // All lists the whole registry in registration order, beginning with IF, STR and UPPER, even
    // though they fall in different categories.
    EXPECT_EQ(all.size(), QRFunctionLibrary().Count());
    EXPECT_EQ(all.mid(0, 3), QStringList({"IF", "STR", "UPPER"}));
    int listed = 0;
    for (const TCategoryCase& c : cases) {
        Choose(*builder, QStringLiteral("lbCategories"), QString::fromUtf8(c.category));
        EXPECT_EQ(Items(Child<QListWidget>(*builder, QStringLiteral("lbFunctions"))), c.functions) << c.category;
        // The per-category counts are summed so that a function left out of every category, or
        // shown in two, makes the total differ from All.
        listed += static_cast<int>(c.functions.size());
    }
    EXPECT_EQ(listed, all.size()) << "every function sits in one category";
    // An empty category leaves nothing to continue with.
    Choose(*builder, QStringLiteral("lbCategories"), QStringLiteral("Database"));
    // With no function current after the empty category, the syntax label is cleared.
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblSyntax"))->text(), QString());
    // Continue with nothing chosen neither leaves the function page nor inserts anything.
    Click(*builder, QStringLiteral("btnContinue"));
    EXPECT_EQ(builder->CurrentPage(), TBuilder::pgFunction);
    EXPECT_EQ(builder->Text(), QString());
}

// The description splits at its first "|" into syntax and text.
struct TDescriptionCase {
    // Each case pairs a registered function with the syntax and description labels it must
    // produce.
    const char* function;
    const char* syntax;
    const char* description;
};

// DIV keeps the blank before the bar in its syntax and the one after it in its text, so the split
// does not trim; LUMSET keeps its later bars because only the first one splits.
const TDescriptionCase kDescriptions[] = {
    {"COPY", "COPY(<X>, <St>,<Len>)", "Returns a substring of string X"},
    {"TIME", "TIME", "Return current time as a string"},
    {"LUMSUM", "LUMSUM(<X>)", ""},
    {"LUMSET", "LUMSET(<X>, <St>)", "<St> values seperated by | example \"A|B|C\""},
    {"DIV", "DIV(<X>, <Y>) ", " Integer division of <X> by <Y>"},
};

TEST_F(ExpressionBuilderTest, ChoosingAFunctionShowsItsSyntaxAndDescription)
{
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnFunction"));
    for (const TDescriptionCase& c : kDescriptions) {
        Choose(*builder, QStringLiteral("lbFunctions"), QString::fromLatin1(c.function));
        EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblSyntax"))->text(), QString::fromLatin1(c.syntax))
            << c.function;
        EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblDescription"))->text(), QString::fromLatin1(c.description))
            << c.function;
    }
}

// The split itself, also for descriptions the registry may hold from
// elsewhere: no "|" at all, or an empty one.
TEST(ExpressionBuilderDescription, SplitsAtTheFirstBar)
{
    // Each row is the raw description, the syntax part and the text part; "A|B|C" gives "A" and
    // "B|C", and no bar at all gives the whole string as syntax with empty text.
    const char* const cases[][3] = {
        {"F(<X>)|Does f", "F(<X>)", "Does f"},
        {"NOBAR(<X>)", "NOBAR(<X>)", ""},
        {"A|B|C", "A", "B|C"},
        {"|only text", "", "only text"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // QRFunctionSyntax and QRFunctionDescriptionText are checked on the same input, so
        // together they must reassemble the split at the first bar.
        EXPECT_EQ(QRFunctionSyntax(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
        EXPECT_EQ(QRFunctionDescriptionText(QString::fromLatin1(c[0])), QString::fromLatin1(c[2])) << c[0];
    }
}

TEST_F(ExpressionBuilderTest, AFunctionWithoutArgumentsInsertsItsBareName)
{
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnFunction"));
    Choose(*builder, QStringLiteral("lbFunctions"), QStringLiteral("TIME"));
    // A function without arguments skips the parameter page and inserts its name directly.
    Click(*builder, QStringLiteral("btnContinue"));
    EXPECT_EQ(builder->CurrentPage(), TBuilder::pgMain);
    // Continue counts as the function page's OK even when no parameter page follows.
    EXPECT_EQ(builder->PageResult(TBuilder::pgFunction), TBuilder::kOk);
    EXPECT_EQ(builder->Text(), QStringLiteral("TIME"));
}

TEST_F(ExpressionBuilderTest, CopyTakesThreeArgumentRowsAndInsertsTheCall)
{
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnFunction"));
    Choose(*builder, QStringLiteral("lbFunctions"), QStringLiteral("COPY"));
    Click(*builder, QStringLiteral("btnContinue"));
    // ASSERT because every later line depends on the parameter rows existing.
    ASSERT_EQ(builder->CurrentPage(), TBuilder::pgParameters);
    // While a page is open its result stays kWaiting until its OK or Cancel decides it.
    EXPECT_EQ(builder->PageResult(TBuilder::pgParameters), TBuilder::kWaiting);
    // Labels come from the function's argument types; "text Value" and "numeric value" are shown
    // exactly as the builder writes them.
    const QStringList labels = {"Argument 1 - text Value", "Argument 2 - numeric value", "Argument 3 - numeric value"};
    const QStringList values = {"'abc'", "1", "2"};
    for (int i = 0; i < 3; ++i) {
        auto* label = Child<QLabel>(*builder, QStringLiteral("lblArgument%1").arg(i + 1));
        auto* edit = Child<QLineEdit>(*builder, QStringLiteral("edArgument%1").arg(i + 1));
        auto* more = Child<QPushButton>(*builder, QStringLiteral("btnArgument%1").arg(i + 1));
        ASSERT_TRUE(label && edit && more);
        EXPECT_EQ(label->text(), labels[i]);
        EXPECT_EQ(label->x(), 10);
        // Row i's label stands at y = 40 * i and its edit 15 pixels lower; the scroll step of 40
        // checked below moves exactly one row.
        EXPECT_EQ(label->y(), 40 * i) << "rows stand 40 pixels apart";
        EXPECT_EQ(edit->y(), 40 * i + 15);
        EXPECT_EQ(more->size(), QSize(20, 20));
        // The rows span the box before it was ever shown.
        const int boxWidth = label->parentWidget()->width();
        EXPECT_GT(boxWidth, 400);
        EXPECT_EQ(edit->width(), boxWidth - 60);
        // With the button 20 wide at boxWidth - 40, it ends 20 pixels short of the box's right
        // edge.
        EXPECT_EQ(more->x(), boxWidth - 40);
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the label shows whole";
        edit->setText(values[i]);
    }
    // COPY takes three arguments, so exactly three rows exist and no fourth.
    EXPECT_EQ(builder->findChild<QLabel*>(QStringLiteral("lblArgument4")), nullptr);
    EXPECT_EQ(Child<QScrollArea>(*builder, QStringLiteral("sbParameters"))->verticalScrollBar()->singleStep(), 40);
    Click(*builder, QStringLiteral("btnParametersOK"));
    EXPECT_EQ(builder->CurrentPage(), TBuilder::pgMain);
    EXPECT_EQ(builder->PageResult(TBuilder::pgParameters), TBuilder::kOk);
    // Arguments are joined in row order with commas and no blanks, inside the function name's
    // parentheses.
    EXPECT_EQ(builder->Text(), QStringLiteral("COPY('abc',1,2)"));
    // The rows went with the page.
    EXPECT_EQ(builder->findChild<QLineEdit*>(QStringLiteral("edArgument1")), nullptr);
}

TEST_F(ExpressionBuilderTest, CancellingTheParameterPageInsertsNothing)
{
    // Moving to the end drops the preselection, so a cancelled insertion would otherwise show up
    // after "x".
    auto builder = NewBuilder(QStringLiteral("x"));
    Edit(*builder)->moveCursor(QTextCursor::End);
    Click(*builder, QStringLiteral("btnFunction"));
    Choose(*builder, QStringLiteral("lbFunctions"), QStringLiteral("IF"));
    Click(*builder, QStringLiteral("btnContinue"));
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblArgument1"))->text(),
              QStringLiteral("Argument 1 - logical value"));
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblArgument2"))->text(), QStringLiteral("Argument 2 - value"));
    // The typed argument must be discarded when the page is cancelled.
    Child<QLineEdit>(*builder, QStringLiteral("edArgument1"))->setText(QStringLiteral("1=1"));
    Click(*builder, QStringLiteral("btnParametersCancel"));
    // Cancel sets the parameter page's flag yet still returns to the main page.
    EXPECT_EQ(builder->PageResult(TBuilder::pgParameters), TBuilder::kCancel);
    EXPECT_EQ(builder->CurrentPage(), TBuilder::pgMain);
    EXPECT_EQ(builder->Text(), QStringLiteral("x"));
    EXPECT_EQ(builder->findChild<QLineEdit*>(QStringLiteral("edArgument1")), nullptr);
}

// "..." opens a nested builder for the argument; three deep, each level's
// result lands in its own row.
TEST_F(ExpressionBuilderTest, NestedBuildersFillTheirArgumentRows)
{
    // Collects the heading each nested builder shows, in the order they open.
    QStringList headings;
    // Level 2: UPPER's argument is built by level 3, then OK.
    ui_.QueueQtDialog([&](QDialog& dialog) {
        // dynamic_cast to a reference throws std::bad_cast if the shown dialog is not a builder,
        // failing the test loudly.
        auto& level2 = dynamic_cast<TBuilder&>(dialog);
        headings << Child<QLabel>(level2, QStringLiteral("lblHeading"))->text();
        Click(level2, QStringLiteral("btnFunction"));
        Choose(level2, QStringLiteral("lbFunctions"), QStringLiteral("UPPER"));
        Click(level2, QStringLiteral("btnContinue"));
        // This click opens level 3 modally; its queued handler runs and finishes before the next
        // line here.
        Click(level2, QStringLiteral("btnArgument1"));
        Click(level2, QStringLiteral("btnParametersOK"));
        Click(level2, QStringLiteral("btnOK"));
        // Returns the result code the OK button set, which the scripted services pass back as the
        // dialog's answer.
        return dialog.result();
    });
    // Level 3: types a text over two lines and takes it.
    ui_.QueueQtDialog([&](QDialog& dialog) {
        auto& level3 = dynamic_cast<TBuilder&>(dialog);
        headings << Child<QLabel>(level3, QStringLiteral("lblHeading"))->text();
        // Level 3's two-line text comes back on one line, "'a'+'b'", so level 2's argument becomes
        // UPPER('a'+'b').
        level3.SetText(QStringLiteral("'a'\n+'b'"));
        Click(level3, QStringLiteral("btnOK"));
        return dialog.result();
    });
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnFunction"));
    Choose(*builder, QStringLiteral("lbFunctions"), QStringLiteral("COPY"));
    Click(*builder, QStringLiteral("btnContinue"));
    Click(*builder, QStringLiteral("btnArgument1"));
    // Each heading is "Enter N. parameter for" followed by the syntax of the function whose row
    // opened it: COPY's for level 2, UPPER's for level 3.
    EXPECT_EQ(headings,
              QStringList({"Enter 1. parameter for COPY(<X>, <St>,<Len>)", "Enter 1. parameter for UPPER(<X>)"}));
    // Level 2's OK returned UPPER('a'+'b') to the outer builder's first row.
    EXPECT_EQ(Child<QLineEdit>(*builder, QStringLiteral("edArgument1"))->text(), QStringLiteral("UPPER('a'+'b')"));
    // A cancelled nested builder leaves the row as it was.
    Child<QLineEdit>(*builder, QStringLiteral("edArgument2"))->setText(QStringLiteral("5"));
    // The third handler answers the builder opened from row 2.
    ui_.QueueQtDialog([](QDialog& dialog) {
        Click(dialog, QStringLiteral("btnCancel"));
        return dialog.result();
    });
    Click(*builder, QStringLiteral("btnArgument2"));
    EXPECT_EQ(Child<QLineEdit>(*builder, QStringLiteral("edArgument2"))->text(), QStringLiteral("5"));
    // Fails if any queued answer was never consumed, which would mean a dialog did not open.
    EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(ExpressionBuilderTest, DataFieldPageListsTheComponentsThenTheModulesDataSets)
{
    // One module with a table, one without any data set.
    TOwned<TComponent> module(new TComponent(nullptr));
    module->SetName(QStringLiteral("Module1"));
    // The module parents the table, so it is freed with the module.
    auto* shared = new TTable(module.Get());
    shared->SetName(QStringLiteral("Shared"));
    TOwned<TComponent> emptyModule(new TComponent(nullptr));
    // The empty module comes first but contributes nothing; the module's table is listed after all
    // of the form's own data sets.
    TScopedOverride<TQRDataModuleSource> modules(QRDataModuleSource(), [&] {
        return std::vector<TComponent*>{emptyModule.Get(), module.Get()};
    });
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnDataField"));
    ASSERT_EQ(builder->CurrentPage(), TBuilder::pgDataField);
    auto* dataSets = Child<QListWidget>(*builder, QStringLiteral("lbDataSets"));
    // The form's data sets in creation order, then each module's, in the order the source returns
    // them.
    EXPECT_EQ(Items(dataSets), QStringList({"Orders", "Customers", "Shared"}));
    // With the first data set selected on opening, its fields are already listed.
    EXPECT_EQ(dataSets->currentRow(), 0) << "the first is selected";
    EXPECT_EQ(Items(Child<QListWidget>(*builder, QStringLiteral("lbFields"))), QStringList({"Name", "Qty"}));
    Choose(*builder, QStringLiteral("lbDataSets"), QStringLiteral("Customers"));
    EXPECT_EQ(Items(Child<QListWidget>(*builder, QStringLiteral("lbFields"))), QStringList({"City"}));
    // Without a field chosen OK inserts nothing.
    Click(*builder, QStringLiteral("btnDataFieldOK"));
    // OK with no field still counts as the page's OK even though nothing is inserted.
    EXPECT_EQ(builder->PageResult(TBuilder::pgDataField), TBuilder::kOk);
    EXPECT_EQ(builder->Text(), QString());

    // Opening the page again and choosing a data set and a field inserts them as DataSet.Field.
    Click(*builder, QStringLiteral("btnDataField"));
    Choose(*builder, QStringLiteral("lbDataSets"), QStringLiteral("Orders"));
    Choose(*builder, QStringLiteral("lbFields"), QStringLiteral("Qty"));
    Click(*builder, QStringLiteral("btnDataFieldOK"));
    EXPECT_EQ(builder->Text(), QStringLiteral("Orders.Qty"));
}

TEST_F(ExpressionBuilderTest, VariablePageListsLocalThenGlobalNamesAndInsertsTheChosenOne)
{
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnVariable"));
    ASSERT_EQ(builder->CurrentPage(), TBuilder::pgVariable);
    // Names from the local environment come first, then the global ones.
    const QStringList names = Items(Child<QListWidget>(*builder, QStringLiteral("lbVariables")));
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names.front(), QStringLiteral("TAX"));
    EXPECT_TRUE(names.contains(QStringLiteral("APPNAME")));
    // One local name plus every global name: a global name also held locally would make this count
    // differ.
    EXPECT_EQ(names.size(), 1 + QRGlobalEnvironment().Count());
    Choose(*builder, QStringLiteral("lbVariables"), QStringLiteral("TAX"));
    // Selecting a name shows the expression stored for it.
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblVarExpression"))->text(), QStringLiteral("7*3"));
    Choose(*builder, QStringLiteral("lbVariables"), QStringLiteral("APPNAME"));
    EXPECT_EQ(Child<QLabel>(*builder, QStringLiteral("lblVarExpression"))->text(),
              QRGlobalEnvironment().Expression(QRGlobalEnvironment().IndexOf(QStringLiteral("APPNAME"))));
    // Inserts the name as listed, in upper case, not the expression behind it.
    Choose(*builder, QStringLiteral("lbVariables"), QStringLiteral("TAX"));
    Click(*builder, QStringLiteral("btnVariableOK"));
    EXPECT_EQ(builder->Text(), QStringLiteral("TAX"));
}

TEST_F(ExpressionBuilderTest, ModifyVariablesEditsTheBuildersEnvironmentAndRefreshesTheList)
{
    auto builder = NewBuilder();
    Click(*builder, QStringLiteral("btnVariable"));
    // Read from inside the editor dialog, which closes before the builder's list is checked.
    bool localChosen = false;
    bool globalAllowed = false;
    ui_.QueueQtDialog([&](QDialog& dialog) {
        // The title is checked exactly as the editor sets it.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("User Defined Functions Edtor"));
        localChosen = Child<QRadioButton>(dialog, QStringLiteral("rbLocal"))->isChecked();
        globalAllowed = Child<QRadioButton>(dialog, QStringLiteral("rbGlobal"))->isEnabled();
        // RATE goes straight into the builder's environment while the editor is open; the builder
        // must reread the environment after the editor closes to list it.
        environment_.AddExpression(QStringLiteral("RATE"), QStringLiteral("2"));
        Click(dialog, QStringLiteral("btnClose"));
        return dialog.result();
    });
    Click(*builder, QStringLiteral("btnModifyVariables"));
    EXPECT_TRUE(localChosen);
    EXPECT_TRUE(globalAllowed);
    const QStringList names = Items(Child<QListWidget>(*builder, QStringLiteral("lbVariables")));
    // Local names in the order they were added, TAX before RATE, ahead of any global name.
    EXPECT_EQ(names.mid(0, 2), QStringList({"TAX", "RATE"}));
}

// Validate evaluates once over the listed data sets and the environments,
// and shows the value or the error; no environment stays prepared.
struct TValidateCase {
    // Each case is an expression and the exact message Validate shows for it.
    const char* text;
    const char* message;
};

// Worked values: TAX + 1 is 7*3 + 1 = 22; unqualified Qty resolves through the listed data sets to
// 3, giving 6; COPY('abc',1,2) gives "ab", so its start position counts from 1.
const TValidateCase kValidations[] = {
    {"1+1", "There are no errors. The result is : 2"},
    {"FOO(1)", "ERROR: Unknown function : FOO"},
    {"2 > 1", "There are no errors. The result is : True"},
    {"1 = 2", "There are no errors. The result is : False"},
    {"''", "ERROR: "},
    {"Orders.Name", "There are no errors. The result is : Widget"},
    {"Qty * 2", "There are no errors. The result is : 6"},
    {"TAX + 1", "There are no errors. The result is : 22"},
    {"COPY('abc',1,2)", "There are no errors. The result is : ab"},
    {"1 +\n1", "There are no errors. The result is : 2"},
};

TEST_F(ExpressionBuilderTest, ValidateShowsTheValueOrTheErrorAndUnpreparesTheEnvironments)
{
    // The global environment's prepare count is read before and compared after each case, so a
    // Validate that prepares the globals must also undo it.
    const int globalCount = QRGlobalEnvironment().PrepareCount();
    for (const TValidateCase& c : kValidations) {
        auto builder = NewBuilder(QString::fromLatin1(c.text));
        // Answers the message box Validate shows; without it the scripted services would have no
        // reply queued.
        ui_.QueueMessageResult(IDOK);
        Click(*builder, QStringLiteral("btnValidate"));
        ASSERT_FALSE(ui_.Messages().isEmpty());
        EXPECT_EQ(ui_.Messages().back().text, QString::fromLatin1(c.message)) << c.text;
        // The local environment must be left unprepared after both successful and failing
        // evaluations.
        EXPECT_FALSE(environment_.Prepared()) << c.text;
        EXPECT_EQ(QRGlobalEnvironment().PrepareCount(), globalCount) << c.text;
    }
    // Exactly one message per case, so no case produced an extra or missing message.
    EXPECT_EQ(ui_.Messages().size(), static_cast<int>(std::size(kValidations)));
}

// Bad input gives a message, never a crash or an exception out of a slot.
TEST_F(ExpressionBuilderTest, ValidateReportsMalformedAndHugeExpressionsAsErrors)
{
    // 5000 copies of "1+" and a final "1" form a valid sum of 5001 ones, evaluating to 5001.
    const QString huge = QStringLiteral("1+").repeated(5000) + QStringLiteral("1");
    const QString deep = QStringLiteral("(").repeated(10000);
    // Unbalanced parentheses, a call missing its closing parenthesis, a dangling operator and
    // 10000 open parentheses must all end in an error message.
    const QString texts[] = {QStringLiteral("((1+2)"), QStringLiteral("COPY('a',1"), QStringLiteral("1+)"), deep};
    for (const QString& text : texts) {
        auto builder = NewBuilder(text);
        ui_.QueueMessageResult(IDOK);
        Click(*builder, QStringLiteral("btnValidate"));
        ASSERT_FALSE(ui_.Messages().isEmpty());
        EXPECT_TRUE(ui_.Messages().back().text.startsWith(QStringLiteral("ERROR: "))) << text.left(20).toStdString();
        EXPECT_FALSE(environment_.Prepared());
    }
    // The long but valid expression must still evaluate and not be reported as an error.
    auto builder = NewBuilder(huge);
    ui_.QueueMessageResult(IDOK);
    Click(*builder, QStringLiteral("btnValidate"));
    EXPECT_EQ(ui_.Messages().back().text, QStringLiteral("There are no errors. The result is : 5001"));
}

// Each page's OK and Cancel give its flag and lead back to the main page;
// the window frame cancels the whole builder on every page.
struct TClosingCase {
    // The sentence names the case in failure messages.
    const char* sentence;
    const char* openButton;  // nullptr: stays on the main page
    TBuilder::TPage page;
};

// The parameter page is reached through the function page, which OpenFor handles by choosing COPY
// and continuing.
const TClosingCase kClosings[] = {
    {"on the main page", nullptr, TBuilder::pgMain},
    {"on the data field page", "btnDataField", TBuilder::pgDataField},
    {"on the function page", "btnFunction", TBuilder::pgFunction},
    {"on the variable page", "btnVariable", TBuilder::pgVariable},
    {"on the parameter page", "btnFunction", TBuilder::pgParameters},
};

// Brings a freshly shown builder to the case's page, leaving it on the main page when no button is
// given.
void OpenFor(TBuilder& builder, const TClosingCase& c)
{
    if (!c.openButton)
        return;
    Click(builder, QString::fromLatin1(c.openButton));
    if (c.page == TBuilder::pgParameters) {
        Choose(builder, QStringLiteral("lbFunctions"), QStringLiteral("COPY"));
        Click(builder, QStringLiteral("btnContinue"));
    }
    // ASSERT here returns only from OpenFor; the calling handler still goes on to check the page
    // results.
    ASSERT_EQ(builder.CurrentPage(), c.page) << c.sentence;
}

TEST_F(ExpressionBuilderTest, TheWindowFrameCancelsTheBuilderOnEveryPage)
{
    for (const TClosingCase& c : kClosings) {
        // The handler captures c by reference; it runs inside GetExpression within the same
        // iteration, so the reference stays valid.
        ui_.QueueQtDialog([&](QDialog& dialog) {
            auto& builder = dynamic_cast<TBuilder&>(dialog);
            OpenFor(builder, c);
            // The text is set so that a cancelled builder can be seen to give none of it back.
            Edit(builder)->setPlainText(QStringLiteral("kept?"));
            CloseByFrame(builder);
            // Closing by frame cancels both the open page and the main page, so the whole
            // builder's answer is Cancel.
            EXPECT_EQ(builder.PageResult(c.page), TBuilder::kCancel) << c.sentence;
            EXPECT_EQ(builder.PageResult(TBuilder::pgMain), TBuilder::kCancel) << c.sentence;
            return dialog.result();
        });
        QString expression = QStringLiteral("1+1");
        // GetExpression returns false and clears the incoming "1+1" instead of leaving it
        // unchanged.
        EXPECT_FALSE(GetExpression(QString(), expression, form_.Get(), &environment_, nullptr)) << c.sentence;
        EXPECT_EQ(expression, QString()) << c.sentence;
    }
    EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(ExpressionBuilderTest, CancelOnASubPageReturnsToTheMainPageAndCancelThereGivesNothing)
{
    for (const TClosingCase& c : kClosings) {
        if (c.page == TBuilder::pgMain)
            continue;
        ui_.QueueQtDialog([&](QDialog& dialog) {
            auto& builder = dynamic_cast<TBuilder&>(dialog);
            OpenFor(builder, c);
            // Escape is the page's own Cancel.
            builder.reject();
            // Escape cancels the open page only, returning to the main page, which is still
            // waiting for its own answer.
            EXPECT_EQ(builder.PageResult(c.page), TBuilder::kCancel) << c.sentence;
            EXPECT_EQ(builder.CurrentPage(), TBuilder::pgMain) << c.sentence;
            EXPECT_EQ(builder.PageResult(TBuilder::pgMain), TBuilder::kWaiting) << c.sentence;
            // Cancel on the main page then ends the builder with no expression.
            Click(builder, QStringLiteral("btnCancel"));
            return dialog.result();
        });
        QString expression = QStringLiteral("1+1");
        EXPECT_FALSE(GetExpression(QString(), expression, form_.Get(), &environment_, nullptr)) << c.sentence;
        EXPECT_EQ(expression, QString()) << c.sentence;
    }
}

TEST_F(ExpressionBuilderTest, OkGivesTheTextOnOneLine)
{
    // OK removes CR and LF without adding blanks: "1\n+\n2" becomes "1+2", while a blank already
    // typed before a line break stays, as in "'a' +'b'".
    const QString texts[][2] = {
        {QStringLiteral("'a' +\r\n'b'"), QStringLiteral("'a' +'b'")},
        {QStringLiteral("1\n+\n2"), QStringLiteral("1+2")},
        {QStringLiteral("1\r+2"), QStringLiteral("1+2")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& t : texts) {
        QString heading;
        ui_.QueueQtDialog([&](QDialog& dialog) {
            auto& builder = dynamic_cast<TBuilder&>(dialog);
            heading = Child<QLabel>(builder, QStringLiteral("lblHeading"))->text();
            builder.SetText(t[0]);
            Click(builder, QStringLiteral("btnOK"));
            return dialog.result();
        });
        // The incoming text is replaced by whatever the builder returns.
        QString expression = QStringLiteral("old");
        // The title passed to GetExpression becomes the builder's heading.
        EXPECT_TRUE(
            GetExpression(QStringLiteral("Lumeno Expressionbuilder"), expression, form_.Get(), &environment_, nullptr));
        EXPECT_EQ(expression, t[1]);
        EXPECT_EQ(heading, QStringLiteral("Lumeno Expressionbuilder"));
    }
}

// Inside a host the builder sits at its top-left without a frame and its
// local loop ends with the main page's answer.
TEST_F(ExpressionBuilderTest, EmbeddedBuilderReturnsThroughItsLocalLoop)
{
    struct TEmbeddedCase {
        const char* button;
        bool ok;
    };
    // One run per button; OK returns true with the one-line text, Cancel returns false with an
    // empty text.
    for (const TEmbeddedCase c : {TEmbeddedCase{"btnOK", true}, TEmbeddedCase{"btnCancel", false}}) {
        QWidget host;
        host.resize(600, 400);
        QPoint shownAt(-1, -1);
        bool framed = true;
        bool filled = false;
        // Queued, so the call runs only once GetExpressionIn has created the builder and entered
        // its local loop; run directly, it would find no builder.
        QMetaObject::invokeMethod(
            &host,
            [&] {
                auto* builder = host.findChild<TBuilder*>();
                ASSERT_NE(builder, nullptr);
                shownAt = builder->pos();
                framed = builder->isWindow();
                // Two data sets, Orders and Customers, must already be listed when the loop
                // starts, before any page is opened.
                filled = Child<QListWidget>(*builder, QStringLiteral("lbDataSets"))->count() == 2;
                Edit(*builder)->setPlainText(QStringLiteral("Orders.Qty\n* 2"));
                Click(*builder, QString::fromLatin1(c.button));
            },
            Qt::QueuedConnection);
        QString expression = QStringLiteral("x");
        EXPECT_EQ(GetExpressionIn(&host, QString(), expression, form_.Get(), &environment_), c.ok) << c.button;
        // The newline is removed without adding a blank: "Orders.Qty\n* 2" becomes "Orders.Qty*
        // 2".
        EXPECT_EQ(expression, c.ok ? QStringLiteral("Orders.Qty* 2") : QString()) << c.button;
        EXPECT_EQ(shownAt, QPoint(0, 0));
        EXPECT_FALSE(framed);
        EXPECT_TRUE(filled) << "the lists are filled at once";
        // The builder is destroyed before GetExpressionIn returns, so the host has no builder
        // child left.
        EXPECT_EQ(host.findChild<TBuilder*>(), nullptr) << "the builder goes when it returns";
    }
    EXPECT_EQ(ui_.QtDialogCount(), 0) << "an embedded builder shows no dialog";
}

// A host form that is not on the screen could never answer: the builder
// shows as a dialog instead.
TEST_F(ExpressionBuilderTest, AHiddenHostFormGetsTheDialogInstead)
{
    // The form is never shown, so its host window is not visible.
    TOwned<TForm> hostForm(new TForm(nullptr));
    ui_.QueueQtDialog([](QDialog& dialog) {
        EXPECT_TRUE(dialog.isWindow());
        dynamic_cast<TBuilder&>(dialog).SetText(QStringLiteral("2"));
        Click(dialog, QStringLiteral("btnOK"));
        return dialog.result();
    });
    QString expression;
    // The hidden host is passed as the host form, yet the builder still appears as a dialog.
    EXPECT_TRUE(GetExpression(QString(), expression, form_.Get(), &environment_, hostForm.Get()));
    EXPECT_EQ(expression, QStringLiteral("2"));
    // Exactly one dialog was shown, the builder itself.
    EXPECT_EQ(ui_.QtDialogCount(), 1);
}

// A host form on the screen takes the builder into its own window.
TEST_F(ExpressionBuilderTest, AShownHostFormTakesTheBuilderIntoItsWindow)
{
    TOwned<TForm> hostForm(new TForm(nullptr));
    // Bounds give the host room before it is shown.
    hostForm->SetBounds(0, 0, 600, 400);
    TFormHost* hostWidget = TFormHost::For(hostForm.Get());
    hostForm->Show();
    // The host widget must be visible for the builder to be placed into it.
    ASSERT_TRUE(hostWidget->isVisible());
    QWidget* parent = nullptr;
    // Queued on the host widget, so the lambda runs inside the builder's local loop once the
    // builder is in place.
    QMetaObject::invokeMethod(
        hostWidget,
        [&] {
            auto* builder = hostWidget->findChild<TBuilder*>();
            ASSERT_NE(builder, nullptr);
            // Records the builder's parent so the test can check it sits directly in the host
            // widget.
            parent = builder->parentWidget();
            builder->SetText(QStringLiteral("3"));
            Click(*builder, QStringLiteral("btnOK"));
        },
        Qt::QueuedConnection);
    QString expression;
    EXPECT_TRUE(GetExpression(QString(), expression, form_.Get(), &environment_, hostForm.Get()));
    EXPECT_EQ(expression, QStringLiteral("3"));
    // The builder was parented to the visible host widget rather than shown as its own window.
    EXPECT_EQ(parent, hostWidget);
    EXPECT_EQ(ui_.QtDialogCount(), 0);
}

// Shows the builder for a person (or xdotool) to look at; prints what OK gave.
int ShowExpressionBuilder()
{
    // Installs the real Qt services, so the builder opens as an actual window that waits for
    // input.
    InstallQtSystemServices();
    TQREvEnvironment environment;
    environment.AddExpression(QStringLiteral("TAX"), QStringLiteral("7*3"));
    QString expression = QStringLiteral("1+1");
    // No component and no host form: the builder lists no data sets and opens as a dialog.
    const bool ok = GetExpression(QString(), expression, nullptr, &environment, nullptr);
    // Prints OK or Cancel and the resulting text on one line for whoever drives the window.
    std::printf("%s %s\n", ok ? "OK" : "Cancel", qPrintable(expression));
    return 0;
}
// Registration runs during static initialization, before any test; the flag itself is not read
// anywhere here.
const bool kShowChild = test::RegisterChild("expression-builder", &ShowExpressionBuilder);

}  // namespace
}  // namespace lum
