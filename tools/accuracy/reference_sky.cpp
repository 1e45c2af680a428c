// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_sky.h"

#include <swephexp.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace accuracy {

namespace {

// Computes the reference positions and wheel angles through Swiss Ephemeris. The site is set
// before anything else, because the library keeps it as state that the topocentric calls read. One
// loop then fills the bodies, either from the ecliptic or from equator and horizon, and the mean
// node and the J2000 planet places follow. This table must keep the order of the body indexes,
// since both loops look bodies up by them.
constexpr std::array<int, kBodyCount> kReferenceBodies{
    SE_SUN,    SE_MERCURY, SE_VENUS,   SE_MARS, SE_JUPITER,
    SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_MOON, SE_TRUE_NODE};

// Longitude, latitude and distance of one body with the given flags, Moshier's theory always.
std::array<double, 6> Calculate(double momentJd, int body, int flags) {
    std::array<double, 6> values{};
    char message[AS_MAXCH] = "";
    const int used = swe_calc_ut(momentJd, body, flags | SEFLG_MOSEPH, values.data(), message);
    // The return value holds the flags really used, so a result from another theory is refused
    // just like an error.
    if (used < 0 || (used & SEFLG_MOSEPH) == 0) {
        throw std::runtime_error(std::string("Swiss Ephemeris: ") + message);
    }
    return values;
}

}  // namespace

ReferenceSky ComputeReferenceSky(double momentJd, double latitude, double longitude) {
    ReferenceSky sky;
    // Longitude comes first, as swe_azalt expects it; the height is 0 metres.
    std::array<double, 3> site{longitude, latitude, 0};
    swe_set_topo(site[0], site[1], site[2]);
    // Adding 360 keeps a western site's sum from going negative: 0 h at longitude -90 gives 270.
    const double siderealAngle = std::fmod(swe_sidtime(momentJd) * 15 + longitude + 360, 360);

    for (std::size_t n = 0; n < kBodyCount; ++n) {
        BodyPlace& place = sky.bodies[n];
        if (OnEcliptic(n)) {
            const auto ecliptic = Calculate(momentJd, kReferenceBodies[n], 0);
            place.position = {ecliptic[0], ecliptic[1]};
            // Left unwrapped: 10 less 350 stays -340.
            place.wheelAngle = siderealAngle - ecliptic[0];
            continue;
        }
        const auto equator = Calculate(momentJd, kReferenceBodies[n], SEFLG_EQUATORIAL);
        place.position = {equator[0], equator[1]};
        auto topocentric =
            Calculate(momentJd, kReferenceBodies[n], SEFLG_EQUATORIAL | SEFLG_TOPOCTR);
        std::array<double, 3> horizon{};
        // No air pressure: refraction would only lift the altitude, never turn the azimuth.
        swe_azalt(momentJd, SE_EQU2HOR, site.data(), 0, 10, topocentric.data(), horizon.data());
        place.wheelAngle = horizon[0];  // from the south point towards the west
        sky.altitudes[n] = horizon[1];
    }
    const auto meanNode = Calculate(momentJd, SE_MEAN_NODE, 0);
    sky.meanNode = {{meanNode[0], meanNode[1]}, siderealAngle - meanNode[0]};

    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        const auto j2000 = Calculate(momentJd, kReferenceBodies[IndexOf(ephemeris::ChartPlanet(k))],
                                     SEFLG_EQUATORIAL | SEFLG_J2000 | SEFLG_NONUT);
        sky.planetsJ2000[k] = {j2000[0], j2000[1]};
    }
    return sky;
}

}  // namespace accuracy
