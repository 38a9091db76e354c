// What decoding pictures may cost. One picture is at most kMaxPicturePixels;
// the pictures held decoded at one time (all those of a run's report, its
// rich texts and its data-aware images) share a budget of pixels, so many
// large pictures cannot exhaust memory: one past the budget decodes to
// nothing and prints empty, and the run says so once. A long decode asks the
// cancel hook between steps, so a progress window's Cancel reaches it.
#pragma once

#include "framework/graphics/graphic.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace lum {

// Larger pictures are refused before their pixels are allocated.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 25;
// All pictures decoded at one time: 512 MiB of 32-bit pixels.
constexpr int64_t kPicturePixelBudget = int64_t(1) << 27;
// A progressive JPEG needs a few scans per component; thousands only cost time.
constexpr int kMaxJpegScans = 1000;

// A picture the budget has no room for.
LUM_EXCEPTION(EPictureBudget, EInvalidGraphic);

// Pixels held from the budget; they go back when the last holder lets go
// (copies of a picture share its pixels and its charge).
class TPixelCharge {
public:
    explicit TPixelCharge(int64_t pixels) : pixels_(pixels) {}
    ~TPixelCharge();
    TPixelCharge(const TPixelCharge&) = delete;
    TPixelCharge& operator=(const TPixelCharge&) = delete;
    int64_t Pixels() const { return pixels_; }

private:
    int64_t pixels_;
};
using TPixelTicket = std::shared_ptr<const TPixelCharge>;

// Takes width x height pixels from the budget for a picture of kind ("JPEG").
// EInvalidGraphic past kMaxPicturePixels; EPictureBudget when the budget has
// no room, which is counted for PictureBudgetMessage.
TPixelTicket ChargePicturePixels(int64_t width, int64_t height, const QString& kind);
// Pixels held now.
int64_t PicturePixelsHeld();
// Once for the pictures refused since the last call: what the user is told
// ("3 pictures ... print empty"); empty when none was.
QString TakePictureBudgetMessage();

// A budget of another size while it lives (tests, tools); the pixels held
// stay counted.
class TPictureBudgetScope {
public:
    explicit TPictureBudgetScope(int64_t totalPixels);
    ~TPictureBudgetScope();
    TPictureBudgetScope(const TPictureBudgetScope&) = delete;
    TPictureBudgetScope& operator=(const TPictureBudgetScope&) = delete;

private:
    int64_t previous_;
};

// Asked by long decodes between steps; true stops the decode with
// EInvalidGraphic, the picture then prints empty. A run installs one that
// gives waiting messages a turn and answers its Cancel; unset, nothing stops.
using TDecodeCancelled = std::function<bool()>;
TDecodeCancelled& PictureDecodeCancelled();
bool DecodeCancelled();

}  // namespace lum
