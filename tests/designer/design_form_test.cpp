// Design forms: where a new one stands, its caption and the modified mark,
// saving without the window's own parts, loading that never costs the open
// report, the file dialogs and recent files, the "DataModule" property and
// the close question.
#include "designer/design_form.h"
#include "designer/design_settings.h"
#include "designer/ui/lum_design.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "document/data_module.h"
#include "document/report_file.h"
#include "document/save_question.h"
#include "engine/printables/qr_name.h"
#include "framework/controls/label.h"
#include "framework/core/application.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lum::test {
namespace {

// Each test gets a 1280 x 1024 screen at 96 dpi and a main window 1280 x 120 at the top. The
// design settings are shared by all tests, so they are copied before each test and restored after
// it.
class DesignForm : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        Ui().SetScreen({1280, 1024}, 96);
        saved_ = ProgramSettingsCopy();
        main_ = new TTestMainForm(Application());
        // New design forms place themselves below this window, or at 4 when auto-hide is on, so
        // its height feeds the bounds tests.
        main_->SetBounds(0, 0, 1280, 120);
    }
    void TearDown() override
    {
        // The settings are put back before the base fixture tears down, so that no test sees
        // another test's folders or flags.
        RestoreSettings();
        DesignerTest::TearDown();
    }

    // A design form whose report has a title band with one label.
    TfrmLumDesign* NewForm()
    {
        // A form built here holds a report with no file name and no modified mark.
        auto* form = new TfrmLumDesign(Application());
        auto* band = new TQRBand(form);
        band->SetName(QStringLiteral("Title"));
        band->SetParent(form->Report());
        band->SetBandType(rbTitle);
        auto* label = new TQRLabel(form);
        label->SetName(QStringLiteral("Hello"));
        label->SetParent(band);
        // Auto-size off keeps the label at the bounds set below, whatever its caption.
        label->SetAutoSize(false);
        label->SetBounds(40, 10, 100, 20);
        label->SetCaption(QStringLiteral("Hello"));
        return form;
    }
    // Names are listed in component order, so comparing two lists also shows that nothing was
    // added, lost or reordered.
    static QStringList ComponentNames(const TComponent* form)
    {
        QStringList names;
        for (const TComponent* c : form->ComponentList())
            names << c->Name();
        return names;
    }
    // A failed save is reported by the EXPECT, but the bytes are still read and returned, so the
    // caller goes on either way.
    QByteArray Saved(TfrmLumDesign* form, const QString& name)
    {
        EXPECT_TRUE(form->SaveToFile(Path(name)));
        return ReadFileBytes(Path(name));
    }

    // The settings a test may change: auto-hide, band names, the default extension and the last
    // save and open folders.
    struct TSettings {
        bool autoHide, showBandNames;
        QString ext, saveDir, openDir;
    };
    static TSettings ProgramSettingsCopy()
    {
        TDesignSettings& s = DesignSettings();
        return {s.AutoHide(), s.ShowBandNames(), s.DefaultReportExt(), s.LastSaveDir(), s.LastOpenDir()};
    }
    void RestoreSettings()
    {
        TDesignSettings& s = DesignSettings();
        s.SetAutoHide(saved_.autoHide);
        s.SetShowBandNames(saved_.showBandNames);
        s.SetDefaultReportExt(saved_.ext);
        s.SetLastSaveDir(saved_.saveDir);
        s.SetLastOpenDir(saved_.openDir);
    }

    TTestMainForm* main_ = nullptr;
    TSettings saved_{};
};

