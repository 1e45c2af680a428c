// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in places by name, for a lookup that does not walk the whole list.
#pragma once

#include <QString>

namespace render {

// The same entry as FindPlace(PlaceNames(), name): the first place whose name equals the text
// ignoring case, or -1. The index of the case-folded names is built on the first call, once
// for all threads.
int FindPlaceIndexed(const QString& name);

// Builds the index and reads the place records now, which the first lookup would otherwise do
// while the other threads of a batch wait for it.
void PreparePlaceIndex();

}  // namespace render
