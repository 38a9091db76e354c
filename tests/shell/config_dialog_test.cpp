// The configuration dialog: it opens on the settings in force, a chosen
// character set is stored at once, OK stores the rest and switches the main
// window's stay-on-top when AutoHide changed, Cancel stores nothing more.
#include "shell/ui/config_dialog.h"

#include "document/program_settings.h"
#include "framework/core/scoped_override.h"
#include "framework/system/scripted_services.h"
#include "framework/system/ui/qt_services.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <optional>

namespace lum {
namespace {

// Each test hands the dialog setStayOnTop_ in place of a main window, so stayOnTop_ lists every
// stay-on-top switch the dialog asked for, in order; an empty list means it asked for none.
class ConfigDialogTest : public ::testing::Test {
protected:
    template <class W>
    W* Find(const TfrmConfig& dialog, const char* name)
    {
        // Looks the widget up by its object name; when it is missing the failure message names it,
        // yet the null pointer is still returned to the caller.
        W* widget = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Puts a fresh TProgramSettings in force as the global settings for each test, so values the
    // tests read without setting them, such as gridY 10 or keepInParent true, are its defaults.
    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
    std::vector<bool> stayOnTop_;
    std::function<void(bool)> setStayOnTop_ = [this](bool on) { stayOnTop_.push_back(on); };
};

TEST_F(ConfigDialogTest, OpensOnTheSettingsInForce)
{
    // The settings change before the dialog is built, because the dialog reads them when it is
    // constructed.
    ProgramSettings().autoHide = true;
    ProgramSettings().gridX = 8;
    ProgramSettings().run.setupPrint = false;
    ProgramSettings().defCharSet = QStringLiteral("GREEK_CHARSET");
    TfrmConfig dialog(setStayOnTop_);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuration"));
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbAutoHide")->isChecked());
    // Not set above: keepInParent and the gridY of 10 come from the defaults.
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbKeepInParent")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbSetupPrint")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(dialog, "udGridX")->value(), 8);
    EXPECT_EQ(Find<QSpinBox>(dialog, "udGridY")->value(), 10);
    QComboBox* charSets = Find<QComboBox>(dialog, "cbCharSet");
    EXPECT_EQ(charSets->currentText(), QStringLiteral("GREEK_CHARSET"));
    // The list holds a fixed set of names; the count pins its length, not just the chosen entry.
    EXPECT_EQ(charSets->count(), 19);
    EXPECT_EQ(Find<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(Find<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(Find<QPushButton>(dialog, "btnHelp")->text(), QStringLiteral("&Help"));
}

TEST_F(ConfigDialogTest, OkStoresEverythingAndTurnsAutoHideOffAtOnce)
{
    // AutoHide starts on so that unchecking it is a change, the case in which OK switches the main
    // window.
    ProgramSettings().autoHide = true;
    TfrmConfig dialog(setStayOnTop_);
    Find<QCheckBox>(dialog, "cbAutoHide")->setChecked(false);
    Find<QCheckBox>(dialog, "cbKeepInParent")->setChecked(false);
    Find<QCheckBox>(dialog, "cbGridOn")->setChecked(true);
    Find<QCheckBox>(dialog, "cbShowBandNames")->setChecked(true);
    Find<QCheckBox>(dialog, "cbSetUpPreview")->setChecked(true);
    Find<QCheckBox>(dialog, "cbSetupPrint")->setChecked(false);
    Find<QSpinBox>(dialog, "udGridX")->setValue(4);
    Find<QSpinBox>(dialog, "udGridY")->setValue(6);
    Find<QPushButton>(dialog, "btnOK")->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Exactly one call, with false, made during the OK click itself.
    EXPECT_EQ(stayOnTop_, std::vector<bool>{false}) << "the main window is a normal window at once";
    const TProgramSettings& p = ProgramSettings();
    EXPECT_FALSE(p.autoHide);
    EXPECT_FALSE(p.keepInParent);
    EXPECT_TRUE(p.gridOn);
    EXPECT_TRUE(p.showBandNames);
    EXPECT_TRUE(p.run.setUpPreview);
    EXPECT_FALSE(p.run.setupPrint);
    EXPECT_EQ(p.gridX, 4);
    EXPECT_EQ(p.gridY, 6);
}

TEST_F(ConfigDialogTest, OkLeavesTheWindowAloneWhenAutoHideStays)
{
    // AutoHide is off by default and nothing is edited, so OK asks for no switch.
    TfrmConfig dialog(setStayOnTop_);
    Find<QPushButton>(dialog, "btnOK")->click();
    EXPECT_TRUE(stayOnTop_.empty());
    // The second dialog opens on what the first OK stored, so checking AutoHide is again a change
    // and gives exactly one call, with true.
    TfrmConfig again(setStayOnTop_);
    Find<QCheckBox>(again, "cbAutoHide")->setChecked(true);
    Find<QPushButton>(again, "btnOK")->click();
    EXPECT_EQ(stayOnTop_, std::vector<bool>{true});
}

TEST_F(ConfigDialogTest, CancelKeepsTheOtherSettingsButNotTheCharacterSetChoice)
{
    TfrmConfig dialog(setStayOnTop_);
    Find<QCheckBox>(dialog, "cbAutoHide")->setChecked(true);
    Find<QCheckBox>(dialog, "cbKeepInParent")->setChecked(false);
    Find<QSpinBox>(dialog, "udGridX")->setValue(50);
    QComboBox* charSets = Find<QComboBox>(dialog, "cbCharSet");
    const int russian = charSets->findText(QStringLiteral("RUSSIAN_CHARSET"));
    ASSERT_GE(russian, 0);
    charSets->setCurrentIndex(russian);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction, so
    // the test emits it to act as the user's pick.
    emit charSets->activated(russian);  // as the user's choice
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("RUSSIAN_CHARSET")) << "stored at once";
    Find<QPushButton>(dialog, "btnCancel")->click();

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    const TProgramSettings& p = ProgramSettings();
    // Cancel left the checkbox and spin box edits unstored: autoHide, keepInParent and gridX keep
    // their defaults and no window switch was asked for.
    EXPECT_FALSE(p.autoHide);
    EXPECT_TRUE(p.keepInParent);
    EXPECT_EQ(p.gridX, 10);
    EXPECT_EQ(p.defCharSet, QStringLiteral("RUSSIAN_CHARSET"));
    EXPECT_TRUE(stayOnTop_.empty());
}

TEST_F(ConfigDialogTest, AProgrammaticSelectionStoresNothing)
{
    TfrmConfig dialog(setStayOnTop_);
    // A selection made by code emits no activated signal, so defCharSet keeps its default whatever
    // entry index 0 holds.
    Find<QComboBox>(dialog, "cbCharSet")->setCurrentIndex(0);
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("DEFAULT_CHARSET"));
}

// TConfigModel is used without a dialog, so this test puts its own default settings in force.
TEST(ConfigModel, AnUnknownCharacterSetChangesNothing)
{
    TScopedOverride<TProgramSettings> settings{ProgramSettings(), TProgramSettings()};
    TConfigModel model;
    // An unknown name returns false; a known one in any letter case returns true and is stored at
    // once in upper case, with no Apply needed.
    EXPECT_FALSE(model.SetCharSet(QStringLiteral("KLINGON")));
    EXPECT_TRUE(model.SetCharSet(QStringLiteral("oem_charset")));
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("OEM_CHARSET"));
    model.gridX = -4;
    model.gridY = 5000;
    // Apply clamps the grid: -4 becomes 0 and 5000 becomes kMaxGridSize.
    model.Apply();
    EXPECT_EQ(ProgramSettings().gridX, 0);
    EXPECT_EQ(ProgramSettings().gridY, kMaxGridSize);
}

