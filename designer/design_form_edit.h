// What the designer's input handling and the design form's editing
// operations share: the keys of the gesture being handled, the drag of the
// selection (handles and the report's mouse capture), and the position hint.
#pragma once

#include "framework/controls/messages.h"

#include <QString>

namespace lum {

class TCustomLumDesignForm;
class TQRPrintable;

// The keys that decide a selection: those latched at the press while the
// designer handles a gesture, else the keyboard's now. Adding is set while
// a rubber band selects (every control joins, as with Shift).
struct TDesignGesture {
    TShiftState shift;
    bool adding = false;
};
TDesignGesture CurrentDesignGesture();

// Makes gesture the current one for a scope.
class TDesignGestureScope {
public:
    explicit TDesignGestureScope(const TDesignGesture& gesture);
    ~TDesignGestureScope();
    TDesignGestureScope(const TDesignGestureScope&) = delete;
    TDesignGestureScope& operator=(const TDesignGestureScope&) = delete;

private:
    const TDesignGesture* previous_;
    TDesignGesture gesture_;
};

// A drag over the report starts: the handles go when at most one control is
// selected (several keep their marks) and the report takes the mouse.
void BeginFormDrag(TCustomLumDesignForm* form);
// It ends: the report lets go; with showHandles a lone selection shows its
// handles again.
void EndFormDrag(TCustomLumDesignForm* form, bool showHandles);

// The position hint of a printable moved by (dx, dy) pixels: its Left and
// Top in the report's unit, e.g. "12.5 MM -- 40.0 MM".
QString PositionHintText(const TQRPrintable* printable, int dx, int dy);
// The widest the hint window gets, and its distance right of the outline.
inline constexpr int kPositionHintWidth = 200;
inline constexpr int kPositionHintGap = 8;

}  // namespace lum
