// The main window's base: news relayed to listeners, the design-form list
// and the active form, recent-file lists, finding an open file, the caption,
// the data-module news and the speed-bar command catalogue.
#include "designer/design_form.h"
#include "designer/speed_button_item.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "document/data_module.h"
#include "framework/core/application.h"

#include <QDir>
#include <QFile>

namespace lum::test {
namespace {

// Fixture for the main-form tests: SetUp fixes the screen and builds one TTestMainForm owned by
// the application; NewDesignForm builds design forms the same way, so they are never deleted by
// hand except through Free.
class LumForm : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // Pins the screen at 1280 by 1024 and 96 dpi so that placements and sizes do not depend on
        // the machine running the tests.
        Ui().SetScreen({1280, 1024}, 96);
        main_ = new TTestMainForm(Application());
    }
    // Constructing the form is all it takes to register it with the main form and make it active,
    // as ANewDesignFormBecomesTheActiveOne checks; the default empty name gives a form with no
    // file.
    TCustomLumDesignForm* NewDesignForm(const QString& fileName = {})
    {
        auto* form = new TCustomLumDesignForm(Application());
        form->SetFileName(fileName);
        return form;
    }
    // Raw pointer to the form under test; once a test has freed it, the pointer dangles and must
    // not be used again.
    TTestMainForm* main_ = nullptr;
};

TEST_F(LumForm, IsTheOneMainWindowWhileItLives)
{
    EXPECT_EQ(LumMainForm(), main_);
    // Freeing the main form must clear the global lookup, so LumMainForm returns null afterwards.
    main_->Free();
    EXPECT_EQ(LumMainForm(), nullptr);
}

TEST_F(LumForm, RelaysNewsToListenersInRegistrationOrderEachOnce)
{
    TTestListener a;
    TTestListener b;
    std::vector<TTestListener*> order;
    main_->AddListener(&a);
    main_->AddListener(&b);
    // Adding a listener a second time is ignored: the list stays at two, and a is told once per
    // Notify, not twice.
    main_->AddListener(&a);
    EXPECT_EQ(main_->Listeners().size(), 2u);
    main_->Notify(main_, kNotifyRename, QStringLiteral("NewName"));
    ASSERT_EQ(a.notes.size(), 1u);
    ASSERT_EQ(b.notes.size(), 1u);
    EXPECT_EQ(a.notes[0].kind, kNotifyRename);
    EXPECT_EQ(a.notes[0].text, QStringLiteral("NewName"));
    // After removal a keeps its single old note, and b gets the second note, whose sender is null.
    main_->RemoveListener(&a);
    main_->Notify(nullptr, kNotifyActiveForm, QString());
    EXPECT_EQ(a.notes.size(), 1u);
    EXPECT_EQ(b.notes.size(), 2u);
}

TEST_F(LumForm, AListenerThatLeavesWhileToldIsNotToldAgain)
{
    // This listener removes the other one from inside its own Notify, so the relay must cope with
    // the list shrinking while it is being walked.
    struct TLeaving : TTestListener {
        TCustomLumForm* main = nullptr;
        TCustomLumBasicForm* other = nullptr;
        void Notify(TObject* s, int k, const QString& t) override
        {
            TTestListener::Notify(s, k, t);
            main->RemoveListener(other);
        }
    } first;
    TTestListener second;
    first.main = main_;
    first.other = &second;
    main_->AddListener(&first);
    main_->AddListener(&second);
    // first is told once; second was registered when Notify began but has been removed by then, so
    // it must get nothing.
    main_->Notify(nullptr, kNotifyInsert, QString());
    EXPECT_EQ(first.notes.size(), 1u);
    EXPECT_TRUE(second.notes.empty());
}

