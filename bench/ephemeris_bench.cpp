// SPDX-License-Identifier: GPL-3.0-or-later
// The ephemeris of one whole chart, as a drawing asks for it: the two Julian days, the seven
// planet azimuth lines with the sidereal time, and the Moon; and the sky of the date of the
// same chart (--sky): the apparent sidereal time, the Sun, the seven planets and the Moon to
// topocentric azimuth, the mean node, and their wheel angles.
#include <benchmark/benchmark.h>

#include "ephemeris/ephemeris.h"
#include "sky/sky_of_date.h"
#include "sky/wheel_angles.h"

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

void SkyOfDate(benchmark::State& state, ephemeris::BirthMoment birth) {
    const double momentJd = ephemeris::BirthJulianDays(birth, kSite.zone).momentJd;
    // Rounds a few milliseconds apart, as the peer's (bench/ephemeris_peer.cpp) must be.
    int round = 0;
    for (auto _ : state) {
        round = (round + 1) % 1000;
        const auto sky = sky::ComputeSkyOfDate(momentJd + round * 1e-6 / 24,
                                               {kSite.signedLatitude(), kSite.longitude});
        const ephemeris::WheelAngles wheel = sky::WheelAnglesOf(*sky);
        benchmark::DoNotOptimize(wheel);
    }
}

BENCHMARK_CAPTURE(SkyOfDate, default_1571, ephemeris::BirthMoment{1571, 12, 27, 15, 0});
BENCHMARK_CAPTURE(SkyOfDate, date_2024, ephemeris::BirthMoment{2024, 6, 21, 12, 30});

}  // namespace

BENCHMARK_MAIN();
