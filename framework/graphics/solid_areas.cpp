#include "framework/graphics/solid_areas.h"

#include <algorithm>

namespace lum {

namespace {

bool Inside(const TRect& inner, const TRect& outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
        inner.Bottom <= outer.Bottom;
}

bool Meet(const TRect& a, const TRect& b) { return !a.Intersected(b).IsEmpty(); }

}  // namespace

bool TSolidAreas::Covers(const TRect& r, QRgb color) const
{
    if (r.IsEmpty())
        return false;
    for (const TArea& area : areas_) {
        if (area.color != color || !Inside(r, area.rect))
            continue;
        if (std::none_of(area.drawn.begin(), area.drawn.end(), [&](const TRect& d) { return Meet(d, r); }))
            return true;
    }
    return false;
}

void TSolidAreas::Filled(const TRect& r, QRgb color)
{
    if (r.IsEmpty())
        return;
    // What the fill covers of older areas of another colour is no longer
    // theirs; an older area of its own colour stays as it was.
    for (TArea& area : areas_) {
        if (area.color != color || !Inside(r, area.rect))
            area.drawn.push_back(r);
    }
    // An area the new one covers whole is superseded by it.
    std::erase_if(areas_, [&](const TArea& a) { return a.drawn.size() > kMaxDrawn || Inside(a.rect, r); });
    if (areas_.size() >= kMaxAreas)
        areas_.erase(areas_.begin());
    areas_.push_back(TArea{r, color, {}});
}

void TSolidAreas::Drawn(const TRect& bounds)
{
    for (TArea& area : areas_) {
        if (Meet(area.rect, bounds))
            area.drawn.push_back(bounds);
    }
    std::erase_if(areas_, [](const TArea& a) { return a.drawn.size() > kMaxDrawn; });
}

}  // namespace lum
