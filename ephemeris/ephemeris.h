// SPDX-License-Identifier: GPL-3.0-or-later
// The whole computational core: calendar and sidereal time, planetary orbits and positions,
// the planet azimuth list and the Moon. Outside code includes only this header.
#pragma once

#include "site.h"

#include "angle_reduction.h"
#include "angles.h"
#include "bodies.h"
#include "calendar.h"
#include "chart_bodies.h"
#include "chart_ephemeris.h"
#include "classic_wheel.h"
#include "lunar_terms.h"
#include "moon.h"
#include "nutation.h"
#include "orbits.h"
#include "planet_azimuths.h"
#include "planet_magnitude.h"
#include "planet_perturbations.h"
#include "planet_position.h"
#include "planet_rise_set.h"
