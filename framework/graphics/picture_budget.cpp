/*
 * Keeps a process-wide count of decoded picture pixels, checks it against a budget that can be
 * swapped, counts the refusals and holds the decode cancel hook. ChargePicturePixels adds a
 * picture's pixels to the count and returns a shared charge; the charge's destructor gives the
 * pixels back when its last holder lets go. TakePictureBudgetMessage reports the refusals and
 * resets their count. TPictureBudgetScope replaces the budget for as long as it lives.
 */
#include "framework/graphics/picture_budget.h"

#include <atomic>

namespace lum {

namespace {

std::atomic<int64_t> held{0};
std::atomic<int64_t> budget{kPicturePixelBudget};
std::atomic<int> refused{0};

}  // namespace

TPixelCharge::~TPixelCharge() { held -= pixels_; }

TPixelTicket ChargePicturePixels(int64_t width, int64_t height, const QString& kind)
{
    // Negative sizes count as zero, so a picture 0 x N or -5 x N charges nothing and is never
    // refused.
    const int64_t pixels = std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0);
    if (pixels > kMaxPicturePixels)
        throw EInvalidGraphic(
            QStringLiteral("Invalid %1 image: too large (%2 x %3 pixels)").arg(kind).arg(width).arg(height));
    // Adding first and checking the new total makes concurrent charges see each other's pixels; a
    // refused charge takes its own pixels back before throwing.
    const int64_t total = held += pixels;
    if (total > budget) {
        held -= pixels;
        ++refused;
        throw EPictureBudget(
            QStringLiteral("%1 image of %2 x %3 pixels is past the picture budget").arg(kind).arg(width).arg(height));
    }
    return std::make_shared<const TPixelCharge>(pixels);
}

int64_t PicturePixelsHeld() { return held; }

QString TakePictureBudgetMessage()
{
    const int count = refused.exchange(0);
    if (count == 0)
        return {};
    return QStringLiteral("%1 picture(s) print empty: the pictures decoded at one time may hold at most %2 pixels")
        .arg(count)
        .arg(budget.load());
}

// The old budget is kept and restored by the destructor, so nested scopes must end in the reverse
// order of their start.
TPictureBudgetScope::TPictureBudgetScope(int64_t totalPixels) : previous_(budget.exchange(totalPixels)) {}

TPictureBudgetScope::~TPictureBudgetScope() { budget = previous_; }

TDecodeCancelled& PictureDecodeCancelled()
{
    static TDecodeCancelled hook;
    return hook;
}

bool DecodeCancelled()
{
    const TDecodeCancelled& hook = PictureDecodeCancelled();
    return hook && hook();
}

}  // namespace lum
