// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/nutation.h"

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"

namespace ephemeris {

// Sums four periodic terms for each output: the node, twice the Sun's mean longitude, twice the
// Moon's and twice the node enter deltaPsi as sines and deltaEpsilon as cosines.
void Nutation(double jd, double& deltaPsi, double& deltaEpsilon) {
    const double T = (jd - 2451545) / 36525;
    const double sun = ReduceTurnDegrees(280.4665 + 36000.7698 * T);
    const double moon = ReduceTurnDegrees(218.3165 + 481267.8813 * T);
    const double node =
        ReduceTurnDegrees(125.04452 - 1934.136261 * T + 0.0020708 * (T * T) + T * T * T / 450000);
    // The node term dominates: at node = 90 it gives -17.2 and the doubled node nothing.
    deltaPsi = -17.2 * SinDeg(node) - 1.32 * SinDeg(2 * sun) - 0.23 * SinDeg(2 * moon) +
               0.21 * SinDeg(2 * node);
    deltaEpsilon = 9.2 * CosDeg(node) + 0.57 * CosDeg(2 * sun) + 0.1 * CosDeg(2 * moon) -
                   0.09 * CosDeg(2 * node);
}

}  // namespace ephemeris
