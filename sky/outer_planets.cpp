// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/outer_planets.h"

#include <cmath>
#include <cstddef>

#include "sky/outer_planet_table.h"

namespace sky {

namespace {

namespace table = outer_planet_table;

// sum_k c_k T_k(x) by Clenshaw's recurrence.
double Chebyshev(const table::Series& series, double x) {
    double b1 = 0;
    double b2 = 0;
    // Highest coefficient first, as each step needs the two before it; trailing[k - 1] is c_(k+1),
    // so c_21 starts.
    for (std::size_t k = series.trailing.size(); k > 0; --k) {
        const double b = 2 * x * b1 - b2 + series.trailing[k - 1];
        b2 = b1;
        b1 = b;
    }
    const double b = 2 * x * b1 - b2 + series.leading[1];
    // The last step takes x, not 2x, because T_1(x) = x.
    return x * b - b1 + series.leading[0];
}

}  // namespace

std::optional<std::array<double, 3>> OuterPlanetHeliocentric(OuterPlanet planet,
                                                             double terrestrialJd) {
    // kTable holds kIntervals intervals of each planet, as the build checks.
    constexpr std::size_t intervals = table::kIntervals;
    const double days = terrestrialJd - table::kFirstJd;
    // Negated so that NaN fails too; the end itself would give interval 1428, one past the
    // planet's last.
    if (!(days >= 0 && days < intervals * table::kIntervalDays)) {
        return std::nullopt;
    }
    const auto interval = static_cast<std::size_t>(days / table::kIntervalDays);
    // Day 1000 is 488 days into interval 1: x = 2 * 488 / 512 - 1 = 0.90625.
    const double x = 2 * (days - interval * table::kIntervalDays) / table::kIntervalDays - 1;
    // The enum's values must follow the table's planet order: Saturn (1), interval 1 starts at
    // series (1428 + 1) * 3 = 4287.
    const table::Series* series =
        table::kTable +
        (static_cast<std::size_t>(planet) * intervals + interval) * table::kSeriesPerInterval;
    return std::array<double, 3>{Chebyshev(series[0], x), Chebyshev(series[1], x),
                                 Chebyshev(series[2], x)};
}

}  // namespace sky
