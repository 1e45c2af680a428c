// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_json.h"

#include "ephemeris/bodies.h"
#include "ephemeris/chart_bodies.h"
#include "ephemeris/planet_position.h"
#include "json_text.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace render {

namespace {

// The twelve fields of a planet's record under their names, sorted by name.
using Record = ephemeris::PlanetEphemeris;
// Planets writes these fields in the order they stand here, so a new one goes in its alphabetical
// place. The 12 must match the number of entries: with more the array does not compile, with fewer
// the rest would be null names and null member pointers for the loop to follow.
constexpr std::array<std::pair<const char*, double Record::*>, 12> kRecordFields{
    {{"ApparentDiameter", &Record::ApparentDiameter},
     {"DecDegrees", &Record::DecDegrees},
     {"DecMinutes", &Record::DecMinutes},
     {"GeoDistance", &Record::GeoDistance},
     {"GeoLatitude", &Record::GeoLatitude},
     {"GeoLongitude", &Record::GeoLongitude},
     {"HelioLatitude", &Record::HelioLatitude},
     {"HelioLongitude", &Record::HelioLongitude},
     {"HelioRadius", &Record::HelioRadius},
     {"Magnitude", &Record::Magnitude},
     {"RaHours", &Record::RaHours},
     {"RaMinutes", &Record::RaMinutes}}};

// The rows of kChartBodies in the order of their icons' names, the keys of "bodies" and "icons":
// ho1, ho10, ho2 ... ho9.
constexpr std::array<std::size_t, ephemeris::kChartBodyCount> kIconsByKey = [] {
    std::array<std::size_t, ephemeris::kChartBodyCount> rows{};
    // Starts from the row numbers 0, 1, 2 and so on and sorts those numbers, so kChartBodies
    // itself keeps its order.
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    std::sort(rows.begin(), rows.end(), [](std::size_t a, std::size_t b) {
        // As string_view the names are compared character by character, which puts ho10 before
        // ho2, since '1' is less than '2'.
        return std::string_view(ephemeris::kChartBodies[a].icon) <
               std::string_view(ephemeris::kChartBodies[b].icon);
    });
    return rows;
}();

// Writes a point as an array of two integers, x first: the point (120, 80) becomes [120,80].
void Point(JsonWriter& json, QPoint point) {
    json.startArray().integer(point.x()).integer(point.y()).endArray();
}

// Each planet's record as the classic ephemeris gave it.
void Planets(JsonWriter& json, const chart::ClassicPlanets& planets) {
    json.startArray();
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        // The record is looked up by the body's own index, so the array follows the order of
        // kPlanets however the records are stored.
        const chart::ClassicPlanet& planet = planets[ephemeris::PlanetIndex(body)];
        json.startObject();
        for (const auto& [key, field] : kRecordFields) {
            json.key(key).number(planet.record.*field);
        }
        // These keys come after the record's fields because the sort is by character code, where
        // capitals precede small letters: "RaMinutes" stands before "name". Rise and set belong to
        // the planet, not to its record.
        json.key("name")
            .text(ephemeris::RowOf(body).name)
            .key("rise")
            .number(planet.rise)
            .key("set")
            .number(planet.set)
            .endObject();
    }
    json.endArray();
}

// Each planet as the sky of the date has it: apparent right ascension and declination of date
// (degrees), distance from the Earth's centre (AU), and seen from the place its altitude and
// azimuth (degrees, the azimuth from the south towards the west).
void Planets(JsonWriter& json, const chart::SkyPlanets& planets) {
    json.startArray();
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        const sky::ApparentPlace& place = planets[ephemeris::PlanetIndex(body)];
        json.startObject()
            .key("altitude")
            .number(place.altitude)
            .key("azimuth")
            .number(place.azimuth)
            .key("dec")
            .number(place.dec)
            .key("distance")
            .number(place.distanceAu)
            .key("name")
            .text(ephemeris::RowOf(body).name)
            .key("ra")
            .number(place.ra)
            .endObject();
    }
    json.endArray();
}

// These words go into the output as the site's "offset". Fixed leaves the switch for the last
// return, so a value outside the enum would also give "fixed".
std::string_view OffsetKindName(places::OffsetKind kind) {
    switch (kind) {
        case places::OffsetKind::Standard:
            return "standard time";
        case places::OffsetKind::Daylight:
            return "daylight saving time";
        case places::OffsetKind::LocalMean:
            return "local mean time";
        case places::OffsetKind::Fixed:
            break;
    }
    return "fixed";
}

}  // namespace

