#include "program_sky.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.h"

namespace accuracy {

namespace {

double ReadAzimuthLine(const std::string& line) {
    double value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size()) {
        throw std::runtime_error("unreadable planet line: " + line);
    }
    return value;
}

}  // namespace

ProgramSky ComputeProgramSky(const Birth& birth) {
    SiteLatitude = std::fabs(birth.latitude);
    SiteLongitude = birth.longitude;
    SiteTimeZone = birth.zone;

    ProgramSky sky;
    const double dateJd = JulianDay(birth.year, birth.month, birth.day);
    sky.momentJd = dateJd + birth.hour / 24.0 + birth.minute / 1440.0;
    const double march21Jd = JulianDay(birth.year, 3, 21);

    // The planets' wheel angles are the azimuth lines, read back with their five decimals.
    std::vector<std::string> lines;
    const double siderealHours =
        ListPlanetAzimuths(lines, sky.momentJd, birth.hour + birth.minute / 60.0, dateJd,
                           SiteLatitude, SiteLongitude, SiteTimeZone, '.');
    const double siderealAngle = 15 * siderealHours;
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        double rise = 0;
        double set = 0;
        PlanetEphemeris record{};
        BodyPlace& planet = sky.bodies[kFirstPlanet + k];
        PlanetPosition(kPlanetKeys[k], rise, set, sky.momentJd, planet.position.longitude,
                       planet.position.latitude, SiteLatitude, SiteLongitude, SiteTimeZone, record);
        planet.wheelAngle = ReadAzimuthLine(lines.at(k));
    }

    // Of the Moon's results the chart uses right ascension, declination and the mean node.
    double ra = 0, dec = 0, node = 0, fraction = 0, distanceKm = 0, perigee = 0, longitude = 0;
    MoonPosition(sky.momentJd, ra, dec, fraction, distanceKm, node, perigee, longitude);
    // The same horizon rule the chart applies to the Moon, with the hour angle from S.
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    sky.bodies[kMoon] = {{ra, dec},
                         ephemeris::HorizonAzimuth(siderealHours, ra * kRadiansPerDegree,
                                                   dec * kRadiansPerDegree, SiteLatitude)};

    // The Sun's longitude is estimated at 360 degrees per 365.25 days since 21 March.
    const double sunLongitude = (sky.momentJd - march21Jd) * 360 / 365.25;
    sky.bodies[kSun] = {{sunLongitude, 0}, siderealAngle - sunLongitude};
    sky.bodies[kNode] = {{node, 0}, siderealAngle - node};
    return sky;
}

}  // namespace accuracy
