// SPDX-License-Identifier: GPL-3.0-or-later
// Places of the built-in list with the site values their records give, read off the list by
// hand: west and east, a southern place (its latitude's absolute value), both poles, a zone of
// 5.75 hours, the far side of the date line, a name the list spells otherwise ("Maan"), and the
// default place last, so that a window that walks the table ends where it began.
#pragma once

struct PlaceCase {
    const char* name;
    double latitude, longitude, zone;
};

inline constexpr PlaceCase kPlaceCases[] = {
    {"Abbotsford, Kanada", 49.016667, -122.366667, -8},
    {"Machala, Ecuador", 3.33, -79.95, -5},
    {"Südpol", 90, 0, 0},
    {"Nordpol", 90, 0, 0},
    {"Katmandu, Nepal", 27.7, 85.33, 5.75},
    {"Bonn, D", 50.733333, 7.1, 1},
    {"Ma'an, Jordanien", 30.208333, 35.733333, 2},
    {"Nuku'alofa, Tonga", 21.15, -175.23, 13},
    {"Weil der Stadt, D", 48.75, 8.87, 1},
};
