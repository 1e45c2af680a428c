// SPDX-License-Identifier: GPL-3.0-or-later
#include "places/gazetteer.h"

#include "ephemeris/ephemeris.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A resource text decoded once, and its lines: one entry per line, LF line ends, a final LF
// after the last entry. The lines refer into the text rather than holding copies, which spares
// the start an allocation per entry; so the text is never freed, and no copy of a line can
// outlive it. A missing resource gives no lines, so that no place can be selected.
struct ResourceLines {
    QString text;
    QStringList lines;
};

const ResourceLines& ReadLines(const QString& path) {
    auto* read = new ResourceLines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return *read;
    }
    // Mapped, a resource stored uncompressed is read in place rather than copied first.
    const uchar* const mapped = file.map(0, file.size());
    read->text = mapped != nullptr
                     ? QString::fromUtf8(reinterpret_cast<const char*>(mapped), file.size())
                     : QString::fromUtf8(file.readAll());
    const QChar* const text = read->text.constData();
    const qsizetype size = read->text.size();
    for (qsizetype start = 0; start < size;) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n') {
            ++end;
        }
        read->lines.append(QString::fromRawData(text + start, end - start));
        start = end + 1;
    }
    return *read;
}

// [+-]digits[.digits], nothing else.
bool IsPlainDecimal(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
        }
        return i > start;
    };
    if (!digits()) {
        return false;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    return i == text.size();
}

// std::from_chars ignores the locale, unlike atof and stod; it takes no "+", so that is
// skipped here.
bool ParseDecimal(QStringView text, double& value) {
    if (!IsPlainDecimal(text)) {
        return false;
    }
    if (text.front() == u'+') {
        text = text.mid(1);
    }
    const std::string ascii = text.toLatin1().toStdString();
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return error == std::errc() && end == ascii.data() + ascii.size();
}

// The key of any name: decomposed, so that accents become marks of their own and go.
QString DecomposedKey(const QString& name) {
    const QString decomposed = name.toLower().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size() + 2);
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c == u'\'' || c == u'-') {
            continue;
        }
        if (c == u'ß') {
            key += QStringLiteral("ss");
        } else if (c == u'ø') {
            key += u'o';  // no decomposition in Unicode
        } else {
            key += c;
        }
    }
    return key;
}

}  // namespace

const QStringList& PlaceNames() {
    static const ResourceLines& names = ReadLines(QStringLiteral(":/gazetteer/names.txt"));
    return names.lines;
}

const QStringList& PlaceRecords() {
    static const ResourceLines& records = ReadLines(QStringLiteral(":/gazetteer/places.tsv"));
    return records.lines;
}

bool ParsePlaceRecord(const QString& record, double& latitude, double& longitude, double& zone) {
    const QList<QStringView> fields = QStringView(record).split(u'\t');
    if (fields.size() != 4) {
        return false;
    }
    double lat = 0;
    double lon = 0;
    double offset = 0;
    if (!ParseDecimal(fields[1], lat) || !ParseDecimal(fields[2], lon) ||
        !ParseDecimal(fields[3], offset)) {
        return false;
    }
    latitude = lat;
    longitude = lon;
    zone = offset;
    return true;
}

int FindPlace(const QStringList& names, const QString& text) {
    // The comparison ignoring case goes position by position, so only a name of the text's
    // length can equal it.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].size() == text.size() && names[i].compare(text, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

void ApplyPlaceRecord(const QString& record) {
    double latitude = 0;
    double longitude = 0;
    double zone = 0;
    if (!ParsePlaceRecord(record, latitude, longitude, zone)) {
        return;
    }
    ephemeris::SiteLatitude = latitude;
    ephemeris::SiteLongitude = longitude;
    ephemeris::SiteTimeZone = zone;
    ephemeris::SiteLatitude = std::fabs(ephemeris::SiteLatitude);
    ephemeris::SiteSouth = latitude < 0;
}

QString PlaceKey(const QString& name) {
    // Most names are plain ASCII, where decomposing changes nothing and only the case folds;
    // the window builds the keys of all 3453 at start.
    QString key;
    key.reserve(name.size());
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code >= 0x80) {
            return DecomposedKey(name);
        }
        if (code == u'\'' || code == u'-') {
            continue;
        }
        key += code >= u'A' && code <= u'Z' ? QChar(char16_t(code - u'A' + u'a')) : c;
    }
    return key;
}
