// SPDX-License-Identifier: GPL-3.0-or-later
#include "sidereal_time_text.h"

#include <QStringView>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace chart {

namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;

// One piece of a time format: a quoted text, a run of one format letter, or another
// character, all as written in the format.
struct FormatPiece {
    QString text;
    bool letters = false;  // a run of format letters
};

std::vector<FormatPiece> SplitFormat(const QString& format) {
    std::vector<FormatPiece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i];
        qsizetype end = i + 1;
        if (ch == u'\'') {
            // A quoted text runs to the next single quote; two quotes stand for one.
            while (end < format.size()) {
                if (format[end] == u'\'' &&
                    (end + 1 >= format.size() || format[end + 1] != u'\'')) {
                    ++end;
                    break;
                }
                end += format[end] == u'\'' ? 2 : 1;
            }
        } else if (ch.isLetter() && ch.unicode() < 0x80) {
            while (end < format.size() && format[end] == ch) {
                ++end;
            }
            // "AP" and "ap" are one field, the day period.
            if ((ch == u'a' || ch == u'A') && end < format.size() &&
                (format[end] == u'p' || format[end] == u'P')) {
                ++end;
            }
        }
        pieces.push_back({format.mid(i, end - i), ch.isLetter() && ch.unicode() < 0x80});
        i = end;
    }
    return pieces;
}

// Letters that Qt formats in a time: hours, minutes, seconds, milliseconds, the day period.
bool IsTimeField(const FormatPiece& piece) {
    return piece.letters && QStringView(u"hHmszaA").contains(piece.text[0]);
}

bool IsSeparator(const FormatPiece& piece) {
    return !piece.letters && std::all_of(piece.text.begin(), piece.text.end(), [](QChar ch) {
        return ch.isSpace() || ch == u',' || ch == u'\u060C';
    });
}

// The locale's long time format without its time-zone name ("t"): a sidereal time has none.
// The brackets around the name and the separator that leads to it go with it, and letters
// Qt does not know in a time (such as "B", a day period) are dropped rather than printed.
QString WithoutTimeZone(const QString& format) {
    std::vector<FormatPiece> pieces = SplitFormat(format);
    for (std::size_t i = 0; i < pieces.size();) {
        if (!pieces[i].letters || IsTimeField(pieces[i])) {
            ++i;
            continue;
        }
        std::size_t first = i;
        std::size_t last = i + 1;
        if (first > 0 && last < pieces.size() && !pieces[first - 1].letters &&
            !pieces[last].letters &&
            ((pieces[first - 1].text == u"(" && pieces[last].text == u")") ||
             (pieces[first - 1].text == u"[" && pieces[last].text == u"]"))) {
            --first;
            ++last;
        }
        // The separator before the name goes; at the start of the format, the one after it.
        std::size_t before = first;
        while (before > 0 && IsSeparator(pieces[before - 1])) {
            --before;
        }
        if (before > 0) {
            first = before;
        } else {
            while (last < pieces.size() && IsSeparator(pieces[last])) {
                ++last;
            }
        }
        pieces.erase(pieces.begin() + qsizetype(first), pieces.begin() + qsizetype(last));
        i = first;
    }
    QString result;
    for (const FormatPiece& piece : pieces) {
        result += piece.text;
    }
    return result.trimmed();
}

}  // namespace

QString FormatSiderealTime(double lstHours, const QLocale& locale) {
    const double fraction = lstHours / 24;
    // The sidereal time lies within 0 to 24 h; anything else is shown as midnight.
    const bool inRange = std::isfinite(fraction) && std::abs(fraction) <= 1;
    qint64 milliseconds =
        inRange ? qint64(std::llround(fraction * double(kMillisecondsPerDay))) : 0;
    milliseconds %= kMillisecondsPerDay;
    if (milliseconds < 0) {
        milliseconds += kMillisecondsPerDay;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(milliseconds));
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

char PlanetListSeparator(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 0x80) {
        return char(separator[0].unicode());
    }
    return '.';
}

}  // namespace chart
