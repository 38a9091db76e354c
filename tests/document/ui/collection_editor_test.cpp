// The collection editor on its real widgets, offscreen: a query's
// parameters listed by name, the parameter editor hosted beside them, the
// data-type list relabelled by qrlumeno.INI, typed values converted by the
// chosen type (bad text clears the value and turns the edit red, a bad date
// keeps the old value), one change applied to every selected parameter, and
// the query opening on the sample database with the values set.
#include "document/ui/collection_editor.h"
#include "document/ui/param_col_editor.h"
#include "framework/core/application.h"
#include "framework/core/collection.h"
#include "framework/core/date_time.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/system/paths.h"
#include "framework/system/scripted_services.h"
#include "startup/start_up.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lum {

// Items of a collection no item editor is registered for.
class TLooseItem : public TCollectionItem {
    // No item editor named TLumColEditor_TLooseItem is ever registered, which the lookup-error
    // test depends on.
    LUM_OBJECT(TLooseItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
};
LUM_REGISTER(TLooseItem)

// Items whose editor is wider than the dialog.
class TWideItem : public TCollectionItem {
    LUM_OBJECT(TWideItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
};
// Its editor is registered under TLumColEditor_TWideItem only inside the wide-editor test.
LUM_REGISTER(TWideItem)

namespace test {
namespace {

// Each test gets a query with three parameters and scripted UI services, so messages and modal
// dialogs are recorded or answered by the test.
class CollectionEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpCore();
        // No qrlumeno.INI beside the program unless a test writes one.
        ASSERT_TRUE(dir_.isValid());
        // The program lives in the temporary folder, so qrlumeno.INI is looked for there.
        SetExecutablePath(dir_.filePath(QStringLiteral("qrlumeno")));
        // The query is made with the application as owner, and TearDown frees the application
        // rather than the query.
        query_ = new TQuery(Application());
        query_->SetName(QStringLiteral("Products"));
        query_->SetDatabaseName(QStringLiteral("LumenoDemo"));
        query_->SQL()->SetText(QStringLiteral(
            "SELECT id FROM products WHERE category_id = :cat AND unit_price > :minPrice AND name <> :skip"));
        auto services = std::make_unique<TScriptedUiServices>();
        // A raw pointer kept before the services move into the scope. It stays usable only while
        // scope_ lives.
        ui_ = services.get();
        scope_ = std::make_unique<TUiScope>(std::move(services));
    }
    void TearDown() override
    {
        // The UI scope goes first, then the application with the query, then pending events are
        // run.
        scope_.reset();
        FreeApplication();
        QApplication::processEvents();
        SetExecutablePath(QString());
    }
    void WriteIni(const QByteArray& text)
    {
        QFile file(dir_.filePath(QStringLiteral("qrlumeno.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TParam* Param(const char* name) const { return query_->ParamByName(QLatin1String(name)); }

    // The dialog made ready for the query's parameters, shown as a user sees it.
    void Open(TfrmLumCollectionEditor& dialog)
    {
        // The dialog is shown and exposed before any click, so mouse events reach real row
        // positions.
        dialog.Prepare(query_->Params(), QStringLiteral("Products.Params"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    static TLumColEditor_TParam& Editor(TfrmLumCollectionEditor& dialog)
    {
        // The hosted editor must be the parameter editor, since the result of the cast is
        // dereferenced.
        return *dynamic_cast<TLumColEditor_TParam*>(dialog.ItemEditor());
    }
    static void ClickRow(TfrmLumCollectionEditor& dialog, int row, Qt::KeyboardModifiers keys = {})
    {
        QListWidget* list = dialog.CollectionItems();
        // Clicks the centre of the row on the viewport. Shift or Control extend the selection as a
        // user would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->item(row)).center());
    }
    static void ChooseType(TfrmLumCollectionEditor& dialog, TFieldType type)
    {
        QComboBox* types = Editor(dialog).FieldTypes();
        // Chosen by the type stored in each entry, so this still works when ShowEmpty leaves types
        // out and rows shift.
        types->setCurrentIndex(types->findData(int(type)));
    }
    static void Type(TfrmLumCollectionEditor& dialog, const QString& text)
    {
        QLineEdit* edit = Editor(dialog).edit_Value();
        // Typed over the selected text, as a user replaces a value.
        edit->selectAll();
        // The text is typed key by key, and the checks look only at the state after the last key.
        QTest::keyClicks(edit, text);
    }
    static bool IsRed(TfrmLumCollectionEditor& dialog)
    {
        return Editor(dialog).edit_Value()->palette().color(QPalette::Base) == QColor(Qt::red);
    }

    QTemporaryDir dir_;
    TQuery* query_ = nullptr;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
};

// The editor sits at (1, 1) in its panel. It is as large as its controls' extent plus their left
// and top margins, and the panel adds one pixel on each side.
TEST_F(CollectionEditor, ListsTheParametersAndHostsTheEditorSizedToItsControls)
{
    TfrmLumCollectionEditor dialog;
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Editing : Products.Params"));
    QListWidget* list = dialog.CollectionItems();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("cat"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("skip"));
    EXPECT_EQ(list->currentRow(), 0) << "the first item is selected";

    TLumColEditor* editor = dialog.ItemEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), dialog.Panel_Editor());
    EXPECT_FALSE(editor->isWindow()) << "a borderless child";
    EXPECT_EQ(editor->pos(), QPoint(1, 1));
    // The starting values for left and top lie beyond any control, so the minimums come from real
    // positions.
    int right = 0, bottom = 0, left = 1000, top = 1000;
    for (const QWidget* child : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        right = std::max(right, child->geometry().right() + 1);
        bottom = std::max(bottom, child->geometry().bottom() + 1);
        left = std::min(left, child->x());
        top = std::min(top, child->y());
    }
    EXPECT_EQ(editor->size(), QSize(right + left, bottom + top)) << "its controls' extent plus their margins";
    EXPECT_EQ(dialog.Panel_Editor()->size(), editor->size() + QSize(2, 2)) << "the panel fits the editor";
    EXPECT_GE(dialog.width(), dialog.Panel_Editor()->geometry().right() + 1) << "the dialog holds the panel";
}

TEST_F(CollectionEditor, AnItemClassWithoutAnEditorShowsTheLookupErrorAndNoDialog)
{
    TCollection loose(TLooseItem::StaticClass());
    loose.Add();
    // The queued IDOK answers the error message. No dialog may be shown.
    ui_->QueueMessageResult(IDOK);
    TfrmLumCollectionEditor::Edit(&loose, QStringLiteral("Loose"));
    EXPECT_EQ(ui_->QtDialogCount(), 0);
    ASSERT_EQ(ui_->Messages().size(), 1);
    EXPECT_EQ(ui_->Messages()[0].text, QStringLiteral("Class TLumColEditor_TLooseItem not found"));
}

// One 600-wide edit at (10, 6) gives an extent of 610 by 30. With the margins that becomes 620 by
// 36, wider than the dialog's default.
class TWideEditor : public TLumColEditor {
public:
    explicit TWideEditor(QWidget* host) : TLumColEditor(host)
    {
        (new QLineEdit(this))->setGeometry(10, 6, 600, 24);
        FinishHosting();
    }
    // Records the item so the test can see the first item was shown on Prepare.
    void ShowItem(TCollectionItem* item) override { shown = item; }
    void ApplyChange(QObject*, TCollectionItem*) override {}
    TCollectionItem* shown = nullptr;
};

TEST_F(CollectionEditor, AWideItemEditorWidensTheDialog)
{
    RegisterLumColEditor(QStringLiteral("TLumColEditor_TWideItem"),
                         [](QWidget* host) -> TLumColEditor* { return new TWideEditor(host); });
    TCollection wide(TWideItem::StaticClass());
    wide.Add();
    TfrmLumCollectionEditor dialog;
    dialog.Prepare(&wide, QStringLiteral("Wide"));
    auto* editor = dynamic_cast<TWideEditor*>(dialog.ItemEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(610 + 10, 30 + 6));
    EXPECT_EQ(editor->shown, wide.Items(0)) << "the first item is shown";
    EXPECT_GT(dialog.width(), dialog.Panel_Editor()->geometry().right()) << "wide enough for the editor";
    EXPECT_GT(dialog.width(), 600);
}

// The data-type list: one entry per field type in order unless ShowEmpty is
// off; each entry carries its type, so a left-out entry shifts nothing.
struct TTypeListCase {
    const char* why;
    QByteArray ini;  // empty: no file
    int count;
    int row;
    const char* text;
    TFieldType type;
};

// With ShowEmpty=0 only ftInteger and ftDate remain, so row 1 is ftDate. With no file, rows keep
// their field-type order.
const TTypeListCase kTypeLists[] = {
    {"no file gives the 36 bare names", {}, 36, 1, "ftString", ftString},
    {"no file, last entry", {}, 36, 35, "ftGuid", ftGuid},
    {"a text shows as name bar text", "[TFieldType]\nftString=Text up to 255\n", 36, 1, "ftString|Text up to 255",
     ftString},
    {"ShowEmpty off keeps only the relabelled types",
     "[opTFieldType]\nShowEmpty=0\n[TFieldType]\nftInteger=Whole number\nftDate=Day\n", 2, 1, "ftDate|Day", ftDate},
};

class FieldTypeList : public CollectionEditor, public ::testing::WithParamInterface<TTypeListCase> {};

TEST_P(FieldTypeList, ReadsTheProgramsIniFile)
{
    const TTypeListCase& c = GetParam();
    // An empty ini means no file is written, so the defaults apply.
    if (!c.ini.isEmpty())
        WriteIni(c.ini);
    // The INI is written before the editor is made, and the list is checked on the bare editor
    // without a dialog.
    TLumColEditor_TParam editor;
    QComboBox* types = editor.FieldTypes();
    ASSERT_EQ(types->count(), c.count);
    EXPECT_EQ(types->itemText(c.row), QLatin1String(c.text));
    EXPECT_EQ(types->itemData(c.row).toInt(), int(c.type));
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldTypeList, ::testing::ValuesIn(kTypeLists), NamedBy(&TTypeListCase::why));

TEST_F(CollectionEditor, ShowingAParameterWithShowEmptyOffSelectsItsTypeByValue)
{
    // ShowEmpty given as "false" instead of 0. The date parameter must still select its entry by
    // type, not by row.
    WriteIni("[opTFieldType]\nShowEmpty=false\n[TFieldType]\nftInteger=Whole number\nftDate=Day\n");
    Param("cat")->SetAsDate(EncodeDate(2024, 1, 15));
    TfrmLumCollectionEditor dialog;
    Open(dialog);
    EXPECT_EQ(Editor(dialog).FieldTypes()->currentText(), QStringLiteral("ftDate|Day"));
}

// Typing a value: converted by the chosen type into the parameter; text
// that does not convert clears it and turns the edit red; a date that does
// not convert changes nothing at all.
struct TTypingCase {
    const char* why;
    TFieldType type;
    const char* text;
    bool null;
    const char* value;  // the parameter's value as text afterwards
};

// A small integer holds -32768 to 32767 and a word 0 to 65535, so 40000 and 70000 clear the value.
// The impossible date keeps the 2024-01-15 set before typing, and the edit does not turn red.
const TTypingCase kTyping[] = {
    {"a whole number", ftInteger, "42", false, "42"},
    {"letters for an integer", ftInteger, "abc", true, ""},
    {"40000 does not fit a small integer", ftSmallint, "40000", true, ""},
    {"-32768 fits a small integer", ftSmallint, "-32768", false, "-32768"},
    {"70000 does not fit a word", ftWord, "70000", true, ""},
    {"a float", ftFloat, "2.5", false, "2.5"},
    {"BCD takes a fraction", ftBCD, "2.5", false, "2.5"},
    {"a Boolean as true", ftBoolean, "true", false, "True"},
    {"a Boolean as 0", ftBoolean, "0", false, "False"},
    {"a string as it stands", ftString, " Ann ", false, " Ann "},
    {"a valid date", ftDate, "2024-02-29", false, "2024-02-29"},
    {"an impossible date keeps the old value", ftDate, "31.02.2024", false, "2024-01-15"},
};

class Typing : public CollectionEditor, public ::testing::WithParamInterface<TTypingCase> {};

TEST_P(Typing, ConvertsByTheChosenType)
{
    const TTypingCase& c = GetParam();
    TParam* param = Param("cat");
    // A known old value, so the bad-date case can show that nothing changed.
    param->SetAsDate(EncodeDate(2024, 1, 15));
    param->SetDataType(c.type);
    TfrmLumCollectionEditor dialog;
    Open(dialog);
    EXPECT_EQ(Editor(dialog).FieldTypes()->currentData().toInt(), int(c.type));
    Type(dialog, QLatin1String(c.text));
    EXPECT_EQ(param->IsNull(), c.null);
    EXPECT_EQ(IsRed(dialog), c.null) << "red exactly when the value is null";
    EXPECT_EQ(param->DataType(), c.type);
    // Dates are compared as date values, so the check does not depend on how AsString formats a
    // date.
    if (!c.null && c.type == ftDate) {
        const QDate day = QDate::fromString(QLatin1String(c.value), Qt::ISODate);
        EXPECT_EQ(param->AsDateTime(), EncodeDate(day.year(), day.month(), day.day()));
    } else if (!c.null) {
        EXPECT_EQ(param->AsString(), QLatin1String(c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Typing, ::testing::ValuesIn(kTyping), NamedBy(&TTypingCase::why));

// Shift-click selects all three rows, so one change reaches every parameter. A control-click
// selection of two then shows the null mark applied to those two only.
TEST_F(CollectionEditor, OneChangeEditsEverySelectedParameter)
{
    TfrmLumCollectionEditor dialog;
    Open(dialog);
    ClickRow(dialog, 0);
    ClickRow(dialog, 2, Qt::ShiftModifier);
    ASSERT_EQ(dialog.SelectedItems().size(), 3u);
    // Parameters fresh from the SQL are unbound: the null mark is on and
    // the value cannot be typed until it is taken off.
    EXPECT_TRUE(Editor(dialog).CheckBox_NULL()->isChecked());
    EXPECT_FALSE(Editor(dialog).edit_Value()->isEnabled());
    // Unchecking the null mark enables the value edit for all selected parameters.
    Editor(dialog).CheckBox_NULL()->click();
    EXPECT_TRUE(Editor(dialog).edit_Value()->isEnabled());
    ChooseType(dialog, ftInteger);
    Type(dialog, QStringLiteral("7"));
    for (const char* name : {"cat", "minPrice", "skip"}) {
        EXPECT_EQ(Param(name)->DataType(), ftInteger) << name;
        EXPECT_EQ(Param(name)->Value().AsInteger(), 7) << name;
        EXPECT_TRUE(Param(name)->Bound()) << name;
    }

    // The null mark on two of them: null and unbound, the third keeps 7.
    ClickRow(dialog, 0);
    ClickRow(dialog, 1, Qt::ControlModifier);
    ASSERT_EQ(dialog.SelectedItems().size(), 2u);
    Editor(dialog).CheckBox_NULL()->click();
    EXPECT_FALSE(Editor(dialog).edit_Value()->isEnabled());
    EXPECT_TRUE(Param("cat")->IsNull());
    EXPECT_FALSE(Param("cat")->Bound());
    EXPECT_TRUE(Param("minPrice")->IsNull());
    EXPECT_EQ(Param("skip")->Value().AsInteger(), 7);

    // Showing another parameter loads it and applies nothing.
    ClickRow(dialog, 2);
    EXPECT_EQ(Editor(dialog).edit_Value()->text(), QStringLiteral("7"));
    EXPECT_FALSE(Editor(dialog).CheckBox_NULL()->isChecked());
    EXPECT_TRUE(Param("cat")->IsNull());
    ClickRow(dialog, 0);
    EXPECT_TRUE(Editor(dialog).CheckBox_NULL()->isChecked()) << "an unbound parameter shows the null mark";
    EXPECT_TRUE(Editor(dialog).edit_Value()->text().isEmpty());
}

// The dialog runs modally through the scripted services. The query is then opened, and its ids are
// compared with the same SELECT run directly on the sample database.
TEST_F(CollectionEditor, TheQueryOpensOnTheSampleDatabaseWithTheValuesSet)
{
    const QString sample = TSession::SampleDatabasePath();
    if (sample.isEmpty())
        GTEST_SKIP() << "the sample database is not built (sqlite3 missing)";
    // Runs when Edit shows the dialog. It sets each row's type and value, presses OK and returns
    // the dialog's result as the modal answer.
    ui_->QueueQtDialog([this](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmLumCollectionEditor&>(shown);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const std::pair<TFieldType, const char*> rows[] = {
            {ftInteger, "3"}, {ftFloat, "10.5"}, {ftString, "Nothing of that name"}};
        for (int row = 0; row < 3; ++row) {
            ClickRow(dialog, row);
            Editor(dialog).CheckBox_NULL()->click();
            ChooseType(dialog, rows[row].first);
            Type(dialog, QLatin1String(rows[row].second));
        }
        dialog.OkButton()->click();
        return dialog.result();
    });
    TfrmLumCollectionEditor::Edit(query_->Params(), QStringLiteral("Products.Params"));
    EXPECT_EQ(ui_->QtDialogCount(), 1);
    EXPECT_TRUE(ui_->Messages().isEmpty());

    query_->Open();
    QList<int> ours;
    for (; !query_->Eof(); query_->Next())
        ours << query_->FieldByName(QStringLiteral("id"))->AsInteger();
    query_->Close();

    // The database's own answer to the same question.
    QList<int> theirs;
    {
        // A connection of its own name, so it does not touch the connection the query uses.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("collection_oracle"));
        db.setDatabaseName(sample);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT id FROM products WHERE category_id = 3 AND unit_price > 10.5 AND name <> 'Nothing of that name'")));
        while (q.next())
            theirs << q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("collection_oracle"));
    // A non-empty answer keeps the comparison from passing on two empty lists.
    EXPECT_FALSE(theirs.isEmpty());
    EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace test
}  // namespace lum
