// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer is asked to do, read from its command line or from one line of a batch:
// the five field texts, the site, the chart area and the picture outputs. Reading checks
// everything it can before anything is drawn.
#pragma once

#include "ephemeris/site.h"
#include "failure.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace render {

// The user's text for a message: control characters shown as \xNN or \u{NNNN}, so that no
// escape sequence reaches the terminal.
QString EscapeControls(const QString& text);

// The user's text for a message: its first kExcerptLength UTF-16 units (of a path,
// kPathExcerptLength) and "…" when it is longer, so that no message repeats a huge input.
constexpr qsizetype kExcerptLength = 60;
constexpr qsizetype kPathExcerptLength = 256;
QString Excerpt(const QString& text, qsizetype length = kExcerptLength);

struct ChartOrder {
    std::array<QString, 5> fields;  // E2 to E6: day, month, year, hour, minute, as typed
    QString place;                  // the place caption
    ephemeris::Site site;
    // The hour is the clock's (the sky of the date, --clock or --tz), in the IANA zone tz
    // (--tz or the place's own) or at the site's zone as a fixed offset; otherwise standard
    // time at the site's zone, as the classic chart reads it.
    bool clock = false;
    QString tz;
    QSize size{709, 602};
    QString png;  // empty: none; "-": standard output
    QString svg;
    bool sky = false;  // drawn from the real sky of the date, not the classic chart
};

// The smallest side that leaves the wheel a radius: R = side div 2 - 20 > 0.
constexpr int kMinSide = 42;
constexpr int kMaxSide = 10000;
// Time-zone offsets in use on Earth lie from -12 to +14 hours; either sign is allowed to 14.
constexpr double kMaxZoneHours = 14;

enum class Command { Chart, Batch, Places, Help, Version };

struct Arguments {
    Command command = Command::Chart;
    ChartOrder order;
    bool json = false;
    QString batch;                     // the batch file, "-" for standard input
    std::optional<QString> placeText;  // --places: the text typed, if any
};

// Reads the command line (the program's name first). Throws BadInput and ZoneError.
Arguments ReadArguments(const QStringList& arguments);

// Reads one line of a batch: a JSON object with the keys day, month, year, hour, minute,
// place or lat and lon, zone or tz, size, png, svg, sky and clock (true or false). Throws BadInput
// and ZoneError.
ChartOrder ReadBatchLine(const QByteArray& line);

// The --help text. Needs the application object.
QString HelpText();

}  // namespace render
