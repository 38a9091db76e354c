// The palette configuration on the designer's palette: it shows a copy of
// the pages, moves classes within a page only for the components list, moves
// a dragged class to another page, and only Apply changes the registry and
// has the main window build its component bar again; Cancel, closing and
// losing the activation discard.
#include "designer/ui/vcl_config.h"

#include "designer/palette_registry.h"
#include "designer/register_designer.h"
#include "framework/core/application.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/main_form_double.h"
#include "tests/designer/ui/dialog_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <deque>
#include <string>

namespace lum::test {
namespace {

// Stands in for the main window. It counts BuildComponentBar calls and records, at each call, the
// names of registry pages holding at least one class. A test then sees both whether a rebuild
// happened and which registry it saw.
class TBarMainForm : public TTestMainForm {
public:
    using TTestMainForm::TTestMainForm;
    int builds = 0;
    QStringList pagesBuilt;
    void BuildComponentBar() override
    {
        ++builds;
        pagesBuilt.clear();
        for (int p = 0; p < LumComponentPageCount(); ++p)
            if (LumComponentCount(p) > 0)
                pagesBuilt << LumComponentPageName(p);
    }
};

// The palette registry is global, so it is reset and registered afresh both before and after each
// test. Otherwise a test's Apply would leave its pages to the next test.
class VCLConfigTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        ResetLumPalette();
        RegisterDesignerPalette();
        main_ = new TBarMainForm(Application());
        config_ = new TfrmVCLConfig;
    }
    void TearDown() override
    {
        // If the dialog already freed itself, the pointer is null and this delete does nothing.
        delete config_.data();
        ResetLumPalette();
        RegisterDesignerPalette();
        DesignerTest::TearDown();
    }
    static QStringList Rows(const QListWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    // Reads the registry, not the dialog's copy, so tests can tell pending edits from applied
    // changes.
    static QStringList Registered(int page)
    {
        QStringList out;
        for (int j = 0; j < LumComponentCount(page); ++j)
            out << LumComponentClassName(page, j);
        return out;
    }
    QPushButton* Button(const char* name) { return config_->findChild<QPushButton*>(QLatin1String(name)); }
    // Drags the class at index of the shown page over the pages list onto page.
    bool Drag(int index, std::initializer_list<int> over, int onto)
    {
        // EndClassDrag runs even when the drop moved nothing, so every call leaves no drag open.
        // The result returned is DropOnPage's.
        config_->BeginClassDrag(index);
        for (int page : over)
            config_->DragOverPage(page);
        const bool moved = config_->DropOnPage(onto);
        config_->EndClassDrag();
        return moved;
    }

    TBarMainForm* main_ = nullptr;
    // Guarded pointer: it becomes null when the dialog deletes itself, which the tests check after
    // leaving it.
    QPointer<TfrmVCLConfig> config_;
};

// The dialog lists the registry's pages in order, selects the first and shows its classes. The
// three page buttons start disabled.
TEST_F(VCLConfigTest, ItOpensOnACopyOfTheFirstPage)
{
    EXPECT_EQ(Rows(config_->PagesList()), (QStringList{"Bands", "Controls", "Extra", "Kestrin"}));
    EXPECT_EQ(config_->PagesList()->currentRow(), 0);
    EXPECT_EQ(Rows(config_->ComponentsList()).first(), "TQRSubDetail");
    EXPECT_EQ(config_->ComponentsList()->sizeHintForRow(0), TfrmVCLConfig::kRowHeight);
    config_->PagesList()->setCurrentRow(1);
    EXPECT_EQ(Rows(config_->ComponentsList()).size(), 10);
    for (const char* name : {"btnPRename", "btnPNew", "btnPHide"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
}

// With the pages list focused, Up is off and UpClick moves nothing. With the components list
// focused, Up on row 1 gives TQRBand, TQRSubDetail. Two Downs then carry TQRBand to row 2, behind
// TQRChildBand.
TEST_F(VCLConfigTest, UpAndDownMoveAClassOnlyForTheComponentsList)
{
    config_->ComponentsList()->setCurrentRow(1);  // TQRBand
    config_->SetFocusedList(TfrmVCLConfig::TFocus::Pages);
    EXPECT_FALSE(Button("btnUp")->isEnabled());
    EXPECT_EQ(Button("btnUp")->text(), QStringLiteral("Up"));
    config_->UpClick();
    EXPECT_EQ(Rows(config_->ComponentsList())[1], "TQRBand") << "nothing moves for the pages list";

    config_->SetFocusedList(TfrmVCLConfig::TFocus::Components);
    EXPECT_TRUE(Button("btnUp")->isEnabled());
    Button("btnUp")->click();
    EXPECT_EQ(Rows(config_->ComponentsList()).mid(0, 2), (QStringList{"TQRBand", "TQRSubDetail"}));
    EXPECT_EQ(config_->ComponentsList()->currentRow(), 0) << "the selection follows its class";
    EXPECT_FALSE(Button("btnUp")->isEnabled()) << "the first class cannot go up";
    EXPECT_TRUE(Button("btnDown")->isEnabled());
    Button("btnDown")->click();
    Button("btnDown")->click();
    EXPECT_EQ(Rows(config_->ComponentsList()).mid(0, 3), (QStringList{"TQRSubDetail", "TQRChildBand", "TQRBand"}));

    // The order is kept when another page is shown and this one comes back.
    config_->PagesList()->setCurrentRow(1);
    config_->PagesList()->setCurrentRow(0);
    EXPECT_EQ(Rows(config_->ComponentsList())[2], "TQRBand");
    EXPECT_EQ(Registered(0)[1], "TQRBand") << "the registry is untouched before Apply";
}

// A successful drop beeps once and appends the class to the end of the target page. Hovering shows
// that page with no row selected, and ending the drag brings back the page it started from. A drop
// on the start page or on no page (-1) moves nothing and does not beep.
TEST_F(VCLConfigTest, ADraggedClassMovesToThePageItIsDroppedOn)
{
    const int beeps = Ui().BeepCount();
    config_->PagesList()->setCurrentRow(1);
    config_->ComponentsList()->setCurrentRow(4);
    config_->BeginClassDrag(4);  // TQRMemo onto Bands
    config_->DragOverPage(0);
    EXPECT_EQ(config_->ComponentsList()->currentRow(), -1) << "the page under the pointer shows unselected";
    EXPECT_TRUE(config_->DropOnPage(0));
    config_->EndClassDrag();
    EXPECT_EQ(Ui().BeepCount(), beeps + 1);
    EXPECT_EQ(config_->PagesList()->currentRow(), 1) << "the page of the drag's start comes back";
    EXPECT_FALSE(Rows(config_->ComponentsList()).contains("TQRMemo"));
    config_->PagesList()->setCurrentRow(0);
    EXPECT_EQ(Rows(config_->ComponentsList()).last(), "TQRMemo");

    EXPECT_FALSE(Drag(0, {}, 0)) << "onto its own page nothing moves";
    EXPECT_FALSE(Drag(0, {}, -1)) << "beside the pages nothing moves";
    EXPECT_EQ(Ui().BeepCount(), beeps + 1);
}

// Bands is emptied one class at a time. After each drop the start page comes back, so index 0 is
// always the next Bands class. Controls then holds its 10 classes plus the 6 from Bands, 16 in
// all, with TQRLoopBand last. Apply drops the emptied Bands page, and the main window rebuilds
// once from the 3 pages left.
TEST_F(VCLConfigTest, ApplyStoresTheOrderDropsEmptiedPagesAndRebuildsTheBar)
{
    config_->show();
    // Every class of Bands onto Controls, the last one by itself.
    while (config_->ComponentsList()->count() > 0)
        ASSERT_TRUE(Drag(0, {1}, 1));
    config_->PagesList()->setCurrentRow(1);
    config_->SetFocusedList(TfrmVCLConfig::TFocus::Components);
    config_->ComponentsList()->setCurrentRow(1);
    // Row 1 of Controls goes up, so TQRDBText comes before TQRLabel.
    config_->UpClick();  // TQRDBText first
    Button("btnApply")->click();
    ASSERT_EQ(LumComponentPageCount(), 3);
    EXPECT_EQ(LumComponentPageName(0), "Controls");
    EXPECT_EQ(LumComponentPageName(1), "Extra");
    EXPECT_EQ(LumComponentPageName(2), "Kestrin");
    EXPECT_EQ(Registered(0).mid(0, 2), (QStringList{"TQRDBText", "TQRLabel"}));
    EXPECT_EQ(Registered(0).last(), "TQRLoopBand");
    EXPECT_EQ(Registered(0).size(), 16);
    EXPECT_EQ(main_->builds, 1);
    EXPECT_EQ(main_->pagesBuilt, (QStringList{"Controls", "Extra", "Kestrin"}));
    // Deferred deletes are flushed so the QPointer can show the dialog is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(config_.isNull()) << "Apply closes, and the window frees itself";
}

// Each way of leaving is tried on a dialog with one moved class. Afterwards the dialog is gone,
// Bands still starts with TQRSubDetail, and the bar was never rebuilt.
TEST_F(VCLConfigTest, CancelClosingAndLosingTheActivationDiscard)
{
    struct Case {
        const char* why;
        std::function<void(TfrmVCLConfig&)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](TfrmVCLConfig& c) { c.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); }},
        {"the close box", [](TfrmVCLConfig& c) { c.close(); }},
        {"another window activated",
         [](TfrmVCLConfig& c) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&c, &deactivate);
         }},
    };
    for (const Case& c : cases) {
        // A new dialog is made when the previous case's dialog freed itself.
        if (!config_)
            config_ = new TfrmVCLConfig;
        config_->show();
        ASSERT_TRUE(Drag(0, {1}, 1)) << c.why;
        c.leave(*config_);
        // Events posted while leaving are handled first, then the deferred delete is run.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(config_.isNull()) << c.why;
        EXPECT_EQ(Registered(0).first(), "TQRSubDetail") << c.why;
        EXPECT_EQ(main_->builds, 0) << c.why;
    }
}

