// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_index.h"

#include "places/gazetteer.h"

#include <QHash>
#include <QList>

namespace render {

namespace {

// Each case-folded name with the entries that fold to it, in list order. Folding may join
// names that the case-insensitive comparison keeps apart, never the other way round; the
// comparison decides among them.
QHash<QString, QList<int>> BuildIndex() {
    QHash<QString, QList<int>> index;
    const QStringList& names = PlaceNames();
    index.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        index[names[i].toCaseFolded()].append(int(i));
    }
    return index;
}

}  // namespace

int FindPlaceIndexed(const QString& name) {
    static const QHash<QString, QList<int>> kIndex = BuildIndex();
    const auto found = kIndex.constFind(name.toCaseFolded());
    if (found == kIndex.constEnd()) {
        return -1;
    }
    for (const int entry : *found) {
        if (PlaceNames()[entry].compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return -1;
}

}  // namespace render
