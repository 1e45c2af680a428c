// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as one table: for each control its place and size in pixels of the client
// area (the window below the menu bar; x rightwards and y downwards from its top-left corner),
// its text, its name for screen readers and its place in the tab order. The window builds its
// controls from it, and the end-to-end tests find the controls by it.
#pragma once

#include <QRect>

#include <string_view>

namespace window_layout {

constexpr int ClientWidth = 926;
constexpr int ClientHeight = 602;
// The grey input panel on the left; the chart area takes the rest.
constexpr int InputPanelWidth = 217;

struct Control {
    std::string_view name;  // the control's member of the window
    // A label sized to its text has no width or height here; its left is its right edge where
    // it is right-aligned.
    QRect place;
    bool rightAligned = false;
    const char16_t* text = nullptr;            // none: set by the program
    const char16_t* accessibleName = nullptr;  // none: the toolkit's own
    int tab = 0;                               // its turn in the tab order from 1; 0 for none
};

inline constexpr Control Controls[] = {
    {"L18", {16, 16, 0, 0}, false, u"Geburtsdaten"},
    {"L19", {95, 48, 0, 0}, true, u"Tag"},
    {"E2", {104, 44, 50, 22}, false, u"27", u"Tag", 1},
    {"L20", {95, 72, 0, 0}, true, u"Monat"},
    {"E3", {104, 68, 50, 22}, false, u"12", u"Monat", 2},
    {"L21", {95, 96, 0, 0}, true, u"Jahr"},
    {"E4", {104, 92, 50, 22}, false, u"1571", u"Jahr", 3},
    {"E5", {32, 124, 50, 22}, false, u"15", u"Stunde", 4},
    {"L22", {88, 128, 0, 0}, false, u"h"},
    {"E6", {104, 124, 50, 22}, false, u"0", u"Minute", 5},
    {"L24", {160, 128, 0, 0}, false, u"min"},
    {"L27", {16, 160, 0, 0}, false, u"Geburtsort"},
    {"CB4", {16, 184, 185, 22}, false, nullptr, u"Geburtsort", 6},
    {"Button1", {16, 224, 185, 25}, false, u"Berechnung", nullptr, 8},
    {"L32", {16, 264, 0, 0}, false, u"Sternzeit"},
    {"L33", {88, 264, 4, 14}},
    {"M1", {14, 304, 195, 265}, false, nullptr, u"Erläuterung", 7},
    {"PB3",
     {InputPanelWidth, 0, ClientWidth - InputPanelWidth, ClientHeight},
     false,
     nullptr,
     u"Horoskopdiagramm"},
};

// The row of the named control; naming none does not compile where it is evaluated at compile
// time.
consteval const Control& Layout(std::string_view name) {
    for (const Control& control : Controls) {
        if (control.name == name) {
            return control;
        }
    }
    throw "no such control";
}

}  // namespace window_layout