// Classes made for the test, enough to fill a long page.
std::vector<TPropInfo> NoPropInfos() { return {}; }

// Two hundred classes are made once and kept in static deques. A deque does not move its elements
// when it grows, so each c_str() name and each metaclass address handed to the registry stays
// valid, and a rerun of the test reuses them.
TEST_F(VCLConfigTest, APageOfTwoHundredClassesMovesAndApplies)
{
    static std::deque<std::string> names;
    static std::deque<TMetaClass> metas;
    if (metas.empty())
        for (int i = 0; i < 200; ++i) {
            names.push_back("TBulk" + std::to_string(i));
            metas.emplace_back(names.back().c_str(), TComponent::StaticClass(), nullptr, &NoPropInfos);
        }
    std::vector<const TMetaClass*> classes;
    for (const TMetaClass& meta : metas)
        classes.push_back(&meta);
    RegisterLumComponents(QStringLiteral("Bulk"), classes);
    // A fresh dialog is needed because it copies the pages when made, and Bulk did not exist then.
    delete config_.data();
    config_ = new TfrmVCLConfig;
    const int bulk = LumComponentPageCount() - 1;
    ASSERT_EQ(LumComponentPageName(bulk), "Bulk");
    config_->PagesList()->setCurrentRow(bulk);
    ASSERT_EQ(config_->ComponentsList()->count(), 200);
    config_->SetFocusedList(TfrmVCLConfig::TFocus::Components);
    // On the last row Down is off. Up then swaps rows 198 and 199, leaving row 150 as TBulk150 for
    // the drag onto Bands.
    config_->ComponentsList()->setCurrentRow(199);
    EXPECT_FALSE(Button("btnDown")->isEnabled());
    config_->UpClick();
    EXPECT_EQ(config_->ComponentsList()->item(198)->text(), "TBulk199");
    EXPECT_TRUE(Drag(150, {0, 1}, 0));
    // After Apply, Bulk keeps 199 classes and is still the last page, since no page was emptied.
    // Bands ends with TBulk150.
    config_->ApplyClick();
    EXPECT_EQ(LumComponentCount(bulk), 199);
    EXPECT_EQ(LumComponentClassName(0, LumComponentCount(0) - 1), "TBulk150");
    // The classes are unregistered so later tests do not meet them; TearDown then resets the
    // palette.
    for (const TMetaClass& meta : metas)
        UnRegisterClass(&meta);
}

