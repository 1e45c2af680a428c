// horoskop-render: draws the chart without the window, to PNG and SVG files, and prints
// what it computed as JSON. Fields are read exactly as the window reads them.
#include "app/gazetteer.h"
#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "chart/sidereal_time_text.h"
#include "chart/svg_picture.h"
#include "ephemeris/ephemeris.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace {

constexpr int kBadInput = 2;
constexpr int kMaxSide = 10000;
// The five fields E2 to E6, in the order of chart::Field.
constexpr std::array<const char*, 5> kFieldOptions{"day", "month", "year", "hour", "minute"};

// Bad input: thrown, so that unwinding discards any half-written output file.
struct BadInput {
    QString message;
};

[[noreturn]] void Fail(const QString& message) {
    throw BadInput{message};
}

double ReadNumber(const QString& option, const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        Fail(QStringLiteral("--%1 needs a number with \".\" as decimal separator, not \"%2\"")
                 .arg(option, text));
    }
    return value;
}

QSize ReadSize(const QString& text) {
    const QStringList parts = text.split(u'x');
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&okWidth) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&okHeight) : 0;
    if (!okWidth || !okHeight || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Fail(QStringLiteral("--size needs WIDTHxHEIGHT, each from 1 to %1, not \"%2\"")
                 .arg(kMaxSide)
                 .arg(text));
    }
    return {width, height};
}

std::unique_ptr<QSaveFile> OpenOutput(const QString& path) {
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("cannot write \"%1\": %2").arg(path, file->errorString()));
    }
    return file;
}

QJsonArray Point(QPoint point) {
    return {point.x(), point.y()};
}

QJsonObject Report(const chart::ChartReport& report, char separator) {
    QJsonArray lines;
    for (std::string line : report.planetLines) {
        std::replace(line.begin(), line.end(), separator, '.');
        lines.append(QString::fromStdString(line));
    }
    QJsonArray oppositions;
    for (const auto& [i, k] : report.oppositions) {
        oppositions.append(QJsonArray{i, k});
    }
    QJsonObject icons;
    for (int n = 0; n < 10; ++n) {
        icons.insert(QStringLiteral("ho%1").arg(n + 1), Point(report.iconCentres.at(n)));
    }
    return {
        {"lst", report.lst},
        {"lst_text", report.lstText},
        {"sidereal_angle", report.siderealAngle},
        {"moment", report.moment},
        {"j21", report.j21},
        {"planet_lines", lines},
        {"sun_angle", report.sunAngle},
        {"moon",
         QJsonObject{{"ra", report.moonRa}, {"dec", report.moonDec}, {"node", report.moonNode}}},
        {"moon_angle", report.moonAngle},
        {"node_angle", report.nodeAngle},
        {"oppositions", oppositions},
        {"icons", icons},
        {"aries_tip", Point(report.ariesTip)},
        {"geometry", QJsonObject{{"cx", report.cx},
                                 {"cy", report.cy},
                                 {"R", report.R},
                                 {"Rm", report.Rm},
                                 {"Ri", report.Ri}}},
        {"captions", QJsonArray{report.dateLine, report.placeLine}},
        {"site",
         QJsonObject{
             {"latitude", SiteLatitude}, {"longitude", SiteLongitude}, {"zone", SiteTimeZone}}},
    };
}

}  // namespace

int Run(const QCommandLineParser& parser);

int main(int argc, char* argv[]) {
    // Drawing needs no display; the layout is made for 96 dpi.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("horoskop-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws a horoscope chart without the window."));
    parser.addHelpOption();
    for (const char* name : kFieldOptions) {
        parser.addOption({QString::fromLatin1(name),
                          QStringLiteral("The %1 field's text, read as the window reads it.")
                              .arg(QString::fromLatin1(name)),
                          QStringLiteral("TEXT")});
    }
    parser.addOption({"place", "A place from the built-in list, matched ignoring case.", "NAME"});
    parser.addOption({"lat", "Latitude in degrees, north positive.", "LAT"});
    parser.addOption({"lon", "Longitude in degrees, east positive.", "LON"});
    parser.addOption({"zone", "Time-zone offset in hours east of Greenwich.", "Z"});
    parser.addOption({"size", "Chart area in pixels (default 709x602).", "WxH"});
    parser.addOption({"png", "Write the chart as a PNG picture.", "FILE"});
    parser.addOption({"svg", "Write the chart as an SVG picture.", "FILE"});
    parser.addOption({"json", "Print what was computed as one JSON object."});
    if (!parser.parse(QGuiApplication::arguments())) {
        std::fprintf(stderr, "horoskop-render: %s\n", qPrintable(parser.errorText()));
        return kBadInput;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    try {
        return Run(parser);
    } catch (const BadInput& bad) {
        std::fprintf(stderr, "horoskop-render: %s\n", qPrintable(bad.message));
        return kBadInput;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "horoskop-render: %s\n", error.what());
        return 1;
    }
}

