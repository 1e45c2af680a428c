// A chart host for tests: the window's default inputs and place, with a settable locale.
#pragma once

#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "ephemeris/ephemeris.h"

class TestHost : public chart::PlainHost {
  public:
    TestHost() { place = QStringLiteral("Weil der Stadt, D"); }
    QLocale chartLocale = QLocale::c();
    QLocale locale() const override { return chartLocale; }
};

// The model of a run for the host at the selected site.
inline chart::ChartModel ModelOf(const chart::ChartHost& host) {
    return chart::ComputeChart(chart::ReadChartInputs(host), CurrentSite(), host.locale());
}

inline void SetDefaultSite() {
    SiteLatitude = 48.75;
    SiteLongitude = 8.87;
    SiteTimeZone = 1;
}
