// SPDX-License-Identifier: GPL-3.0-or-later
#include "by_name.h"

#include <optional>

#include "ephemeris/bodies.h"
#include "ephemeris/orbits.h"
#include "ephemeris/planet_azimuths.h"
#include "ephemeris/planet_magnitude.h"
#include "ephemeris/planet_perturbations.h"

namespace ephemeris {

namespace {

// "Erde" is a body of its own and stays so; only a name that BodyNamed does not know falls back to
// Venus.
Body BodyOrVenus(const std::string& name) {
    return BodyNamed(name).value_or(Body::Venus);
}

}  // namespace

void OrbitalElements(const std::string& name, double T, double& a, double& e, double& D0, double& i,
                     double& node, double& perihelion, double& meanAnomaly) {
    const std::optional<Body> body = BodyNamed(name);
    if (!body) {
        // Only the mean anomaly is set for an unknown name, so a caller must initialise the other
        // six outputs if it reads them afterwards.
        meanAnomaly = ReduceMeanAnomaly(0);
        return;
    }
    const OrbitPoint p = MeanElements(*body, T);
    a = p.a;
    e = p.e;
    D0 = p.D0;
    i = p.i;
    node = p.node;
    perihelion = p.perihelion;
    meanAnomaly = p.meanAnomaly;
}

void PlanetPerturbations(const std::string& name, double jd, double& radiusCorrection,
                         double& longitudeCorrection) {
    if (const std::optional<Body> body = BodyNamed(name)) {
        // A second way to leave the outputs alone: a known body whose row holds no series, such as
        // "Mars", changes nothing, just like an unknown name.
        if (const auto& series = RowOf(*body).perturbations) {
            EvaluatePerturbations(*series, EvaluatePerturbationHarmonics(jd), radiusCorrection,
                                  longitudeCorrection);
        }
    }
}

void PlanetMagnitude(const std::string& name, double r, double delta, double R, double T,
                     double dec, double ra, double& magnitude) {
    if (const std::optional<Body> body = BodyNamed(name)) {
        // "Erde" is a known body but gets no magnitude, so the caller's value stays, as it does
        // for an unknown name.
        if (const auto& terms = RowOf(*body).magnitude) {
            magnitude = EvaluateMagnitude(*terms, r, delta, R, T, dec, ra);
        }
    }
}

void PlanetPosition(const std::string& name, double& rise, double& set, double jd, double& ra,
                    double& dec, double latitude, double longitude, double zone,
                    PlanetEphemeris& record) {
    // The Body argument selects the Body-keyed overload, so this does not call itself.
    PlanetPosition(BodyOrVenus(name), rise, set, jd, ra, dec, latitude, longitude, zone, record);
}

void AddPlanetAzimuth(std::vector<std::string>& lines, const std::string& name, double momentJd,
                      double clockHours, double dateJd, double latitude, double longitude,
                      double zone, char decimalSeparator) {
    // The moment's quantities are worked out anew on each call, so listing several planets through
    // this wrapper repeats that work for every one of them.
    AddPlanetAzimuth(lines, BodyOrVenus(name),
                     EvaluateAzimuthMoment(momentJd, clockHours, dateJd, latitude, longitude, zone),
                     decimalSeparator);
}

}  // namespace ephemeris
