// The report setup dialog's real widgets, offscreen with a scripted user:
// what it lists, the numeric edits' keys, the unit change by the user, OK
// on a report and its refusals, the defaults' dialog without Cancel, and
// the main window's two commands.
#include "shell/ui/report_setup_dialog.h"

#include "designer/ui/lum_design.h"
#include "document/program_settings.h"
#include "document/report_run.h"
#include "engine/model/frame.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "framework/controls/menus.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/graphics/canvas.h"
#include "framework/system/registry.h"
#include "framework/system/scripted_services.h"
#include "shell/document_commands.h"
#include "shell/ui/desktop_start_up.h"
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Each test starts the desktop, uses metric units and a scripted user, and erases the DefReport
// section before and after, so stored defaults never pass from one test to the next.
class ReportSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpDesktop();
        SetQRImperialLocale(false);
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
        TRegIniFile(QString::fromLatin1(kConfigBaseKey)).EraseSection(QStringLiteral("DefReport"));
    }
    void TearDown() override
    {
        TRegIniFile(QString::fromLatin1(kConfigBaseKey)).EraseSection(QStringLiteral("DefReport"));
        FreeApplication();
        scope_.reset();
    }

    // A missing widget records a non-fatal failure naming it, and null is still returned.
    template <class W>
    static W* Find(const QWidget& dialog, const char* name)
    {
        W* widget = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Sends one key press per character with key code 0 and the character as text, so only the
    // edit's text handling sees it; no release events are sent.
    static void Type(QWidget* widget, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &press);
        }
    }
    // Sends a key code without text, as for Return.
    static void Key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }
    // The form is owned by Application() and freed with it in TearDown.
    TQReport* NewReport() { return (new TCustomLumDesignForm(Application()))->Report(); }

    // Program settings are replaced by defaults for the test and restored when the fixture goes.
    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
};

TEST_F(ReportSetupDialogTest, ListsTheEnginesPapersUnitsAndSizes)
{
    TQReport* report = NewReport();
    TReportSetup setup;
    setup.SetReport(report);
    TfrmReportSetUp dialog(setup);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Report setup"));
    QComboBox* papers = Find<QComboBox>(dialog, "pPaperSize");
    // 28 paper names in the order of TQRPaperSize, and the selected one is the report's own.
    ASSERT_EQ(papers->count(), 28);
    for (int i = 0; i < papers->count(); ++i)
        EXPECT_EQ(papers->itemText(i), PaperSizeName(static_cast<TQRPaperSize>(i))) << i;
    EXPECT_EQ(papers->currentText(), PaperSizeName(report->Page()->PaperSize()));
    QComboBox* orientation = Find<QComboBox>(dialog, "pOrientation");
    ASSERT_EQ(orientation->count(), 2);
    EXPECT_EQ(orientation->itemText(0), QStringLiteral("Landscape"));
    EXPECT_EQ(orientation->currentText(), QStringLiteral("Portrait"));
    QComboBox* units = Find<QComboBox>(dialog, "PUnits");
    ASSERT_EQ(units->count(), 5);
    EXPECT_EQ(units->itemText(3), QStringLiteral("Characters"));
    QComboBox* sizes = Find<QComboBox>(dialog, "FontSize");
    EXPECT_EQ(sizes->itemText(sizes->count() - 1), QStringLiteral("72"));
    EXPECT_GT(Find<QComboBox>(dialog, "FontName")->count(), 0);
    for (const char* name : {"pWidth", "pLength", "MTop", "MBottom", "MLeft", "MRight", "CSpace"})
        Find<QLineEdit>(dialog, name);
    for (const char* name : {"fTop", "fBottom", "fLeft", "fRight", "FirstHeader", "LastFooter", "StartingEtiket"})
        Find<QCheckBox>(dialog, name);
    Find<QSpinBox>(dialog, "UDColumns");
    Find<QSpinBox>(dialog, "UDFrame");
    // Cancel shows for a report's dialog; the defaults' dialog hides it.
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnCancel")->isHidden());
}

