// TSolidAreas: the parts of a page a painter canvas knows to be one solid
// colour, so that a fill which would paint such a part again in the same
// colour can be left out. A report fills each band and then each text's box
// in the band's colour; on a printer or PDF writer every fill costs a state
// change and page content, while leaving it out changes no pixel.
//
// An area is what a solid fill painted; what is drawn into it afterwards is
// kept as its drawn rectangles, and a fill is left out only where none of
// them reaches. Callers report every drawing by bounds that hold all of its
// ink; when in doubt they forget everything.
#pragma once

#include "framework/graphics/geometry.h"

#include <QRgb>

#include <vector>

namespace lum {

class TSolidAreas {
public:
    // True when all of r is known to have the colour already.
    bool Covers(const TRect& r, QRgb color) const;
    // r (already clipped) was filled with one opaque colour.
    void Filled(const TRect& r, QRgb color);
    // Something was drawn within bounds.
    void Drawn(const TRect& bounds);
    // Nothing is known any more (the painter was lent out, a new page).
    void Forget() { areas_.clear(); }
    bool Empty() const { return areas_.empty(); }

private:
    struct TArea {
        TRect rect;
        QRgb color = 0;
        std::vector<TRect> drawn;
    };
    // A few recent areas (a page's bands follow each other), each with
    // some drawing in it; past that an area is no longer worth keeping.
    static constexpr size_t kMaxAreas = 8;
    static constexpr size_t kMaxDrawn = 32;

    std::vector<TArea> areas_;  // the most recent last
};

}  // namespace lum
