// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_json.h"

#include "ephemeris/bodies.h"
#include "ephemeris/chart_bodies.h"
#include "ephemeris/planet_position.h"
#include "json_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace render {

namespace {

// The twelve fields of a planet's record under their names, sorted by name.
using Record = ephemeris::PlanetEphemeris;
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

// The rows of the icons ho1 to ho10 in the order of their sorted keys: ho1, ho10, ho2 ... ho9.
constexpr std::array<std::size_t, 10> kIconsByKey{0, 9, 1, 2, 3, 4, 5, 6, 7, 8};

void Point(JsonWriter& json, QPoint point) {
    json.startArray().integer(point.x()).integer(point.y()).endArray();
}

// Each planet's record from its own PlanetPosition call at the chart's moment and site.
void Planets(JsonWriter& json, double moment, const ephemeris::Site& site) {
    json.startArray();
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        double rise = 0;
        double set = 0;
        double ra = 0;
        double dec = 0;
        ephemeris::PlanetEphemeris record{};
        ephemeris::PlanetPosition(body, rise, set, moment, ra, dec, site.latitude, site.longitude,
                                  site.zone, record);
        const std::string_view name = ephemeris::RowOf(body).name;
        json.startObject();
        for (const auto& [key, field] : kRecordFields) {
            json.key(key).number(record.*field);
        }
        json.key("name").text(name).key("rise").number(rise).key("set").number(set).endObject();
    }
    json.endArray();
}

// Each planet as the sky of the date has it: apparent right ascension and declination of date
// (degrees), distance from the Earth's centre (AU), and seen from the place its altitude and
// azimuth (degrees, the azimuth from the south towards the west).
void SkyPlanets(JsonWriter& json, const sky::SkyOfDate& sky) {
    json.startArray();
    for (std::size_t k = 0; k < ephemeris::kPlanets.size(); ++k) {
        const sky::ApparentPlace& place = sky.planets.at(k);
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
            .text(ephemeris::RowOf(ephemeris::kPlanets[k]).name)
            .key("ra")
            .number(place.ra)
            .endObject();
    }
    json.endArray();
}

std::string_view OffsetKindName(OffsetKind kind) {
    switch (kind) {
        case OffsetKind::Standard:
            return "standard time";
        case OffsetKind::Daylight:
            return "daylight saving time";
        case OffsetKind::LocalMean:
            return "local mean time";
        case OffsetKind::Fixed:
            break;
    }
    return "fixed";
}

}  // namespace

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
        Point(json, model.iconCentres.at(ephemeris::IndexOf(row.body)));
        json.key("name").text(std::string_view(row.name));
        json.key("wheel_angle").number(model.angle(row.body)).endObject();
    }
    json.endObject();
    json.key("captions").startArray().text(model.dateLine).text(model.placeLine).endArray();
    if (e.sky) {
        json.key("delta_t").number(e.sky->deltaTSeconds);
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
    json.key("node_angle").number(model.nodeAngle);
    json.key("oppositions").startArray();
    for (const chart::Opposition& opposition : model.oppositions) {
        json.startArray()
            .integer(ephemeris::ListNumber(opposition.first))
            .integer(ephemeris::ListNumber(opposition.second))
            .endArray();
    }
    json.endArray();
    std::vector<std::string> lines;
    json.key("planet_lines").startArray();
    for (std::string text : e.planetLines) {
        std::replace(text.begin(), text.end(), separator, '.');
        json.text(text);
        lines.push_back(std::move(text));
    }
    json.endArray();
    json.key("planet_values").startArray();
    for (const std::string& text : lines) {
        // Read as the chart reads its planet list.
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        json.number(value);
    }
    json.endArray();
    json.key("planets");
    if (e.sky) {
        SkyPlanets(json, *e.sky);
    } else {
        Planets(json, e.momentJd, site);
    }
    json.key("sidereal_angle").number(model.siderealAngle);
    json.key("site")
        .startObject()
        .key("latitude")
        .number(e.sky ? site.signedLatitude() : site.latitude)
        .key("longitude")
        .number(site.longitude);
    if (model.reading.clock) {
        json.key("offset").text(OffsetKindName(model.offset.kind));
        if (!model.reading.zone.isEmpty()) {
            json.key("tz").text(model.reading.zone);
        }
    }
    json.key("zone").number(site.zone).endObject();
    if (e.sky) {
        json.key("sky").boolean(true);
    }
    json.key("sun_angle").number(model.sunAngle());
    json.endObject();
    return json.result();
}

QByteArray ErrorJson(const QString& message, long long line) {
    JsonWriter json;
    json.startObject().key("error").text(message).key("line").integer(line);
    return json.endObject().result();
}

}  // namespace render