// Only digits, backspace and the decimal separator reach a length; Enter
// reformats what is there.
TEST_F(ReportSetupDialogTest, NumericEditsFilterKeysAndReformatOnEnter)
{
    TReportSetup setup;
    TfrmReportSetUp dialog(setup);
    QLineEdit* top = Find<QLineEdit>(dialog, "MTop");
    top->clear();
    // Letters, the minus and the comma are dropped, leaving "125"; the comma is not the decimal
    // separator under this locale.
    Type(top, QStringLiteral("1a2-,5e"));
    EXPECT_EQ(top->text(), QStringLiteral("125"));
    // ".5" is kept, giving "125.5", and Enter shows it with two decimals.
    Type(top, QStringLiteral(".5"));
    Key(top, Qt::Key_Return);
    EXPECT_EQ(top->text(), QStringLiteral("125.50"));
    // A pasted text that is no number is shown as a conversion error and kept.
    top->setText(QStringLiteral("1.2.3"));
    ui_->QueueMessageResult(IDOK);
    Key(top, Qt::Key_Return);
    ASSERT_EQ(ui_->Messages().size(), 1);
    EXPECT_TRUE(ui_->Messages()[0].text.contains(QStringLiteral("1.2.3")));
    EXPECT_EQ(top->text(), QStringLiteral("1.2.3"));
}

