// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop --sky: the same window, its title saying so, every chart from the real sky.
#include "chart/chart_bitmap.h"
#include "chart/horoszeichnen.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, SkyOfDateDrawsTheSkysChartUnderItsOwnTitle) {
    const QImage classic = chart::DrawChartBitmap(*window);
    window->drawSkyOfDate();
    EXPECT_EQ(window->windowTitle(), "Berechnung eines Horoskopdiagramms – Himmel des Datums");
    const QImage sky = chart::DrawChartBitmap(*window);
    QImage holder;
    const chart::ChartModel model =
        chart::ComputeChart(chart::ReadChartInputs(*window), ephemeris::CurrentSite(),
                            window->chart::ChartHost::locale(), chart::SkyAngles);
    EXPECT_EQ(sky, chart::DrawChartBitmap(model, holder));
    EXPECT_NE(sky, classic);
}

}  // namespace
