// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/outer_planets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sky/outer_planet_table.h"

// The table as make-outer-planet-table wrote it (HOROSKOP_OUTER_PLANET_TABLE, its path, is set
// by sky/CMakeLists.txt), in read-only data, with its length in bytes counted by the assembler.
asm(R"(
    .pushsection .rodata
    .balign 16
    .globl horoskop_outer_planet_table
    .hidden horoskop_outer_planet_table
horoskop_outer_planet_table:
    .incbin ")" HOROSKOP_OUTER_PLANET_TABLE R"("
horoskop_outer_planet_table_end:
    .balign 8
    .globl horoskop_outer_planet_table_bytes
    .hidden horoskop_outer_planet_table_bytes
horoskop_outer_planet_table_bytes:
    .quad horoskop_outer_planet_table_end - horoskop_outer_planet_table
    .popsection
)");

extern "C" const sky::outer_planet_table::Series horoskop_outer_planet_table[];
extern "C" const std::uint64_t horoskop_outer_planet_table_bytes;

namespace sky {

namespace {

namespace table = outer_planet_table;

// sum_k c_k T_k(x) by Clenshaw's recurrence.
double Chebyshev(const table::Series& series, double x) {
    double b1 = 0;
    double b2 = 0;
    for (std::size_t k = series.trailing.size(); k > 0; --k) {
        const double b = 2 * x * b1 - b2 + series.trailing[k - 1];
        b2 = b1;
        b1 = b;
    }
    const double b = 2 * x * b1 - b2 + series.leading[1];
    return x * b - b1 + series.leading[0];
}

}  // namespace

std::optional<std::array<double, 3>> OuterPlanetHeliocentric(OuterPlanet planet,
                                                             double terrestrialJd) {
    // The intervals counted from the table's length as built (kIntervals), so that nothing is
    // read past its end.
    const std::size_t intervals =
        horoskop_outer_planet_table_bytes /
        (sizeof(table::Series) * table::kPlanets * table::kSeriesPerInterval);
    const double days = terrestrialJd - table::kFirstJd;
    if (!(days >= 0 && days < intervals * table::kIntervalDays)) {
        return std::nullopt;
    }
    const auto interval = static_cast<std::size_t>(days / table::kIntervalDays);
    const double x = 2 * (days - interval * table::kIntervalDays) / table::kIntervalDays - 1;
    const table::Series* series =
        horoskop_outer_planet_table +
        (static_cast<std::size_t>(planet) * intervals + interval) * table::kSeriesPerInterval;
    return std::array<double, 3>{Chebyshev(series[0], x), Chebyshev(series[1], x),
                                 Chebyshev(series[2], x)};
}

}  // namespace sky
