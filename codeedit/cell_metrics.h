// The size of the editor's character cell. Every character takes exactly
// one cell; the width is measured on "M", bold when any style is bold, and
// the height italic when any style is italic.
#pragma once

#include "framework/graphics/graphics_objects.h"

namespace lum {

class IceCellMetrics {
public:
    virtual ~IceCellMetrics() = default;
    virtual void Measure(const TFont& font, bool bold, bool italic, int& charWidth, int& charHeight) = 0;
};

// Measures the font with the screen's text metrics.
class TceScreenCellMetrics : public IceCellMetrics {
public:
    void Measure(const TFont& font, bool bold, bool italic, int& charWidth, int& charHeight) override;
};

// The same cell for every font (tests and headless sizing).
class TceFixedCellMetrics : public IceCellMetrics {
public:
    TceFixedCellMetrics(int charWidth, int charHeight) : charWidth_(charWidth), charHeight_(charHeight) {}
    void Measure(const TFont&, bool, bool, int& charWidth, int& charHeight) override
    {
        charWidth = charWidth_;
        charHeight = charHeight_;
    }

private:
    int charWidth_;
    int charHeight_;
};

}  // namespace lum