// Every caption, label and hint must equal the language text for its number. Up and Down change
// their text and hint with the list that has focus.
TEST_F(VCLConfigTest, EveryCaptionAndHintComesFromItsText)
{
    const TNumberedLanguage language;
    ASSERT_TRUE(language.Selected());
    const auto text = [](int id) { return TNumberedLanguage::Text(id); };
    EXPECT_EQ(config_->windowTitle(), text(33479));
    const std::pair<const char*, int> labels[] = {{"lbPages", 33480}, {"lbComponents", 33481}};
    for (const auto& [name, id] : labels)
        EXPECT_EQ(config_->findChild<QLabel*>(QLatin1String(name))->text(), text(id)) << name;
    const std::pair<const char*, int> buttons[] = {{"btnApply", 33272}, {"btnPRename", 33274}, {"btnPNew", 33276},
                                                   {"btnPHide", 33278}, {"btnCancel", 33266},  {"btnHelp", 33268}};
    for (const auto& [name, id] : buttons)
        EXPECT_EQ(Button(name)->text(), text(id)) << name;
    struct Case {
        TfrmVCLConfig::TFocus focus;
        int up, down;
    };
    for (const Case c :
         {Case{TfrmVCLConfig::TFocus::Pages, 33488, 33486}, Case{TfrmVCLConfig::TFocus::Components, 33484, 33482}}) {
        config_->SetFocusedList(c.focus);
        EXPECT_EQ(Button("btnUp")->text(), text(c.up));
        EXPECT_EQ(Button("btnUp")->toolTip(), text(c.up));
        EXPECT_EQ(Button("btnDown")->text(), text(c.down));
        EXPECT_EQ(Button("btnDown")->toolTip(), text(c.down));
    }
}

}  // namespace
}  // namespace lum::test