int Run(const QCommandLineParser& parser) {
    if (!parser.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments()[0]));
    }

    chart::PlainHost host;
    for (std::size_t i = 0; i < kFieldOptions.size(); ++i) {
        const QString name = QString::fromLatin1(kFieldOptions[i]);
        if (!parser.isSet(name)) {
            Fail(QStringLiteral("--%1 is missing").arg(name));
        }
        host.fields[i] = parser.value(name);
    }

    const bool byPlace = parser.isSet(QStringLiteral("place"));
    const bool byCoordinates = parser.isSet(QStringLiteral("lat")) ||
                               parser.isSet(QStringLiteral("lon")) ||
                               parser.isSet(QStringLiteral("zone"));
    if (byPlace == byCoordinates) {
        Fail(QStringLiteral("give either --place or all of --lat, --lon and --zone"));
    }
    if (byPlace) {
        const int index = FindPlace(PlaceNames(), parser.value(QStringLiteral("place")));
        if (index < 0) {
            Fail(QStringLiteral("unknown place \"%1\"").arg(parser.value(QStringLiteral("place"))));
        }
        host.place = PlaceNames().at(index);
        ApplyPlaceRecord(PlaceRecords().at(index));
    } else {
        for (const char* name : {"lat", "lon", "zone"}) {
            if (!parser.isSet(QString::fromLatin1(name))) {
                Fail(QStringLiteral("--%1 is missing").arg(QString::fromLatin1(name)));
            }
        }
        // A latitude is taken as a place record's: its absolute value.
        SiteLatitude = std::abs(ReadNumber("lat", parser.value(QStringLiteral("lat"))));
        SiteLongitude = ReadNumber("lon", parser.value(QStringLiteral("lon")));
        SiteTimeZone = ReadNumber("zone", parser.value(QStringLiteral("zone")));
    }
    if (parser.isSet(QStringLiteral("size"))) {
        host.size = ReadSize(parser.value(QStringLiteral("size")));
    }

    // Every output is opened before anything is drawn and committed only at the end, so a
    // failure leaves no file behind.
    std::unique_ptr<QSaveFile> png;
    std::unique_ptr<QSaveFile> svg;
    if (parser.isSet(QStringLiteral("png"))) {
        png = OpenOutput(parser.value(QStringLiteral("png")));
    }
    if (parser.isSet(QStringLiteral("svg"))) {
        svg = OpenOutput(parser.value(QStringLiteral("svg")));
    }

    {
        chart::ChartReport report;
        const QImage bitmap = chart::DrawChartBitmap(host, &report);
        if (png) {
            QImageWriter writer(png.get(), "png");
            if (!writer.write(bitmap)) {
                Fail(QStringLiteral("cannot write \"%1\": %2")
                         .arg(png->fileName(), writer.errorString()));
            }
        }
        if (svg) {
            const QByteArray picture = chart::RecordChartSvg(
                host, chart::FrameHundredthsMm(host.size, QSizeF(25.4, 25.4), QSize(96, 96)));
            if (svg->write(picture) != picture.size()) {
                Fail(QStringLiteral("cannot write \"%1\": %2")
                         .arg(svg->fileName(), svg->errorString()));
            }
        }
        for (QSaveFile* file : {png.get(), svg.get()}) {
            if (file != nullptr && !file->commit()) {
                Fail(QStringLiteral("cannot write \"%1\": %2")
                         .arg(file->fileName(), file->errorString()));
            }
        }
        if (parser.isSet(QStringLiteral("json"))) {
            const QJsonObject json = Report(report, chart::PlanetListSeparator(host.locale()));
            std::fputs(QJsonDocument(json).toJson(QJsonDocument::Indented).constData(), stdout);
        }
    }
    return 0;
}