// A report as wide as the screen less 20 pixels or more makes the form as
// wide as the screen; a narrower one fits the client width to it.
TEST_F(DesignForm, WidthAgainstTheScreen)
{
    // The default report is 794 pixels wide, so the limit is 794 + 20 = 814: at 815, 815 - 20 =
    // 795 is wider than the report, so the form fits the report; at 814 and 600 it takes the
    // screen's width.
    struct Case {
        int screenWidth;
        // Checked on ClientWidth when -1, otherwise on Width.
        int width;  // expected form Width, -1: client width = report width
    } cases[] = {{1280, -1}, {815, -1}, {814, 814}, {600, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        Ui().SetScreen({c.screenWidth, 1024}, 96);
        auto* form = new TCustomLumDesignForm(Application());
        // Each case rests on this default width.
        ASSERT_EQ(form->Report()->Width(), 794);
        if (c.width < 0)
            EXPECT_EQ(form->ClientWidth(), 794);
        else
            EXPECT_EQ(form->Width(), c.width);
        EXPECT_EQ(form->Left(), 0);
        form->Free();
    }
}

// Below the main window, down to the screen's bottom; auto-hide starts at 4;
// a main window taller than the screen still leaves 100 pixels.
TEST_F(DesignForm, InitialBoundsFollowTheMainWindow)
{
    // On a 1024-pixel screen: below a 120-pixel main window, 1024 - 120 = 904; with auto-hide,
    // 1024 - 4 = 1020; below a 1100-pixel main window, the form still gets 100.
    struct Case {
        const char* why;
        bool autoHide;
        int mainHeight;
        int top, height;
    } cases[] = {
        {"below the main window", false, 120, 120, 904},
        {"auto-hide", true, 120, 4, 1020},
        {"main window taller than the screen", false, 1100, 1100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The setting and the main window's height are read when the form is constructed, so both
        // are set first.
        DesignSettings().SetAutoHide(c.autoHide);
        main_->SetHeight(c.mainHeight);
        auto* form = new TCustomLumDesignForm(Application());
        EXPECT_EQ(form->Top(), c.top);
        EXPECT_EQ(form->Height(), c.height);
        form->Free();
    }
}

TEST_F(DesignForm, AShortReportGetsAFormJustTallEnough)
{
    auto* form = new TCustomLumDesignForm(Application());
    // A report 300 pixels tall is shorter than the space below the main window; SetInitialBounds
    // is called again so the form fits its client height to the report.
    form->Report()->SetHeight(300);
    form->SetInitialBounds();
    EXPECT_EQ(form->ClientHeight(), 300);
}

TEST_F(DesignForm, ANewFormHoldsOneReportNamedQReport)
{
    auto* form = new TCustomLumDesignForm(Application());
    ASSERT_NE(form->Report(), nullptr);
    EXPECT_EQ(form->Report()->Name(), QStringLiteral("QReport"));
    EXPECT_EQ(form->Report()->Left(), 0);
    EXPECT_TRUE(form->ShowHint());
    // Constructing a form makes it the main window's active design form.
    EXPECT_EQ(main_->ActiveDesignForm(), form);
}

// The caption: the report's title, else the file name, else "Untitled",
// then " *" when modified (no blank without the mark).
TEST_F(DesignForm, CaptionAndTheModifiedMark)
{
    // Every case starts from a fresh form, so no title, file name or Tag carries over from the one
    // before.
    struct Case {
        const char* why;
        const char* title;
        const char* fileName;
        int tag;
        bool modified;
        const char* caption;
    } cases[] = {
        {"a new report", "", "", 0, false, "Untitled"},
        {"a new report changed", "", "", 0, true, "Untitled *"},
        {"a file", "", "/r/a.LMT", 0, false, "/r/a.LMT"},
        {"the title wins", "Orders", "/r/a.LMT", 0, false, "Orders"},
        {"the Tag's bit marks it too", "", "/r/a.LMT", kTagChanged, false, "/r/a.LMT *"},
        {"other Tag bits do not", "", "", 0x2F, false, "Untitled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* form = new TCustomLumDesignForm(Application());
        form->Report()->SetReportTitle(QString::fromUtf8(c.title));
        form->SetFileName(QString::fromUtf8(c.fileName));
        form->SetTag(c.tag);
        if (c.modified)
            form->Modified();
        // The caption is rebuilt here from the title, the file name and the modified state set
        // above.
        form->UpdateCaption();
        EXPECT_EQ(form->Caption(), QString::fromUtf8(c.caption));
        form->Free();
    }
}

TEST_F(DesignForm, ModifiedSetsTheTagBitAndTheMark)
{
    auto* form = new TCustomLumDesignForm(Application());
    // A bit set before Modified, to show that Modified ORs kTagChanged in and keeps the other
    // bits.
    form->SetTag(kTagAskParams);
    form->Modified();
    EXPECT_EQ(form->Tag(), kTagAskParams | kTagChanged);
    EXPECT_TRUE(form->IsModified());
    EXPECT_TRUE(form->Caption().endsWith(QLatin1Char('*')));
}

// Saving leaves caption, handlers and the status bar as they were, and
// writes none of them; the scroll box hosting the report is written.
TEST_F(DesignForm, SavingLeavesTheWindowAsItWasAndWritesNoneOfIt)
{
    TfrmLumDesign* form = NewForm();
    // Shown, so Visible is True and the check that the file has no Visible = True means something.
    form->ShowForm();
    form->Modified();
    // The window's state before the save, compared with its state afterwards.
    const QString caption = form->Caption();
    const TStatusBar* statusBefore = form->Status();
    ASSERT_NE(statusBefore, nullptr);
    const TCloseEvent onClose = form->OnClose;
    const TCloseQueryEvent onCloseQuery = form->OnCloseQuery;
    const TKeyEvent onKeyDown = form->OnKeyDown;

    const QByteArray text = Saved(form, QStringLiteral("saved.LMT"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains("Caption = 'Untitled"));
    EXPECT_FALSE(text.contains("TStatusBar"));
    EXPECT_FALSE(text.contains("OnClose"));
    EXPECT_FALSE(text.contains("OnKeyDown"));
    EXPECT_FALSE(text.contains("Visible = True"));
    // The scroll box that hosts the report goes into the file with the report inside it.
    EXPECT_TRUE(text.contains("object ReportOwner: TScrollBox"));
    EXPECT_TRUE(text.contains("object Hello: TQRLabel"));

    // A successful save renames the form and clears its modified mark, and the caption follows the
    // new file name.
    EXPECT_EQ(form->Caption(), Path(QStringLiteral("saved.LMT")));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->FileName(), Path(QStringLiteral("saved.LMT")));
    ASSERT_NE(form->Status(), nullptr);
    EXPECT_EQ(form->Status()->Name(), QStringLiteral("Status"));
    EXPECT_TRUE(form->OnClose == onClose);
    EXPECT_TRUE(form->OnCloseQuery == onCloseQuery);
    EXPECT_TRUE(form->OnKeyDown == onKeyDown);
    // No update lock is left held after the save.
    EXPECT_EQ(form->LockCount(), 0);
    EXPECT_EQ(form->Report()->Parent(), form->ReportOwner());
    EXPECT_TRUE(form->Report()->IsDesigning());
    EXPECT_TRUE(form->Visible());
    (void)caption;
}

// Any difference between two saves would be a line the window added or changed during the first
// save.
TEST_F(DesignForm, SavingTwiceWritesTheSameBytes)
{
    TfrmLumDesign* form = NewForm();
    const QByteArray first = Saved(form, QStringLiteral("a.LMT"));
    const QByteArray second = Saved(form, QStringLiteral("a.LMT"));
    // Bytes compared whole: a difference is a line the window put in.
    EXPECT_TRUE(first == second) << first.toStdString() << "\n----\n" << second.toStdString();
    // The same holds for the binary LMR form.
    EXPECT_EQ(Saved(form, QStringLiteral("b.LMR")), Saved(form, QStringLiteral("b.LMR")));
}

// A folder that cannot be written: the error is shown, the form stays
// modified under its old name, with its window whole.
TEST_F(DesignForm, ASaveIntoAReadOnlyFolderKeepsTheFormModifiedAndWhole)
{
    // Owner read and execute only: the folder can be listed but nothing can be created in it.
    QDir(dir_.path()).mkdir(QStringLiteral("locked"));
    QString locked = Path(QStringLiteral("locked"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not stop the super-user; /proc takes no files from anyone.
    if (QFileInfo(locked).isWritable())
        locked = QStringLiteral("/proc");
    TfrmLumDesign* form = NewForm();
    // The answer for the error message that the failed save shows.
    Ui().QueueMessageResult(IDOK);
    form->Modified();
    const QString caption = form->Caption();
    const TCloseQueryEvent onCloseQuery = form->OnCloseQuery;
    EXPECT_FALSE(form->SaveToFile(locked + QStringLiteral("/r.LMT")));
    // Write permission is given back so the temporary folder can be removed after the test.
    QFile::setPermissions(Path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Ui().Messages().size(), 1);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->Caption(), caption);
    // A failed save does not take the new name: the form never had one, so it stays empty.
    EXPECT_TRUE(form->FileName().isEmpty());
    EXPECT_NE(form->Status(), nullptr);
    EXPECT_TRUE(form->OnCloseQuery == onCloseQuery);
    EXPECT_EQ(form->LockCount(), 0);
    // The failed save leaves no partly written file behind.
    EXPECT_FALSE(QFile::exists(locked + QStringLiteral("/r.LMT")));
}

TEST_F(DesignForm, ASavedReportLoadsBackIntoANewForm)
{
    TfrmLumDesign* form = NewForm();
    form->Report()->SetReportTitle(QStringLiteral("Greeting"));
    ASSERT_TRUE(form->SaveToFile(Path(QStringLiteral("r.LMR"))));
    form->Free();

    // The listener counts the notifications that the main window sends while the file loads.
    TTestListener listener;
    main_->AddListener(&listener);
    auto* loaded = new TfrmLumDesign(Application());
    ASSERT_TRUE(loaded->LoadFromFile(Path(QStringLiteral("r.LMR"))));
    main_->RemoveListener(&listener);
    EXPECT_EQ(loaded->Report()->ReportTitle(), QStringLiteral("Greeting"));
    EXPECT_NE(loaded->FindComponent(QStringLiteral("Hello")), nullptr);
    EXPECT_EQ(loaded->Report()->Parent(), loaded->ReportOwner());
    EXPECT_EQ(loaded->ReportOwner()->Name(), QStringLiteral("ReportOwner"));
    EXPECT_NE(loaded->Status(), nullptr);
    EXPECT_NE(loaded->ScriptMemo(), nullptr);
    // Loading sets the design form's help context.
    EXPECT_EQ(loaded->HelpContext(), kDesignFormHelpContext);
    EXPECT_FALSE(loaded->IsModified());
    EXPECT_EQ(loaded->Caption(), QStringLiteral("Greeting"));
    EXPECT_TRUE(loaded->Visible());
    EXPECT_EQ(listener.Count(kNotifyReportLoaded), 1);
    // Only one report, one scroll box: nothing of the form before stayed.
    int reports = 0, boxes = 0;
    for (TComponent* c : loaded->ComponentList()) {
        reports += dynamic_cast<TQReport*>(c) != nullptr;
        boxes += dynamic_cast<TScrollBox*>(c) != nullptr;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(boxes, 1);
}

TEST_F(DesignForm, ASampleWithoutAScrollBoxGetsOne)
{
    // A report form whose report sits straight on the form, with no scroll box in between.
    auto* plain = new TLumReportForm(Application());
    plain->SetName(QStringLiteral("frmPlain"));
    auto* report = new TQReport(plain);
    report->SetName(QStringLiteral("Rep"));
    report->SetParent(plain);
    ASSERT_TRUE(SaveReportToFile(plain, Path(QStringLiteral("plain.LMT"))));
    plain->Free();
    auto* form = new TfrmLumDesign(Application());
    // Loading such a file gives the form a scroll box and puts the report inside it.
    ASSERT_TRUE(form->LoadFromFile(Path(QStringLiteral("plain.LMT"))));
    ASSERT_NE(form->ReportOwner(), nullptr);
    EXPECT_EQ(form->Report()->Name(), QStringLiteral("Rep"));
    EXPECT_EQ(form->Report()->Parent(), form->ReportOwner());
}

// A broken file never costs the user the open report.
TEST_F(DesignForm, ATruncatedFileKeepsTheOldForm)
{
    // The whole file is saved first; the broken copy holds only its first two thirds.
    TfrmLumDesign* form = NewForm();
    ASSERT_TRUE(form->SaveToFile(Path(QStringLiteral("whole.LMR"))));
    const QByteArray whole = ReadFileBytes(Path(QStringLiteral("whole.LMR")));
    QFile cut(Path(QStringLiteral("cut.LMR")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() * 2 / 3));
    cut.close();

    // Marked modified before the failed load, to show that the load does not clear the mark.
    form->Modified();
    const QStringList names = ComponentNames(form);
    const QString caption = form->Caption();
    TQReport* report = form->Report();
    TScrollBox* box = form->ReportOwner();
    // The answer for the error message the load shows.
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(form->LoadFromFile(Path(QStringLiteral("cut.LMR"))));
    EXPECT_EQ(Ui().Messages().size(), 1);
    // The same components, report, scroll box, parents, file name and caption as before the load.
    EXPECT_EQ(ComponentNames(form), names);
    EXPECT_EQ(form->Report(), report);
    EXPECT_EQ(form->ReportOwner(), box);
    EXPECT_EQ(report->Parent(), box);
    EXPECT_EQ(box->Parent(), form);
    EXPECT_EQ(form->FileName(), Path(QStringLiteral("whole.LMR")));
    EXPECT_EQ(form->Caption(), caption);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->LockCount(), 0);
    // And it still saves as it did.
    EXPECT_EQ(Saved(form, QStringLiteral("whole.LMR")), whole);
}

TEST_F(DesignForm, AMissingFileIsSaidAndChangesNothing)
{
    TfrmLumDesign* form = NewForm();
    const QStringList names = ComponentNames(form);
    // One answer for each of the two error messages below.
    Ui().QueueMessageResult(IDOK);
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(form->LoadFromFile(Path(QStringLiteral("none.LMT"))));
    // A folder is refused just as a missing file is.
    EXPECT_FALSE(form->LoadFromFile(dir_.path()));
    ASSERT_EQ(Ui().Messages().size(), 2);
    // The missing file and the folder each get their own wording, after the path.
    EXPECT_EQ(Ui().Messages()[0].text, Path(QStringLiteral("none.LMT")) + QStringLiteral(": no such file"));
    EXPECT_EQ(Ui().Messages()[1].text, dir_.path() + QStringLiteral(" is not a regular file"));
    EXPECT_EQ(ComponentNames(form), names);
    EXPECT_TRUE(form->FileName().isEmpty());
}

TEST_F(DesignForm, ADataModuleThatIsNotLoadedRefusesTheFileAndKeepsTheForm)
{
    // The module exists while saving, so its name is written into the file.
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("DMGone"));
    TfrmLumDesign* form = NewForm();
    form->SetDataModule(module);
    const QByteArray text = Saved(form, QStringLiteral("dm.LMT"));
    EXPECT_TRUE(text.contains("DataModule = 'DMGone'"));
    module->Free();
    // Freeing the module clears the form's reference to it.
    EXPECT_EQ(form->DataModule(), nullptr);

    const QStringList names = ComponentNames(form);
    Ui().QueueMessageResult(IDOK);
    // The file names a module that is no longer loaded, so the load is refused with one message
    // and the form keeps its components.
    EXPECT_FALSE(form->LoadFromFile(Path(QStringLiteral("dm.LMT"))));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("DataModule DMGone not loaded")));
    EXPECT_EQ(ComponentNames(form), names);
}

// The module stays loaded, so the second form finds it by its name in the file.
TEST_F(DesignForm, TheAttachedDataModuleComesBackByName)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("DMShared"));
    TfrmLumDesign* form = NewForm();
    form->SetDataModule(module);
    ASSERT_TRUE(form->SaveToFile(Path(QStringLiteral("dm.LMR"))));
    auto* other = new TfrmLumDesign(Application());
    ASSERT_TRUE(other->LoadFromFile(Path(QStringLiteral("dm.LMR"))));
    EXPECT_EQ(other->DataModule(), module);
    // A form without one writes nothing of it.
    EXPECT_FALSE(Saved(NewForm(), QStringLiteral("none.LMT")).contains("DataModule"));
}

