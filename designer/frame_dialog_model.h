// What the frame dialog edits, without its widgets: which sides of a
// control's frame are drawn, as flags (1 top, 2 bottom, 4 left, 8 right),
// and the line width. A side button flips its sides and ends the dialog
// with OK; the width only counts as changed. The frame is written when the
// dialog ends with OK or after a width change, however it was closed.
#pragma once

#include <QString>

#include <array>

namespace lum {

class TQRFrame;

class TFrameDialogModel {
public:
    static constexpr int kWidth = 135;
    static constexpr int kHeight = 76;
    static constexpr int kMinWidth = 0;
    static constexpr int kMaxWidth = 20;
    static constexpr int kAllSides = 15;

    // A side button: its name (also its glyph's), the sides it stands for
    // and the text of its hint.
    struct TButton {
        const char* name;
        int tag;
        int hintId;
    };
    static const std::array<TButton, 6>& Buttons();

    // Reads the frame's sides and width; false (nothing to edit) without one.
    bool Open(TQRFrame* frame);
    int Flags() const { return flags_; }
    // A button is down when every side of its tag is drawn.
    bool IsDown(int tag) const { return (flags_ & tag) == tag; }
    int Width() const { return width_; }
    bool WidthChanged() const { return widthChanged_; }

    // A side button: the flags flip its sides (0 clears them all); the
    // dialog then ends with OK.
    void Press(int tag);
    // The width edit, clamped to 0..20.
    void SetWidth(int width);
    // The dialog ended (ok: with OK): writes sides and width when ok or the
    // width changed and tells whether the frame changed.
    bool Finish(bool ok);

private:
    TQRFrame* frame_ = nullptr;
    int flags_ = 0;
    int width_ = 1;
    bool widthChanged_ = false;
};

}  // namespace lum
