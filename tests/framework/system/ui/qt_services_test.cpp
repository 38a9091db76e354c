// The real dialogs of the desktop's user interaction, driven offscreen.
#include "framework/system/file_filter.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"
#include "framework/system/scripted_services.h"
#include "framework/system/ui/qt_services.h"
#include "framework/system/ui_services.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

// Runs act on the modal widget once it shows.
void WhenModal(std::function<void(QWidget*)> act)
{
    // The dialog under test is opened by a blocking call made after WhenModal returns, so a 10 ms
    // timer polls from inside that dialog's own event loop. It stops itself and schedules its own
    // deletion before calling act, so act runs at most once.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// One parameterised row: the flags passed to MessageBox, the button to click, and the ID code the
// call must return; name labels the generated test.
struct BoxCase {
    const char* name;
    int flags;
    QMessageBox::StandardButton click;  // NoButton: Escape
    int result;
};

class QtMessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBoxTest, ButtonsGiveTheirResultCodes)
{
    const BoxCase& c = GetParam();
    WhenModal([c](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Rejecting the box is what Escape does; for a yes-no-cancel box this must come back as
        // IDCANCEL.
        if (c.click == QMessageBox::NoButton)
            box->reject();
        else
            box->button(c.click)->click();
    });
    TQtUiServices ui;
    // WhenModal has to be armed before this call, because MessageBox blocks until the box closes.
    EXPECT_EQ(ui.MessageBox(QStringLiteral("Question"), QStringLiteral("Caption"), c.flags), c.result);
}

// The last row checks that an icon flag ORed into the flags leaves the yes-no buttons and their
// codes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxTest,
    ::testing::Values(BoxCase{"OkOfOk", MB_OK, QMessageBox::Ok, IDOK},
                      BoxCase{"CancelOfOkCancel", MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
                      BoxCase{"YesOfYesNoCancel", MB_YESNOCANCEL, QMessageBox::Yes, IDYES},
                      BoxCase{"NoOfYesNoCancel", MB_YESNOCANCEL, QMessageBox::No, IDNO},
                      BoxCase{"EscapeOfYesNoCancel", MB_YESNOCANCEL, QMessageBox::NoButton, IDCANCEL},
                      BoxCase{"RetryOfAbortRetryIgnore", MB_ABORTRETRYIGNORE, QMessageBox::Retry, IDRETRY},
                      BoxCase{"NoOfAQuestion", MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO}),
    test::NamedBy(&BoxCase::name));

TEST(QtFileDialogTest, SaveAppliesFilterIndexAndDefaultExtension)
{
    QTemporaryDir dir;
    QStringList shownFilters;
    QString selectedFilter;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        shownFilters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        // Only "report" is typed, with no extension, so the ".LMR" in the result must come from
        // defaultExt.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("report"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    TQtUiServices ui;
    TFileDialogOptions options;
    options.filter = QStringLiteral("Lumeno report as Text|*.LMT|Lumeno report as binary|*.LMR");
    // filterIndex counts from 1: 2 selects the second pair, "Lumeno report as binary", and the
    // result reports 2 back.
    options.filterIndex = 2;
    options.defaultExt = QStringLiteral("LMR");
    options.initialDir = dir.path();
    const TFileDialogResult r = ui.SaveFileDialog(options);
    ASSERT_TRUE(r.accepted);
    // The file lands in initialDir, and defaultExt "LMR" supplies the extension.
    EXPECT_EQ(r.fileName, dir.path() + QStringLiteral("/report.LMR"));
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_EQ(shownFilters.size(), 2);
    // Each pattern is shown together with its lower-case variant, so *.LMR appears as "*.LMR
    // *.lmr".
    EXPECT_EQ(selectedFilter, QStringLiteral("Lumeno report as binary (*.LMR *.lmr)"));
}

TEST(QtFileDialogTest, CancelGivesNoFile)
{
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    TQtUiServices ui;
    // Empty options are enough here: a cancelled dialog gives accepted false and an empty
    // fileName.
    const TFileDialogResult r = ui.OpenFileDialog({});
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.fileName, QString());
}

