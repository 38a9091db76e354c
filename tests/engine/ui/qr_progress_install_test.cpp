// The progress window a printing report gets once the start-up installed
// it: it follows the printer and goes when the run ends or the user closed it.
#include "engine/generate/report_jobs.h"
#include "engine/ui/qr_progress_form.h"
#include "engine/ui/qr_progress_install.h"
#include "framework/core/scoped_override.h"
#include "tests/engine/ui/preview_test_support.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Returns the first visible top-level progress form, or nullptr when none is shown, so a window
// that was closed no longer counts.
TQRProgressForm* ShownProgressForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TQRProgressForm*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

class ProgressInstall : public ::testing::Test {
protected:
    void SetUp() override { InstallQRProgressForm(); }
    // Flushes deferred deletions, so a window closed during a test is freed before the next test
    // starts.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // What the install replaced comes back after each test.
    TScopedOverride<TQRProgressInterface> window_{QRProgressInterface(), QRProgressInterface()};
    test::TPdfPrinters printers_;
};

TEST_F(ProgressInstall, AWindowFollowsThePrinterUntilTheRunEnds)
{
    ASSERT_TRUE(QRProgressInterface());
    TQRPrinter printer(&printers_.printers);
    // The installed interface shows a window bound to the printer and returns the function that
    // later takes it down.
    std::function<void()> close = QRProgressInterface()(printer, QStringLiteral("Printing progress"));
    QPointer<TQRProgressForm> form = ShownProgressForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Printing progress"));
    EXPECT_EQ(form->QRPrinter(), &printer);
    EXPECT_EQ(printer.Client(), form.data());

    printer.SetProgress(50);
    test::Pump();
    EXPECT_EQ(form->ProgressBar()->value(), 50);

    // Closing detaches the printer and hides the window at once; the window itself is freed by a
    // deferred delete, hence the flush before the pointer is checked.
    ASSERT_TRUE(close);
    close();
    EXPECT_EQ(printer.Client(), nullptr) << "the printer no longer reports to the window";
    EXPECT_EQ(ShownProgressForm(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the window is freed";
}

TEST_F(ProgressInstall, AWindowTheUserClosedIsNotClosedAgain)
{
    TQRPrinter printer(&printers_.printers);
    std::function<void()> close = QRProgressInterface()(printer, QStringLiteral("Export progress"));
    QPointer<TQRProgressForm> form = ShownProgressForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export progress"));
    // The user closes the window first: it is freed and the printer detached without the closer
    // being called.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(printer.Client(), nullptr);
    // The closer then runs for a window that is already gone and must leave no window shown.
    close();
    EXPECT_EQ(ShownProgressForm(), nullptr);
}

}  // namespace
}  // namespace lum