TEST_F(ReportSetupDialogTest, OkAppliesToTheReportWithAPendingEditReformatted)
{
    TQReport* report = NewReport();
    // The existing tag bits must stay; checking StartingEtiket adds kTagLabelReport to them.
    report->SetTag(0x40);
    TReportSetup setup;
    setup.SetReport(report);
    TfrmReportSetUp dialog(setup);
    Find<QComboBox>(dialog, "pOrientation")->setCurrentIndex(0);
    Find<QLineEdit>(dialog, "MLeft")->setText(QStringLiteral("25"));
    Find<QSpinBox>(dialog, "UDColumns")->setValue(2);
    Find<QCheckBox>(dialog, "StartingEtiket")->setChecked(true);
    Find<QCheckBox>(dialog, "FirstHeader")->setChecked(false);
    Find<QCheckBox>(dialog, "fLeft")->setChecked(true);
    Find<QComboBox>(dialog, "FontSize")->setEditText(QStringLiteral("13"));
    // The queued colour answers the colour dialog that btnColor opens.
    ui_->QueueColor(clGreen);
    Find<QPushButton>(dialog, "btnColor")->click();
    Find<QPushButton>(dialog, "btnOK")->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The left margin typed as "25" was still pending at OK and is shown as "25.00" afterwards.
    EXPECT_EQ(Find<QLineEdit>(dialog, "MLeft")->text(), QStringLiteral("25.00"));
    EXPECT_EQ(report->Page()->Orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(report->Page()->LeftMargin(), 25);
    EXPECT_EQ(report->Page()->Columns(), 2);
    EXPECT_EQ(report->Tag(), 0x40 | kTagLabelReport);
    EXPECT_FALSE(report->Options().Contains(FirstPageHeader));
    EXPECT_TRUE(report->Frame()->DrawLeft());
    EXPECT_EQ(report->Frame()->Color(), clGreen);
    EXPECT_EQ(report->Font()->Size(), 13);
}

TEST_F(ReportSetupDialogTest, OkRefusesNamingTheFieldAndChangesNothing)
{
    // Each case leaves one field invalid; the message must start with the name of the field.
    const struct {
        const char* what;
        const char* edit;
        const char* text;
        const char* field;
    } cases[] = {
        {"margins wider than the paper", "MRight", "300", "Left margin"},
        {"a font size of 0", "FontSize", "0", "Font size"},
        {"a custom paper without sizes", "pPaperSize", "", "Paper width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TQReport* report = NewReport();
        const double right = report->Page()->RightMargin();
        const int size = report->Font()->Size();
        TReportSetup setup;
        setup.SetReport(report);
        TfrmReportSetUp dialog(setup);
        // The font size is a combo's edit text and the paper a combo index, the rest are line
        // edits.
        if (QString::fromLatin1(c.edit) == QLatin1String("FontSize"))
            Find<QComboBox>(dialog, c.edit)->setEditText(QLatin1String(c.text));
        else if (QString::fromLatin1(c.edit) == QLatin1String("pPaperSize"))
            Find<QComboBox>(dialog, c.edit)->setCurrentIndex(TReportSetup::kCustomPaper);
        else
            Find<QLineEdit>(dialog, c.edit)->setText(QLatin1String(c.text));
        const auto before = ui_->Messages().size();
        ui_->QueueMessageResult(IDOK);
        Find<QPushButton>(dialog, "btnOK")->click();
        ASSERT_EQ(ui_->Messages().size(), before + 1);
        EXPECT_TRUE(ui_->Messages().back().text.startsWith(QLatin1String(c.field)))
            << ui_->Messages().back().text.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // The refusal leaves the report's margin, font size and paper as they were.
        EXPECT_DOUBLE_EQ(report->Page()->RightMargin(), right);
        EXPECT_EQ(report->Font()->Size(), size);
        EXPECT_EQ(setup.paperIndex, static_cast<int>(report->Page()->PaperSize())) << "the setup kept its values";
    }
}

// The user's unit choice converts the lengths shown; selecting a unit from
// the program (loading) does not.
TEST_F(ReportSetupDialogTest, ChoosingAUnitConvertsTheShownLengths)
{
    TQReport* report = NewReport();
    TReportSetup setup;
    setup.SetReport(report);
    TfrmReportSetUp dialog(setup);
    QComboBox* units = Find<QComboBox>(dialog, "PUnits");
    QLineEdit* top = Find<QLineEdit>(dialog, "MTop");
    top->setText(QStringLiteral("25.4"));
    units->setCurrentIndex(static_cast<int>(TQRUnit::Pixels));
    // A unit selected by the program leaves the text alone.
    EXPECT_EQ(top->text(), QStringLiteral("25.4")) << "no conversion without the user";
    // Back to MM without conversion, so the next activation converts from millimetres: 25.4 mm
    // becomes 1.00 inch.
    units->setCurrentIndex(static_cast<int>(TQRUnit::MM));
    emit units->activated(static_cast<int>(TQRUnit::Inches));
    EXPECT_EQ(top->text(), QStringLiteral("1.00"));
    emit units->activated(static_cast<int>(TQRUnit::Pixels));
    // One inch in pixels is the screen's pixels per inch, shown with two decimals.
    EXPECT_EQ(top->text(), QString::number(ScreenPixelsPerInch()) + QStringLiteral(".00"));
}

TEST_F(ReportSetupDialogTest, TheCharacterSetBoxStoresAtOnceAlsoWhenCancelled)
{
    TQReport* report = NewReport();
    TReportSetup setup;
    setup.SetReport(report);
    TfrmReportSetUp dialog(setup);
    QComboBox* charSets = Find<QComboBox>(dialog, "cbCharSet");
    const int greek = charSets->findText(QStringLiteral("GREEK_CHARSET"));
    ASSERT_GE(greek, 0);
    charSets->setCurrentIndex(greek);
    // activated stands for the user's choice, which stores the character set in the report's font
    // at once; the later Cancel does not undo it.
    emit charSets->activated(greek);
    Find<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    int32_t value = 0;
    ASSERT_TRUE(IdentToInt(QStringLiteral("GREEK_CHARSET"), value, CharsetIdents()));
    EXPECT_EQ(report->Font()->Charset(), value);
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("DEFAULT_CHARSET")) << "a report's box is its own";
}

TEST_F(ReportSetupDialogTest, HelpSaysThatHelpIsNotInstalled)
{
    TReportSetup setup;
    TfrmReportSetUp dialog(setup);
    ui_->QueueMessageResult(IDOK);
    Find<QPushButton>(dialog, "btnHelp")->click();
    ASSERT_EQ(ui_->Messages().size(), 1);
    EXPECT_EQ(ui_->Messages()[0].text, QStringLiteral("Help is not installed."));
}

// The defaults' dialog: its own caption, no Cancel; its OK changes no open
// report, the next new report takes its values, and the store gets the
// whole table only because it was shown.
TEST_F(ReportSetupDialogTest, TheDefaultsDialogChangesOnlyReportsMadeAfterIt)
{
    // The holder registers its setup as the start-up instance and installs the NewReportSetup
    // hook.
    TStartUpReportSetup holder;
    ASSERT_EQ(StartUpReportSetup(), &holder.Setup());
    ASSERT_TRUE(NewReportSetup());
    TQReport* open = NewReport();
    // A report made before the dialog takes the old defaults.
    NewReportSetup()(open);
    const int openColumns = open->Page()->Columns();

    // The queued function plays the user: it checks the caption and the hidden Cancel, sets three
    // columns and landscape, and clicks OK.
    ui_->QueueQtDialog([this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Default for new reports setup"));
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnCancel")->isHidden());
        Find<QSpinBox>(dialog, "UDColumns")->setValue(3);
        Find<QComboBox>(dialog, "pOrientation")->setCurrentIndex(0);
        Find<QPushButton>(dialog, "btnOK")->click();
        return dialog.result();
    });
    EXPECT_TRUE(TfrmReportSetUp::ExecuteDefaults(holder.Setup()));
    EXPECT_EQ(open->Page()->Columns(), openColumns);
    EXPECT_EQ(open->Page()->Orientation(), poPortrait);

    TQReport* made = NewReport();
    NewReportSetup()(made);
    EXPECT_EQ(made->Page()->Columns(), 3);
    EXPECT_EQ(made->Page()->Orientation(), poLandscape);

    holder.SaveSettings();
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    TStringList names;
    ini.ReadSection(QStringLiteral("DefReport"), names);
    // Once shown, the whole table of 21 values is written, not only the two changed.
    EXPECT_EQ(names.Count(), 21) << "every value of the table";
    EXPECT_EQ(ini.ReadString(QStringLiteral("DefReport"), QStringLiteral("Orientation"), {}),
              QStringLiteral("Landscape"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DefReport"), QStringLiteral("Columns"), 0), 3);
}

TEST_F(ReportSetupDialogTest, DefaultsNeverShownWriteNothing)
{
    {
        TStartUpReportSetup holder;
        NewReportSetup()(NewReport());
        holder.SaveSettings();
    }
    EXPECT_FALSE(TRegIniFile(QString::fromLatin1(kConfigBaseKey)).SectionExists(QStringLiteral("DefReport")));
    EXPECT_FALSE(NewReportSetup()) << "the hook goes with the instance";
    EXPECT_EQ(StartUpReportSetup(), nullptr);
}

// The main window's commands: Report setup on the active report, Default
// report on the start-up instance.
TEST_F(ReportSetupDialogTest, TheMainWindowsCommandsOpenTheirDialogs)
{
    TStartUpReportSetup holder;
    // Config is erased so LoadConfig starts from defaults.
    TRegIniFile(QString::fromLatin1(kConfigBaseKey)).EraseSection(QStringLiteral("Config"));
    auto* main = new TfrmLumeno(Application());
    // The window is kept in a QPointer and deleted at the end; if it was already destroyed the
    // pointer is null and the delete does nothing.
    QPointer<TLumenoWindow> window = main->Window();
    main->LoadConfig();
    TCustomLumDesignForm* form = LumNewClick(*main);
    ASSERT_NE(form, nullptr);
    // Events run so the new form becomes the main window's active design form.
    QCoreApplication::processEvents();
    ASSERT_EQ(main->ActiveDesignForm(), form);
    ASSERT_TRUE(main->Item(QStringLiteral("miRptSetup"))->Enabled());
    // The form starts unmodified, so the column change can be seen as a modification.
    form->SetModifiedFlag(false);

    ui_->QueueQtDialog([this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Report setup"));
        Find<QSpinBox>(dialog, "UDColumns")->setValue(2);
        Find<QPushButton>(dialog, "btnOK")->click();
        return dialog.result();
    });
    main->Item(QStringLiteral("miRptSetup"))->Click();
    EXPECT_EQ(ui_->QtDialogCount(), 1);
    EXPECT_EQ(form->Report()->Page()->Columns(), 2);
    EXPECT_TRUE(form->IsModified());

    ui_->QueueQtDialog([this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Default for new reports setup"));
        return static_cast<int>(QDialog::Rejected);
    });
    // New report opens the defaults' dialog; rejecting it still counts as shown and shows no
    // message.
    main->Item(QStringLiteral("miNewReport"))->Click();
    EXPECT_EQ(ui_->QtDialogCount(), 2);
    EXPECT_TRUE(holder.Setup().WasShown());
    EXPECT_TRUE(ui_->Messages().empty());

    // The form is marked unmodified again before the main window is freed.
    form->SetModifiedFlag(false);
    main->Free();
    delete window;
}

}  // namespace
}  // namespace lum
