// A chart host with settable field and place texts, and the two surfaces a refresh is checked
// on: the recording device, which keeps every coordinate, and the window's RGB32 bitmap.
#pragma once

#include "recording_device.h"

#include "app/gazetteer.h"
#include "chart/canvas.h"
#include "chart/chart_host.h"
#include "chart/horoszeichnen.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

class HardeningHost : public chart::ChartHost {
  public:
    QSize size{709, 602};
    std::array<QString, 5> fields{"27", "12", "1571", "15", "0"};
    QString place = QStringLiteral("Weil der Stadt, D");
    // German, so that the planet lines go through the decimal comma and back.
    QLocale chartLocale{QLocale::German, QLocale::Germany};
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

    // The date caption as the fields were typed.
    QString dateLine() const {
        return fields[0] + u'.' + fields[1] + u'.' + fields[2] + QStringLiteral("; ") + fields[3] +
               QStringLiteral(" Uhr ") + fields[4];
    }
};

// The captions are the chart's only texts at 10 pt, 13 px at 96 dpi.
constexpr int kCaptionPixelSize = 13;

// The characters of a text regardless of their order, which right-to-left runs change on the
// way to the engine. Tabs and object replacement characters are left out: Qt lays them out as
// blank advances and does not always hand them over as text.
inline QString CharactersOf(QString text) {
    text.remove(u'\t');
    text.remove(QChar::ObjectReplacementCharacter);
    std::sort(text.begin(), text.end());
    return text;
}
// The chart clips what it hands the canvas to a million pixels.
constexpr double kPixelLimit = 1e6;

// One refresh on the recording device.
inline void RecordChart(chart::ChartHost& host, RecordingDevice& device,
                        chart::ChartReport* report = nullptr) {
    QPainter painter(&device);
    chart::Canvas canvas(painter);
    chart::horoszeichnen(canvas, host, report);
}

// One refresh as the window does it: a white RGB32 bitmap of the chart area's size.
inline QImage DrawChartBitmap(chart::ChartHost& host) {
    QImage bitmap(host.paintBoxSize(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    chart::Canvas canvas(painter);
    chart::horoszeichnen(canvas, host);
    return bitmap;
}

// A place with latitude 0, which the built-in list lacks.
inline QString EquatorRecord() {
    return QStringLiteral("Äquator\t0\t0\t0");
}

// The record of a built-in place by its name.
inline QString PlaceRecord(const QString& name) {
    const int index = FindPlace(PlaceNames(), name);
    return index < 0 ? QString() : PlaceRecords().at(index);
}
