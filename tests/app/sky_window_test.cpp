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
    // The clock of Weil der Stadt, the default place, in 1571: its own local mean time.
    const chart::ChartModel model = chart::ComputeChart(
        chart::ReadChartInputs(*window), ephemeris::CurrentSite(),
        window->chart::ChartHost::locale(), chart::SkyAngles, {true, "Europe/Berlin"});
    EXPECT_EQ(model.dateLine, "27.12.1571; 15 Uhr 0 (UTC+0:35, mittlere Ortszeit)");
    EXPECT_EQ(sky, chart::DrawChartBitmap(model, holder));
    EXPECT_NE(sky, classic);
}

// The sky reads the clock of the chosen place's zone; the classic chart stays at the list's
// standard offset.
TEST_F(WindowTest, SkyOfDateReadsTheClockOfTheChosenPlace) {
    const auto dateLine = [&] {
        chart::ChartModel model;
        chart::DrawChartBitmap(*window, &model);
        return model.dateLine;
    };
    window->E3->setText("7");
    window->E4->setText("1990");
    window->E5->setText("14");
    window->E6->setText("30");
    window->CB4->setEditText("Katmandu, Nepal");
    EXPECT_EQ(dateLine(), "27.7.1990; 14 Uhr 30");
    window->drawSkyOfDate();
    EXPECT_EQ(dateLine(), "27.7.1990; 14 Uhr 30 (UTC+5:45, Normalzeit)");
    window->CB4->setEditText("Hamburg, D");
    EXPECT_EQ(dateLine(), "27.7.1990; 14 Uhr 30 (UTC+2, Sommerzeit)");
    // A text that names no place keeps the site and its zone.
    window->CB4->setEditText("Hamb");
    EXPECT_EQ(dateLine(), "27.7.1990; 14 Uhr 30 (UTC+2, Sommerzeit)");
}

}  // namespace
