// SPDX-License-Identifier: GPL-3.0-or-later
// The measures of the comparison and their summaries.
#pragma once

#include <vector>

#include "bodies.h"

namespace accuracy {

// Great-circle distance in degrees between two points on the sphere.
double AngularDistance(const SpherePoint& a, const SpherePoint& b);

// An angle difference in degrees brought into (-180, 180].
double WrapDifference(double degrees);

// The q-quantile (0 <= q <= 1) of a non-empty sample, linearly interpolated between the two
// neighbouring order statistics (the median is q = 0.5, the maximum q = 1).
double Quantile(std::vector<double> values, double q);

}  // namespace accuracy
