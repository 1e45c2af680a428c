#include "ephemeris/planet_magnitude.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"

// Magnitude formulas after Meeus, Astronomical Algorithms (1st ed.), ch. 40: m0 = 5 log10(r Δ)
// plus a phase term in the phase angle i (Sun–planet–Earth), and for Saturn the ring term in the
// sine s of the rings' tilt toward Earth.
void PlanetMagnitude(const std::string& name, double r, double delta, double R, double T,
                     double dec, double ra, double& magnitude) {
    const double product = r * delta;
    const double m0 = product > 0 ? 5 * std::log(std::fabs(product)) / std::log(10.0) : 0.0;
    double i = 0;
    if (product != 0) {
        // Rounding carries the cosine a little past ±1 when Sun, Earth and planet are aligned.
        const double c = ephemeris::ClampUnit((delta * delta + r * r - R * R) / (2 * delta * r));
        i = std::atan2(std::sqrt(1 - c * c), c) * ephemeris::kDegreesPerRadian;
    }
    if (name == "Merkur") {
        magnitude = m0 - 0.003 + 0.01815 * i + 0.0001023 * i * i;
    } else if (name == "Venus") {
        magnitude = m0 - 4 + 0.01322 * i + 0.0000004247 * i * i * i;
    } else if (name == "Mars") {
        magnitude = m0 - 1.3 + 0.01486 * i;
    } else if (name == "Jupiter") {
        magnitude = m0 - 8.93;
    } else if (name == "Saturn") {
        // Pole of the ring plane.
        const double poleRa = 40.66 + 4.319 * T;
        const double poleDec = 83.52 + 0.425 * T;
        const double s = -std::sin(DegreesToRadians(poleDec)) * std::sin(DegreesToRadians(dec)) -
                         std::cos(DegreesToRadians(poleDec)) * std::cos(DegreesToRadians(dec)) *
                             std::cos(DegreesToRadians(poleRa - ra));
        magnitude = m0 - 8.68 + 0.044 * i - 2.6 * std::fabs(s) + 1.25 * s * s;
    } else if (name == "Uranus") {
        magnitude = m0 - 6.85;
    } else if (name == "Neptun") {
        magnitude = m0 - 7.05;
    }
}