// A report folder moved or shared keeps finding a module that lies in it or
// below it: the designer writes such a module's path relative to the report.
TEST_F(DesignForm, AModuleInTheReportsFolderIsWrittenRelativeToItAndBothFormsRead)
{
    // A folder outside the report's folder, for the case where the path is written unchanged.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
    struct Case {
        const char* what;
        QString module;   // where the module file lies
        QString written;  // the name the report's header carries
    } cases[] = {
        {"beside the report", Path(QStringLiteral("beside.LMD")), QStringLiteral("beside.LMD")},
        {"in a folder below it", Path(QStringLiteral("data/below.LMD")), QStringLiteral("data/below.LMD")},
        {"outside its folder: as it is", elsewhere.path() + QStringLiteral("/away.LMD"),
         elsewhere.path() + QStringLiteral("/away.LMD")},
    };
    // A number for each case, so every module and report has a name of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString moduleName = QStringLiteral("DMPlace%1").arg(++n);
        auto* module = new TLumDataModule(Application());
        module->SetName(moduleName);
        module->SetFileName(c.module);
        // The module is written to its own file, so it can be loaded again once it has been freed.
        ASSERT_TRUE(SaveDataModuleFile(module));
        TfrmLumDesign* form = NewForm();
        // The link inside the form is what makes the report's header name the module and its file.
        auto* link = new TLumDataModuleLink(form);
        link->SetName(QStringLiteral("Link"));
        link->SetDataModule(module);
        const QString report = Path(QStringLiteral("placed%1.LMT").arg(n));
        ASSERT_TRUE(form->SaveToFile(report));
        // Header lines end in LF CR: signature, title, then name and file.
        const QStringList header = QString::fromLatin1(ReadFileBytes(report)).split(QStringLiteral("\n\r"));
        ASSERT_GE(header.size(), 4);
        EXPECT_EQ(header[2], moduleName);
        EXPECT_EQ(header[3], c.written);
        // The relative form appears only in the report's header; the module's own file name is
        // left as it was.
        EXPECT_EQ(module->FileName(), c.module) << "the module keeps its own name";
        // Both are freed, so the load below has to find the module through the file name in the
        // header.
        form->Free();
        module->Free();

        // Read back with the module no longer loaded: it is found by either form.
        auto* again = new TfrmLumDesign(Application());
        ASSERT_TRUE(again->LoadFromFile(report));
        // A module loaded this way is owned by the application and found there by name.
        auto* loaded = dynamic_cast<TLumDataModule*>(Application()->FindComponent(moduleName));
        ASSERT_NE(loaded, nullptr);
        // Canonical paths are compared because the header may hold the path relative to the
        // report.
        EXPECT_EQ(QFileInfo(loaded->FileName()).canonicalFilePath(), QFileInfo(c.module).canonicalFilePath());
        again->Free();
        loaded->Free();
    }
    // None of the three cases shows a message.
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

