// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in places by name, for a lookup that does not walk the whole list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace render {

// The same entry as places::FindPlace(places::PlaceNames(), name): the first place whose name
// equals the text ignoring case, or -1. The index of the case-folded names is built on the first
// call, once for all threads.
int FindPlaceIndexed(const QString& name);

// The entries that the window's completion list offers for the text, in its order.
QList<int> OfferedPlaces(const QString& typed);

// What --places prints: a line for every place, or with a text for each the window offers for
// it: its name, latitude, longitude, standard offset (as the list gives them) and IANA zone,
// tab-separated, in UTF-8.
QByteArray PlaceListing(const std::optional<QString>& typed);

// Builds the index and reads the place records now, which the first lookup would otherwise do
// while the other threads of a batch wait for it.
void PreparePlaceIndex();

}  // namespace render
