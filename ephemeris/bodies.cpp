// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/bodies.h"

namespace ephemeris {

namespace {

// One row per body, in the order of Body: name; mean orbital elements for J2000.0 with rates
// per Julian century (after Meeus, Astronomical Algorithms, and the Explanatory Supplement; the
// outer planets with shorter constants); the corrections of the outer planets' mean orbits,
// longitude in minutes of arc, then radius in thousandths of an AU, in S = π (JD - 2438000.5) /
// 9600 (1962 December 2, 0h; one cycle of S in 19200 days), which are the classic chart's own:
// they come with no published theory, are kept to the tenth of a unit the chart has always used,
// and are measured with the rest of the chart by tools/accuracy (README, Accuracy); the
// magnitude terms after Meeus, Astronomical Algorithms (1st ed.), ch. 40.
// clang-format off
constexpr std::array<BodyRow, 8> kBodies{{
//    a            e           e rate        i         i rate      node       node rate  perihelion  rate        M         M revs  M rate      D0
//    const     S            2S           3S           4S           5S           6S           7S           8S           9S           10S          11S
//    constant, i, i², i³, Saturn's rings
    {"Erde",
     {1.000001018, 0.01670862, -0.000042037, 0, 0, 0, 0, 102.937348, 1.7195269, 357.5291, 35640, 359.0503, 0},
     std::nullopt,
     std::nullopt},
    {"Merkur",
     {0.38709831, 0.205632, 0.000020406, 7.004986, 0.0018215, 48.330893, 1.186189, 77.456119, 1.5564775, 174.7948, 149400, 72.5157, 6.72},
     std::nullopt,
     MagnitudeTerms{-0.003, 0.01815, 0.0001023, 0, false}},
    {"Venus",
     {0.72332982, 0.00677188, -0.000047766, 3.394662, 0.0010037, 76.67992, 0.901119, 131.563707, 1.4022188, 50.4161, 58320, 197.8108, 16.68},
     std::nullopt,
     MagnitudeTerms{-4, 0.01322, 0, 0.0000004247, false}},
    {"Mars",
     {1.523679342, 0.09340062, 0.000090483, 1.849726, -0.000601, 49.558093, 0.7720923, 336.060234, 1.8410331, 19.373, 19080, 59.8554, 9.36},
     std::nullopt,
     MagnitudeTerms{-1.3, 0.01486, 0, 0, false}},
    {"Jupiter",
     {5.202603, 0.048495, 0.000163, 1.3033, -0.0055, 100.464, 1.021, 14.3313, 1.6126, 20.0202, 0, 3034.69015, 196.88},
     Perturbations{{  3.0,  {{{  5.3, -0.3}, { 1.2, -1.5}, {-1.0,  0.0}, { 0.0, -1.8}, {-1.9,  3.0}, { 0.4, -1.3}, { 0.0, -0.4}, { 0.0,  0.2}, {-0.2,  0.0}, { 0.2,  0.0}, { 0.0,  0.0}}}},
                   {  0.2,  {{{  0.0, -0.6}, {-0.3, -0.5}, { 0.2,  0.6}, {-1.0, -1.1}, { 2.6,  1.6}, {-1.1, -0.4}, {-0.3,  0.2}, { 0.2,  0.0}, { 0.0,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}}}}},
     MagnitudeTerms{-8.93, 0, 0, 0, false}},
    {"Saturn",
     {9.55491, 0.055509, -0.000347, 2.4889, -0.0037, 113.666, 0.877, 93.0568, 1.9638, 317.0207, 0, 1221.54725, 165.46},
     Perturbations{{ -8.4,  {{{-14.0, -2.5}, { 6.2, -1.2}, { 0.8,  0.4}, {-0.2,  0.0}, { 0.0, -0.3}, {-0.2,  0.4}, { 0.0,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}}}},
                   {-14.0,  {{{ -2.7, 10.6}, {-4.0,-14.1}, { 3.7,  4.0}, { 0.2,  0.5}, {-0.7,  0.0}, { 0.8,  0.4}, { 0.0,  0.0}, {-0.4,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, {-0.2,  0.0}}}}},
     MagnitudeTerms{-8.68, 0.044, 0, 0, true}},
    {"Uranus",
     {19.218446, 0.046296, -0.000027, 0.7732, 0.0008, 74.006, 0.521, 173.0052, 1.4864, 141.0499, 0, 428.37768, 70.04},
     Perturbations{{-46.5,  {{{  6.7, -3.1}, { 1.9, -0.8}, { 0.9, -0.3}, {-0.6,  0.4}, {-0.2,  0.3}, {-0.2,  0.3}, {-0.2,  0.3}, {-0.2,  0.3}, { 0.0,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}}}},
                   {-13.9,  {{{-11.2,-11.4}, {-3.0,  3.0}, { 0.2,  3.0}, {-1.4, -2.7}, { 0.9,  0.0}, { 0.8,  0.0}, { 0.5, -0.4}, { 0.3, -0.5}, { 0.0, -0.3}, { 0.0, -0.2}, { 0.0,  0.0}}}}},
     MagnitudeTerms{-6.85, 0, 0, 0, false}},
    {"Neptun",
     {30.110387, 0.008988, 0.000006, 1.77, -0.0093, 131.784, 1.102, 48.1237, 1.4263, 256.225, 0, 218.45704, 67},
     Perturbations{{ 32.4,  {{{ -2.4,  0.5}, {-0.6,  0.3}, {-0.2,  0.2}, {-0.4,  0.4}, { 0.0,  0.2}, {-0.2,  0.2}, { 0.0,  0.0}, {-0.2,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}}}},
                   {-55.9,  {{{ -0.2,  1.4}, { 0.4,  2.9}, { 0.3,  1.0}, {-2.2, -3.3}, { 0.8,  0.8}, { 0.4,  0.3}, { 0.2,  0.2}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}, { 0.0,  0.0}}}}},
     MagnitudeTerms{-7.05, 0, 0, 0, false}},
}};
// clang-format on

}  // namespace

const BodyRow& RowOf(Body body) {
    return kBodies[static_cast<std::size_t>(body)];
}

std::optional<Body> BodyNamed(std::string_view name) {
    for (std::size_t n = 0; n < kBodies.size(); ++n) {
        if (kBodies[n].name == name) {
            return static_cast<Body>(n);
        }
    }
    return std::nullopt;
}

}  // namespace ephemeris
