// The whole computational core: calendar and sidereal time, planetary orbits and positions,
// the planet azimuth list and the Moon. Outside code includes only this header.
#pragma once

#include "site.h"
