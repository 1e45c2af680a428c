// The ephemeris of one whole chart, as a drawing asks for it: the two Julian days, the seven
// planet azimuth lines with the sidereal time, and the Moon.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.h"

namespace {

struct Chart {
    std::int32_t year, month, day, hour, minute;
};

void ChartEphemeris(benchmark::State& state, Chart chart) {
    SiteLatitude = 48.75;
    SiteLongitude = 8.87;
    SiteTimeZone = 1;
    std::vector<std::string> lines;
    lines.reserve(7);
    for (auto _ : state) {
        lines.clear();
        const double dateJd = JulianDay(chart.year, chart.month, chart.day);
        const double march21Jd = JulianDay(chart.year, 3, 21);
        const double momentJd = dateJd + chart.hour / 24.0 + chart.minute / 1440.0;
        const double sidereal =
            ListPlanetAzimuths(lines, momentJd, chart.hour + chart.minute / 60.0, dateJd,
                               SiteLatitude, SiteLongitude, SiteTimeZone);
        double ra = 0, dec = 0, fraction = 0, distanceKm = 0, node = 0, perigee = 0, longitude = 0;
        MoonPosition(momentJd, ra, dec, fraction, distanceKm, node, perigee, longitude);
        benchmark::DoNotOptimize(march21Jd);
        benchmark::DoNotOptimize(sidereal);
        benchmark::DoNotOptimize(lines.data());
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
        benchmark::DoNotOptimize(node);
    }
}

BENCHMARK_CAPTURE(ChartEphemeris, default_1571, Chart{1571, 12, 27, 15, 0});
BENCHMARK_CAPTURE(ChartEphemeris, date_2024, Chart{2024, 6, 21, 12, 30});

}  // namespace

BENCHMARK_MAIN();
