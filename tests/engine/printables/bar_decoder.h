// Reads POSTNET digits and facing identification marks back from bars
// (rectangles in device pixels), for the symbologies no installed decoder
// reads. POSTNET digits come from the published bar weights 7, 4, 2, 1, 0
// (two full bars a digit; 7 + 4 is 0), marks from their bar positions at
// one-sixteenth-inch steps.
#pragma once

#include "framework/graphics/geometry.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace lum::bartest {

inline std::vector<TRect> SortedByLeft(std::vector<TRect> bars)
{
    std::sort(bars.begin(), bars.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
    return bars;
}

// The digits between the frame bars with the check digit checked; none when
// the bars are no POSTNET (uneven pitch, mixed baselines, bad digits).
inline std::optional<QString> DecodePostnet(const std::vector<TRect>& unsorted)
{
    const std::vector<TRect> bars = SortedByLeft(unsorted);
    if (bars.size() < 7 || (bars.size() - 2) % 5)
        return std::nullopt;
    int full = 0;
    for (const TRect& b : bars)
        full = std::max(full, b.Height());
    const int pitch = bars[1].Left - bars[0].Left;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (bars[i].Bottom != bars[0].Bottom || (i && bars[i].Left - bars[i - 1].Left != pitch))
            return std::nullopt;
    }
    if (bars.front().Height() != full || bars.back().Height() != full)
        return std::nullopt;
    static const int kWeights[] = {7, 4, 2, 1, 0};
    QString digits;
    int sum = 0;
    for (size_t d = 1; d + 1 < bars.size(); d += 5) {
        int value = 0;
        int count = 0;
        for (size_t i = 0; i < 5; ++i) {
            if (bars[d + i].Height() == full) {
                value += kWeights[i];
                ++count;
            }
        }
        if (count != 2)
            return std::nullopt;
        if (value == 11)
            value = 0;
        sum += value;
        digits += QChar(u'0' + value);
    }
    if (sum % 10)
        return std::nullopt;
    return digits;
}

// 'A', 'B' or 'C', or none.
inline std::optional<char> DecodeFim(const std::vector<TRect>& unsorted)
{
    const std::vector<TRect> bars = SortedByLeft(unsorted);
    if (bars.empty())
        return std::nullopt;
    // Bars one step wide on every other step: positions from the first.
    const int step = 2 * bars.front().Width();
    if (step <= 0)
        return std::nullopt;
    QString pattern(9, QLatin1Char('0'));
    for (const TRect& b : bars) {
        const int offset = b.Left - bars.front().Left;
        if (offset % step || offset / step > 8)
            return std::nullopt;
        pattern[offset / step] = QLatin1Char('1');
    }
    if (pattern == QLatin1String("110010011"))
        return 'A';
    if (pattern == QLatin1String("101101101"))
        return 'B';
    if (pattern == QLatin1String("110101011"))
        return 'C';
    return std::nullopt;
}

}  // namespace lum::bartest
