// The window chooser: the open reports in the main window's order and the
// loaded data modules from last to first, how each is named, and what
// choosing one does: a form is shown, a module goes to the data manager, or
// without one becomes the current root. Windows that go leave the list.
#include "designer/ui/select_window.h"

#include "designer/data_manager_link.h"
#include "designer/design_form.h"
#include "document/data_module.h"
#include "engine/model/report.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/main_form_double.h"
#include "tests/designer/ui/dialog_test_support.h"

#include <QListWidget>
#include <QPushButton>

namespace lum::test {
namespace {

// Two reports and two data modules on a test main window. filed_ is the active report, and
// customers_ is made before scratch_.
class SelectWindowTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        main_ = new TTestMainForm(Application());
        titled_ = new TCustomLumDesignForm(Application());
        // A report with a title is listed by its title, not by its file name.
        titled_->Report()->SetReportTitle(QStringLiteral("Sales by region"));
        titled_->SetFileName(QStringLiteral("/data/reports/sales.LMT"));
        filed_ = new TCustomLumDesignForm(Application());
        // Without a title, the report is listed by its full path.
        filed_->SetFileName(QStringLiteral("/data/reports/stock.LMR"));
        customers_ = Module(QStringLiteral("Customers"), QStringLiteral("/data/modules/customers.LMD"));
        scratch_ = Module(QStringLiteral("Scratch"), QString());
        main_->SetActiveDesignForm(filed_);
    }
    static TLumDataModule* Module(const QString& name, const QString& file)
    {
        auto* module = new TLumDataModule(Application());
        module->SetName(name);
        module->SetFileName(file);
        return module;
    }
    static QStringList Rows(const TfrmSelectWindow& dialog)
    {
        QStringList rows;
        for (int i = 0; i < dialog.List()->count(); ++i)
            rows << dialog.List()->item(i)->text();
        return rows;
    }

    TTestMainForm* main_ = nullptr;
    TCustomLumDesignForm* titled_ = nullptr;
    TCustomLumDesignForm* filed_ = nullptr;
    TLumDataModule* customers_ = nullptr;
    TLumDataModule* scratch_ = nullptr;
};

TEST_F(SelectWindowTest, ItListsTheReportsThenTheModulesFromLastToFirst)
{
    TfrmSelectWindow dialog(main_);
    // Reports come first, in the main window's order. Modules follow newest first, so Scratch
    // comes before Customers, and each shows its name and its file name without the folder.
    EXPECT_EQ(Rows(dialog),
              (QStringList{QStringLiteral("Sales by region"), QStringLiteral("/data/reports/stock.LMR"),
                           QStringLiteral("Scratch  :  [ ???? ]"), QStringLiteral("Customers  :  customers.LMD")}));
    // The active report, filed_, is preselected.
    EXPECT_EQ(dialog.List()->currentRow(), 1) << "the active report";
    EXPECT_EQ(dialog.List()->sizeHintForRow(0), TfrmSelectWindow::kRowHeight);
}

TEST_F(SelectWindowTest, ChoosingAReportShowsIt)
{
    // Hidden first, so being visible afterwards proves that choosing it showed it.
    titled_->SetVisible(false);
    Ui().QueueQtDialog([](QDialog& d) {
        auto& dialog = static_cast<TfrmSelectWindow&>(d);
        dialog.List()->setCurrentRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return d.result();
    });
    EXPECT_TRUE(TfrmSelectWindow::Execute(main_));
    EXPECT_TRUE(titled_->Visible());
}

TEST_F(SelectWindowTest, ADoubleClickedModuleGoesToTheDataManager)
{
    std::vector<TComponent*> switched;
    int shown = 0;
    TDataManagerLink link;
    link.switchTo = [&](TComponent* root) { switched.push_back(root); };
    link.show = [&] { ++shown; };
    const TScopedOverride<TDataManagerLink> manager(DataManagerLink(), link);
    TfrmSelectWindow dialog(main_);
    // Row 3 is Customers; a double-click accepts the dialog without OK.
    dialog.List()->setCurrentRow(3);
    emit dialog.List()->itemDoubleClicked(dialog.List()->item(3));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The module goes to the data manager's link, once, and the manager is shown once.
    EXPECT_EQ(switched, std::vector<TComponent*>{customers_});
    EXPECT_EQ(shown, 1);
}

TEST_F(SelectWindowTest, WithoutADataManagerTheModuleBecomesTheCurrentRoot)
{
    // By default no data manager link is installed.
    ASSERT_FALSE(DataManagerLink().switchTo);
    TfrmSelectWindow dialog(main_);
    // Row 2 is Scratch.
    dialog.List()->setCurrentRow(2);
    dialog.OkClick();
    EXPECT_EQ(main_->CurrentRoot(), scratch_);
}

TEST_F(SelectWindowTest, AWindowThatGoesLeavesTheList)
{
    TfrmSelectWindow dialog(main_);
    dialog.List()->setCurrentRow(3);
    // Freeing a report removes its row; the selection moves up with Customers from row 3 to row 2.
    titled_->Free();
    EXPECT_EQ(Rows(dialog),
              (QStringList{QStringLiteral("/data/reports/stock.LMR"), QStringLiteral("Scratch  :  [ ???? ]"),
                           QStringLiteral("Customers  :  customers.LMD")}));
    EXPECT_EQ(dialog.List()->currentRow(), 2) << "the selection stays on its module";
    // Freeing the selected module leaves no selection, which Selected() gives as -1.
    customers_->Free();
    EXPECT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.Model().Selected(), -1);
    dialog.OkClick();  // nothing left to show
    // With nothing selected, OK leaves the active report as the current root.
    EXPECT_EQ(main_->CurrentRoot(), main_->ActiveDesignForm());
}

TEST_F(SelectWindowTest, EveryCaptionAndHintComesFromItsText)
{
    // The test language must be active, so each caption is checked against its numbered text
    // rather than a built-in one.
    const TNumberedLanguage language;
    ASSERT_TRUE(language.Selected());
    TfrmSelectWindow dialog(main_);
    EXPECT_EQ(dialog.windowTitle(), TNumberedLanguage::Text(33563));
    EXPECT_EQ(dialog.List()->toolTip(), TNumberedLanguage::Text(33564));
    const std::pair<const char*, int> buttons[] = {{"btnOK", 33264}, {"btnCancel", 33266}, {"btnHelp", 33268}};
    for (const auto& [name, id] : buttons)
        EXPECT_EQ(dialog.findChild<QPushButton*>(QLatin1String(name))->text(), TNumberedLanguage::Text(id)) << name;
}

}  // namespace
}  // namespace lum::test
