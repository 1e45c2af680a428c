// SPDX-License-Identifier: GPL-3.0-or-later
// The hardening tests' chart host and a refresh on the recording device, which keeps every
// coordinate; the window's bitmap comes from chart::DrawChartBitmap.
#pragma once

#include "recording_device.h"

#include "chart/canvas.h"
#include "chart/chart_bitmap.h"
#include "chart/horoszeichnen.h"
#include "default_chart_host.h"
#include "places/gazetteer.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>

// The default host in a German locale, so that the planet lines go through the decimal comma
// and back.
inline DefaultChartHost GermanHost() {
    return DefaultChartHost(QLocale(QLocale::German, QLocale::Germany));
}

// The date caption as the fields were typed.
inline QString DateLineOf(const chart::PlainHost& host) {
    const auto& f = host.fields;
    return f[0] + u'.' + f[1] + u'.' + f[2] + QStringLiteral("; ") + f[3] +
           QStringLiteral(" Uhr ") + f[4];
}

// The captions are the chart's only texts at 10 pt, 13 px at 96 dpi.
constexpr int kCaptionPixelSize = 13;

// The characters of a text regardless of their order, which right-to-left runs change on the
// way to the engine. Tabs, object replacement characters and line and paragraph separators are
// left out: Qt lays them out as blank advances or line ends and does not always hand them over
// as text.
inline QString CharactersOf(QString text) {
    text.remove(u'\t');
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar::LineSeparator);
    text.remove(QChar::ParagraphSeparator);
    std::sort(text.begin(), text.end());
    return text;
}

// The chart clips what it hands the canvas to a million pixels.
constexpr double kPixelLimit = 1e6;

// One refresh on the recording device; the model drawn.
inline chart::ChartModel RecordChart(chart::ChartHost& host, RecordingDevice& device) {
    QPainter painter(&device);
    chart::Canvas canvas(painter);
    return chart::horoszeichnen(canvas, host);
}

// A place with latitude 0, which the built-in list lacks.
inline QString EquatorRecord() {
    return QStringLiteral("Äquator\t0\t0\t0");
}

// The record of a built-in place by its name.
inline QString PlaceRecord(const QString& name) {
    const int index = places::FindPlace(places::PlaceNames(), name);
    return index < 0 ? QString() : places::PlaceRecords().at(index);
}
