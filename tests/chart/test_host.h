// A chart host for tests: the window's default inputs, a settable locale and chart size.
#pragma once

#include "chart/canvas.h"
#include "chart/chart_host.h"
#include "chart/horoszeichnen.h"
#include "ephemeris/ephemeris.h"

#include <QImage>
#include <QPainter>
#include <array>

class TestHost : public chart::ChartHost {
  public:
    QSize size{709, 602};
    std::array<QString, 5> fields{"27", "12", "1571", "15", "0"};
    QString place = QStringLiteral("Weil der Stadt, D");
    QLocale chartLocale = QLocale::c();
    std::vector<std::string> lines;
    QString siderealTimeText;
    QImage icon;

    QSize paintBoxSize() const override { return size; }
    QString fieldText(chart::Field field) const override { return fields.at(int(field)); }
    QString placeText() const override { return place; }
    std::vector<std::string>& planetList() override { return lines; }
    void setSiderealTimeText(const QString& text) override { siderealTimeText = text; }
    QImage& iconHolder() override { return icon; }
    QLocale locale() const override { return chartLocale; }
};

inline void SetDefaultSite() {
    SiteLatitude = 48.75;
    SiteLongitude = 8.87;
    SiteTimeZone = 1;
}

// One refresh as the window does it: a white RGB32 bitmap of the chart area's size.
inline QImage DrawChart(TestHost& host, chart::ChartReport* report = nullptr) {
    QImage bitmap(host.size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    chart::Canvas canvas(painter);
    chart::horoszeichnen(canvas, host, report);
    return bitmap;
}
