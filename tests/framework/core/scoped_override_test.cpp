#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/core/scoped_override.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lum {
namespace {

class TButtonLike : public TComponent {
    LUM_OBJECT(TButtonLike, TComponent)
public:
    using TComponent::TComponent;
    TNotifyEvent OnClick;
};
LUM_REGISTER(TButtonLike)

// A handler that writes its letter when called.
TNotifyEvent Writer(std::string& log, char letter)
{
    return TNotifyEvent::FromFunction([&log, letter](TObject*) { log += letter; });
}

TEST(ScopedOverride, AProgramWideHookComesBackWhenTheScopeEnds)
{
    int hook = 1;
    {
        TScopedOverride outer(hook, 2);
        EXPECT_EQ(hook, 2);
        {
            TScopedOverride inner(hook, 3);
            EXPECT_EQ(hook, 3);
            EXPECT_EQ(inner.Previous(), 2);
        }
        EXPECT_EQ(hook, 2);
    }
    EXPECT_EQ(hook, 1);

    // A hook behind a setter, and one installed later and put back early.
    static std::unique_ptr<int> held = std::make_unique<int>(7);
    const auto setter = [](std::unique_ptr<int> v) { return std::exchange(held, std::move(v)); };
    {
        TScopedOverride<std::unique_ptr<int>> scope(+setter, std::make_unique<int>(8));
        EXPECT_EQ(*held, 8);
    }
    EXPECT_EQ(*held, 7);
    TScopedOverride<int> later;
    EXPECT_FALSE(later.Active());
    later.Install(hook, 5);
    EXPECT_TRUE(later.Active());
    later.Install(hook, 6);
    EXPECT_EQ(later.Previous(), 1) << "a second install puts back the first";
    later.Restore();
    EXPECT_EQ(hook, 1);
    EXPECT_FALSE(later.Active());
}

// Scopes on one event, each writing its letter; the event's first handler
// writes 'o'. The steps: "+x" installs scope x, "-x" ends it, "!" replaces
// the handler from outside (with 'z'), "free" frees the object. A click
// after the steps, then one after every scope has ended.
struct EventCase {
    const char* sentence;
    std::vector<std::string> steps;
    const char* heard;     // "" when the object is gone
    const char* heardAll;  // once every scope has ended
};

TEST(ScopedOverride, AnEventComesBackToItsFirstHandlerWhateverTheOrderTheScopesEnd)
{
    const EventCase cases[] = {
        {"one scope ends", {"+a", "-a"}, "o", "o"},
        {"two scopes end newest first", {"+a", "+b", "-b", "-a"}, "o", "o"},
        {"two scopes end oldest first", {"+a", "+b", "-a", "-b"}, "o", "o"},
        {"the newer scope keeps the event while the older one ends", {"+a", "+b", "-a"}, "b", "o"},
        {"the older scope takes the event back when the newer one ends", {"+a", "+b", "-b"}, "a", "o"},
        {"three scopes end from the middle", {"+a", "+b", "+c", "-b", "-c"}, "a", "o"},
        {"a handler put in from outside stays", {"+a", "!", "-a"}, "z", "z"},
        {"an object freed first is left alone", {"+a", "free", "-a"}, "", ""},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.sentence);
        std::string log;
        auto* button = new TButtonLike(nullptr);
        button->OnClick = Writer(log, 'o');
        std::optional<TScopedOverride<TNotifyEvent>> scopes[3];
        for (const std::string& step : c.steps) {
            if (step == "free") {
                button->Free();
                button = nullptr;
            } else if (step == "!") {
                button->OnClick = Writer(log, 'z');
            } else if (step[0] == '+') {
                scopes[step[1] - 'a'].emplace(button, button->OnClick, Writer(log, step[1]));
            } else {
                scopes[step[1] - 'a'].reset();
            }
        }
        if (button)
            button->OnClick(button);
        EXPECT_EQ(log, c.heard);
        log.clear();
        for (auto& scope : scopes)
            scope.reset();
        if (button) {
            button->OnClick(button);
            button->Free();
        }
        EXPECT_EQ(log, c.heardAll);
    }
}

TEST(ScopedOverride, AnEventScopeCallsThePreviousHandlerThroughPrevious)
{
    std::string log;
    TOwned<TButtonLike> button(new TButtonLike(nullptr));
    button->OnClick = Writer(log, 'o');
    TScopedOverride<TNotifyEvent> scope;
    scope.Install(button.Get(), button->OnClick, TNotifyEvent::FromFunction([&](TObject* sender) {
                      log += 'a';
                      scope.Previous()(sender);
                  }));
    button->OnClick(button.Get());
    EXPECT_EQ(log, "ao");
}

}  // namespace
}  // namespace lum
