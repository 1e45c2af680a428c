// SPDX-License-Identifier: GPL-3.0-or-later
// The peer of the chart's ephemeris: Swiss Ephemeris with its built-in Moshier theory doing
// the same work for one chart, the sidereal time, the seven planets Mercury to Neptune and
// the Moon to apparent right ascension and declination and on to azimuth, and the mean
// lunar node; for the sky of the date also the Sun, and the places seen from the site. Built only
// where libswe is installed; it is linked into this benchmark alone.
#include <benchmark/benchmark.h>

#include <swephexp.h>

#include <array>
#include <cstdint>

namespace {

struct Chart {
    std::int32_t year, month, day, hour, minute;
};

constexpr double kLatitude = 48.75;  // "Weil der Stadt, D"
constexpr double kLongitude = 8.87;
constexpr double kZoneHours = 1;

// The classic chart's work, or with skyOfDate the sky of the date's: the Sun's apparent
// longitude as well, and the planets and the Moon seen from the place (topocentric).
void SwissEphemeris(benchmark::State& state, Chart chart, bool skyOfDate) {
    // The Julian calendar up to 4 October 1582, as the chart's calendar has it.
    const bool julian = chart.year < 1582 || (chart.year == 1582 && chart.month < 10) ||
                        (chart.year == 1582 && chart.month == 10 && chart.day <= 4);
    std::array<double, 3> site{kLongitude, kLatitude, 0};
    swe_set_topo(site[0], site[1], site[2]);
    const int flags = SEFLG_MOSEPH | SEFLG_EQUATORIAL | (skyOfDate ? SEFLG_TOPOCTR : 0);
    char error[AS_MAXCH];
    // Swiss Ephemeris keeps the last results of each body and returns them when asked for the
    // same moment again; the chart keeps nothing. Each round therefore asks for a moment
    // 3.6 ms after the last one, starting over after a thousand rounds.
    int round = 0;
    for (auto _ : state) {
        round = (round + 1) % 1000;
        const double universalHours = chart.hour + chart.minute / 60.0 - kZoneHours + round * 1e-6;
        const double momentJd = swe_julday(chart.year, chart.month, chart.day, universalHours,
                                           julian ? SE_JUL_CAL : SE_GREG_CAL);
        const double siderealHours = swe_sidtime(momentJd) + kLongitude / 15;
        benchmark::DoNotOptimize(siderealHours);
        if (skyOfDate) {
            double sun[6];
            swe_calc_ut(momentJd, SE_SUN, SEFLG_MOSEPH, sun, error);
            benchmark::DoNotOptimize(sun[0]);
        }
        for (const int body : {SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,
                               SE_NEPTUNE, SE_MOON}) {
            double equatorial[6];
            swe_calc_ut(momentJd, body, flags, equatorial, error);
            double horizontal[3];
            swe_azalt(momentJd, SE_EQU2HOR, site.data(), 0, 0, equatorial, horizontal);
            benchmark::DoNotOptimize(horizontal[0]);
        }
        double node[6];
        swe_calc_ut(momentJd, SE_MEAN_NODE, SEFLG_MOSEPH, node, error);
        benchmark::DoNotOptimize(node[0]);
    }
}

void SwissEphemerisMoshier(benchmark::State& state, Chart chart) {
    SwissEphemeris(state, chart, false);
}

void SwissEphemerisSkyOfDate(benchmark::State& state, Chart chart) {
    SwissEphemeris(state, chart, true);
}

BENCHMARK_CAPTURE(SwissEphemerisMoshier, default_1571, Chart{1571, 12, 27, 15, 0});
BENCHMARK_CAPTURE(SwissEphemerisMoshier, date_2024, Chart{2024, 6, 21, 12, 30});
BENCHMARK_CAPTURE(SwissEphemerisSkyOfDate, default_1571, Chart{1571, 12, 27, 15, 0});
BENCHMARK_CAPTURE(SwissEphemerisSkyOfDate, date_2024, Chart{2024, 6, 21, 12, 30});

}  // namespace
