// SPDX-License-Identifier: GPL-3.0-or-later
// make-legend FILE: draws the legend of the chart's symbols as a PNG picture: the ten body
// icons from the program's own resources, each twice its size, pixel for pixel, beside the
// body's name as the program gives it (German) and in English, and beside them the twelve
// zodiac signs as the chart's canvas draws them on the ring, at their size there, with their
// German and English names. The README shows the picture; the build target `legend` redraws
// it into doc/ and a test checks that the committed picture is what this tool draws from the
// current icons and font.

#include "chart/body_icons.h"
#include "chart/canvas.h"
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

// The zodiac signs from Aries on, in the order of the ring: German and English names.
constexpr std::array<std::array<const char*, 2>, 12> kSignNames{{{"Widder", "Aries"},
                                                                 {"Stier", "Taurus"},
                                                                 {"Zwillinge", "Gemini"},
                                                                 {"Krebs", "Cancer"},
                                                                 {"Löwe", "Leo"},
                                                                 {"Jungfrau", "Virgo"},
                                                                 {"Waage", "Libra"},
                                                                 {"Skorpion", "Scorpio"},
                                                                 {"Schütze", "Sagittarius"},
                                                                 {"Steinbock", "Capricorn"},
                                                                 {"Wassermann", "Aquarius"},
                                                                 {"Fische", "Pisces"}}};

// Two columns of five bodies, ho1 to ho5 on the left, then two columns of six signs; sizes in
// pixels.
constexpr int kRows = 5;
constexpr int kSignRows = 6;
constexpr int kScale = 2;
constexpr int kMargin = 12;
constexpr int kIconBox = 48;  // the largest icon, 22 pixels, twice its size, with room
constexpr int kColumnWidth = 250;
constexpr int kRowHeight = 54;
constexpr int kSignColumnWidth = 190;
constexpr int kSignRowHeight = kRows * kRowHeight / kSignRows;
constexpr int kNamePixels = 15;
// The size of the signs on the chart's ring, in points of the chart's canvas.
constexpr int kSignPoints = 32;
// The code of Aries in the chart's symbol font; the other signs follow it.
constexpr char16_t kAriesCode = 94;

// A name in bold over its English name in grey, from the left edge `left` of a row at `top`
// of the given height.
void DrawNames(QPainter& painter, int left, int top, int height, int width, const char* name,
               const char* englishName) {
    QFont german(QStringLiteral("DejaVu Sans"));
    german.setPixelSize(kNamePixels);
    german.setBold(true);
    QFont english = german;
    english.setBold(false);
    const int lineHeight = kNamePixels + 5;
    const int first = top + (height - 2 * lineHeight) / 2;
    painter.setPen(Qt::black);
    painter.setFont(german);
    painter.drawText(QRect(left, first, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(name));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.setFont(english);
    painter.drawText(QRect(left, first + lineHeight, width, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(englishName));
}

// The twelve signs in their two columns, each drawn by the chart's canvas as on the ring
// (without the ring's colour behind it), centred in a box as wide as a row is high.
void DrawSigns(QPainter& painter, int columnsLeft) {
    for (int sign = 0; sign < int(kSignNames.size()); ++sign) {
        const int left = columnsLeft + (sign / kSignRows) * kSignColumnWidth;
        const int top = kMargin + (sign % kSignRows) * kSignRowHeight;
        {
            chart::Canvas canvas(painter);
            canvas.setFontName(QStringLiteral("Wingdings"));
            canvas.setFontSize(kSignPoints);
            canvas.setFontColor(0x000000);
            const QString code(QChar(char16_t(kAriesCode + sign)));
            canvas.textOut(left + (kSignRowHeight - canvas.textWidth(code)) / 2,
                           top + (kSignRowHeight - canvas.textHeight(code)) / 2, code);
        }
        const auto& names = kSignNames[std::size_t(sign)];
        DrawNames(painter, left + kSignRowHeight + 8, top, kSignRowHeight,
                  kSignColumnWidth - kSignRowHeight - 8, names[0], names[1]);
    }
}

QImage DrawLegend() {
    QImage legend(2 * kColumnWidth + 2 * kSignColumnWidth + kMargin,
                  kRows * kRowHeight + 2 * kMargin, QImage::Format_RGB32);
    legend.fill(Qt::white);
    QPainter painter(&legend);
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
        DrawNames(painter, left + kIconBox + 10, top, kRowHeight, kColumnWidth - kIconBox, row.name,
                  kEnglishNames[std::size_t(body)]);
    }
    DrawSigns(painter, kMargin + 2 * kColumnWidth);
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