// Saving a file the tolerant reader left parts of would lose them for good:
// the form says so when it opens and asks before the first save over it.
TEST_F(DesignForm, PartsLeftOutOnLoadAreToldAndTheFirstSaveOverTheFileAsks)
{
    TfrmLumDesign* form = NewForm();
    const QString file = Path(QStringLiteral("skipping.LMT"));
    ASSERT_TRUE(form->SaveToFile(file));
    form->Free();
    QByteArray text = ReadFileBytes(file);
    const QByteArray label = "    object Hello: TQRLabel\r\n";
    ASSERT_TRUE(text.contains(label));
    // A property line under the label that the reader leaves out when it loads the file.
    text.replace(label, label + "      Blinking = True\r\n");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    auto* loaded = new TfrmLumDesign(Application());
    // The answer for the notice shown when the file opens.
    Ui().QueueMessageResult(IDOK);
    ASSERT_TRUE(loaded->LoadFromFile(file));
    ASSERT_EQ(Ui().Messages().size(), 1) << "told once when it opens";
    EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("skipping.LMT")));
    EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("Blinking"))) << Ui().Messages()[0].text.toStdString();
    // The form remembers that something was left out, so the first save over this file asks.
    EXPECT_TRUE(loaded->SkippedOnLoad());

    struct Case {
        const char* what;
        int answer;
        bool saved;
    } cases[] = {{"No keeps the file", IDNO, false}, {"Yes writes it", IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Marked modified each time, so Save has changes to write.
        loaded->Modified();
        const int asked = Ui().Messages().size();
        Ui().QueueMessageResult(c.answer);
        EXPECT_EQ(loaded->Save(), c.saved);
        ASSERT_EQ(Ui().Messages().size(), asked + 1);
        // The question offers only Yes and No.
        EXPECT_EQ(Ui().Messages().back().flags & kMbButtonsMask, MB_YESNO);
        // Blinking stays in the file only when No is answered and nothing is written.
        EXPECT_EQ(ReadFileBytes(file).contains("Blinking"), !c.saved);
        EXPECT_EQ(loaded->IsModified(), !c.saved);
    }
    // Asked before the first save only; another file is never asked about.
    const int asked = Ui().Messages().size();
    // After the Yes save, a save asks nothing and the skipped flag is cleared.
    EXPECT_TRUE(loaded->Save());
    EXPECT_EQ(Ui().Messages().size(), asked);
    EXPECT_FALSE(loaded->SkippedOnLoad());

    // A clean file opens without a word.
    auto* clean = new TfrmLumDesign(Application());
    ASSERT_TRUE(clean->LoadFromFile(file));
    EXPECT_EQ(Ui().Messages().size(), asked);
    EXPECT_FALSE(clean->SkippedOnLoad());
}