TEST(QtInputBoxTest, GivesTheTypedTextOrNothingWhenCancelled)
{
    QString shownLabel, shownText, shownTitle;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        shownLabel = dialog->labelText();
        shownText = dialog->textValue();
        shownTitle = dialog->windowTitle();
        // What the dialog showed is captured before its text is replaced. The test therefore
        // checks both the label, title and default passed in and the value returned.
        dialog->setTextValue(QStringLiteral("Smith"));
        dialog->accept();
    });
    TQtUiServices ui;
    EXPECT_EQ(ui.InputBox(QStringLiteral("Customer?"), QStringLiteral("Find"), QStringLiteral("A")),
              QStringLiteral("Smith"));
    EXPECT_EQ(shownLabel, QStringLiteral("Customer?"));
    EXPECT_EQ(shownText, QStringLiteral("A"));
    EXPECT_EQ(shownTitle, QStringLiteral("Find"));

    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // A cancel gives std::nullopt, which callers can tell apart from an empty string the user
    // typed.
    EXPECT_EQ(ui.InputBox(QStringLiteral("Customer?"), {}, QStringLiteral("A")), std::nullopt);
}

TEST(QtColorDialogTest, ColoursTravelAsBlueGreenRed)
{
    QColor shown;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    TQtUiServices ui;
    // TColor keeps blue in its high byte. So 0x800000 is blue 128 with green and red 0, and the
    // dialog must open on QColor(0, 0, 128).
    TColor color = clNavy;  // 0x800000: blue 128
    ASSERT_TRUE(ui.ColorDialog(color));
    EXPECT_EQ(shown, QColor(0, 0, 128));
    // QColor(0x12, 0x34, 0x56) comes back as 0x563412: red 0x12 in the low byte, green 0x34 in the
    // middle and blue 0x56 in the high byte.
    EXPECT_EQ(color, 0x563412);
}

// A machine without printers prints into PDF files: the printer dialog
// lists that printer, not an empty list, with the file it will write.
TEST(QtPrintDialogTest, WithoutPrintersThePdfPrinterIsListedWithItsFile)
{
    TPrinters& printers = TPrinters::Instance();
    // A null back end makes TPrinters fall back to its PDF printer; the asserts that follow depend
    // on that.
    printers.SetBackend(nullptr);
    ASSERT_TRUE(printers.UsingFallback());
    auto* pdf = dynamic_cast<TPdfPrinterDevice*>(&printers.Printer());
    ASSERT_NE(pdf, nullptr);
    const QString file = pdf->OutputFileFor(QStringLiteral("Customer list"));
    EXPECT_TRUE(file.endsWith(QStringLiteral("/printed/Customer list.pdf"))) << file.toStdString();

    QStringList listed;
    QString shownFile;
    bool fileEditable = true;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Pending events run first, so the dialog's child widgets hold their contents before they
        // are read.
        QCoreApplication::processEvents();
        // If either child widget is not found under its object name, listed or shownFile stays
        // empty, and the checks after the call fail.
        if (auto* names = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            for (int i = 0; i < names->count(); ++i)
                listed << names->itemText(i);
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            shownFile = edit->text();
            fileEditable = edit->isEnabled();
        }
        dialog->reject();
    });
    TQtUiServices ui;
    TPrintDialogData data;
    data.options = kPrintOptPageNums | kPrintOptWarning;
    data.title = QStringLiteral("Customer list");
    // Rejecting the dialog makes PrintDialog return false. The checks below look only at what the
    // dialog showed while it was open.
    EXPECT_FALSE(ui.PrintDialog(data));
    ASSERT_EQ(listed.size(), 1) << listed.join('|').toStdString();
    EXPECT_TRUE(listed[0].contains(QStringLiteral("PDF"))) << listed[0].toStdString();
    EXPECT_EQ(shownFile, file);
    EXPECT_FALSE(fileEditable) << "the PDF printer names its files itself";
}

