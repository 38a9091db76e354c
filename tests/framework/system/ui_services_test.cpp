/*
 * Tests the parts of the user-interaction services that need no real dialog: turning
 * pipe-separated filter strings into Qt name filters, the message-box flag tables, the headless
 * service, memory-info parsing, scoped installation, and the scripted service. The headless
 * service cancels every dialog but reports real desktop facts. The scripted service hands out
 * queued answers in call order and records each call. It throws EScriptedUiError when a call finds
 * no answer, or an answer the real dialog could not give. Ui() returns what a TUiScope installed,
 * and a headless service once that scope ends.
 */
#include "framework/system/file_filter.h"
#include "framework/system/scripted_services.h"
#include "framework/system/ui_services.h"

#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

// ---- filters

TEST(FileFilterTest, PairsBecomeQtNameFiltersMatchingBothCases)
{
    // The string alternates description|pattern. A trailing description with no pattern gets "*",
    // and "*.*" gets no case variants.
    const QString filter = QStringLiteral(
        "Reports / Modules|*.LMT;*.LMR;*.LMD|Lumeno report as Text|*.LMT|All|*.*|Odd description");
    EXPECT_EQ(QtNameFilters(filter),
              (QStringList{QStringLiteral("Reports / Modules (*.LMT *.lmt *.LMR *.lmr *.LMD *.lmd)"),
                           QStringLiteral("Lumeno report as Text (*.LMT *.lmt)"), QStringLiteral("All (*.*)"),
                           QStringLiteral("Odd description (*)")}));
    // CaseVariants keeps the pattern as written and adds its lower-case and upper-case forms:
    // *.Qrp gives *.Qrp, *.qrp and *.QRP.
    EXPECT_EQ(CaseVariants({QStringLiteral("*.Qrp")}),
              (QStringList{QStringLiteral("*.Qrp"), QStringLiteral("*.qrp"), QStringLiteral("*.QRP")}));
    // An empty filter gives no name filters. In the next check, a description that already ends in
    // its pattern in parentheses is cut back to the bare description before the patterns are
    // added.
    EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
    // The save dialog's descriptions name their pattern already.
    EXPECT_EQ(QtNameFilters(QStringLiteral("QReport file(*.QRP)|*.QRP|Comma Separated (*.CSV)|*.CSV")),
              (QStringList{QStringLiteral("QReport file (*.QRP *.qrp)"), QStringLiteral("Comma Separated (*.CSV *.csv)")}));
}

