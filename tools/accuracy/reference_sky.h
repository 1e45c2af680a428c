// SPDX-License-Identifier: GPL-3.0-or-later
// The same bodies from Swiss Ephemeris with its built-in Moshier theory (no data files): the
// reference the chart is measured against.
#pragma once

#include <array>

#include "bodies.h"

namespace accuracy {

struct ReferenceSky {
    // Positions: geocentric, apparent, of the date (true equator and equinox; for the Sun and the
    // node the ecliptic of the date). Wheel angles: for the planets and the Moon the azimuth of
    // the topocentric apparent place, from the south towards the west; for the Sun and the node
    // the local apparent sidereal angle less the longitude, as the chart's construction gives it.
    SkyPlaces bodies;
    // The same for the mean node, as the sky chart has it.
    BodyPlace meanNode;
    // The topocentric altitude of the planets and the Moon, degrees (0 for the Sun and the node,
    // whose wheel angles are no azimuths).
    std::array<double, kBodyCount> altitudes{};
    // The planets' right ascension and declination in the J2000 frame, Mercury to Neptune.
    std::array<SpherePoint, kPlanetCount> planetsJ2000;
};

// The sky at the moment momentJd (Universal Time) from a site on the ground (degrees, latitude
// north positive, longitude east positive). The node in bodies is the true (osculating)
// ascending node.
// Throws std::runtime_error when the library reports an error.
ReferenceSky ComputeReferenceSky(double momentJd, double latitude, double longitude);

}  // namespace accuracy
