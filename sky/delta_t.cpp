// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/delta_t.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace sky {

namespace {

// One polynomial piece of the model: for years below endYear, Delta T is the polynomial with
// these coefficients (seconds) in (year - originYear) / unitYears.
struct Piece {
    double endYear;
    double originYear;
    double unitYears;
    std::array<double, 8> coefficients;  // of t^0 to t^7
};

// Espenak and Meeus (2006), their pieces from 500 BC to the first measured year in order (the
// last of them published to 1961). Before them the long-term parabola.
constexpr std::array<Piece, 9> kPieces{{
    {500,
     0,
     100,
     {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521, 0}},
    {1600,
     1000,
     100,
     {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073, 0}},
    {1700, 1600, 1, {120, -0.9808, -0.01532, 1.0 / 7129, 0, 0, 0, 0}},
    {1800, 1700, 1, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000, 0, 0, 0}},
    {1860,
     1800,
     1,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1900, 1860, 1, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174, 0, 0}},
    {1920, 1900, 1, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0, 0, 0}},
    {1941, 1920, 1, {21.20, 0.84493, -0.076100, 0.0020936, 0, 0, 0, 0}},
    {1955, 1950, 1, {29.07, 0.407, -1.0 / 233, 1.0 / 2547, 0, 0, 0, 0}},
}};

// TT - UT1 on 1 January of the years 1955 to 2026, seconds, as the US Naval Observatory
// publishes them for the IERS: to 1972 its table of historic values ("historic_deltat.data",
// half-yearly), from 1973 its monthly values ("deltat.data", maia.usno.navy.mil/ser7/), here
// as carried to April 2024 by pyTMD's pyTMD/data/merged_deltat.data and from the USNO's file
// for 2025 and 2026.
constexpr double kFirstMeasuredYear = 1955;
constexpr std::array<double, 72> kMeasured{
    31.07,   31.349,  31.677,  32.166,  32.671,  33.15,   33.584,  33.992,  34.466,
    35.03,   35.738,  36.546,  37.429,  38.291,  39.204,  40.182,  41.17,   42.227,
    43.373,  44.4841, 45.4761, 46.4567, 47.5214, 48.5344, 49.5861, 50.5387, 51.3808,
    52.1668, 52.9565, 53.7882, 54.3427, 54.8713, 55.3222, 55.8197, 56.3,    56.8553,
    57.5653, 58.3092, 59.1218, 59.9845, 60.7853, 61.6287, 62.295,  62.9659, 63.4673,
    63.8285, 64.0908, 64.2998, 64.4734, 64.5736, 64.6877, 64.8452, 65.1464, 65.4573,
    65.7768, 66.0699, 66.3246, 66.603,  66.9069, 67.281,  67.6439, 68.1025, 68.5928,
    68.9677, 69.2202, 69.3613, 69.3594, 69.2945, 69.2038, 69.1752, 69.1377, 69.1099,
};
constexpr double kLastMeasuredYear = kFirstMeasuredYear + kMeasured.size() - 1;

// Espenak and Meeus's outlook from 2050: the long-term parabola, less a linear term that
// vanishes at 2150, and its value and slope (seconds per year) where it begins.
constexpr double kOutlookYear = 2050;
constexpr double kOutlookEndYear = 2150;
constexpr double kOutlookLinearSecondsPerYear = 0.5628;

constexpr double LongTermParabola(double year) {
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u;
}

constexpr double Outlook(double year) {
    return LongTermParabola(year) - kOutlookLinearSecondsPerYear * (kOutlookEndYear - year);
}

constexpr double kOutlookSlope = 64 * (kOutlookYear - 1820) / 10000 + kOutlookLinearSecondsPerYear;

// The cubic from the last measured year to the outlook (Hermite's): the last value with the
// slope of the last measured year, and the outlook's value and slope at its start.
constexpr Piece Continuation() {
    const double h = kOutlookYear - kLastMeasuredYear;
    const double v0 = kMeasured[kMeasured.size() - 1];
    const double s0 = v0 - kMeasured[kMeasured.size() - 2];
    const double rise = Outlook(kOutlookYear) - v0;
    return {kOutlookYear,
            kLastMeasuredYear,
            1,
            {v0, s0, 3 * rise / (h * h) - (2 * s0 + kOutlookSlope) / h,
             -2 * rise / (h * h * h) + (s0 + kOutlookSlope) / (h * h), 0, 0, 0, 0}};
}
constexpr Piece kContinuation = Continuation();

double Polynomial(const Piece& piece, double year) {
    const double t = (year - piece.originYear) / piece.unitYears;
    double sum = 0;
    for (std::size_t n = piece.coefficients.size(); n-- > 0;) {
        sum = sum * t + piece.coefficients[n];
    }
    return sum;
}

double Measured(double year) {
    const double position = year - kFirstMeasuredYear;
    const auto before = static_cast<std::size_t>(position);
    const double fraction = position - before;
    return kMeasured[before] + fraction * (kMeasured[before + 1] - kMeasured[before]);
}

}  // namespace

double DecimalYear(double julianDay) {
    return 2000 + (julianDay - 2451545.0) / 365.25;
}

double DeltaTSeconds(double year) {
    if (year >= -500 && year < kFirstMeasuredYear) {
        for (const Piece& piece : kPieces) {
            if (year < piece.endYear) {
                return Polynomial(piece, year);
            }
        }
    }
    if (year >= kFirstMeasuredYear && year < kLastMeasuredYear) {
        return Measured(year);
    }
    if (year >= kLastMeasuredYear && year < kOutlookYear) {
        return Polynomial(kContinuation, year);
    }
    if (year >= kOutlookYear && year < kOutlookEndYear) {
        return Outlook(year);
    }
    return LongTermParabola(year);
}

}  // namespace sky