TEST_F(ConfigDialogTest, HelpSaysThatHelpIsNotInstalled)
{
    auto scripted = std::make_unique<TScriptedUiServices>();
    // The reference is taken before ownership moves into the scope, which installs the scripted
    // services until it ends.
    TScriptedUiServices& ui = *scripted;
    TUiScope scope(std::move(scripted));
    // The queued IDOK answers the one message box the help button raises.
    ui.QueueMessageResult(IDOK);
    TfrmConfig dialog(setStayOnTop_);
    Find<QPushButton>(dialog, "btnHelp")->click();
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Help is not installed."));
}

// The dialog runs through the dialog service: the user there answers, and
// Execute tells OK from the rest by the dialog's own result.
TEST_F(ConfigDialogTest, ExecuteRunsTheDialogThroughTheDialogService)
{
    auto scripted = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui = *scripted;
    TUiScope scope(std::move(scripted));
    QWidget parent;
    QString shownTitle;
    QWidget* shownParent = nullptr;
    // The callback plays the user when the dialog service shows the dialog; its return value acts
    // as what the dialog's run returned.
    ui.QueueQtDialog([&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        shownParent = dialog.parentWidget();
        dialog.findChild<QSpinBox*>(QStringLiteral("udGridX"))->setValue(7);
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return dialog.result();
    });
    // Execute passes the parent through and returns true because OK accepted the dialog.
    EXPECT_TRUE(TfrmConfig::Execute(setStayOnTop_, &parent));
    EXPECT_EQ(shownTitle, QStringLiteral("Configuration"));
    EXPECT_EQ(shownParent, &parent);
    EXPECT_EQ(ProgramSettings().gridX, 7);

    ui.QueueQtDialog([](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("udGridX"))->setValue(9);
        dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        return dialog.result();
    });
    // Cancel makes Execute return false and leaves gridX at the 7 the first run stored.
    EXPECT_FALSE(TfrmConfig::Execute(setStayOnTop_, &parent));
    EXPECT_EQ(ProgramSettings().gridX, 7);
    EXPECT_EQ(ui.QtDialogCount(), 2);
    // Both queued dialogs were used, one for each Execute call.
    EXPECT_TRUE(ui.AllAnswersUsed());
}

// Shows the dialog for a person (or xdotool) to look at; OK prints the
// settings it stored.
int ShowConfigDialog()
{
    // Real Qt services put the dialog on screen; no parent is passed.
    InstallQtSystemServices();
    const bool ok = TfrmConfig::Execute([](bool on) { std::printf("stay on top: %d\n", on); });
    const TProgramSettings& p = ProgramSettings();
    std::printf("%s autoHide=%d keepInParent=%d gridOn=%d gridX=%d gridY=%d charSet=%s\n", ok ? "OK" : "Cancel",
                p.autoHide, p.keepInParent, p.gridOn, p.gridX, p.gridY, qPrintable(p.defCharSet));
    return 0;
}
// Registers the function as a child run named config-dialog; the constant exists so the call runs
// during static initialization.
const bool kShowChild = test::RegisterChild("config-dialog", &ShowConfigDialog);

}  // namespace
}  // namespace lum