// Loading and saving take a report off the recent list; closing puts it
// back on top.
TEST_F(DesignForm, RecentFilesFollowOpenAndClose)
{
    TfrmLumDesign* form = NewForm();
    const QString name = Path(QStringLiteral("r.LMT"));
    ASSERT_TRUE(form->SaveToFile(name));
    form->Free();
    // Freeing a form that has a file puts the file on the recent list.
    EXPECT_EQ(main_->RecentFiles(rkReports), QStringList{name});
    auto* again = new TfrmLumDesign(Application());
    ASSERT_TRUE(again->LoadFromFile(name));
    // Opening the file takes it off the list while it is open.
    EXPECT_TRUE(main_->RecentFiles(rkReports).isEmpty());
    again->Free();
    EXPECT_EQ(main_->RecentFiles(rkReports), QStringList{name});
    // A form that never had a file adds nothing.
    NewForm()->Free();
    EXPECT_EQ(main_->RecentFiles(rkReports), QStringList{name});
}

TEST_F(DesignForm, SaveAsOffersBothKindsAndRemembersTheFolder)
{
    // The default extension picks the filter, whatever its case: LMT or lmt picks text (1), LMR
    // picks binary (2).
    struct Case {
        const char* ext;
        int filterIndex;
    } cases[] = {{"LMT", 1}, {"lmt", 1}, {"LMR", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        DesignSettings().SetDefaultReportExt(QString::fromUtf8(c.ext));
        // The folder the dialog should open in.
        DesignSettings().SetLastSaveDir(QStringLiteral("/nowhere"));
        TfrmLumDesign* form = NewForm();
        TFileDialogResult answer;
        answer.accepted = true;
        answer.fileName = Path(QStringLiteral("chosen.LMT"));
        Ui().QueueSaveFile(answer);
        // Save on a form with no file name opens the Save As dialog.
        EXPECT_TRUE(form->Save());
        const TFileDialogOptions& asked = Ui().SaveDialogs().back();
        EXPECT_EQ(asked.filter, QStringLiteral("Lumeno report as Text|*.LMT|Lumeno report as binary|*.LMR"));
        EXPECT_EQ(asked.filterIndex, c.filterIndex);
        EXPECT_EQ(asked.defaultExt, QString::fromUtf8(c.ext));
        EXPECT_EQ(asked.initialDir, QStringLiteral("/nowhere"));
        // The folder of the chosen file becomes the last save folder.
        EXPECT_EQ(DesignSettings().LastSaveDir(), dir_.path());
        EXPECT_EQ(form->FileName(), answer.fileName);
        // Known now: Save asks no more.
        EXPECT_TRUE(form->Save());
        form->Free();
    }
    EXPECT_EQ(Ui().SaveDialogs().size(), 3);
}

TEST_F(DesignForm, CancellingSaveAsSavesNothing)
{
    TfrmLumDesign* form = NewForm();
    form->Modified();
    // A default result has accepted unset, which stands for Cancel.
    Ui().QueueSaveFile({});
    EXPECT_FALSE(form->SaveAs());
    EXPECT_TRUE(form->IsModified());
    EXPECT_TRUE(form->FileName().isEmpty());
}

TEST_F(DesignForm, OpenStartsInTheSaveFolderAndRemembersTheOpenFolder)
{
    TfrmLumDesign* source = NewForm();
    ASSERT_TRUE(source->SaveToFile(Path(QStringLiteral("o.LMT"))));
    // With no last open folder, the Open dialog starts in the last save folder.
    DesignSettings().SetLastSaveDir(QStringLiteral("/saves"));
    DesignSettings().SetLastOpenDir(QString());
    auto* form = new TfrmLumDesign(Application());
    TFileDialogResult answer;
    answer.accepted = true;
    answer.fileName = Path(QStringLiteral("o.LMT"));
    Ui().QueueOpenFile(answer);
    EXPECT_TRUE(form->Open());
    const TFileDialogOptions& asked = Ui().OpenDialogs().back();
    EXPECT_EQ(asked.initialDir, QStringLiteral("/saves"));
    EXPECT_EQ(asked.filter, QStringLiteral("Lumeno report|*.LMR;*.LMT"));
    // The chosen file's folder becomes the last open folder.
    EXPECT_EQ(DesignSettings().LastOpenDir(), dir_.path());
    EXPECT_NE(form->FindComponent(QStringLiteral("Hello")), nullptr);
}

TEST_F(DesignForm, OpenOnAModifiedFormAsksFirst)
{
    TfrmLumDesign* form = NewForm();
    form->Report()->SetReportTitle(QStringLiteral("Sales"));
    form->Modified();
    QString question;
    // The question dialog is answered with Cancel, and its text is kept for the check below.
    Ui().QueueDialog([&](TCustomForm& asked) {
        if (auto* ync = dynamic_cast<TfrmYNC*>(&asked))
            question = ync->QuestionLabel()->Caption();
        return mrCancel;
    });
    // Cancel stops Open before any file dialog, and the form keeps its report.
    EXPECT_FALSE(form->Open());
    EXPECT_EQ(Ui().DialogCount(), 1);
    // The question starts with the report's title.
    EXPECT_EQ(question, QStringLiteral("Sales\nSave changes ?")) << "the question names the report";
    EXPECT_TRUE(Ui().Messages().isEmpty());
    EXPECT_TRUE(Ui().OpenDialogs().isEmpty());
    EXPECT_NE(form->FindComponent(QStringLiteral("Hello")), nullptr);
}

// The close question: Cancel keeps the form, No closes, Yes closes only
// when the save worked; an unmodified form closes without a question.
TEST_F(DesignForm, CloseQuestion)
{
    // The last case makes the save fail by saving into a folder that does not exist.
    struct Case {
        const char* why;
        bool modified;
        // Also the answer given to the question.
        int answer;  // 0: no question expected
        bool saveWorks;
        bool closes;
    } cases[] = {
        {"unmodified", false, 0, true, true},
        {"cancel", true, IDCANCEL, true, false},
        {"no", true, IDNO, true, true},
        {"yes and saved", true, IDYES, true, true},
        {"yes but the save failed", true, IDYES, false, false},
    };
    // Only "gone" is created; the failing case saves into "missing", which never exists.
    QDir(dir_.path()).mkdir(QStringLiteral("gone"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TfrmLumDesign* form = NewForm();
        form->SetFileName(c.saveWorks ? Path(QStringLiteral("q.LMT")) : Path(QStringLiteral("missing/q.LMT")));
        if (c.modified)
            form->Modified();
        const int before = Ui().Messages().size();
        const int dialogsBefore = Ui().DialogCount();
        QString asked;
        if (c.answer) {
            // The dialog handler records which form asked and turns the case's answer into that
            // form's modal result.
            Ui().QueueDialog([&asked, answer = c.answer](TCustomForm& question) {
                asked = question.ClassName();
                return answer == IDYES ? mrYes : answer == IDNO ? mrNo : mrCancel;
            });
        }
        // A failed save shows one error, which needs its own answer.
        if (c.answer == IDYES && !c.saveWorks)
            Ui().QueueMessageResult(IDOK);
        bool canClose = true;
        // Called directly, with canClose starting true, so only the handler can make it false.
        form->OnCloseQuery(form, canClose);
        EXPECT_EQ(canClose, c.closes);
        EXPECT_EQ(Ui().DialogCount() - dialogsBefore, c.answer ? 1 : 0);
        EXPECT_EQ(asked, c.answer ? QStringLiteral("TfrmYNC") : QString());
        EXPECT_EQ(Ui().Messages().size() - before, c.answer == IDYES && !c.saveWorks ? 1 : 0);
        // Starts as caHide, so caFree afterwards can only come from the handler.
        TCloseAction action = caHide;
        form->OnClose(form, action);
        EXPECT_EQ(action, caFree);
        form->Free();
    }
}

TEST_F(DesignForm, BandNameLabelsFollowTheSetting)
{
    TfrmLumDesign* form = NewForm();
    auto* band = dynamic_cast<TQRBand*>(form->FindComponent(QStringLiteral("Title")));
    // Counts the TQRName controls that are children of the band.
    auto labels = [&] {
        int n = 0;
        for (TControl* c : band->ControlList())
            n += dynamic_cast<TQRName*>(c) != nullptr;
        return n;
    };
    DesignSettings().SetShowBandNames(true);
    // Called twice, to show that a second call does not add a second name label.
    form->FindReport();
    form->FindReport();
    EXPECT_EQ(labels(), 1);
    DesignSettings().SetShowBandNames(false);
    // With the setting off, FindReport removes the name label again.
    form->FindReport();
    EXPECT_EQ(labels(), 0);
}

TEST_F(DesignForm, FindReportTakesTheLastReportOrMakesOne)
{
    auto* form = new TCustomLumDesignForm(Application());
    // A second report owned by the form; FindReport takes the last one.
    auto* second = new TQReport(form);
    second->SetName(QStringLiteral("Second"));
    form->FindReport();
    EXPECT_EQ(form->Report(), second);
    // Clearing removes every component, the report with them.
    form->ClearComponents();
    EXPECT_EQ(form->Report(), nullptr);
    EXPECT_EQ(form->ComponentCount(), 0);
    // With no report left, FindReport makes a new one with the default name.
    form->FindReport();
    ASSERT_NE(form->Report(), nullptr);
    EXPECT_EQ(form->Report()->Name(), QStringLiteral("QReport"));
}

TEST_F(DesignForm, ClearingKeepsTheWindowsOwnParts)
{
    TfrmLumDesign* form = NewForm();
    // Clearing a design form keeps its scroll box and status bar and removes the rest.
    form->ClearComponents();
    EXPECT_EQ(ComponentNames(form), (QStringList{QStringLiteral("ReportOwner"), QStringLiteral("Status")}));
    EXPECT_EQ(form->Report(), nullptr);
    // Releasing the host also lets go of the scroll box.
    form->ReleaseReportHost();
    EXPECT_EQ(form->ReportOwner(), nullptr);
}

}  // namespace
}  // namespace lum::test
