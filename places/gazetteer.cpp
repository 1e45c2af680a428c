// SPDX-License-Identifier: GPL-3.0-or-later
#include "places/gazetteer.h"

#include "ephemeris/ephemeris.h"

#include <QResource>
#include <charconv>
#include <cmath>
#include <string>

namespace places {

namespace {

// A place list as resources/make_place_list.cpp writes it: the number of lines in two 16-bit
// units, the length of each line, then the lines in UTF-16. The lines refer into the resource's
// own bytes, stored uncompressed in the program, rather than holding copies, which spares the
// start a decoding and an allocation per entry; so the bytes are never freed, and no copy of a
// line can outlive them. A missing or malformed resource gives no lines, so that no place can
// be selected.
struct ResourceLines {
    QByteArray bytes;
    QStringList lines;
};

const ResourceLines& ReadLines(const QString& path) {
    auto* read = new ResourceLines;
    read->bytes = QResource(path).uncompressedData();
    if (reinterpret_cast<quintptr>(read->bytes.constData()) % alignof(char16_t) != 0) {
        // The resource compiler need not align a file's bytes for the units they hold.
        read->bytes.detach();
    }
    const auto* const units = reinterpret_cast<const char16_t*>(read->bytes.constData());
    const qsizetype size = read->bytes.size() / qsizetype(sizeof(char16_t));
    if (size < 2) {
        return *read;
    }
    const qsizetype count = qsizetype(units[0]) | qsizetype(units[1]) << 16;
    if (count > size - 2) {
        return *read;
    }
    const char16_t* const lengths = units + 2;
    const auto* const text = reinterpret_cast<const QChar*>(lengths + count);
    const qsizetype textSize = size - 2 - count;
    read->lines.resize(count);
    QString* line = read->lines.data();
    qsizetype start = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (lengths[i] > textSize - start) {
            read->lines.clear();
            return *read;
        }
        *line++ = QString::fromRawData(text + start, lengths[i]);
        start += lengths[i];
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
    static const ResourceLines& names = ReadLines(QStringLiteral(":/gazetteer/names.lines"));
    return names.lines;
}

const QStringList& PlaceRecords() {
    static const ResourceLines& records = ReadLines(QStringLiteral(":/gazetteer/places.lines"));
    return records.lines;
}

QString PlaceZone(int index) {
    // "name\tzone" in the order of the records.
    static const ResourceLines& zones = ReadLines(QStringLiteral(":/gazetteer/zones.lines"));
    return zones.lines.at(index).section(u'\t', 1);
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

QList<int> PlaceSuggestions(const QStringList& keys, const QString& typed) {
    const QString key = PlaceKey(typed);
    QList<int> starting;
    QList<int> containing;
    if (key.isEmpty()) {
        return starting;
    }
    for (qsizetype row = 0; row < keys.size(); ++row) {
        if (keys[row].startsWith(key)) {
            starting.append(int(row));
        } else if (keys[row].contains(key)) {
            containing.append(int(row));
        }
    }
    return starting + containing;
}

}  // namespace places
