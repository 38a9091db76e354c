// What the pen dialog edits, without its widgets: a sample pen that takes the
// style, mode, width and colour the user picks; OK copies all four into the
// pen being edited. Without a pen nothing is edited and nothing changes.
#pragma once

#include "framework/graphics/graphics_objects.h"

#include <QStringList>

namespace lum {

class TPenDialogModel {
public:
    // psSolid .. psInsideFrame and pmBlack .. pmNotXor, in order.
    static QStringList StyleNames();
    static QStringList ModeNames();

    // Shows the pen in the sample; false without one.
    bool Open(TPen* pen);
    const TPen& Sample() const { return sample_; }
    int StyleIndex() const { return static_cast<int>(sample_.Style()); }
    int ModeIndex() const { return static_cast<int>(sample_.Mode()); }

    // Choices from the lists (an index outside them changes nothing).
    void SetStyleIndex(int index);
    void SetModeIndex(int index);
    // The width edit; below 0 becomes 0.
    void SetWidth(int width);
    void SetColor(TColor color);
    // The colour button: the colour dialog on the sample's colour.
    bool ChooseColor();
    // The dialog ended: on OK mode, style, width and colour go into the pen;
    // true when they did.
    bool Finish(bool ok);

private:
    TPen* pen_ = nullptr;
    TPen sample_;
};

}  // namespace lum
