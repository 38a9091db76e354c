// A design form at work: activation makes it the designer's root, design
// state and the drag handlers of its report, the status text, reading and
// writing through a link, and the order of what its closing does.
#include "designer/data_manager_link.h"
#include "designer/design_form.h"
#include "designer/design_settings.h"
#include "designer/register_designer.h"
#include "designer/ui/lum_design.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "document/load_save.h"
#include "document/translation.h"
#include "framework/core/application.h"

namespace lum::test {
namespace {

// A designer that does nothing except remember the root it is given, so a test can see which root
// the form hands it and when that root is taken back; UniqueName returns the base name unchanged
// and GetComponentPath returns an empty string.
class TNullDesigner : public IQRDesigner2 {
public:
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    TComponent* Root() const override { return root_; }
    void SetRoot(TComponent* root) override { root_ = root; }
    void Modified() override {}
    void Notification(TComponent*, TOperation) override {}
    void PaintGrid() override {}
    void ValidateRename(TComponent*, const QString&, const QString&) override {}
    QString UniqueName(const QString& baseName) override { return baseName; }
    void ClearModified() override {}
    QString GetComponentPath(TComponent*) override { return {}; }
    void ForwardToRoot(const TMetaClass*, const TComponentPathProc&) override {}
    void GetFieldNames(TStrings*) override {}

private:
    // Null until the form sets a root, and null again once the form clears it on close.
    TComponent* root_ = nullptr;
};

class DesignFormState : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        RegisterDesigner();
        // The main form takes ownership of the designer; the raw pointer is kept only so the tests
        // can read the root afterwards.
        auto designer = std::make_unique<TNullDesigner>();
        designer_ = designer.get();
        main_ = new TTestMainForm(Application(), std::move(designer));
        // Each test starts from a report holding one detail band with one label on it, all owned
        // by the form.
        form_ = new TfrmLumDesign(Application());
        band_ = new TQRBand(form_);
        band_->SetName(QStringLiteral("Detail"));
        band_->SetParent(form_->Report());
        band_->SetBandType(rbDetail);
        label_ = new TQRLabel(form_);
        label_->SetName(QStringLiteral("Label1"));
        label_->SetParent(band_);
        // Auto-size off keeps the bounds set on the next line, and the status text test reads them
        // back as 96 / 48.
        label_->SetAutoSize(false);
        label_->SetBounds(96, 48, 100, 20);
    }
    void TearDown() override
    {
        // DataManagerLink is shared by every test, and some tests store handlers in it that
        // capture their locals by reference, so it is emptied before those locals are gone.
        DataManagerLink() = {};
        DesignerTest::TearDown();
    }

    TNullDesigner* designer_ = nullptr;
    TTestMainForm* main_ = nullptr;
    TfrmLumDesign* form_ = nullptr;
    TQRBand* band_ = nullptr;
    TQRLabel* label_ = nullptr;
};

TEST_F(DesignFormState, ActivationMakesItTheDesignersRootAndPutsTheReportInDesignState)
{
    // Disabled before activation, so the check below can show that design state leaves Enabled as
    // it was.
    label_->SetEnabled(false);
    // Only the calls that activation itself makes are checked.
    main_->calls.clear();
    form_->SetActive(true);
    EXPECT_TRUE(form_->IsActiveDesignForm());
    EXPECT_EQ(designer_->Root(), form_);
    EXPECT_EQ(form_->FormDesigner(), designer_);
    EXPECT_EQ(main_->ActiveDesignForm(), form_);
    EXPECT_TRUE(main_->calls.contains(QStringLiteral("EnableFormCommands")));
    EXPECT_TRUE(main_->calls.contains(QStringLiteral("UpdatePropertyPanel")));
    // Design state reaches the report and everything under it.
    EXPECT_TRUE(form_->Report()->IsDesigning());
    EXPECT_TRUE(band_->IsDesigning());
    EXPECT_TRUE(label_->IsDesigning());
    // The scroll box that holds the report stays out of design state.
    EXPECT_FALSE(form_->ReportOwner()->IsDesigning());
    // Design state never changes what a save writes.
    EXPECT_FALSE(label_->Enabled());
    form_->SetActive(false);
    EXPECT_FALSE(form_->IsActiveDesignForm());
}

