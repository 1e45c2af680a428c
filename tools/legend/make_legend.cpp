// SPDX-License-Identifier: GPL-3.0-or-later
// make-legend FILE: draws the legend of the chart's symbols as a PNG picture, the ten body
// icons from the program's own resources, each twice its size, pixel for pixel, beside the
// body's name as the program gives it (German) and in English. The README shows the
// picture; the build target `legend` redraws it into doc/ and a test checks that the
// committed picture is what this tool draws from the current icons.

#include "chart/body_icons.h"
#include "chart/chart_model.h"
#include "chart/font_check.h"
#include "chart/png_encoder.h"
#include "ephemeris/chart_bodies.h"
#include "tools/drawing_tool.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <exception>

namespace {

// The English names of the bodies, by chart body (ephemeris::kChartBodies).
constexpr std::array<const char*, 10> kEnglishNames{
    "Sun",    "Mercury", "Venus",   "Mars", "Jupiter",
    "Saturn", "Uranus",  "Neptune", "Moon", "Moon's ascending node"};

// Two columns of five bodies, ho1 to ho5 on the left; sizes in pixels.
constexpr int kRows = 5;
constexpr int kScale = 2;
constexpr int kMargin = 12;
constexpr int kIconBox = 48;  // the largest icon, 22 pixels, twice its size, with room
constexpr int kColumnWidth = 250;
constexpr int kRowHeight = 54;
constexpr int kNamePixels = 15;

QImage DrawLegend() {
    QImage legend(2 * kColumnWidth + kMargin, kRows * kRowHeight + 2 * kMargin,
                  QImage::Format_RGB32);
    legend.fill(Qt::white);
    QPainter painter(&legend);
    QFont german(QStringLiteral("DejaVu Sans"));
    german.setPixelSize(kNamePixels);
    german.setBold(true);
    QFont english = german;
    english.setBold(false);
    for (int body = 0; body < int(ephemeris::kChartBodyCount); ++body) {
        const ephemeris::ChartBodyRow& row = ephemeris::kChartBodies[std::size_t(body)];
        const int left = kMargin + (body / kRows) * kColumnWidth;
        const int top = kMargin + (body % kRows) * kRowHeight;
        QImage icon;
        chart::LoadBodyIcon(QLatin1String(row.icon), icon);
        const QSize size = icon.size() * kScale;
        // Nearest-neighbour scaling keeps every pixel of the icon as a square of four.
        painter.drawImage(QRect(QPoint(left + (kIconBox - size.width()) / 2,
                                       top + (kRowHeight - size.height()) / 2),
                                size),
                          icon);
        const int textLeft = left + kIconBox + 10;
        painter.setPen(Qt::black);
        painter.setFont(german);
        painter.drawText(QRect(textLeft, top + 8, kColumnWidth - kIconBox, kNamePixels + 5),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(row.name));
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.setFont(english);
        painter.drawText(QRect(textLeft, top + 28, kColumnWidth - kIconBox, kNamePixels + 5),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(kEnglishNames[std::size_t(body)]));
    }
    return legend;
}

// Draws the legend into the file argv[1]; the exit status.
int WriteLegend(char** argv) {
    if (!chart::HasChartFont()) {
        std::fprintf(stderr, "make-legend: the font DejaVu Sans is missing (fonts-dejavu-core)\n");
        return 1;
    }
    QByteArray png;
    try {
        png = chart::EncodePng(DrawLegend());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-legend: %s\n", error.what());
        return 1;
    }
    // Written to a temporary file that replaces FILE only when complete.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        std::fprintf(stderr, "make-legend: cannot write %s: %s\n", argv[1],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    return RunDrawingTool(argc, argv, 1, "make-legend FILE.png", WriteLegend);
}
