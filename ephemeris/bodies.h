// SPDX-License-Identifier: GPL-3.0-or-later
// The bodies of the ephemeris and their table: for each body its German name, the one the
// named functions take, its mean orbit, the periodic corrections of that orbit and the terms
// of its magnitude.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ephemeris {

enum class Body { Erde, Merkur, Venus, Mars, Jupiter, Saturn, Uranus, Neptun };

// The seven planets in planet order.
inline constexpr std::array<Body, 7> kPlanets{
    Body::Merkur, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn, Body::Uranus, Body::Neptun};

// A planet's position in kPlanets, and so in every array of the seven planets.
constexpr std::size_t PlanetIndex(Body planet) {
    return static_cast<std::size_t>(planet) - static_cast<std::size_t>(Body::Merkur);
}
static_assert([] {
    for (std::size_t k = 0; k < kPlanets.size(); ++k) {
        if (PlanetIndex(kPlanets[k]) != k) {
            return false;
        }
    }
    return true;
}());

// Mean elements for J2000.0 with their rates per Julian century. For the inner bodies the
// mean-anomaly rate is split into whole revolutions and the remainder, evaluated as
// (revolutions × T + constant) + remainder × T; the outer bodies have no revolutions.
struct OrbitRow {
    double a;                         // semi-major axis, AU
    double e0, e1;                    // eccentricity
    double i0, i1;                    // inclination, degrees
    double node0, node1;              // longitude of the ascending node, degrees
    double perihelion0, perihelion1;  // longitude of perihelion, degrees
    double meanAnomaly0, meanAnomalyRevolutions, meanAnomalyRate;  // degrees
    double D0;  // apparent diameter at 1 AU, arcseconds
};

// One harmonic k S of a correction series: the coefficients of sin k S and cos k S.
struct Harmonic {
    double sinCoefficient;
    double cosCoefficient;
};

// A correction series: constant + Σ (a_k sin k S + b_k cos k S), k = 1 .. 11.
struct PerturbationSeries {
    double constant;
    std::array<Harmonic, 11> harmonics;
};

// The corrections of an outer planet's mean orbit in S = π (JD - 2438000.5) / 9600.
struct Perturbations {
    PerturbationSeries longitudeArcminutes;
    PerturbationSeries radiusMilliAu;
};

// m = m0 + constant + linear i + quadratic i² + cubic i³ in the phase angle i (degrees), with
// Saturn's ring term on top.
struct MagnitudeTerms {
    double constant;
    double linear;
    double quadratic;
    double cubic;
    bool rings;
};

struct BodyRow {
    std::string_view name;
    OrbitRow orbit;
    std::optional<Perturbations> perturbations;  // the outer planets only
    std::optional<MagnitudeTerms> magnitude;     // the planets only
};

const BodyRow& RowOf(Body body);

// The body of a German name ("Erde", "Merkur" .. "Neptun", whole and case-sensitive), or none.
std::optional<Body> BodyNamed(std::string_view name);

}  // namespace ephemeris