// Writes the model's keys one after another in the order of their character codes. The underscore
// precedes the small letters, so "planet_lines" and "planet_values" stand before "planets"; a key
// that is a prefix of another, as "lst" of "lst_text", comes first.
QByteArray ChartJson(const chart::ChartModel& model, char separator,
                     std::optional<long long> line) {
    const ephemeris::Site& site = model.site;
    const chart::ChartAngles& e = model.ephemeris;
    const chart::ChartGeometry& g = model.geometry;
    JsonWriter json;
    json.startObject();
    json.key("aries_tip");
    Point(json, model.ariesTip);
    json.key("bodies").startObject();
    for (const std::size_t n : kIconsByKey) {
        const ephemeris::ChartBodyRow& row = ephemeris::kChartBodies.at(n);
        json.key(row.icon).startObject().key("centre");
        // The centre is found by the body's index, not by n, which is only a row of kChartBodies.
        // The "icons" object below repeats the same centres by the same lookup.
        Point(json, model.iconCentres.at(ephemeris::IndexOf(row.body)));
        json.key("name").text(std::string_view(row.name));
        json.key("wheel_angle").number(model.angle(row.body)).endObject();
    }
    json.endObject();
    json.key("captions").startArray().text(model.dateLine).text(model.placeLine).endArray();
    // Without a value the key is left out rather than written as null; a value of zero is still
    // written.
    if (e.deltaTSeconds) {
        json.key("delta_t").number(*e.deltaTSeconds);
    }
    json.key("geometry")
        .startObject()
        .key("R")
        .integer(g.R)
        .key("Ri")
        .integer(g.Ri)
        .key("Rm")
        .integer(g.Rm)
        .key("cx")
        .integer(g.cx)
        .key("cy")
        .integer(g.cy)
        .endObject();
    json.key("icons").startObject();
    for (const std::size_t n : kIconsByKey) {
        const ephemeris::ChartBodyRow& row = ephemeris::kChartBodies.at(n);
        json.key(row.icon);
        Point(json, model.iconCentres.at(ephemeris::IndexOf(row.body)));
    }
    json.endObject();
    json.key("j21").number(e.march21Jd);
    if (line) {
        json.key("line").integer(*line);
    }
    json.key("lst").number(e.siderealHours);
    json.key("lst_text").text(model.lstText);
    json.key("moment").number(e.momentJd);
    json.key("moon")
        .startObject()
        .key("dec")
        .number(e.moon.dec)
        .key("node")
        .number(e.moon.node)
        .key("ra")
        .number(e.moon.ra)
        .endObject();
    json.key("moon_angle").number(model.moonAngle());
    json.key("node_angle").number(model.angle(ephemeris::ChartBody::Knoten));
    json.key("oppositions").startArray();
    for (const chart::Opposition& opposition : model.oppositions) {
        json.startArray()
            .integer(ephemeris::ListNumber(opposition.first))
            .integer(ephemeris::ListNumber(opposition.second))
            .endArray();
    }
    json.endArray();
    json.key("planet_lines").startArray();
    // Each line is copied, so the replacement leaves the model as it was. Every occurrence of the
    // separator is changed: with ',' the text "12,5" becomes "12.5", and with '.' nothing changes.
    for (std::string text : e.planetLines) {
        std::replace(text.begin(), text.end(), separator, '.');
        json.text(text);
    }
    json.endArray();
    json.key("planet_values").startArray();
    // Runs over kPlanets just as Planets does, so the value at a given position belongs to the
    // planet at that position in "planets".
    for (const ephemeris::Body planet : ephemeris::kPlanets) {
        json.number(model.angle(ephemeris::ChartPlanet(planet)));
    }
    json.endArray();
    json.key("planets");
    // The type of planets the variant holds picks the Planets overload, so the records have either
    // the classic fields or those of the sky of date. A further type in the variant needs an
    // overload of its own.
    std::visit([&json](const auto& planets) { Planets(json, planets); }, e.planets);
    json.key("sidereal_angle").number(model.siderealAngle);
    json.key("site")
        .startObject()
        .key("latitude")
        .number(e.latitude)
        .key("longitude")
        .number(site.longitude);
    // The site object is still open here, since "offset" and "tz" sort between "longitude" and
    // "zone". An empty clock zone drops "tz" alone and keeps "offset".
    if (model.reading.clock) {
        json.key("offset").text(OffsetKindName(model.offset.kind));
        if (!model.reading.zone.isEmpty()) {
            json.key("tz").text(model.reading.zone);
        }
    }
    json.key("zone").number(site.zone).endObject();
    // The key is present only when true; a reader must take its absence as false.
    if (e.skyOfDate) {
        json.key("sky").boolean(true);
    }
    json.key("sun_angle").number(model.sunAngle());
    json.endObject();
    return json.result();
}

// Unlike in ChartJson the line number is not optional here, so an error can always be matched to
// its input line.
QByteArray ErrorJson(const QString& message, long long line) {
    JsonWriter json;
    json.startObject().key("error").text(message).key("line").integer(line);
    return json.endObject().result();
}

}  // namespace render