TEST(FileFilterTest, IndexIsClampedToTheFilters)
{
    const QString filter = QStringLiteral("A|*.a|B|*.b");
    // Indexes count from 1. A value above the count clamps to the last filter (3 gives 2), zero or
    // below gives 1, and an empty filter also gives 1.
    const struct {
        int in;
        int out;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {0, 1}, {-4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampFilterIndex(c.in, filter), c.out) << c.in;
    EXPECT_EQ(ClampFilterIndex(5, QString()), 1);
}

TEST(FileFilterTest, DefaultExtensionOnlyForNamesWithout)
{
    // An extension is added only when the file part has none, so "/d.x/report" still gets one
    // despite the dot in its directory. A leading dot in ext is not doubled, and an empty ext or
    // an empty name leaves the name unchanged.
    const struct {
        const char* name;
        const char* ext;
        const char* result;
    } cases[] = {{"/d/report", "LMT", "/d/report.LMT"}, {"/d/report.lmr", "LMT", "/d/report.lmr"},
                 {"/d.x/report", ".LMT", "/d.x/report.LMT"}, {"/d/report", "", "/d/report"}, {"", "LMT", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ApplyDefaultExt(QString::fromUtf8(c.name), QString::fromUtf8(c.ext)), QString::fromUtf8(c.result))
            << c.name;
}

// ---- message box buttons

TEST(MessageButtonsTest, ButtonSetsAndTheirWayOut)
{
    // buttons lists the ID codes in display order. escape is what Escape returns, 0 where the set
    // has no cancel (yes-no, abort-retry-ignore); icon and default-button bits do not change the
    // set.
    const struct {
        int flags;
        QList<int> buttons;
        int escape;
    } cases[] = {{MB_OK, {IDOK}, IDOK},
                 {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDCANCEL},
                 {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
                 {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, 0},
                 {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
                 {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL}};
    for (const auto& c : cases) {
        EXPECT_EQ(MessageButtons(c.flags), c.buttons) << c.flags;
        EXPECT_EQ(MessageEscapeResult(c.flags), c.escape) << c.flags;
    }
    // The ID codes are pinned to fixed integers, not merely distinct ones.
    EXPECT_EQ(IDOK, 1);
    EXPECT_EQ(IDCANCEL, 2);
    EXPECT_EQ(IDYES, 6);
    EXPECT_EQ(IDNO, 7);
}

// ---- headless

TEST(HeadlessServicesTest, NobodyAnswersSoDialogsAreCancelled)
{
    THeadlessUiServices ui;
    // With nobody to answer, a box gives its Escape result. A yes-no box has no Escape result (0
    // above), yet headless gives IDNO.
    EXPECT_EQ(ui.MessageBox(QStringLiteral("Save?"), {}, MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(ui.MessageBox(QStringLiteral("Delete?"), {}, MB_YESNO), IDNO);
    EXPECT_EQ(ui.ShowMessage(QStringLiteral("Done")), IDOK);
    EXPECT_FALSE(ui.OpenFileDialog({}).accepted);
    TColor color = clRed;
    // A refused colour dialog leaves color as it was.
    EXPECT_FALSE(ui.ColorDialog(color));
    EXPECT_EQ(color, clRed);
    // -1 means that no menu item was chosen.
    EXPECT_EQ(ui.PopupMenu({{QStringLiteral("a"), true}}, {}), -1);
    EXPECT_EQ(ui.InputBox(QStringLiteral("Name?"), {}, QStringLiteral("x")), std::nullopt);
}

TEST(HeadlessServicesTest, DesktopFactsAreReal)
{
    THeadlessUiServices ui;
    // Headless still reads the real screen, modifier keys, GUIDs and system facts; only dialogs
    // are refused.
    EXPECT_GT(ui.ScreenSize().width(), 0);
    EXPECT_GT(ui.PixelsPerInch(), 0);
    EXPECT_FALSE(ui.ShiftDown());
    EXPECT_FALSE(ui.CtrlDown());
    const QString guid = ui.CreateGuid();
    // A GUID is upper-case hex in 8-4-4-4-12 groups inside braces, and two calls must differ.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(guid)
                    .hasMatch())
        << guid.toStdString();
    EXPECT_NE(ui.CreateGuid(), guid);
    const TSystemInfo info = ui.SystemInfo();
    EXPECT_EQ(info.platform, QStringLiteral("linux"));
    EXPECT_GT(info.totalPhysicalKB, 0u);
    EXPECT_GE(info.memoryLoadPercent, 0);
    EXPECT_LE(info.memoryLoadPercent, 100);
}

TEST(HeadlessServicesTest, MemInfoGivesTotalAndLoad)
{
    uint64_t total = 0;
    int load = 0;
    // The load is 100 minus the available share: 4000000 of 16000000 kB available is 25%, so the
    // load is 75.
    ParseMemInfo("MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n", total, load);
    EXPECT_EQ(total, 16000000u);
    EXPECT_EQ(load, 75);
    // Without MemAvailable, MemFree takes its place: 100 of 1000 kB free gives a load of 90.
    ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\n", total, load);  // older kernels: no MemAvailable
    EXPECT_EQ(load, 90);
    // An unreadable MemTotal resets both outputs to 0, rather than keeping 16000000 and 90 from
    // the earlier calls.
    ParseMemInfo("garbage\nMemTotal: x kB\n", total, load);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(load, 0);
    // More available than total would make the load negative, so it is clamped at 0.
    ParseMemInfo("MemTotal: 100 kB\nMemAvailable: 900 kB\n", total, load);  // never below 0
    EXPECT_EQ(load, 0);
}

TEST(UiInstallTest, InstalledServicesAnswerUntilTheScopeEnds)
{
    // raw keeps the address, so identity can be checked after ownership moves into the scope.
    auto scripted = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices* raw = scripted.get();
    {
        // While the scope lives it owns the services, and Ui() returns them.
        TUiScope scope(std::move(scripted));
        EXPECT_EQ(&Ui(), raw);
        Ui().Beep();
        EXPECT_EQ(raw->BeepCount(), 1);
    }
    // Once the scope ends, Ui() is a headless service again.
    EXPECT_NE(dynamic_cast<THeadlessUiServices*>(&Ui()), nullptr);
}

// ---- scripted

class ScriptedServicesTest : public ::testing::Test {
protected:
    // Each test gets a fresh scripted service with an empty queue, plus its own temporary
    // directory.
    TScriptedUiServices ui_;
    QTemporaryDir dir_;
};

TEST_F(ScriptedServicesTest, MessageBoxesAnswerInOrderAndAreRecorded)
{
    ui_.QueueMessageResult(IDYES);
    ui_.QueueMessageResult(IDCANCEL);
    // Answers are consumed first in, first out: IDYES goes to this box and IDCANCEL to the next.
    EXPECT_EQ(ui_.MessageBox(QStringLiteral("Datamodule M has changed.\n\rSave ?"), QStringLiteral("Question"),
                             MB_YESNOCANCEL | MB_ICONQUESTION),
              IDYES);
    EXPECT_EQ(ui_.MessageBox(QStringLiteral("Second"), {}, MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(ui_.Messages().size(), 2);
    EXPECT_EQ(ui_.Messages()[0].caption, QStringLiteral("Question"));
    EXPECT_EQ(ui_.Messages()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(ui_.AllAnswersUsed());
    // Every queued answer has been used, so any further box throws.
    EXPECT_THROW(ui_.MessageBox(QStringLiteral("Unexpected"), {}, MB_OK), EScriptedUiError);
}

TEST_F(ScriptedServicesTest, AnAnswerTheBoxCannotGiveIsAScriptError)
{
    ui_.QueueMessageResult(IDCANCEL);
    // IDCANCEL is not a yes-no button, so the call throws. The answer is consumed all the same,
    // because IDOK reaches the next box.
    EXPECT_THROW(ui_.MessageBox(QStringLiteral("Delete?"), {}, MB_YESNO), EScriptedUiError);
    ui_.QueueMessageResult(IDOK);
    EXPECT_EQ(ui_.MessageBox(QStringLiteral("Info"), {}, MB_OK), IDOK);
}

TEST_F(ScriptedServicesTest, FileDialogsBehaveAsTheRealOnes)
{
    const QString existing = dir_.path() + QStringLiteral("/a.LMR");
    QFile(existing).open(QIODevice::WriteOnly);

    TFileDialogOptions open;
    open.filter = QStringLiteral("Reports|*.LMR;*.LMT|Modules|*.LMD");
    // The answer's index 0 leaves the options' index of 7 in force, and that clamps to the two
    // filters, giving 2.
    open.filterIndex = 7;
    open.mustExist = true;
    ui_.QueueOpenFile({true, existing, 0, true});
    const TFileDialogResult r = ui_.OpenFileDialog(open);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName, existing);
    EXPECT_EQ(r.filterIndex, 2);  // the dialog's own index, clamped
    EXPECT_TRUE(r.readOnly);

    // With mustExist set, an answer naming a file that does not exist is a script error.
    ui_.QueueOpenFile({true, dir_.path() + QStringLiteral("/missing.LMR"), 0, false});
    EXPECT_THROW(ui_.OpenFileDialog(open), EScriptedUiError);

    TFileDialogOptions save;
    save.defaultExt = QStringLiteral("LMD");
    save.overwritePrompt = true;
    // The answer has no extension, so defaultExt turns "module" into "module.LMD".
    ui_.QueueSaveFile({true, dir_.path() + QStringLiteral("/module"), 1, false});
    ui_.QueueSaveFile({false, {}, 0, false});
    EXPECT_EQ(ui_.SaveFileDialog(save).fileName, dir_.path() + QStringLiteral("/module.LMD"));
    EXPECT_FALSE(ui_.SaveFileDialog(save).accepted);
    // Each save call is recorded with its options, the cancelled one included.
    EXPECT_EQ(ui_.SaveDialogs().size(), 2);
    EXPECT_TRUE(ui_.SaveDialogs()[0].overwritePrompt);
}

TEST_F(ScriptedServicesTest, ColourFontAndPrintDialogs)
{
    // std::nullopt queues a cancelled colour dialog.
    ui_.QueueColor(clNavy);
    ui_.QueueColor(std::nullopt);
    TColor color = clRed;
    EXPECT_TRUE(ui_.ColorDialog(color));
    EXPECT_EQ(color, clNavy);
    EXPECT_FALSE(ui_.ColorDialog(color));
    EXPECT_EQ(color, clNavy);

    TFontChoice chosen;
    chosen.font = QFont(QStringLiteral("Courier New"), 12);
    ui_.QueueFont(chosen);
    TFontChoice font;
    EXPECT_TRUE(ui_.FontDialog(font));
    EXPECT_EQ(font.font.family(), QStringLiteral("Courier New"));

    TPrintDialogData asked;
    asked.options = kPrintOptPageNums | kPrintOptWarning;
    asked.maxPage = 9;
    TPrintDialogData answer;
    answer.printRange = TPrintRange::PageNums;
    answer.fromPage = 3;
    answer.toPage = 4;
    answer.copies = 2;
    ui_.QueuePrint(answer);
    EXPECT_TRUE(ui_.PrintDialog(asked));
    EXPECT_EQ(asked.fromPage, 3);
    EXPECT_EQ(asked.copies, 2);
    // Only the user's choices are copied back from the answer; the options the caller asked with
    // stay as they were.
    EXPECT_EQ(asked.options, kPrintOptPageNums | kPrintOptWarning);  // options stay the caller's

    // The caller's options have no selection flag, so a Selection range is an answer the dialog
    // could not give.
    answer.printRange = TPrintRange::Selection;  // the setup hides the selection button
    ui_.QueuePrint(answer);
    EXPECT_THROW(ui_.PrintDialog(asked), EScriptedUiError);
}

TEST_F(ScriptedServicesTest, PopupsChooseOnlyRealItems)
{
    const QList<TPopupItem> items = {{QStringLiteral("Apply a etiket format"), true},
                                     {QStringLiteral("-"), true},
                                     {QStringLiteral("&Properties"), false},
                                     {QStringLiteral("Front"), true}};
    // The five answers line up, in order, with the five calls below.
    ui_.QueuePopup(3);
    ui_.QueuePopup(-1);
    ui_.QueuePopup(1);
    ui_.QueuePopup(2);
    ui_.QueuePopup(4);
    EXPECT_EQ(ui_.PopupMenu(items, {10, 20}), 3);
    // -1 is a valid answer, meaning the menu was dismissed.
    EXPECT_EQ(ui_.PopupMenu(items, {}), -1);
    EXPECT_THROW(ui_.PopupMenu(items, {}), EScriptedUiError);  // a separator
    EXPECT_THROW(ui_.PopupMenu(items, {}), EScriptedUiError);  // disabled
    EXPECT_THROW(ui_.PopupMenu(items, {}), EScriptedUiError);  // past the end
    // Each popup call is recorded with the point it was opened at.
    EXPECT_EQ(ui_.Popups()[0].point, QPoint(10, 20));
}

TEST_F(ScriptedServicesTest, InputBoxesAnswerInOrderAndAreRecorded)
{
    ui_.QueueInput(QStringLiteral("Smith"));
    // std::nullopt stands for a cancelled input box.
    ui_.QueueInput(std::nullopt);
    EXPECT_EQ(ui_.InputBox(QStringLiteral("Customer?"), QStringLiteral("Find"), QStringLiteral("A")),
              QStringLiteral("Smith"));
    EXPECT_EQ(ui_.InputBox(QStringLiteral("Again?"), {}, {}), std::nullopt);
    ASSERT_EQ(ui_.InputBoxes().size(), 2);
    EXPECT_EQ(ui_.InputBoxes()[0].title, QStringLiteral("Find"));
    EXPECT_EQ(ui_.InputBoxes()[0].defaultText, QStringLiteral("A"));
    EXPECT_TRUE(ui_.AllAnswersUsed());
    EXPECT_THROW(ui_.InputBox(QStringLiteral("Unexpected"), {}, {}), EScriptedUiError);
}

TEST_F(ScriptedServicesTest, DesktopFactsAreWhatTheTestSets)
{
    // SetScreen takes the size and the pixels per inch; SetModifiers takes shift, ctrl and alt, in
    // that order.
    ui_.SetScreen({800, 600}, 120);
    ui_.SetModifiers(true, false, true);
    TSystemInfo info;
    info.totalPhysicalKB = 1024;
    ui_.SetSystemInfo(info);
    EXPECT_EQ(ui_.ScreenSize(), QSize(800, 600));
    EXPECT_EQ(ui_.PixelsPerInch(), 120);
    EXPECT_TRUE(ui_.ShiftDown());
    EXPECT_FALSE(ui_.CtrlDown());
    EXPECT_TRUE(ui_.AltDown());
    EXPECT_EQ(ui_.SystemInfo().totalPhysicalKB, 1024u);
    // Scripted GUIDs count up from 1, so tests can predict them, unlike the headless ones.
    EXPECT_EQ(ui_.CreateGuid(), QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    EXPECT_EQ(ui_.CreateGuid(), QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
}

}  // namespace
}  // namespace lum
