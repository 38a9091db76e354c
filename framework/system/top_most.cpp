/*
 * Keeps one process-wide nesting count and list of lowered windows. The outermost
 * NormalizeTopMosts clears the stay-on-top flag of each top-level window that has it and records
 * the window through QPointer; the matching outermost RestoreTopMosts sets the flag again on those
 * still alive.
 */
#include "framework/system/top_most.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace lum {

namespace {

struct TTopMostState {
    int level = 0;
    // What the outermost call lowered; a window closed since is skipped.
    std::vector<QPointer<QWindow>> lowered;
};

TTopMostState& State()
{
    static TTopMostState state;
    return state;
}

}  // namespace

void NormalizeTopMosts()
{
    TTopMostState& state = State();
    // The count rises even when no application exists, so each later restore stays paired with its
    // call.
    if (state.level++ > 0)
        return;
    state.lowered.clear();
    if (!QGuiApplication::instance())
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->flags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        state.lowered.emplace_back(window);
        window->setFlag(Qt::WindowStaysOnTopHint, false);
    }
}

void RestoreTopMosts()
{
    TTopMostState& state = State();
    // A restore at level 0 has no normalize to match and does nothing.
    if (state.level == 0 || --state.level > 0)
        return;
    // The list is taken and emptied before any window is raised again.
    const std::vector<QPointer<QWindow>> lowered = std::move(state.lowered);
    state.lowered.clear();
    for (const QPointer<QWindow>& window : lowered)
        if (window)
            window->setFlag(Qt::WindowStaysOnTopHint, true);
}

int TopMostLevel() { return State().level; }

}  // namespace lum
