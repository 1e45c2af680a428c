// SPDX-License-Identifier: GPL-3.0-or-later
// The ephemeris of one whole chart, as a drawing asks for it: the two Julian days, the seven
// planet azimuth lines with the sidereal time, and the Moon.
#include <benchmark/benchmark.h>

#include "ephemeris/ephemeris.h"

namespace {

// At "Weil der Stadt, D".
constexpr ephemeris::Site kSite{48.75, 8.87, 1};

void ChartEphemeris(benchmark::State& state, ephemeris::BirthMoment birth) {
    for (auto _ : state) {
        const ephemeris::ChartEphemeris chart = ephemeris::ComputeChartEphemeris(birth, kSite);
        benchmark::DoNotOptimize(chart.march21Jd);
        benchmark::DoNotOptimize(chart.siderealHours);
        benchmark::DoNotOptimize(chart.planetLines.data());
        benchmark::DoNotOptimize(chart.moon);
    }
}

BENCHMARK_CAPTURE(ChartEphemeris, default_1571, ephemeris::BirthMoment{1571, 12, 27, 15, 0});
BENCHMARK_CAPTURE(ChartEphemeris, date_2024, ephemeris::BirthMoment{2024, 6, 21, 12, 30});

}  // namespace

BENCHMARK_MAIN();
