// SPDX-License-Identifier: GPL-3.0-or-later
// The offset of a birth's clock from Universal Time: from the system's time-zone data by the
// zone's IANA name, with daylight saving and the zone's history, and before the zone's first
// standard time the place's own local mean time.
#pragma once

#include "ephemeris/chart_ephemeris.h"

#include <QString>

namespace places {

// How an offset came about.
enum class OffsetKind {
    Standard,   // the zone's standard time
    Daylight,   // daylight saving time, above the zone's standard time
    LocalMean,  // before the zone's standard time: the place's own mean solar time
    Fixed,      // a fixed offset, with no zone behind it
};

struct ClockOffset {
    double hours = 0;  // east of Greenwich
    OffsetKind kind = OffsetKind::Fixed;
};

// True for the name of a zone of the system's time-zone data, as the files under
// /usr/share/zoneinfo name them (links such as America/Yellowknife and Etc/GMT-1 included): the
// text is looked up among the names found there, never opened as a path, so that a path
// ("../x", "/etc/localtime"), a POSIX rule ("UTC+5") or a device is not one.
bool IsZoneName(const QString& name);

// The offset of the clock in the named zone at the clock time of the birth, read as the chart
// reads its fields (fields out of range roll over, the Julian calendar before 15 October
// 1582): in a gap, the time skipped when the clocks go forward, the offset before the change;
// in a fold, the time repeated when they go back, the earlier of the two moments. Where the
// zone's data gives local mean time ("LMT", the mean time of the zone's reference city), the
// place's own, longitudeDegrees / 15 hours. Beyond some 270,000 years from 1970, far past what
// the data knows, the offset at that limit. Throws std::invalid_argument for a zone the
// system does not know.
ClockOffset ClockOffsetAt(const QString& zoneName, double longitudeDegrees,
                          const ephemeris::BirthMoment& clock);

}  // namespace places
