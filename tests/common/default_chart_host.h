// SPDX-License-Identifier: GPL-3.0-or-later
// The chart host of every test: the window's default inputs (27.12.1571, 15:00) and place
// text "Weil der Stadt, D" in a 709 x 602 area, with the locale chosen by the test (the C
// locale unless it says otherwise).
#pragma once

#include "chart/horoszeichnen.h"
#include "chart/plain_host.h"
#include "ephemeris/site.h"

class DefaultChartHost : public chart::PlainHost {
  public:
    explicit DefaultChartHost(QLocale locale = QLocale::c()) : chartLocale(std::move(locale)) {
        place = QStringLiteral("Weil der Stadt, D");
    }
    QLocale locale() const override { return chartLocale; }

    QLocale chartLocale;
};

// The model of a run for the host at the selected site.
inline chart::ChartModel ModelOf(const chart::ChartHost& host) {
    return chart::ComputeChart(chart::ReadChartInputs(host), ephemeris::CurrentSite(),
                               host.locale());
}
