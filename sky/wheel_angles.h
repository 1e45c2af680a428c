// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of a date on the chart's wheel: wheel angles in degrees clockwise from the top of
// the wheel (the south point, where the meridian stands), 0 <= angle < 360.
#pragma once

#include "ephemeris/chart_bodies.h"
#include "sky/sky_of_date.h"

namespace sky {

// The planets and the Moon stand at their azimuth (from the south towards the west); the Sun
// and the node where the zodiac ring has their longitude, at the sidereal angle (15 x the
// local apparent sidereal time) less the longitude. By chart body.
ephemeris::WheelAngles WheelAnglesOf(const SkyOfDate& sky);

}  // namespace sky
