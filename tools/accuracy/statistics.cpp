// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace accuracy {

// Measures angles in degrees and summarises samples; the three functions are independent and keep
// no state. Here atan2 gets a non-negative first argument, so the distance lies between 0 and 180.
double AngularDistance(const SpherePoint& a, const SpherePoint& b) {
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    const double lat1 = a.latitude * kRadiansPerDegree;
    const double lat2 = b.latitude * kRadiansPerDegree;
    const double dLon = (b.longitude - a.longitude) * kRadiansPerDegree;
    // Vincenty's form: well conditioned for tiny and for near-antipodal distances alike.
    const double x =
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    const double y = std::cos(lat2) * std::sin(dLon);
    const double z =
        std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
    return std::atan2(std::hypot(x, y), z) / kRadiansPerDegree;
}

double WrapDifference(double degrees) {
    // Halves round to the even multiple, so 540 gives -180, which the return turns into 180.
    const double wrapped = std::remainder(degrees, 360.0);  // in [-180, 180]
    return wrapped == -180 ? 180 : wrapped;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    // For 10, 20, 40, 80 and q = 0.5 the rank is 1.5, giving 20 + 0.5 * 20 = 30.
    const double rank = q * double(values.size() - 1);
    const auto below = std::size_t(std::floor(rank));
    // At q = 1 the rank is the last index, and the limit keeps the upper neighbour inside the
    // sample.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (rank - double(below)) * (values[above] - values[below]);
}

}  // namespace accuracy
