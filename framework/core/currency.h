// The currency type: a 64-bit integer counting ten-thousandths.
#pragma once

#include <cmath>
#include <cstdint>

namespace lum {

struct Currency {
    int64_t scaled = 0;  // value * 10000

    static Currency FromScaled(int64_t s) { return Currency{s}; }
    // Rounds to the nearest ten-thousandth, ties to even; out-of-range values saturate.
    static Currency FromDouble(double v)
    {
        const double s = std::nearbyint(v * 10000.0);
        if (!(s < 9.2233720368547758e18)) return Currency{INT64_MAX};
        if (!(s > -9.2233720368547758e18)) return Currency{INT64_MIN};
        return Currency{static_cast<int64_t>(s)};
    }
    double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
    friend auto operator<=>(Currency a, Currency b) { return a.scaled <=> b.scaled; }
};

}  // namespace lum
