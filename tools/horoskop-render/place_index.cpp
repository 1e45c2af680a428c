// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_index.h"

#include "places/gazetteer.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <numeric>

namespace render {

namespace {

// The toolkit's case folding, which for a name of ASCII letters alone is A to Z made a to z;
// that way takes a third of the time, and most names are such.
QString Folded(const QString& name) {
    const auto notAscii = [](QChar c) { return c.unicode() >= 0x80; };
    if (std::any_of(name.begin(), name.end(), notAscii)) {
        return name.toCaseFolded();
    }
    QString folded(name.size(), Qt::Uninitialized);
    std::transform(name.begin(), name.end(), folded.begin(), [](QChar c) {
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    });
    return folded;
}

// Each case-folded name with the entries that fold to it, in list order. Folding may join
// names that the case-insensitive comparison keeps apart, never the other way round; the
// comparison decides among them.
QHash<QString, QList<int>> BuildIndex() {
    QHash<QString, QList<int>> index;
    const QStringList& names = places::PlaceNames();
    index.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        index[Folded(names[i])].append(int(i));
    }
    return index;
}

const QHash<QString, QList<int>>& Index() {
    static const QHash<QString, QList<int>> index = BuildIndex();
    return index;
}

// The list's keys, which the window's completion list searches.
const QStringList& Keys() {
    static const QStringList keys = [] {
        QStringList made;
        for (const QString& name : places::PlaceNames()) {
            made.append(places::PlaceKey(name));
        }
        return made;
    }();
    return keys;
}

}  // namespace

QList<int> OfferedPlaces(const QString& typed) {
    return places::PlaceSuggestions(Keys(), typed);
}

QByteArray PlaceListing(const std::optional<QString>& typed) {
    QList<int> entries;
    if (typed) {
        entries = OfferedPlaces(*typed);
    } else {
        entries.resize(places::PlaceNames().size());
        std::iota(entries.begin(), entries.end(), 0);
    }
    QString text;
    for (const int entry : entries) {
        // The record's numbers after its own name, which may differ from the display name.
        const QString& record = places::PlaceRecords().at(entry);
        text += places::PlaceNames().at(entry) + record.mid(record.indexOf(u'\t')) + u'\t' +
                places::PlaceZone(entry) + u'\n';
    }
    return text.toUtf8();
}

int FindPlaceIndexed(const QString& name) {
    const QHash<QString, QList<int>>& index = Index();
    const auto found = index.constFind(Folded(name));
    if (found == index.constEnd()) {
        return -1;
    }
    for (const int entry : *found) {
        if (places::PlaceNames()[entry].compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return -1;
}

void PreparePlaceIndex() {
    Index();
    places::PlaceRecords();
}

}  // namespace render
