// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_json.h"

#include "ephemeris/bodies.h"
#include "ephemeris/planet_position.h"

#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace render {

namespace {

// The twelve fields of a planet's record under their names.
using Record = ephemeris::PlanetEphemeris;
constexpr std::array<std::pair<const char*, double Record::*>, 12> kRecordFields{
    {{"HelioLongitude", &Record::HelioLongitude},
     {"HelioRadius", &Record::HelioRadius},
     {"GeoDistance", &Record::GeoDistance},
     {"GeoLongitude", &Record::GeoLongitude},
     {"GeoLatitude", &Record::GeoLatitude},
     {"RaHours", &Record::RaHours},
     {"RaMinutes", &Record::RaMinutes},
     {"DecDegrees", &Record::DecDegrees},
     {"DecMinutes", &Record::DecMinutes},
     {"ApparentDiameter", &Record::ApparentDiameter},
     {"Magnitude", &Record::Magnitude},
     {"HelioLatitude", &Record::HelioLatitude}}};

QJsonArray Point(QPoint point) {
    return {point.x(), point.y()};
}

// Each planet's record from its own PlanetPosition call at the chart's moment and site.
QJsonArray Planets(double moment, const ephemeris::Site& site) {
    QJsonArray planets;
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        double rise = 0;
        double set = 0;
        double ra = 0;
        double dec = 0;
        ephemeris::PlanetEphemeris record{};
        ephemeris::PlanetPosition(body, rise, set, moment, ra, dec, site.latitude, site.longitude,
                                  site.zone, record);
        const std::string_view name = ephemeris::RowOf(body).name;
        QJsonObject planet{{"name", QString::fromUtf8(name.data(), qsizetype(name.size()))},
                           {"rise", rise},
                           {"set", set}};
        for (const auto& [key, field] : kRecordFields) {
            planet.insert(QLatin1String(key), record.*field);
        }
        planets.append(planet);
    }
    return planets;
}

// Each planet as the sky of the date has it: apparent right ascension and declination of date
// (degrees), distance from the Earth's centre (AU), and seen from the place its altitude and
// azimuth (degrees, the azimuth from the south towards the west).
QJsonArray SkyPlanets(const sky::SkyOfDate& sky) {
    QJsonArray planets;
    for (std::size_t k = 0; k < ephemeris::kPlanets.size(); ++k) {
        const sky::ApparentPlace& place = sky.planets.at(k);
        const std::string_view name = ephemeris::RowOf(ephemeris::kPlanets[k]).name;
        planets.append(QJsonObject{{"name", QString::fromUtf8(name.data(), qsizetype(name.size()))},
                                   {"ra", place.ra},
                                   {"dec", place.dec},
                                   {"distance", place.distanceAu},
                                   {"altitude", place.altitude},
                                   {"azimuth", place.azimuth}});
    }
    return planets;
}

}  // namespace

QJsonObject ChartJson(const chart::ChartModel& model, char separator, const QString& tz) {
    const ephemeris::Site& site = model.site;
    const chart::ChartAngles& e = model.ephemeris;
    const chart::ChartGeometry& g = model.geometry;
    QJsonArray lines;
    QJsonArray values;
    for (std::string line : e.planetLines) {
        std::replace(line.begin(), line.end(), separator, '.');
        lines.append(QString::fromStdString(line));
        values.append(QLocale::c().toDouble(QString::fromStdString(line)));
    }
    QJsonArray oppositions;
    for (const chart::Opposition& opposition : model.oppositions) {
        oppositions.append(QJsonArray{ephemeris::ListNumber(opposition.first),
                                      ephemeris::ListNumber(opposition.second)});
    }
    QJsonObject icons;
    QJsonObject bodies;
    for (const ephemeris::ChartBodyRow& row : ephemeris::kChartBodies) {
        const QString key = QLatin1String(row.icon);
        const QPoint centre = model.iconCentres.at(ephemeris::IndexOf(row.body));
        icons.insert(key, Point(centre));
        bodies.insert(key, QJsonObject{{"name", QLatin1String(row.name)},
                                       {"centre", Point(centre)},
                                       {"wheel_angle", model.angle(row.body)}});
    }
    // The latitude the chart was computed for: the sky of the date keeps a southern one's sign.
    const double latitude = e.sky ? site.signedLatitude() : site.latitude;
    QJsonObject siteJson{
        {"latitude", latitude}, {"longitude", site.longitude}, {"zone", site.zone}};
    if (!tz.isEmpty()) {
        siteJson.insert(QStringLiteral("tz"), tz);
    }
    QJsonObject json{
        {"lst", e.siderealHours},
        {"lst_text", model.lstText},
        {"sidereal_angle", model.siderealAngle},
        {"moment", e.momentJd},
        {"j21", e.march21Jd},
        {"planet_lines", lines},
        {"planet_values", values},
        {"sun_angle", model.sunAngle()},
        {"moon", QJsonObject{{"ra", e.moon.ra}, {"dec", e.moon.dec}, {"node", e.moon.node}}},
        {"moon_angle", model.moonAngle()},
        {"node_angle", model.nodeAngle},
        {"oppositions", oppositions},
        {"icons", icons},
        {"bodies", bodies},
        {"planets", e.sky ? SkyPlanets(*e.sky) : Planets(e.momentJd, site)},
        {"aries_tip", Point(model.ariesTip)},
        {"geometry",
         QJsonObject{{"cx", g.cx}, {"cy", g.cy}, {"R", g.R}, {"Rm", g.Rm}, {"Ri", g.Ri}}},
        {"captions", QJsonArray{model.dateLine, model.placeLine}},
        {"site", siteJson},
    };
    if (e.sky) {
        json.insert(QStringLiteral("sky"), true);
        json.insert(QStringLiteral("delta_t"), e.sky->deltaTSeconds);
    }
    return json;
}

}  // namespace render
