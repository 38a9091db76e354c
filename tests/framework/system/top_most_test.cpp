// Lowering the windows that stay on top while a window of the program's own
// must come first, and raising exactly those again afterwards.
#include "framework/system/top_most.h"

#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace lum {
namespace {

// A window counts as on top when its flags carry WindowStaysOnTopHint.
bool OnTop(const QWindow& window) { return window.flags().testFlag(Qt::WindowStaysOnTopHint); }

std::unique_ptr<QWindow> NewWindow(bool onTop)
{
    auto window = std::make_unique<QWindow>();
    // In the false branch, Qt::Window | Qt::Window is just Qt::Window, so no hint is set.
    window->setFlags(Qt::Window | (onTop ? Qt::WindowStaysOnTopHint : Qt::Window));
    return window;
}

TEST(TopMostsTest, OnlyTheOutermostPairLowersAndRestores)
{
    auto splash = NewWindow(true);
    auto toolBar = NewWindow(true);
    auto plain = NewWindow(false);

    // The first call lowers the on-top windows and sets the level to 1; plain was never on top and
    // stays as it is.
    NormalizeTopMosts();
    EXPECT_EQ(TopMostLevel(), 1);
    EXPECT_FALSE(OnTop(*splash));
    EXPECT_FALSE(OnTop(*toolBar));
    EXPECT_FALSE(OnTop(*plain));

    // A nested pair (a label run's preview inside a run) changes nothing.
    NormalizeTopMosts();
    // Made after the lowering and left on top, since neither restore touches a window it did not
    // lower.
    auto madeMeanwhile = NewWindow(true);
    // The inner restore only drops the level from 2 to 1 and raises nothing.
    RestoreTopMosts();
    EXPECT_EQ(TopMostLevel(), 1);
    EXPECT_FALSE(OnTop(*splash)) << "the inner restore must not raise what the outer call lowered";
    EXPECT_TRUE(OnTop(*madeMeanwhile)) << "a window made while lowered is left as it was made";

    // Only the outermost restore raises, and only the windows it lowered.
    RestoreTopMosts();
    EXPECT_EQ(TopMostLevel(), 0);
    EXPECT_TRUE(OnTop(*splash));
    EXPECT_TRUE(OnTop(*toolBar));
    EXPECT_FALSE(OnTop(*plain)) << "a window that was not on top is never raised";
    EXPECT_TRUE(OnTop(*madeMeanwhile));
}

TEST(TopMostsTest, AWindowClosedWhileLoweredIsSkippedAndExtraRestoresDoNothing)
{
    auto kept = NewWindow(true);
    auto closed = NewWindow(true);
    {
        // TTopMostsLowered lowers when constructed and restores at the end of its scope; closed is
        // destroyed in between and is skipped by the restore.
        TTopMostsLowered lowered;
        EXPECT_FALSE(OnTop(*kept));
        closed.reset();
    }
    EXPECT_TRUE(OnTop(*kept));
    EXPECT_EQ(TopMostLevel(), 0);

    // A restore with nothing lowered leaves the level at 0.
    RestoreTopMosts();
    EXPECT_EQ(TopMostLevel(), 0) << "the level never goes below 0";
    // The next pair lowers again from scratch.
    kept->setFlag(Qt::WindowStaysOnTopHint, false);
    auto other = NewWindow(true);
    // kept is no longer on top, so this new pair lowers and raises only other.
    NormalizeTopMosts();
    EXPECT_FALSE(OnTop(*other));
    RestoreTopMosts();
    EXPECT_TRUE(OnTop(*other));
    EXPECT_FALSE(OnTop(*kept)) << "the earlier pair's list is gone";
}

TEST(TopMostsTest, AScopeRestoresWhenItsWorkRaises)
{
    auto splash = NewWindow(true);
    try {
        // Destruction while the exception unwinds still restores the window and the level.
        TTopMostsLowered lowered;
        ASSERT_FALSE(OnTop(*splash));
        throw std::runtime_error("preview failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(OnTop(*splash));
    EXPECT_EQ(TopMostLevel(), 0);
}

}  // namespace
}  // namespace lum
