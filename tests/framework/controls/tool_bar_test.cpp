// The tool bar: a button's left decides its place among the others, the
// visible ones are packed from 0, buttons take the bar's button size (a
// separator keeps its width), draw their glyph from the bar's image source
// and forget a freed one.
#include "framework/controls/tool_bar.h"
#include "framework/graphics/painter_canvas.h"

#include <gtest/gtest.h>

namespace lum {

namespace {

// An image source that records what it was asked to draw.
class TFakeImages : public TComponent, public IToolImages {
    LUM_OBJECT(TFakeImages, TComponent)
public:
    explicit TFakeImages(TComponent* owner) : TComponent(owner) {}
    int ImageCount() const override { return 10; }
    int ImageWidth() const override { return 16; }
    int ImageHeight() const override { return 15; }
    void DrawImage(TCanvas&, int x, int y, int index, bool enabled) const override
    {
        drawn.push_back({x, y, index, enabled});
    }
    struct Drawn {
        int x, y, index;
        bool enabled;
        bool operator==(const Drawn&) const = default;
    };
    mutable std::vector<Drawn> drawn;
};

}  // namespace

LUM_REGISTER(TFakeImages)

namespace {

TEST(ToolBar, ALeftDecidesTheButtonsPlaceAndTheBarPacksThem)
{
    TComponent owner(nullptr);
    auto* bar = new TToolBar(&owner);
    bar->SetButtonWidth(25);
    bar->SetButtonHeight(20);
    const auto add = [&](int left, bool separator) {
        auto* b = new TToolButton(&owner);
        if (separator) {
            b->SetStyle(tbsSeparator);
            b->SetWidth(4);
        }
        b->SetLeft(left);
        b->SetParent(bar);
        return b;
    };
    TToolButton* c = add(60, false);
    TToolButton* a = add(0, false);  // left of c's centre: before it
    EXPECT_EQ(bar->Buttons(), (std::vector<TToolButton*>{a, c}));
    TToolButton* s = add(26 + 12, true);  // past a's centre, before c's: between them
    EXPECT_EQ(bar->Buttons(), (std::vector<TToolButton*>{a, s, c}));
    EXPECT_EQ(a->BoundsRect(), Bounds(0, 0, 25, 20));
    EXPECT_EQ(s->BoundsRect(), Bounds(25, 0, 4, 20));
    EXPECT_EQ(c->BoundsRect(), Bounds(29, 0, 25, 20));
    s->Hide();
    EXPECT_EQ(c->Left(), 25) << "a hidden button leaves no gap";
    s->Show();
    bar->SetButtonHeight(12);
    EXPECT_EQ(c->Height(), 12);
    EXPECT_EQ(s->Width(), 4);
    bar->SetButtonHeight(0);
    EXPECT_EQ(bar->ButtonHeight(), 1) << "clamped";
    EXPECT_EQ(a->Owner(), &owner) << "buttons belong to their creator, not to the bar";
}

TEST(ToolBar, AButtonDrawsItsGlyphCentredFromTheBarsImages)
{
    TComponent owner(nullptr);
    auto* bar = new TToolBar(&owner);
    auto* images = new TFakeImages(&owner);
    bar->SetImages(images);
    auto* b = new TToolButton(&owner);
    b->SetParent(bar);
    b->SetImageIndex(4);
    TImageCanvas canvas(23, 22);
    b->Paint(canvas);
    b->SetEnabled(false);
    b->Paint(canvas);
    b->SetImageIndex(12);  // past the list: nothing
    b->Paint(canvas);
    EXPECT_EQ(images->drawn, (std::vector<TFakeImages::Drawn>{{3, 3, 4, true}, {3, 3, 4, false}}));

    images->Free();
    EXPECT_EQ(bar->Images(), nullptr);
    EXPECT_EQ(bar->ImageSource(), nullptr);
    b->SetImageIndex(4);
    b->Paint(canvas);  // no images: no crash
}

TEST(ToolBar, AClickRunsTheButtonsHandler)
{
    TComponent owner(nullptr);
    auto* bar = new TToolBar(&owner);
    auto* b = new TToolButton(&owner);
    b->SetParent(bar);
    int clicks = 0;
    b->OnClick = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, b);
        ++clicks;
    });
    b->Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lum
