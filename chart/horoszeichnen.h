// The chart: reads the inputs from its host, runs the ephemeris and draws the whole wheel
// with its body icons, opposition lines and captions on any canvas.
#pragma once

#include "canvas.h"
#include "chart_host.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace chart {

// What one run computed, for the renderer's JSON and for tests. Filled only when asked for.
struct ChartReport {
    double lst = 0;                        // local sidereal time, hours
    QString lstText;                       // as shown in L33
    double siderealAngle = 0;              // S, degrees
    double moment = 0;                     // Julian day of the birth moment, UT
    double j21 = 0;                        // Julian day of 21 March of the birth year
    std::vector<std::string> planetLines;  // LB1 as written, in the host's locale
    std::array<double, 9> bodyAngles{};    // wheel angles of the bodies 1 (Sun) to 9 (Moon)
    double sunAngle = 0;
    double moonRa = 0;
    double moonDec = 0;
    double moonNode = 0;
    double moonAngle = 0;
    double nodeAngle = 0;
    std::vector<std::pair<int, int>> oppositions;  // drawn pairs, body numbers 1 to 9
    std::array<QPoint, 10> iconCentres{};          // ho1 to ho10
    QPoint ariesTip;
    int cx = 0, cy = 0, R = 0, Rm = 0, Ri = 0;
    QString dateLine;
    QString placeLine;
};

void horoszeichnen(Canvas& canvas, ChartHost& host, ChartReport* report = nullptr);

}  // namespace chart
