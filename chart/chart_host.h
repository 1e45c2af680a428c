// SPDX-License-Identifier: GPL-3.0-or-later
// What the chart reads from and writes to its owner: the window, or the headless renderer.
#pragma once

#include "chart_model.h"

#include <QImage>
#include <QLocale>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

namespace chart {

enum class Field { Day, Month, Year, Hour, Minute };

class ChartHost {
  public:
    virtual ~ChartHost() = default;

    // The chart area PB3: its size fixes the geometry whatever surface is drawn on.
    virtual QSize paintBoxSize() const = 0;
    // The texts of the fields E2 to E6 and of the place box CB4, as typed.
    virtual QString fieldText(Field field) const = 0;
    virtual QString placeText() const = 0;
    // The hidden planet list LB1.
    virtual std::vector<std::string>& planetList() = 0;
    // The label L33.
    virtual void setSiderealTimeText(const QString& text) = 0;
    // The holder I4 of the icon being stamped.
    virtual QImage& iconHolder() = 0;
    // The locale for the texts made for display.
    virtual QLocale locale() const { return QLocale::system(); }
    // The ephemeris the chart takes its angles from: the classic chart's, or the real sky.
    virtual AngleSource angleSource() const { return ClassicAngles; }
    // How the hour fields are read: by default standard time at the site's offset.
    virtual ClockReading clockReading() const { return {}; }
};

}  // namespace chart