// A list keeps five names, newest first; a name already listed stays where
// it stands.
TEST_F(LumForm, RecentFileLists)
{
    struct Case {
        const char* why;
        QStringList before;
        bool remove;
        const char* name;
        QStringList after;
    } cases[] = {
        {"a new name goes on top", {"/r/a", "/r/b"}, false, "/r/c", {"/r/c", "/r/a", "/r/b"}},
        {"a sixth name drops the oldest",
         {"/r/1", "/r/2", "/r/3", "/r/4", "/r/5"},
         false,
         "/r/6",
         {"/r/6", "/r/1", "/r/2", "/r/3", "/r/4"}},
        {"a listed name stays where it stands", {"/r/a", "/r/b", "/r/c"}, false, "/r/b", {"/r/a", "/r/b", "/r/c"}},
        {"removing takes it out", {"/r/a", "/r/b", "/r/c"}, true, "/r/b", {"/r/a", "/r/c"}},
        {"removing an unlisted name changes nothing", {"/r/a"}, true, "/r/x", {"/r/a"}},
        {"an empty name changes nothing", {"/r/a"}, false, "", {"/r/a"}},
        {"names differing in case are two files",
         {"/r/Report.LMT"},
         false,
         "/r/report.lmt",
         {"/r/report.lmt", "/r/Report.LMT"}},
        {"one file named two ways is one entry, in its plain spelling", {"/r/sub/../a"}, false, "/r/a", {"/r/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from its own list, so the cases do not depend on each other. A case
        // shows the rules at work: adding "/r/b" to {a, b, c} leaves the order unchanged, and
        // "/r/sub/../a" is replaced by "/r/a" because both name one path.
        main_->SetRecentFiles(rkReports, c.before);
        // Case matters when names are compared: "/r/Report.LMT" and "/r/report.lmt" stay as two
        // entries.
        main_->AddRecentFile(rkReports, c.remove, QString::fromUtf8(c.name));
        EXPECT_EQ(main_->RecentFiles(rkReports), c.after);
    }
}

TEST_F(LumForm, RecentListsAreThreeAndOtherKindsAreIgnored)
{
    // Only kinds 0 to 2 have lists; kinds 3 and -1 are dropped without error, so RecentFiles(3)
    // stays empty and nothing lands elsewhere.
    main_->AddRecentFile(1, false, QStringLiteral("/m/a.LMD"));
    main_->AddRecentFile(2, false, QStringLiteral("/x/b"));
    main_->AddRecentFile(3, false, QStringLiteral("/x/c"));
    main_->AddRecentFile(-1, false, QStringLiteral("/x/d"));
    EXPECT_TRUE(main_->RecentFiles(0).isEmpty());
    EXPECT_EQ(main_->RecentFiles(1), QStringList{QStringLiteral("/m/a.LMD")});
    EXPECT_EQ(main_->RecentFiles(2), QStringList{QStringLiteral("/x/b")});
    EXPECT_TRUE(main_->RecentFiles(3).isEmpty());
}

TEST_F(LumForm, ALinkToAListedFileIsThatFile)
{
    // The target must exist on disk so the link made next has something to resolve to.
    QFile(Path(QStringLiteral("a.LMT"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("a.LMT")), Path(QStringLiteral("link.LMT"))));
    main_->AddRecentFile(rkReports, false, Path(QStringLiteral("a.LMT")));
    // Removing by the link's name takes out the entry stored under the real name, so names are
    // compared after links are resolved.
    main_->AddRecentFile(rkReports, true, Path(QStringLiteral("link.LMT")));
    EXPECT_TRUE(main_->RecentFiles(rkReports).isEmpty());
}

TEST_F(LumForm, ANewDesignFormBecomesTheActiveOneAndTellsTheListeners)
{
    TTestListener listener;
    main_->AddListener(&listener);
    TCustomLumDesignForm* form = NewDesignForm();
    EXPECT_EQ(main_->ActiveDesignForm(), form);
    EXPECT_EQ(main_->CurrentRoot(), form);
    // The form's constructor alone has put it in the list; nothing else registered it.
    ASSERT_EQ(main_->DesignForms().size(), 1u);
    ASSERT_FALSE(listener.notes.empty());
    // The last note is the active-form change, sent with the new form as sender.
    EXPECT_EQ(listener.notes.back().kind, kNotifyActiveForm);
    EXPECT_EQ(listener.notes.back().sender, form);
    main_->RemoveListener(&listener);
}

TEST_F(LumForm, ClosingTheActiveFormLeavesNoneActiveAndSaysSo)
{
    TCustomLumDesignForm* first = NewDesignForm();
    TCustomLumDesignForm* second = NewDesignForm();
    TTestListener listener;
    main_->AddListener(&listener);
    // Freeing the active form leaves no form active: the main form does not fall back to the first
    // one.
    second->Free();
    EXPECT_EQ(main_->ActiveDesignForm(), nullptr);
    ASSERT_EQ(main_->DesignForms().size(), 1u);
    EXPECT_EQ(main_->DesignForms()[0], first);
    // Exactly one active-form note is sent, and its sender is null, which is what listeners check
    // for to tell that no form is active.
    EXPECT_EQ(listener.Count(kNotifyActiveForm), 1);
    EXPECT_EQ(listener.notes[0].sender, nullptr);
    EXPECT_TRUE(first->Visible());  // the one left is shown
    // The double records the call, so the main form is seen to turn off form commands when no form
    // is left active.
    EXPECT_TRUE(main_->calls.contains(QStringLiteral("DisableFormCommands")));
    main_->RemoveListener(&listener);
}

TEST_F(LumForm, SettingTheRootToNothingGivesTheActiveForm)
{
    TCustomLumDesignForm* form = NewDesignForm();
    auto* module = new TLumDataModule(Application());
    main_->SetCurrentRoot(module);
    EXPECT_EQ(main_->CurrentRoot(), module);
    // A null root does not mean no root: the current root falls back to the active design form.
    main_->SetCurrentRoot(nullptr);
    EXPECT_EQ(main_->CurrentRoot(), form);
    module->Free();
}

TEST_F(LumForm, CaptionNamesTheActiveReport)
{
    const QString title = Application()->Title();
    main_->UpdateCaption();
    // With no design form open, the caption is the application title alone.
    EXPECT_EQ(main_->Caption(), title);
    TCustomLumDesignForm* form = NewDesignForm(QStringLiteral("/r/orders.LMT"));
    form->UpdateCaption();
    EXPECT_EQ(main_->Caption(), QStringLiteral("/r/orders.LMT - ") + title) << "one blank before the separator";
    form->Report()->SetReportTitle(QStringLiteral("Orders"));
    main_->UpdateCaption();
    // Once the report has a title, that title replaces the file name in the caption.
    EXPECT_EQ(main_->Caption(), QStringLiteral("Orders - ") + title);
}

TEST_F(LumForm, FindsAnOpenFileByItsPathNotByItsName)
{
    // The folder must exist so that "sub/../sub/r.LMT" resolves on disk to the same path as the
    // form's file.
    QDir(dir_.path()).mkdir(QStringLiteral("sub"));
    const QString name = Path(QStringLiteral("sub/r.LMT"));
    TCustomLumDesignForm* form = NewDesignForm(name);
    auto* module = new TLumDataModule(Application());
    module->SetFileName(Path(QStringLiteral("m.LMD")));
    EXPECT_EQ(main_->FindDesignForm(Path(QStringLiteral("sub/../sub/r.LMT"))), form);
    // Names that differ only in case are different files, so "R.LMT" finds nothing.
    EXPECT_EQ(main_->FindDesignForm(Path(QStringLiteral("sub/R.LMT"))), nullptr);
    // Data modules are searched too, not only design forms.
    EXPECT_EQ(main_->FindDesignForm(Path(QStringLiteral("m.LMD"))), module);
    EXPECT_EQ(main_->FindDesignForm(QString()), nullptr);
    module->Free();
}

TEST_F(LumForm, AFormThatIsClosingIsNotFound)
{
    const QString name = Path(QStringLiteral("r.LMT"));
    TCustomLumDesignForm* form = NewDesignForm(name);
    // found starts as the form, so the test fails both when the search runs and finds it and when
    // the listener never runs at all.
    TComponent* found = form;
    // Asked while the form goes, the search finds nothing.
    struct TAsking : TTestListener {
        TCustomLumForm* main;
        QString name;
        TComponent** found;
        void Notify(TObject* s, int k, const QString& t) override
        {
            // The active-form note with a null sender is sent while the form is being freed; the
            // search at that moment must already skip the closing form.
            if (k == kNotifyActiveForm && !s)
                *found = main->FindDesignForm(name);
        }
    } asking;
    asking.main = main_;
    asking.name = name;
    asking.found = &found;
    main_->AddListener(&asking);
    form->Free();
    EXPECT_EQ(found, nullptr);
    main_->RemoveListener(&asking);
}

TEST_F(LumForm, ADataModuleChangeTouchesOnlyTheFormsLinkedToIt)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("DM"));
    TCustomLumDesignForm* linked = NewDesignForm();
    TCustomLumDesignForm* other = NewDesignForm();
    (new TLumDataModuleLink(linked))->SetDataModule(module);
    TStringList fields;
    // Collecting the fields sets the cache flag, which the module's news must then reset.
    linked->GetFieldList(&fields);
    ASSERT_TRUE(linked->FieldsCollected());
    main_->NotifyDataModule(module);
    EXPECT_FALSE(linked->FieldsCollected());
    // Only the form linked to the module is marked modified; the unlinked form stays clean.
    EXPECT_TRUE(linked->IsModified());
    EXPECT_FALSE(other->IsModified());
    module->Free();
}

