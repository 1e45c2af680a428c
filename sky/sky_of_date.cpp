// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/sky_of_date.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "ephemeris/bodies.h"
#include "sky/delta_t.h"
#include "sky/outer_planets.h"

namespace sky {

namespace {

// eraPlan94's status for a moment more than a thousand Julian years from J2000.0 (computed as
// within them; the sky uses it to the end of its years).
constexpr int kPlan94BeyondItsYears = 1;

// How the sky computes each planet, in planet order: its number in eraPlan94 (3 is the
// Earth-Moon barycentre), and for Jupiter, Saturn and Uranus the VSOP87 table, where eraPlan94
// strays by up to 80".
struct SkyPlanetRow {
    ephemeris::Body body;
    int plan94Number;
    std::optional<OuterPlanet> vsop87;
};
constexpr std::array<SkyPlanetRow, 7> kSkyPlanets{{
    {ephemeris::Body::Merkur, 1, std::nullopt},
    {ephemeris::Body::Venus, 2, std::nullopt},
    {ephemeris::Body::Mars, 4, std::nullopt},
    {ephemeris::Body::Jupiter, 5, OuterPlanet::Jupiter},
    {ephemeris::Body::Saturn, 6, OuterPlanet::Saturn},
    {ephemeris::Body::Uranus, 7, OuterPlanet::Uranus},
    {ephemeris::Body::Neptun, 8, std::nullopt},
}};
static_assert([] {
    for (std::size_t k = 0; k < kSkyPlanets.size(); ++k) {
        if (ephemeris::PlanetIndex(kSkyPlanets[k].body) != k) {
            return false;
        }
    }
    return true;
}());
constexpr int kEarthMoonBarycentre = 3;

// Light time for one astronomical unit, days.
constexpr double kLightDaysPerAu = ERFA_AULT / ERFA_DAYSEC;

// What every body's place at the moment needs: times as two-part Julian days (J2000.0 and the
// days since it), the matrix from the celestial reference system to the true equator and
// equinox of date, the Earth and the observer.
struct Moment {
    double universalDays = 0;      // UT - J2000.0, days
    double terrestrialDays = 0;    // TT - J2000.0, days
    double rbpn[3][3]{};           // bias, precession and nutation: GCRS to true of date
    double nutationLongitude = 0;  // radians
    double trueObliquity = 0;      // radians
    double localSidereal = 0;      // local apparent sidereal time, radians, 0 to 2 pi
    double moon[2][3]{};           // geocentric Moon, AU and AU/day, GCRS
    double earthHelio[3]{};        // heliocentric position of the Earth, AU, J2000 axes
    double earthVelocity[3]{};     // velocity of the Earth, in units of c
    double sunDistance = 0;        // AU
    double inverseLorentz = 1;     // sqrt(1 - v^2)
    double observer[3]{};          // geocentric position of the observer, AU, true of date
    double latitude = 0;           // radians, north positive
};

double Degrees(double radians) {
    return radians * ERFA_DR2D;
}

Moment MomentAt(double universalJd, double deltaTSeconds, const Observer& where) {
    Moment m;
    m.universalDays = universalJd - ERFA_DJ00;
    m.terrestrialDays = m.universalDays + deltaTSeconds / ERFA_DAYSEC;
    double meanObliquity = 0;
    double nutationObliquity = 0;
    double rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    // The nutation of IAU 2000B: within a milliarcsecond of IAU 2000A for a fourteenth of its
    // time (77 terms instead of 1365).
    eraNut00b(ERFA_DJ00, m.terrestrialDays, &m.nutationLongitude, &nutationObliquity);
    eraPn06(ERFA_DJ00, m.terrestrialDays, m.nutationLongitude, nutationObliquity, &meanObliquity,
            rb, rp, rbp, rn, m.rbpn);
    m.trueObliquity = meanObliquity + nutationObliquity;
    const double greenwich =
        eraGst06(ERFA_DJ00, m.universalDays, ERFA_DJ00, m.terrestrialDays, m.rbpn);
    m.localSidereal = eraAnp(greenwich + where.longitude * ERFA_DD2R);

    // The Earth: the Earth-Moon barycentre of the planetary theory less the Moon's share, the
    // Moon's vector over one plus the Earth/Moon mass ratio (IAU 2009: 81.30057). Its
    // heliocentric velocity serves as the barycentric one: the Sun's own 13 m/s change the
    // aberration by 0.01".
    double barycentre[2][3];
    eraPlan94(ERFA_DJ00, m.terrestrialDays, kEarthMoonBarycentre, barycentre);
    eraMoon98(ERFA_DJ00, m.terrestrialDays, m.moon);
    constexpr double kEarthShare = 1 / (1 + 81.30057);
    for (int i = 0; i < 3; ++i) {
        m.earthHelio[i] = barycentre[0][i] - m.moon[0][i] * kEarthShare;
        m.earthVelocity[i] = (barycentre[1][i] - m.moon[1][i] * kEarthShare) * kLightDaysPerAu;
    }
    m.sunDistance = eraPm(m.earthHelio);
    m.inverseLorentz = std::sqrt(1 - eraPdp(m.earthVelocity, m.earthVelocity));

    // The observer turned with the Earth by the Greenwich apparent sidereal time (the pole's
    // wander, a few metres, left out).
    m.latitude = where.latitude * ERFA_DD2R;
    double terrestrial[3];
    eraGd2gc(ERFA_WGS84, where.longitude * ERFA_DD2R, m.latitude, 0, terrestrial);
    const double c = std::cos(greenwich);
    const double s = std::sin(greenwich);
    const double turned[3]{c * terrestrial[0] - s * terrestrial[1],
                           s * terrestrial[0] + c * terrestrial[1], terrestrial[2]};
    for (int i = 0; i < 3; ++i) {
        m.observer[i] = turned[i] / ERFA_DAU;
    }
    return m;
}

// ERFA's C interface takes no const, so the helpers below take the moment by reference; none
// of them changes it.

// A direction seen from the moving Earth: the natural direction of the vector (AU) turned by
// aberration, its length kept.
void Aberrate(Moment& m, double vector[3]) {
    double length = 0;
    double natural[3], proper[3];
    eraPn(vector, &length, natural);
    eraAb(natural, m.earthVelocity, m.sunDistance, m.inverseLorentz, proper);
    eraSxp(length, proper, vector);
}

// The place of a body from its geocentric vector (AU, GCRS axes, light time and aberration
// applied): referred to the true equator and equinox of date, then seen from the observer.
ApparentPlace PlaceOf(Moment& m, double gcrs[3]) {
    double ofDate[3];
    eraRxp(m.rbpn, gcrs, ofDate);
    ApparentPlace place;
    double ra = 0, dec = 0;
    eraP2s(ofDate, &ra, &dec, &place.distanceAu);
    place.ra = Degrees(eraAnp(ra));
    place.dec = Degrees(dec);

    double topocentric[3];
    eraPmp(ofDate, m.observer, topocentric);
    double topoRa = 0, topoDec = 0;
    eraC2s(topocentric, &topoRa, &topoDec);
    double azimuthFromNorth = 0, altitude = 0;
    eraHd2ae(m.localSidereal - topoRa, topoDec, m.latitude, &azimuthFromNorth, &altitude);
    place.altitude = Degrees(altitude);
    place.azimuth = Degrees(eraAnp(azimuthFromNorth + ERFA_DPI));  // from the south, westwards
    return place;
}

// The heliocentric position of a planet (AU, J2000 equator) at the moment terrestrialDays
// (TT - J2000.0, days), from the theory its row names. False outside the table's span or where
// eraPlan94 fails.
bool Heliocentric(const SkyPlanetRow& planet, double terrestrialDays, double position[3]) {
    if (planet.vsop87) {
        const auto vsop87 = OuterPlanetHeliocentric(*planet.vsop87, ERFA_DJ00 + terrestrialDays);
        if (!vsop87) {
            return false;
        }
        std::copy(vsop87->begin(), vsop87->end(), position);
        return true;
    }
    double pv[2][3];
    const int status = eraPlan94(ERFA_DJ00, terrestrialDays, planet.plan94Number, pv);
    if (status != 0 && status != kPlan94BeyondItsYears) {
        return false;
    }
    std::copy(pv[0], pv[0] + 3, position);
    return true;
}

// A planet's geocentric vector, light time taken off: the planet where it was one light time
// of its present distance ago (that light time is off by less than a second from the one of
// its place then, in which the planets move a few milliarcseconds); false outside the
// theories' years.
bool PlanetVector(Moment& m, const SkyPlanetRow& planet, double vector[3]) {
    double lightDays = 0;
    for (int pass = 0; pass < 2; ++pass) {
        double heliocentric[3];
        if (!Heliocentric(planet, m.terrestrialDays - lightDays, heliocentric)) {
            return false;
        }
        eraPmp(heliocentric, m.earthHelio, vector);
        lightDays = eraPm(vector) * kLightDaysPerAu;
    }
    return true;
}

}  // namespace

bool WithinSkyYears(double localClockJd) {
    // In whole minutes from the first, so that the rounding of an offset in hours (14 / 24 is
    // no binary fraction) moves no moment of the fields across an end.
    const double minutes = std::round((localClockJd - kFirstLocalJd) * 1440);
    return minutes >= 0 && minutes < (kEndLocalJd - kFirstLocalJd) * 1440;
}

std::optional<SkyOfDate> ComputeSkyOfDate(double universalJd, const Observer& observer) {
    // A minute to spare either way for the rounding of the offset.
    const double reachDays = kZoneReachHours / 24 + 1.0 / 1440;
    if (!(universalJd >= kFirstLocalJd - reachDays && universalJd < kEndLocalJd + reachDays)) {
        return std::nullopt;
    }
    SkyOfDate sky;
    sky.universalJd = universalJd;
    sky.deltaTSeconds = DeltaTSeconds(DecimalYear(universalJd));
    Moment m = MomentAt(universalJd, sky.deltaTSeconds, observer);
    sky.siderealHours = Degrees(m.localSidereal) / 15;

    for (const SkyPlanetRow& planet : kSkyPlanets) {
        double vector[3];
        if (!PlanetVector(m, planet, vector)) {
            return std::nullopt;
        }
        Aberrate(m, vector);
        sky.planets[ephemeris::PlanetIndex(planet.body)] = PlaceOf(m, vector);
    }

    // The Sun from the heliocentric Earth: no light-time step, since the Sun's own motion in
    // those eight minutes is a few kilometres; the 20.5" of annual aberration once, here.
    double sun[3];
    eraSxp(-1, m.earthHelio, sun);
    Aberrate(m, sun);
    sky.sun = PlaceOf(m, sun);
    // Its longitude: the equatorial place of date turned about the equinox by the true
    // obliquity onto the ecliptic of date.
    double sunOfDate[3];
    eraRxp(m.rbpn, sun, sunOfDate);
    const double eclipticY =
        sunOfDate[1] * std::cos(m.trueObliquity) + sunOfDate[2] * std::sin(m.trueObliquity);
    sky.sunLongitude = Degrees(eraAnp(std::atan2(eclipticY, sunOfDate[0])));

    // The Moon moves with the Earth, so its annual aberration and the Earth's motion during
    // the light time cancel: its place is the geocentric vector 1.3 s before the moment.
    double moon[2][3];
    eraMoon98(ERFA_DJ00, m.terrestrialDays - eraPm(m.moon[0]) * kLightDaysPerAu, moon);
    sky.moon = PlaceOf(m, moon[0]);

    // The mean node of the mean equinox of date, moved to the true equinox by the nutation.
    const double centuries = m.terrestrialDays / ERFA_DJC;
    sky.nodeLongitude = Degrees(eraAnp(eraFaom03(centuries) + m.nutationLongitude));
    return sky;
}

}  // namespace sky
