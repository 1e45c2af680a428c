// SPDX-License-Identifier: GPL-3.0-or-later
// Nutation: the periodic wobble of the Earth's axis that separates the true equator and
// equinox of date from the mean ones.
#pragma once

namespace ephemeris {

// Nutation in longitude and in obliquity, in seconds of arc, at the Julian day jd (Meeus ch. 21,
// the four-term form good to 0.5" and 0.1").
void Nutation(double jd, double& deltaPsi, double& deltaEpsilon);

}  // namespace ephemeris