TEST_F(LumForm, ConfigurationLoadsOnFirstActivationAndSavesOnceAtShutdown)
{
    main_->SetActive(true);
    main_->SetActive(false);
    // The second activation must not load again: the configuration is read only on the first.
    main_->SetActive(true);
    main_->Shutdown();
    // The second Shutdown must not save again, so SaveConfig appears once in the double's record.
    main_->Shutdown();
    EXPECT_EQ(main_->calls.count(QStringLiteral("LoadConfig")), 1);
    EXPECT_EQ(main_->calls.count(QStringLiteral("SaveConfig")), 1);
}

TEST_F(LumForm, SpeedBarCatalogueGroupsCommandsByCategoryInFirstUseOrder)
{
    auto item = [&](int command, int textId) {
        auto* i = new TSpeedButtonItem(main_);
        i->SetCommand(command);
        i->SetTextId(textId);
        return i;
    };
    TSpeedButtonItem* open = item(2, 33043);   // "&File"
    TSpeedButtonItem* fresh = item(1, 33045);  // "&New"
    TSpeedButtonItem* other = item(9, 33046);
    main_->AddSpeedBarCommand(QStringLiteral("File"), open);
    main_->AddSpeedBarCommand(QStringLiteral("Edit"), other);
    // A category already in use is not added twice: fresh joins "File" after open even though it
    // was added after "Edit", and its lower command number does not move it ahead.
    main_->AddSpeedBarCommand(QStringLiteral("File"), fresh);
    const auto& catalogue = main_->SpeedBarCatalogue();
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0].name, QStringLiteral("File"));
    ASSERT_EQ(catalogue[0].commands.size(), 2u);
    // The command's name is the item's text with its '&' dropped.
    EXPECT_EQ(catalogue[0].commands[0].first, QStringLiteral("File"));
    EXPECT_EQ(catalogue[0].commands[1].first, QStringLiteral("New"));
    EXPECT_EQ(catalogue[0].commands[1].second, fresh);
    EXPECT_EQ(catalogue[1].name, QStringLiteral("Edit"));
    TWeak<TSpeedButtonItem> gone = open;
    // Clearing the catalogue also frees the items, so the weak pointer to open turns null.
    main_->ClearSpeedBarCatalogue();
    EXPECT_TRUE(main_->SpeedBarCatalogue().empty());
    EXPECT_FALSE(gone);
}

TEST_F(LumForm, TheBaseKnowsNoCommand)
{
    // The base class finds no command: it returns an empty record with tag 0, no handler and
    // disabled.
    const TLumCommandInfo info = main_->FindCommand(5);
    EXPECT_EQ(info.tag, 0);
    EXPECT_FALSE(info.onClick);
    EXPECT_FALSE(info.enabled);
    EXPECT_EQ(main_->GetDesignPopupMenu(), nullptr);
    EXPECT_EQ(main_->GetSpeedBarImages(), nullptr);
}

TEST_F(LumForm, SelectionIterationGoesToTheActiveForm)
{
    // With no design form there is nothing to iterate, so SelNext gives null.
    EXPECT_EQ(main_->SelNext(), nullptr);
    TCustomLumDesignForm* form = NewDesignForm();
    form->SelList().Add(form->Report());
    // SelFirst resets the walk over the active form's selection; each SelNext returns the next
    // item, then null after the last.
    main_->SelFirst();
    EXPECT_EQ(main_->SelNext(), form->Report());
    EXPECT_EQ(main_->SelNext(), nullptr);
}

}  // namespace
}  // namespace lum::test
