// SPDX-License-Identifier: GPL-3.0-or-later
#include "places/gazetteer.h"

#include "ephemeris/ephemeris.h"

#include <QResource>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A resource text in UTF-16 (see resources/make_utf16_text.cpp) and its lines: one entry per
// line, LF line ends, a final LF after the last entry. The text is the resource's own bytes,
// stored uncompressed in the program, and the lines refer into it rather than holding copies,
// which spares the start a decoding and an allocation per entry; so the text is never freed,
// and no copy of a line can outlive it. A missing resource gives no lines, so that no place can
// be selected.
struct ResourceLines {
    QByteArray bytes;
    QString text;
    QStringList lines;
};

const ResourceLines& ReadLines(const QString& path) {
    auto* read = new ResourceLines;
    read->bytes = QResource(path).uncompressedData();
    const qsizetype units = read->bytes.size() / qsizetype(sizeof(char16_t));
    if (reinterpret_cast<quintptr>(read->bytes.constData()) % alignof(char16_t) == 0) {
        read->text =
            QString::fromRawData(reinterpret_cast<const QChar*>(read->bytes.constData()), units);
    } else {
        // The resource compiler need not align a file's bytes for the characters they hold.
        read->text.resize(units);
        std::memcpy(read->text.data(), read->bytes.constData(), units * sizeof(char16_t));
    }
    // The line ends first, so that the list is made at its size, not grown line by line.
    const QChar* const text = read->text.constData();
    std::vector<qsizetype> ends;
    for (qsizetype start = 0; start < units; start = ends.back() + 1) {
        ends.push_back(LineEnd(read->text, start));
    }
    read->lines.resize(qsizetype(ends.size()));
    QString* line = read->lines.data();
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        *line++ = QString::fromRawData(text + start, end - start);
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

qsizetype LineEnd(QStringView text, qsizetype start) {
    // The byte search finds the LF's byte 0x0a (in either byte order) far faster than a loop
    // over the characters; another character with a byte 0x0a is passed over.
    const auto* const bytes = reinterpret_cast<const char*>(text.utf16());
    const char* const end = bytes + text.size() * qsizetype(sizeof(char16_t));
    for (const char* from = bytes + start * qsizetype(sizeof(char16_t)); from < end;) {
        const auto* const found = static_cast<const char*>(std::memchr(from, '\n', end - from));
        if (found == nullptr) {
            break;
        }
        const qsizetype unit = (found - bytes) / qsizetype(sizeof(char16_t));
        if (text[unit] == u'\n') {
            return unit;
        }
        from = found + 1;
    }
    return text.size();
}

const QStringList& PlaceNames() {
    static const ResourceLines& names = ReadLines(QStringLiteral(":/gazetteer/names.utf16"));
    return names.lines;
}

const QStringList& PlaceRecords() {
    static const ResourceLines& records = ReadLines(QStringLiteral(":/gazetteer/places.utf16"));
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
