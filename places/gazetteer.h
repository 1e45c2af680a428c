// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in place list: the display names of the place box, the records with latitude,
// longitude and time-zone offset, and the step that makes a record the selected site.
#pragma once

#include <QString>
#include <QStringList>

namespace places {

// The 3453 display names of the place box, in stored order.
const QStringList& PlaceNames();
// The 3453 records "name\tlatitude\tlongitude\tzone", in the same order: position i of one
// list belongs to position i of the other.
const QStringList& PlaceRecords();

// Reads the three numbers of a record. A number is an optional sign, digits and optionally
// "." and more digits, with "." whatever the locale. False on a malformed record, leaving
// the outputs untouched.
bool ParsePlaceRecord(const QString& record, double& latitude, double& longitude, double& zone);

// The index of the entry equal to text ignoring case, or -1.
int FindPlace(const QStringList& names, const QString& text);

// Makes the record the selected site: SiteLatitude takes the absolute value of its latitude,
// SiteSouth its sign, SiteLongitude and SiteTimeZone its longitude and offset. A malformed record
// changes none of them.
void ApplyPlaceRecord(const QString& record);

// The key the list is ordered by: lower case, accents removed ("Ä" as "a", "ø" as "o"),
// "ß" as "ss", apostrophes and hyphens deleted; keys compare by character code.
QString PlaceKey(const QString& name);

// The IANA time zone of entry i of the lists ("Europe/Berlin"), from the zones' list, which is
// read at the first call.
QString PlaceZone(int index);

// The rows of keys (PlaceKey of each name) that hold PlaceKey(typed): first those that start
// with it, then those that hold it elsewhere, each group in list order. None for a text
// whose key is empty. The window's completion list offers these.
QList<int> PlaceSuggestions(const QStringList& keys, const QString& typed);

}  // namespace places
