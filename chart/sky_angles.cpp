// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel's angles from the real sky of the date.
#include "chart_model.h"
#include "ephemeris/planet_azimuths.h"

#include <cmath>
#include <string>

namespace chart {

namespace {

// An angle in degrees brought into 0 <= angle < 360.
double FullCircle(double degrees) {
    const double reduced = std::fmod(degrees, 360.0);
    return reduced < 0 ? reduced + 360 : reduced;
}

}  // namespace

NoSkyOfDate::NoSkyOfDate()
    : std::runtime_error("Der Himmel des Datums wird nur für die Jahre " +
                         std::to_string(sky::kFirstYear) + " bis " +
                         std::to_string(sky::kLastYear) + " berechnet.") {}

ChartAngles SkyAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                      char decimalSeparator) {
    const ephemeris::BirthDays days = ephemeris::BirthJulianDays(birth, site.zone);
    const auto sky = sky::ComputeSkyOfDate(
        days.momentJd, {site.south ? -site.latitude : site.latitude, site.longitude});
    if (!sky) {
        throw NoSkyOfDate();
    }
    ChartAngles angles;
    angles.dateJd = days.dateJd;
    angles.march21Jd = days.march21Jd;
    angles.momentJd = days.momentJd;
    angles.siderealHours = sky->siderealHours;
    for (const sky::ApparentPlace& planet : sky->planets) {
        angles.planetLines.push_back(ephemeris::FormatAzimuth(planet.azimuth, decimalSeparator));
    }
    // The Sun and the node stand where the zodiac ring has their longitude, brought into 0 to
    // 360 as the azimuths are, so that the opposition rule's one reduction of a difference
    // suffices; the Moon, as the planets, at its azimuth.
    const double S = 15 * sky->siderealHours;
    angles.sunAngle = FullCircle(S - sky->sunLongitude);
    angles.moonAngle = sky->moon.azimuth;
    angles.nodeAngle = FullCircle(S - sky->nodeLongitude);
    angles.moon.ra = sky->moon.ra;
    angles.moon.dec = sky->moon.dec;
    angles.moon.distanceKm = sky->moon.distanceAu * sky::kKilometresPerAu;
    angles.moon.node = sky->nodeLongitude;
    angles.sky = *sky;
    return angles;
}

}  // namespace chart