// The mouse coming onto the form slides an auto-hiding main window up until
// only its bottom 4 pixels show; one already up stays where it is.
TEST_F(DesignFormState, TheMouseEnteringTheFormHidesTheMainWindowWhenAutoHideIsOn)
{
    // The auto-hide setting is shared, so it is saved here and put back at the end.
    const bool autoHide = DesignSettings().AutoHide();
    // A main window 120 pixels tall at the top of the screen: hiding all but 4 pixels moves its
    // top to 4 - 120 = -116.
    main_->SetBounds(0, 0, 800, 120);
    DesignSettings().SetAutoHide(false);
    form_->Perform(CM_MOUSEENTER);
    EXPECT_EQ(main_->Top(), 0);
    DesignSettings().SetAutoHide(true);
    form_->Perform(CM_MOUSEENTER);
    EXPECT_EQ(main_->Top(), -116);
    // A window that is already above 0 is left where it is, not moved down to -116.
    main_->SetTop(-50);
    form_->Perform(CM_MOUSEENTER);
    EXPECT_EQ(main_->Top(), -50);
    DesignSettings().SetAutoHide(autoHide);
}

TEST_F(DesignFormState, ADragOverTheReportIsRefusedWithoutTheManagersHandler)
{
    // Hooking gives the report's controls drag handlers; with no manager handler set, they refuse
    // the drag.
    form_->HookDesignEvents();
    // Starts as true, so a false afterwards can only come from the handler.
    bool accept = true;
    ASSERT_TRUE(label_->OnDragOver.Assigned());
    label_->OnDragOver(label_, nullptr, 1, 1, dsDragMove, accept);
    EXPECT_FALSE(accept);

    int dropped = 0;
    // The hooked handlers come from the link as it is when HookDesignEvents runs, so the form is
    // hooked again after the link is filled.
    DataManagerLink().onDragOver =
        TDragOverEvent::FromFunction([](TObject*, TObject*, int, int, TDragState, bool& a) { a = true; });
    DataManagerLink().onDragDrop = TDragDropEvent::FromFunction([&](TObject*, TObject*, int, int) { ++dropped; });
    form_->HookDesignEvents();
    label_->OnDragOver(label_, nullptr, 1, 1, dsDragMove, accept);
    EXPECT_TRUE(accept);
    // The drop on the band reaches the manager's handler once.
    band_->OnDragDrop(band_, nullptr, 1, 1);
    EXPECT_EQ(dropped, 1);
}

TEST_F(DesignFormState, SetAndClearDesigningWalkTheControlTree)
{
    // Clearing from the report down reaches the label two levels below.
    TCustomLumDesignForm::ClearDesigning(form_->Report());
    EXPECT_FALSE(label_->IsDesigning());
    // Setting starts at the band and goes down only: the report above it is not touched.
    TCustomLumDesignForm::SetDesigning(band_);
    EXPECT_TRUE(band_->IsDesigning());
    EXPECT_TRUE(label_->IsDesigning());
    EXPECT_FALSE(form_->Report()->IsDesigning());
}

