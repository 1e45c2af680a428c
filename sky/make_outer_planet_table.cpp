// SPDX-License-Identifier: GPL-3.0-or-later
// Computes the table of Jupiter, Saturn and Uranus (sky/outer_planet_table.h) from libnova's
// VSOP87 and writes it as a C++ source file, kTable, to the file named on the command line:
// every coefficient a hexadecimal floating literal, exact and independent of any machine's byte
// order. Run at build time only: the programs read the table and never call libnova, whose
// functions keep their last result in unlocked statics (one set per planet, so one thread per
// planet is safe here).
#include <libnova/jupiter.h>
#include <libnova/saturn.h>
#include <libnova/uranus.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "sky/outer_planet_table.h"

namespace {

namespace table = sky::outer_planet_table;
using Position = std::array<double, 3>;

using HelioFunction = void (*)(double, ln_helio_posn*);
constexpr std::array<HelioFunction, table::kPlanets> kHelio{
    ln_get_jupiter_helio_coords, ln_get_saturn_helio_coords, ln_get_uranus_helio_coords};

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// The mean obliquity of J2000.0 in the FK5 system (IAU 1976), radians.
constexpr double kObliquity = 84381.448 / 3600 * kRadiansPerDegree;

// libnova's heliocentric place (degrees and AU, ecliptic of J2000.0, FK5) as rectangular
// coordinates on the mean equator of J2000.0, AU.
Position Equatorial(HelioFunction helio, double terrestrialJd) {
    ln_helio_posn p{};
    helio(terrestrialJd, &p);
    const double l = p.L * kRadiansPerDegree;
    const double b = p.B * kRadiansPerDegree;
    const double x = p.R * std::cos(b) * std::cos(l);
    const double y = p.R * std::cos(b) * std::sin(l);
    const double z = p.R * std::sin(b);
    return {x, std::cos(kObliquity) * y - std::sin(kObliquity) * z,
            std::sin(kObliquity) * y + std::cos(kObliquity) * z};
}

// One planet's part of the table: per interval, per coordinate, the Chebyshev coefficients
// c_k = (2 - [k = 0]) / n * sum_j f(x_j) T_k(x_j) at the nodes x_j = cos(pi (j + 1/2) / n),
// the interpolating series sum_k c_k T_k(x).
void Fit(HelioFunction helio, table::Series* out) {
    constexpr std::size_t n = table::kCoefficients;
    for (std::size_t interval = 0; interval < table::kIntervals; ++interval) {
        const double start = table::kFirstJd + interval * table::kIntervalDays;
        std::array<Position, n> atNode{};
        for (std::size_t j = 0; j < n; ++j) {
            const double x = std::cos(std::numbers::pi * (j + 0.5) / n);
            atNode[j] = Equatorial(helio, start + (x + 1) / 2 * table::kIntervalDays);
        }
        for (std::size_t c = 0; c < table::kCoordinates; ++c) {
            table::Series& series = *out++;
            for (std::size_t k = 0; k < n; ++k) {
                double sum = 0;
                for (std::size_t j = 0; j < n; ++j) {
                    sum += atNode[j][c] * std::cos(std::numbers::pi * k * (j + 0.5) / n);
                }
                const double coefficient = sum * (k == 0 ? 1.0 : 2.0) / n;
                if (k < series.leading.size()) {
                    series.leading[k] = coefficient;
                } else {
                    series.trailing[k - series.leading.size()] = static_cast<float>(coefficient);
                }
            }
        }
    }
}

// One coefficient as a hexadecimal floating literal, exact; false for a value no literal
// gives (a fit gone wrong).
bool WriteLiteral(std::FILE* file, double value, const char* suffix) {
    return std::isfinite(value) && std::fprintf(file, "%a%s", value, suffix) > 0;
}

bool WriteTable(std::FILE* file, const std::vector<table::Series>& values) {
    bool written = std::fputs(
                       "// Written by make-outer-planet-table (sky/make_outer_planet_table.cpp)"
                       " at build time.\n"
                       "#include <iterator>\n\n"
                       "#include \"sky/outer_planet_table.h\"\n\n"
                       "namespace sky::outer_planet_table {\n\n"
                       "const Series kTable[] = {\n",
                       file) >= 0;
    for (const table::Series& series : values) {
        written = written && std::fputs("{{", file) >= 0;
        for (std::size_t k = 0; k < series.leading.size(); ++k) {
            written = written && WriteLiteral(file, series.leading[k],
                                              k + 1 < series.leading.size() ? ", " : "}, {");
        }
        for (std::size_t k = 0; k < series.trailing.size(); ++k) {
            written = written && WriteLiteral(file, series.trailing[k],
                                              k + 1 < series.trailing.size() ? "f, " : "f}},\n");
        }
    }
    return written && std::fputs(
                          "};\n\n"
                          "static_assert(std::size(kTable) == kSeries);\n\n"
                          "}  // namespace sky::outer_planet_table\n",
                          file) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-outer-planet-table OUTPUT\n");
        return 2;
    }
    constexpr std::size_t perPlanet = table::kIntervals * table::kSeriesPerInterval;
    std::vector<table::Series> values(table::kSeries);
    {
        std::vector<std::jthread> threads;
        for (std::size_t planet = 0; planet < table::kPlanets; ++planet) {
            threads.emplace_back(Fit, kHelio[planet], values.data() + planet * perPlanet);
        }
    }

    // Written beside the target and renamed over it, so that an interrupted build leaves no
    // half table behind.
    const std::filesystem::path target = argv[1];
    const std::filesystem::path temporary = target.string() + ".new";
    {
        std::FILE* file = std::fopen(temporary.c_str(), "w");
        bool written = file != nullptr && WriteTable(file, values);
        if (file != nullptr) {
            written = std::fclose(file) == 0 && written;
        }
        if (!written) {
            std::fprintf(stderr, "make-outer-planet-table: cannot write %s\n", temporary.c_str());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "make-outer-planet-table: cannot write %s: %s\n", target.c_str(),
                     error.message().c_str());
        std::filesystem::remove(temporary, error);
        return 1;
    }
    return 0;
}
