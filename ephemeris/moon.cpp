// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/moon.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/lunar_terms.h"
#include "ephemeris/nutation.h"

namespace ephemeris {
namespace {

// Computes the Moon's place from periodic series. MoonPosition first evaluates the mean arguments
// for the moment, then sums the longitude, latitude and distance terms over them, adds nutation,
// and turns the ecliptic place into right ascension and declination. The phase angle reuses the
// same arguments. Nothing is kept between calls; the shared tables are constant.
double EccentricityPower(const LunarArguments& arguments, int power) {
    switch (power) {
        case 1:
            return arguments.eccentricity;
        case 2:
            return arguments.eccentricity * arguments.eccentricity;
        default:
            return 1;
    }
}

// The sum is not reduced to one turn, since SinDeg and CosDeg take any finite angle.
double Argument(const LunarTerm& term, const LunarArguments& arguments) {
    return term.D * arguments.elongation + term.M * arguments.sunAnomaly +
           term.Mp * arguments.moonAnomaly + term.F * arguments.latitudeArgument;
}

// For each row of one table, the row of another with the same argument, or -1.
template <std::size_t N, std::size_t K>
constexpr std::array<int, N> MatchingRows(const std::array<LunarTerm, N>& rows,
                                          const std::array<LunarTerm, K>& other) {
    std::array<int, N> match{};
    for (std::size_t j = 0; j < N; ++j) {
        // The mark is -1 because 0 is a valid row index.
        match[j] = -1;
        for (std::size_t i = 0; i < K; ++i) {
            // All four multipliers must agree, sign included. A row with every sign reversed has
            // the same cosine but counts as unmatched, which costs only a direct evaluation.
            if (rows[j].D == other[i].D && rows[j].M == other[i].M && rows[j].Mp == other[i].Mp &&
                rows[j].F == other[i].F) {
                match[j] = static_cast<int>(i);
                break;
            }
        }
    }
    return match;
}

// Most distance rows repeat a longitude row's argument; their cosine is taken along with that
// row's sine.
constexpr std::array<int, kDistanceTerms.size()> kDistanceRowInLongitude =
    MatchingRows(kDistanceTerms, kLongitudeTerms);

}  // namespace

LunarArguments EvaluateLunarArguments(double jd) {
    LunarArguments m;
    const double T = (jd - 2451545) / 36525;
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T3 * T;
    m.T = T;
    // Each angle is reduced to [0, 360] after its polynomial is summed. For T = 1 the sum is about
    // 481486.196, and taking off 1337 turns leaves 166.196.
    m.meanLongitude = ReduceTurnDegrees(218.3164591 + 481267.88134236 * T - 0.0013268 * T2 +
                                        T3 / 538841 - T4 / 65194000);
    m.elongation = ReduceTurnDegrees(297.8502042 + 445267.1115168 * T - 0.00163 * T2 + T3 / 545868 -
                                     T4 / 113065000);
    m.sunAnomaly =
        ReduceTurnDegrees(357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000);
    m.moonAnomaly = ReduceTurnDegrees(134.9634114 + 477198.8676313 * T + 0.008997 * T2 +
                                      T3 / 69699 - T4 / 14712000);
    m.latitudeArgument = ReduceTurnDegrees(93.2720993 + 483202.0175273 * T - 0.0034029 * T2 -
                                           T3 / 3526000 + T4 / 863310000);
    m.a1 = ReduceTurnDegrees(119.75 + 131.849 * T);
    m.a2 = ReduceTurnDegrees(53.09 + 479264.29 * T);
    m.a3 = ReduceTurnDegrees(313.45 + 481266.484 * T);
    // A factor close to 1, not an angle, so it is not reduced: T = 1 gives 0.9974766.
    m.eccentricity = 1 - 0.002516 * T - 0.0000074 * T2;
    return m;
}

// Sums the three series in the units of their coefficients; MoonPosition scales longitude and
// latitude by 1/1000000 to degrees and distance by 1/1000 to kilometres.
LunarSums EvaluateLunarSums(const LunarArguments& m) {
    LunarSums s;
    std::array<double, kLongitudeTerms.size()> longitudeCosines{};
    for (std::size_t i = 0; i < kLongitudeTerms.size(); ++i) {
        const LunarTerm& term = kLongitudeTerms[i];
        const double argument = Argument(term, m);
        s.longitude += term.coefficient * EccentricityPower(m, term.ePower) * SinDeg(argument);
        // Stored by longitude row for the distance loop below, so this loop has to run first.
        longitudeCosines[i] = CosDeg(argument);
    }
    for (const LunarTerm& term : kLatitudeTerms) {
        s.latitude +=
            term.coefficient * EccentricityPower(m, term.ePower) * SinDeg(Argument(term, m));
    }
    for (std::size_t j = 0; j < kDistanceTerms.size(); ++j) {
        const LunarTerm& term = kDistanceTerms[j];
        const int shared = kDistanceRowInLongitude[j];
        // An index of 0 or more picks the stored cosine; -1 means that no longitude row has this
        // argument, and it is evaluated here.
        const double cosine = shared >= 0 ? longitudeCosines[static_cast<std::size_t>(shared)]
                                          : CosDeg(Argument(term, m));
        s.distance += term.coefficient * EccentricityPower(m, term.ePower) * cosine;
    }
    // Venus (A1), Jupiter (A2) and the flattening of the Earth (L' terms).
    s.longitude += 3958 * SinDeg(m.a1);
    // These additive terms carry no eccentricity factor. 1962 stands for 0.001962 degrees.
    s.longitude += 1962 * SinDeg(m.meanLongitude - m.latitudeArgument);
    s.longitude += 318 * SinDeg(m.a2);
    s.latitude += -2235 * SinDeg(m.meanLongitude);
    s.latitude += 382 * SinDeg(m.a3);
    s.latitude += 175 * SinDeg(m.a1 - m.latitudeArgument);
    s.latitude += 175 * SinDeg(m.a1 + m.latitudeArgument);
    s.latitude += 127 * SinDeg(m.meanLongitude - m.moonAnomaly);
    s.latitude += -115 * SinDeg(m.meanLongitude + m.moonAnomaly);
    return s;
}

// Meeus ch. 46, the short form of the phase angle from D, M and M'.
double LunarPhaseAngle(const LunarArguments& m) {
    // The result is not reduced, as only its cosine is used. With both anomalies 0, an elongation
    // of 0 gives 180 (new moon) and one of 180 gives 0 (full moon).
    return 180 - m.elongation - 6.289 * SinDeg(m.moonAnomaly) + 2.1 * SinDeg(m.sunAnomaly) -
           1.274 * SinDeg(2 * m.elongation - m.moonAnomaly) - 0.658 * SinDeg(2 * m.elongation) -
           0.214 * SinDeg(2 * m.moonAnomaly) - 0.11 * SinDeg(m.elongation);
}

void MoonPosition(double jd, double& ra, double& dec, double& illuminatedFraction,
                  double& distanceKm, double& node, double& perigee, double& longitude) {
    const LunarArguments m = EvaluateLunarArguments(jd);
    const LunarSums sums = EvaluateLunarSums(m);
    const double T = m.T;

    double deltaPsi = 0;
    double deltaEpsilon = 0;
    Nutation(jd, deltaPsi, deltaEpsilon);
    // The series sum is in millionths of a degree and the nutation in arcseconds, so each is
    // brought to degrees before adding.
    const double lambda = (m.meanLongitude + sums.longitude / 1000000) + deltaPsi / 3600;
    const double beta = sums.latitude / 1000000;
    // Summed in arcseconds and then divided by 3600; at T = 0 without nutation this is about
    // 23.4393 degrees.
    const double obliquity =
        (84381.448 - 46.815 * T - 0.00059 * (T * T) + 0.001813 * (T * T * T) + deltaEpsilon) / 3600;

    // Ecliptic to equatorial (Meeus 13.3, 13.4).
    const double sinLambda = SinDeg(lambda);
    const double cosLambda = CosDeg(lambda);
    const double sinBeta = SinDeg(beta);
    const double cosBeta = CosDeg(beta);
    const double sinObliquity = SinDeg(obliquity);
    const double cosObliquity = CosDeg(obliquity);
    const double tanBeta = sinBeta / cosBeta;
    double alpha = std::atan((sinLambda * cosObliquity - tanBeta * sinObliquity) / cosLambda) *
                   kDegreesPerRadian;
    // The arctangent covers only -90 to 90 degrees. The cosine of the right ascension has the sign
    // of cosLambda, so a negative one needs the opposite half turn: longitude 180 at latitude 0
    // gives 0 + 180.
    if (cosLambda < 0) {
        alpha += 180;
    }
    // alpha lies between -90 and 270 here, so the reduction only lifts negative values: -30
    // becomes 330.
    ra = ReduceTurnDegrees(alpha);
    // Rounding could push the sum just past 1, where asin would return NaN.
    dec = std::asin(ClampUnit(sinBeta * cosObliquity + cosBeta * sinObliquity * sinLambda)) *
          kDegreesPerRadian;
    // Maps the cosine from [-1, 1] to [0, 1], from dark to fully lit.
    illuminatedFraction = (CosDeg(LunarPhaseAngle(m)) + 1) / 2;
    distanceKm = sums.distance / 1000 + 385000.56;
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T3 * T;
    // The linear term is negative because the node moves backwards, about 19.34 degrees a year.
    node = ReduceTurnDegrees(125.04455 - 1934.1361849 * T + 0.0020762 * T2 + T3 / 467410 -
                             T4 / 60616000);
    perigee = ReduceTurnDegrees(83.353243 + 4069.0137111 * T - 0.0103238 * T2 - T3 / 80053 +
                                T4 / 18999000);
    // The nutation is included but no reduction follows, so the value can fall slightly outside 0
    // to 360.
    longitude = lambda;
}

}  // namespace ephemeris
