// SPDX-License-Identifier: GPL-3.0-or-later
// Mean elliptic orbits of Earth and the seven planets: the elements as linear functions of time,
// Kepler's equation, and the orbit point (radius vector, true anomaly, argument of latitude).
#pragma once

#include "ephemeris/bodies.h"

namespace ephemeris {

// Solves Kepler's equation E = M + e sin E by fixed-point iteration from E = 0 until two iterates
// differ by less than 1e-7, at most 39 steps; radians.
double EccentricAnomaly(double meanAnomalyRadians, double e);

// A body's elements and its position in its orbit at one moment.
struct OrbitPoint {
    double a = 0;           // semi-major axis, AU
    double e = 0;           // eccentricity
    double D0 = 0;          // apparent diameter at 1 AU, arcseconds
    double i = 0;           // inclination
    double node = 0;        // longitude of the ascending node
    double perihelion = 0;  // longitude of perihelion
    double meanAnomaly = 0;
    double eccentricAnomalyRadians = 0;
    double radius = 0;              // radius vector, AU
    double trueAnomaly = 0;         // -180 to 180
    double argumentOfLatitude = 0;  // true anomaly + perihelion - node, not reduced
};

// The mean elements alone (a to meanAnomaly, 0 <= meanAnomaly < 360) of a body at T Julian
// centuries from J2000.0; for Erde i, node and D0 are 0.
OrbitPoint MeanElements(Body body, double T);

// The orbit point of a body at T Julian centuries from J2000.0.
OrbitPoint EvaluateOrbitPoint(Body body, double T);

// Mean anomaly in [0, 360) from the polynomial's value: one truncating division by 360, then one
// turn added to a negative rest (-725 gives -5, then 355).
double ReduceMeanAnomaly(double accumulator);

}  // namespace ephemeris
