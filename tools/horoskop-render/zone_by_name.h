// SPDX-License-Identifier: GPL-3.0-or-later
// Time zones by their IANA names, from the system's time-zone data.
#pragma once

#include <QString>
#include <cstdint>

namespace render {

// The offset in hours east of Greenwich that the zone had in force at the local clock time
// given by the fields, read as the chart reads them (fields out of range roll over, the
// Julian calendar before 15 October 1582). In a gap, the hour skipped when the clocks go
// forward, the offset before the change applies; in a fold, the hour repeated when they go
// back, the earlier of the two moments. Before the zone's first rule the data's local mean
// time applies. Throws ZoneError for an unknown name or a moment the data cannot place.
double ZoneHoursAt(const QString& name, std::int32_t year, std::int32_t month, std::int32_t day,
                   std::int32_t hour, std::int32_t minute);

}  // namespace render
