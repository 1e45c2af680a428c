// SPDX-License-Identifier: GPL-3.0-or-later
#include "oppositions.h"

namespace chart {

// Compares each pair of angles once and collects a line for those near 180 degrees apart; the
// angles must be in degrees and ordered like kChartBodies, as one index picks both.
std::vector<Opposition> FindOppositions(
    const std::array<double, ephemeris::kListedBodyCount>& angles, const ChartGeometry& g) {
    const auto end = [&](std::size_t n) {
        const int number = ephemeris::ListNumber(ephemeris::kChartBodies[n].body);
        return g.at(angles[n], g.Ri - 8 * number - 20);
    };
    std::vector<Opposition> oppositions;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        for (std::size_t k = i + 1; k < angles.size(); ++k) {
            double d = angles[i] - angles[k];
            if (d > 360) {
                d -= 360;
            }
            // Angles 10 and 195 give -185, then 175, which passes; the window is symmetric about
            // 180, so swapping the pair changes nothing.
            if (d < 0) {
                d += 360;
            }
            if (d > 170 && d < 190) {
                oppositions.push_back({ephemeris::kChartBodies[i].body,
                                       ephemeris::kChartBodies[k].body, end(i), end(k)});
            }
        }
    }
    return oppositions;
}

}  // namespace chart