TEST(QtPopupMenuTest, GivesTheIndexOfTheChosenItemSeparatorsCounted)
{
    // This is the same polling as in WhenModal, but a popup menu is the active popup widget rather
    // than a modal one, so it is watched here directly.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer]() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            const QList<QAction*> actions = menu->actions();
            // Four actions show that the "-" item became a separator action that still takes its
            // own index.
            ASSERT_EQ(actions.size(), 4);
            EXPECT_TRUE(actions[1]->isSeparator());
            EXPECT_FALSE(actions[2]->isEnabled());
            // Making the last action active and pressing Return chooses it. The expected 3 counts
            // the separator at index 1 and the disabled item at index 2.
            menu->setActiveAction(actions[3]);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
    });
    timer->start();
    TQtUiServices ui;
    EXPECT_EQ(ui.PopupMenu({{QStringLiteral("Apply"), true},
                            {QStringLiteral("-"), true},
                            {QStringLiteral("&Properties"), false},
                            {QStringLiteral("Front"), true}},
                           {100, 100}),
              3);
}

// The program's Qt dialogs go through the service: shown application-modal
// with the code they end with; nobody answers headless (rejected, never
// shown); the scripted user answers in order and an unexpected one is a
// script error.
TEST(QtDialogRunnerTest, EachServiceEndsTheDialogItsOwnWay)
{
    // One dialog on the stack is run in turn by the real, headless and scripted services.
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Setup"));
    bool wasModal = false;
    WhenModal([&](QWidget* w) {
        wasModal = w == &dialog && dialog.isModal();
        // done(5) ends the dialog with a custom code, which shows that RunQtDialog returns
        // whatever code the dialog ended with, not only Accepted or Rejected.
        dialog.done(5);
    });
    EXPECT_EQ(TQtUiServices().RunQtDialog(dialog), 5);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());

    // The headless service answers Rejected without ever showing the dialog.
    EXPECT_EQ(THeadlessUiServices().RunQtDialog(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    TScriptedUiServices scripted;
    QString seen;
    scripted.QueueQtDialog([&](QDialog& d) {
        seen = d.windowTitle();
        return int(QDialog::Accepted);
    });
    // The queued function gets this same dialog, and its return value becomes the result.
    EXPECT_EQ(scripted.RunQtDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(seen, QStringLiteral("Setup"));
    EXPECT_EQ(scripted.QtDialogCount(), 1);
    EXPECT_TRUE(scripted.AllAnswersUsed());
    // The single answer has been used, so another run throws. Queueing one more answer makes
    // AllAnswersUsed false until it is consumed.
    EXPECT_THROW(scripted.RunQtDialog(dialog), EScriptedUiError);
    scripted.QueueQtDialog([](QDialog&) { return 0; });
    EXPECT_FALSE(scripted.AllAnswersUsed());
}

// The hint is found as a visible top-level QLabel named "lumHintWindow"; null means no hint is
// showing.
QLabel* ShownHint()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("lumHintWindow") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

// The designer's position hint: at the point, never wider than asked, gone
// when hidden or emptied.
TEST(QtHintWindowTest, ShowsAtThePointWrappedToTheWidthAndHides)
{
    TQtUiServices ui;
    const QString longText = QStringLiteral("12.5 MM -- 40.0 MM and a great deal more to say about it than fits");
    ui.ShowHintAt(longText, {300, 200}, 200);
    // Pending events are processed before the hint's position and size are read.
    QApplication::processEvents();
    QLabel* hint = ShownHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), longText);
    EXPECT_EQ(hint->pos(), QPoint(300, 200));
    EXPECT_LE(hint->width(), 200);
    // Being taller than one text line plus 4 pixels shows that the long text wrapped inside the
    // 200-pixel limit.
    EXPECT_GT(hint->height(), hint->fontMetrics().height() + 4) << "the long text wraps";

    ui.ShowHintAt(QStringLiteral("1 -- 2"), {50, 60}, 200);
    QApplication::processEvents();
    // A second ShowHintAt reuses and moves the same window rather than creating another.
    ASSERT_EQ(ShownHint(), hint) << "one hint window, moved";
    EXPECT_EQ(hint->pos(), QPoint(50, 60));
    EXPECT_LT(hint->width(), 200) << "a short text keeps its own width";

    ui.HideHint();
    EXPECT_EQ(ShownHint(), nullptr);
    ui.ShowHintAt(QStringLiteral("x"), {0, 0}, 200);
    // "x" is shown first, so the empty text must hide a hint that was visible.
    ui.ShowHintAt(QString(), {0, 0}, 200);
    EXPECT_EQ(ShownHint(), nullptr) << "an empty text hides it";
}

}  // namespace
}  // namespace lum
