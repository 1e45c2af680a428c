// SPDX-License-Identifier: GPL-3.0-or-later
// A chart host with its inputs set directly, for drawing without the window: the renderer,
// benchmarks and tests.
#pragma once

#include "chart_host.h"

#include <array>

namespace chart {

class PlainHost : public ChartHost {
  public:
    QSize size{709, 602};
    // E2 to E6, in the order of Field.
    std::array<QString, 5> fields{QStringLiteral("27"), QStringLiteral("12"),
                                  QStringLiteral("1571"), QStringLiteral("15"),
                                  QStringLiteral("0")};
    QString place;
    std::vector<std::string> lines;
    QString siderealTimeText;
    QImage icon;

    QSize paintBoxSize() const override { return size; }
    QString fieldText(Field field) const override { return fields.at(std::size_t(field)); }
    QString placeText() const override { return place; }
    std::vector<std::string>& planetList() override { return lines; }
    void setSiderealTimeText(const QString& text) override { siderealTimeText = text; }
    QImage& iconHolder() override { return icon; }
};

}  // namespace chart
