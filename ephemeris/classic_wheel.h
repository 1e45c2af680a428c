// SPDX-License-Identifier: GPL-3.0-or-later
// The classic chart's wheel: where its ephemeris puts the ten bodies, in degrees clockwise from
// the top of the wheel. The chart and the accuracy tool take the wheel from here.
#pragma once

#include "ephemeris/chart_bodies.h"
#include "ephemeris/chart_ephemeris.h"

namespace ephemeris {

// The Sun's longitude as the classic chart estimates it: 360 degrees per 365.25 days since the
// local midnight that begins 21 March (Julian days, UT). Not reduced.
double ClassicSunLongitude(double momentJd, double march21Jd);

// Azimuth from south towards west, degrees in [0, 360), of a body at hour angle hourAngle and
// declination (radians) seen from the latitude (degrees), in the Moon's term order.
double MoonAzimuth(double hourAngle, double declination, double latitude);

// The wheel of the chart's ephemeris seen from the latitude (degrees, as the site holds it):
// the planets at their azimuth lines read back with the separator they were written with, the
// Moon at its azimuth from the hour angle 15 x sidereal time less its right ascension, the Sun
// and the node at 15 x sidereal time less their longitude (neither reduced into 0 to 360).
// Throws std::runtime_error for a planet line that is not a number.
WheelAngles ClassicWheelAngles(const ChartEphemeris& chart, double latitude, char decimalSeparator);

}  // namespace ephemeris
