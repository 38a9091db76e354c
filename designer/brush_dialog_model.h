// What the brush dialog edits, without its widgets: a sample brush that takes
// the style and colour the user picks; OK copies both into the brush being
// edited. Without a brush nothing is edited and nothing changes.
#pragma once

#include "framework/graphics/graphics_objects.h"

#include <QStringList>

namespace lum {

class TBrushDialogModel {
public:
    // The style list: bsSolid .. bsDiagCross in order.
    static QStringList StyleNames();

    // Shows the brush in the sample; false without one.
    bool Open(TBrush* brush);
    const TBrush& Sample() const { return sample_; }
    // The list's index of the sample's style.
    int StyleIndex() const { return static_cast<int>(sample_.Style()); }

    // A style chosen from the list (an index outside it changes nothing).
    void SetStyleIndex(int index);
    void SetColor(TColor color);
    // The colour button: the colour dialog on the sample's colour.
    bool ChooseColor();
    // The dialog ended: on OK the sample's style and colour go into the
    // brush; true when they did.
    bool Finish(bool ok);

private:
    TBrush* brush_ = nullptr;
    TBrush sample_;
};

}  // namespace lum
