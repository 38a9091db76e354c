// The splash window: on top before anything else, painted when shown, its OK
// button only once the start is over, and gone after OK.
#include "shell/ui/splash_form.h"

#include "tests/support/test_support.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(SplashForm, StandsOnTopAndClosesOnlyByItsOkButton)
{
    QPointer<TfrmStartUp> splash = new TfrmStartUp;
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash->size(), splash->Panel()->size()) << "sized to its panel";
    EXPECT_EQ(splash->Panel()->pos(), QPoint(0, 0));
    splash->ShowNow();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->OkButton()->isVisible()) << "the start is not over";

    splash->ShowOkButton();
    EXPECT_TRUE(splash->OkButton()->isVisible());
    EXPECT_EQ(splash->size(), splash->Panel()->size()) << "nothing moves when the button appears";
    splash->OkButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull()) << "it frees itself when closed";
}

// Shows the splash for a person (or xdotool) to look at: the OK button
// appears after a second, as when the start is over.
int ShowSplash()
{
    auto* splash = new TfrmStartUp;
    splash->ShowNow();
    QTimer::singleShot(1000, splash, [splash] { splash->ShowOkButton(); });
    QObject::connect(splash, &QObject::destroyed, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}
const bool kShowChild = test::RegisterChild("splash", &ShowSplash);

}  // namespace
}  // namespace lum
