#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "ephemeris/planet_position.h"

namespace {

// One harmonic k S of a series: the coefficients of sin k S and cos k S.
struct Harmonic {
    double sinCoefficient;
    double cosCoefficient;
};

// A correction series: constant + Σ (a_k sin k S + b_k cos k S), k = 1 .. 11.
struct PerturbationSeries {
    double constant;
    std::array<Harmonic, 11> harmonics;
};

struct PlanetSeries {
    std::string_view name;
    PerturbationSeries longitudeArcminutes;
    PerturbationSeries radiusMilliAu;
};

// Periodic corrections of the outer planets' mean orbits in S = π (JD - 2438000.5) / 9600
// (fundamental period 19200 days from 1962 December 2.0): longitude in minutes of arc, radius
// in thousandths of an AU.
// clang-format off
constexpr std::array<PlanetSeries, 4> kSeries{{
//                const     S            2S           3S           4S           5S           6S           7S           8S           9S           10S          11S
    {"Jupiter",
     {  3.0,  {{{  5.3, -0.3}, { 1.2, -1.5}, {-1.0,  0.0}, { 0.0, -1.8}, {-1.9,  3.0}, { 0.4, -1.3}, { 0.0, -0.4}, { 0.0,  0.2}, {-0.2,  0.0}, { 0.2,  0.0}, { 0.0,  0.0}}}},
     {  0.2,  {{{  0.0, -0.6}, {-0.3, -0.5}, { 0.2,  0.6}, {-1.0, -1.1}, { 2.6,  1.6}, {-1.1, -0.4}, {-0.3,  0.2}, { 0.2,  0.0}, { 0.0,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}}}}},
    {"Saturn",
     { -8.4,  {{{-14.0, -2.5}, { 6.2, -1.2}, { 0.8,  0.4}, {-0.2,  0.0}, { 0.0, -0.3}, {-0.2,  0.4}, { 0.0,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}}}},
     {-14.0,  {{{ -2.7, 10.6}, {-4.0,-14.1}, { 3.7,  4.0}, { 0.2,  0.5}, {-0.7,  0.0}, { 0.8,  0.4}, { 0.0,  0.0}, {-0.4,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, {-0.2,  0.0}}}}},
    {"Uranus",
     {-46.5,  {{{  6.7, -3.1}, { 1.9, -0.8}, { 0.9, -0.3}, {-0.6,  0.4}, {-0.2,  0.3}, {-0.2,  0.3}, {-0.2,  0.3}, {-0.2,  0.3}, { 0.0,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}}}},
     {-13.9,  {{{-11.2,-11.4}, {-3.0,  3.0}, { 0.2,  3.0}, {-1.4, -2.7}, { 0.9,  0.0}, { 0.8,  0.0}, { 0.5, -0.4}, { 0.3, -0.5}, { 0.0, -0.3}, { 0.0, -0.2}, { 0.0,  0.0}}}}},
    {"Neptun",
     { 32.4,  {{{ -2.4,  0.5}, {-0.6,  0.3}, {-0.2,  0.2}, {-0.4,  0.4}, { 0.0,  0.2}, {-0.2,  0.2}, { 0.0,  0.0}, {-0.2,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}}}},
     {-55.9,  {{{ -0.2,  1.4}, { 0.4,  2.9}, { 0.3,  1.0}, {-2.2, -3.3}, { 0.8,  0.8}, { 0.4,  0.3}, { 0.2,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}}}}},
}};
// clang-format on

// sin k S and cos k S for k = 1 .. 11, shared by a planet's two series.
struct Harmonics {
    std::array<double, 11> sines;
    std::array<double, 11> cosines;
};

Harmonics EvaluateHarmonics(double s) {
    Harmonics h{};
    for (std::size_t k = 0; k < h.sines.size(); ++k) {
        const double angle = static_cast<double>(k + 1) * s;
        h.sines[k] = std::sin(angle);
        h.cosines[k] = std::cos(angle);
    }
    return h;
}

// Sums the series in its written order, sin before cos at each multiple; absent terms are
// skipped rather than added as zeros.
double Evaluate(const PerturbationSeries& series, const Harmonics& h) {
    double sum = series.constant;
    for (std::size_t k = 0; k < series.harmonics.size(); ++k) {
        const Harmonic& term = series.harmonics[k];
        if (term.sinCoefficient != 0) {
            sum += term.sinCoefficient * h.sines[k];
        }
        if (term.cosCoefficient != 0) {
            sum += term.cosCoefficient * h.cosines[k];
        }
    }
    return sum;
}

}  // namespace

void PlanetPerturbations(const std::string& name, double jd, double& radiusCorrection,
                         double& longitudeCorrection) {
    for (const PlanetSeries& planet : kSeries) {
        if (name == planet.name) {
            const Harmonics h = EvaluateHarmonics(std::numbers::pi * (jd - 2438000.5) / 9600);
            radiusCorrection = Evaluate(planet.radiusMilliAu, h);
            longitudeCorrection = Evaluate(planet.longitudeArcminutes, h);
            return;
        }
    }
}