// Numbers in the report's unit with four decimals, the palette hint, the name.
TEST_F(DesignFormState, StatusText)
{
    // In pixels, the numbers are the label's own left and top, 96 and 48.
    form_->Report()->SetUnits(TQRUnit::Pixels);
    label_->SetHint(QStringLiteral("tip"));
    struct Case {
        TComponent* component;
        QString text;
    } cases[] = {
        {label_, QStringLiteral("96.0000 / 48.0000 Pixels  Text label   Label1  tip  ")},
        {form_->Report(), QStringLiteral("QReport  QReport   ")},
    };
    // Each SetStatusText both writes the status bar and records the component it was given.
    for (const Case& c : cases) {
        form_->SetStatusText(c.component);
        EXPECT_EQ(form_->Status()->SimpleText(), c.text);
        EXPECT_EQ(form_->LastDescribed(), c.component);
    }
    // Only the start and the end of the band's text are checked, because its numbers depend on
    // where the band lies.
    const QString band = DesignStatusText(form_->Report(), band_);
    EXPECT_TRUE(band.startsWith(QStringLiteral("Band  "))) << band.toStdString();
    EXPECT_TRUE(band.endsWith(QStringLiteral(" Pixels  Detail   "))) << band.toStdString();
    // The name of the unit follows the report's Units.
    form_->Report()->SetUnits(TQRUnit::MM);
    EXPECT_TRUE(DesignStatusText(form_->Report(), label_).contains(QStringLiteral(" MM  ")));
    // Anything else is not described.
    form_->SetStatusText(form_->ReportOwner());
    // The component is recorded even when there is nothing to say about it.
    EXPECT_EQ(form_->LastDescribed(), form_->ReportOwner());
    EXPECT_TRUE(DesignStatusText(form_->Report(), form_->ReportOwner()).isEmpty());
}

TEST_F(DesignFormState, ALinkReadsAndWritesTheReport)
{
    // With no link, both calls report that nothing was done.
    EXPECT_FALSE(form_->Reload());
    EXPECT_FALSE(form_->Detach());
    // The link is created with no owner; SetLink makes the form the component it serves.
    auto* link = new TLumLoadSave(nullptr);
    link->SetKind(fkReportText);
    link->SetFileName(Path(QStringLiteral("linked.LMT")));
    form_->SetLink(link);
    EXPECT_EQ(link->Component(), form_);
    // Detach writes the report through the link into the file, in text form.
    EXPECT_TRUE(form_->Detach());
    EXPECT_TRUE(ReadFileBytes(Path(QStringLiteral("linked.LMT"))).contains("object Label1: TQRLabel"));
    // Once the label is gone, Reload can only get it back from the file.
    label_->Free();
    EXPECT_TRUE(form_->Reload());
    EXPECT_NE(form_->FindComponent(QStringLiteral("Label1")), nullptr);
    // The link goes with the form it serves.
    TWeak<TLumLoadSave> weak = link;
    form_->Free();
    EXPECT_FALSE(weak);
}

TEST_F(DesignFormState, ClosingLetsGoOfTheDesignerAndTheManager)
{
    // Active, so there is a designer root and an active form for the close to release.
    form_->SetActive(true);
    // This stands in for the manager: it shows the form until switchTo is called, and the close
    // should switch it to null.
    TComponent* managed = form_;
    DataManagerLink().shownRoot = [&] { return managed; };
    DataManagerLink().switchTo = [&](TComponent* root) { managed = root; };
    // A file name, so that closing puts it on the recent report list.
    form_->SetFileName(Path(QStringLiteral("closing.LMT")));
    main_->calls.clear();
    form_->Free();
    EXPECT_EQ(managed, nullptr);
    EXPECT_EQ(designer_->Root(), nullptr);
    EXPECT_EQ(main_->ActiveDesignForm(), nullptr);
    EXPECT_EQ(main_->RecentFiles(rkReports), QStringList{Path(QStringLiteral("closing.LMT"))});
    // The property panel is cleared both before and after the form commands are disabled, in this
    // order.
    EXPECT_EQ(main_->calls,
              (QStringList{QStringLiteral("ClearPropertyPanel"), QStringLiteral("DisableFormCommands"),
                           QStringLiteral("ClearPropertyPanel")}));
}

}  // namespace
}  // namespace lum::test
