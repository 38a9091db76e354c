// The export settings window's place: made at the first showing, never at
// start-up, made once, and freed with its holder at the shut-down.
#include "export/ui/export_settings_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Replaces the global window maker with one that counts its calls in made_ and returns a plain
// QWidget named "frmExportSettings". SetExportSettingsMaker returns the maker it replaces, which
// is kept in previous_ and restored in TearDown.
class ExportSettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = SetExportSettingsMaker([this] {
            ++made_;
            auto window = std::make_unique<QWidget>();
            window->setObjectName(QStringLiteral("frmExportSettings"));
            return window;
        });
    }
    void TearDown() override { SetExportSettingsMaker(std::move(previous_)); }

    TExportSettingsMaker previous_;
    int made_ = 0;
};

// ShowExportSettings answers false while no holder exists. A holder makes nothing until the first
// showing. A hidden window is shown again rather than made again, and destroying the holder
// deletes its window.
TEST_F(ExportSettingsWindowTest, TheWindowIsMadeAtTheFirstShowingOnceAndFreedWithItsHolder)
{
    EXPECT_FALSE(ShowExportSettings()) << "no holder before start-up";
    // Declared outside the holder's scope so it outlives the holder and turns null when the window
    // is deleted.
    QPointer<QWidget> window;
    {
        TExportSettingsHolder holder;
        EXPECT_EQ(made_, 0) << "start-up makes the holder, not the window";
        EXPECT_EQ(holder.Window(), nullptr);

        EXPECT_TRUE(ShowExportSettings());
        EXPECT_EQ(made_, 1);
        window = holder.Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QStringLiteral("frmExportSettings"));
        EXPECT_TRUE(window->isVisible());

        window->hide();
        EXPECT_TRUE(ShowExportSettings());
        EXPECT_EQ(made_, 1) << "shown again, not made again";
        EXPECT_EQ(holder.Window(), window.data());
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(window.isNull()) << "freed with its holder";
    EXPECT_FALSE(ShowExportSettings()) << "the holder gone, nothing shows";
    EXPECT_EQ(made_, 1);
}

TEST_F(ExportSettingsWindowTest, AWindowThatFreesItselfOnClosingIsMadeAnew)
{
    TExportSettingsHolder holder;
    ASSERT_TRUE(holder.Show());
    QPointer<QWidget> first = holder.Window();
    // With WA_DeleteOnClose, close schedules deletion; sendPostedEvents with DeferredDelete
    // carries it out now. The holder must then report no window and make a second one, so made_
    // reaches 2.
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(holder.Window(), nullptr);
    ASSERT_TRUE(holder.Show());
    EXPECT_EQ(made_, 2);
    EXPECT_NE(holder.Window(), nullptr);
}

TEST_F(ExportSettingsWindowTest, WithoutAMakerNothingShows)
{
    // An empty maker; the one returned is the fixture's counting maker, which is restored below.
    TExportSettingsMaker ours = SetExportSettingsMaker({});
    ASSERT_TRUE(ours);
    TExportSettingsHolder holder;
    EXPECT_FALSE(ShowExportSettings());
    EXPECT_EQ(holder.Window(), nullptr);
    SetExportSettingsMaker([] { return std::unique_ptr<QWidget>(); });
    // Neither the empty maker nor a maker that returns null counts in made_, so only the final
    // showing with the counting maker makes made_ 1.
    EXPECT_FALSE(holder.Show()) << "a maker that made nothing";
    SetExportSettingsMaker(std::move(ours));
    EXPECT_TRUE(holder.Show());
    EXPECT_EQ(made_, 1);
}

}  // namespace
}  // namespace lum
