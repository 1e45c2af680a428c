// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-accuracy: measures how far the chart's bodies stand from a modern ephemeris. For a
// seeded set of birth moments from 1500 to 2100 at a few places of the built-in list it compares
// each body's position and its wheel angle with Swiss Ephemeris, prints a table of medians, 95th
// percentiles and maxima per body and era (Markdown), and can write the data of the figure of
// the wheel-angle error against the year (TSV).

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "bodies.h"
#include "ephemeris/site.h"
#include "program_sky.h"
#include "reference_sky.h"
#include "statistics.h"

namespace {

using namespace accuracy;

// North and south, east and west of Greenwich.
constexpr std::array<const char*, 4> kSiteNames{"Weil der Stadt, D", "New York, USA",
                                                "Sydney, Australien", "Buenos Aires, Argentinien"};

struct Era {
    int firstYear;
    int endYear;  // exclusive
    const char* label;
};
// The last era takes in the year 2100.
constexpr std::array<Era, 3> kEras{
    {{1500, 1700, "1500–1700"}, {1700, 1900, "1700–1900"}, {1900, 2101, "1900–2100"}}};

// The figure's bins, in years; the last one takes in the year 2100.
constexpr int kBinYears = 20;
constexpr int kBinCount = (2100 - 1500) / kBinYears;

constexpr double kGregorianStartJd = 2299160.5;  // 15 October 1582, 0 h

// A place of the list with its site as choosing it sets the site values.
struct NamedSite {
    std::string name;
    ephemeris::Site site;
};

struct Options {
    std::string places;
    std::string figureData;
    int moments = 6000;
    unsigned long long seed = 15;
};

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

double ParseNumber(std::string text, const std::string& what) {
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Fail("not a number in " + what + ": \"" + text + "\"");
    }
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            Fail("missing value after " + option);
        }
        const std::string value = argv[++i];
        if (option == "--places") {
            options.places = value;
        } else if (option == "--figure-data") {
            options.figureData = value;
        } else if (option == "--moments") {
            const double moments = ParseNumber(value, option);
            if (moments < 3 || moments > 1e6 || moments != std::floor(moments)) {
                Fail("--moments takes a whole number from 3 to 1000000");
            }
            options.moments = int(moments);
        } else if (option == "--seed") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.seed);
            if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
                Fail("--seed takes a whole number");
            }
        } else {
            Fail("unknown option " + option);
        }
    }
    if (options.places.empty()) {
        Fail(
            "usage: horoskop-accuracy --places PLACES.tsv [--moments N] [--seed S] "
            "[--figure-data FILE.tsv]");
    }
    return options;
}

// The named places from the place list: name, latitude, longitude and zone, tab-separated.
std::vector<NamedSite> ReadSites(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Fail("cannot read " + path + ": " +
             std::error_code(errno, std::generic_category()).message());
    }
    std::vector<NamedSite> sites(kSiteNames.size());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        NamedSite place;
        std::string latitude, longitude, zone;
        if (!std::getline(fields, place.name, '\t') || !std::getline(fields, latitude, '\t') ||
            !std::getline(fields, longitude, '\t') || !std::getline(fields, zone)) {
            continue;
        }
        const auto wanted = std::find(kSiteNames.begin(), kSiteNames.end(), place.name);
        if (wanted != kSiteNames.end()) {
            const double north = ParseNumber(latitude, path);
            place.site = {std::fabs(north), ParseNumber(longitude, path), ParseNumber(zone, path),
                          north < 0};
            sites[std::size_t(wanted - kSiteNames.begin())] = place;
        }
    }
    for (std::size_t n = 0; n < sites.size(); ++n) {
        if (sites[n].name.empty()) {
            Fail(std::string("place not in ") + path + ": " + kSiteNames[n]);
        }
    }
    return sites;
}

// A local clock time spread evenly over the era's days, as the chart's five fields take it. The
// calendar is the chart's: Julian before 15 October 1582, Gregorian from then on.
double NewYearJd(int year) {
    return swe_julday(year, 1, 1, 0, year < 1583 ? SE_JUL_CAL : SE_GREG_CAL);
}

Birth DrawBirth(std::mt19937_64& random, const Era& era) {
    const double firstJd = NewYearJd(era.firstYear);
    const double endJd = NewYearJd(era.endYear);
    const double u = double(random() >> 11) * 0x1.0p-53;  // uniform in [0, 1)
    const double localJd = firstJd + u * (endJd - firstJd);
    int year = 0, month = 0, day = 0;
    double hours = 0;
    swe_revjul(localJd, localJd < kGregorianStartJd ? SE_JUL_CAL : SE_GREG_CAL, &year, &month, &day,
               &hours);
    const int minuteOfDay = std::min(1439, int(hours * 60));
    return {year, month, day, minuteOfDay / 60, minuteOfDay % 60, 0, 0, 0};
}

// The two charts the tool measures.
enum Mode : std::size_t { kClassic, kSky, kModeCount };
constexpr std::array<const char*, kModeCount> kModeNames{"classic", "sky"};

// Bodies within this many degrees of the zenith or the nadir are counted apart: there a small
// shift turns the azimuth a long way.
constexpr double kZenithDistance = 10;

template <typename T>
using PerBody = std::array<T, kBodyCount>;
template <typename T>
using PerEra = std::array<T, kEras.size()>;
using Sample = std::vector<double>;

struct Measures {
    // [mode][body][era], degrees: the position's distance, the wheel angle's absolute
    // difference (outside the zenith and nadir caps), and the same by hemisphere (0 north,
    // 1 south).
    std::array<PerBody<PerEra<Sample>>, kModeCount> position, wheel;
    std::array<PerBody<PerEra<std::array<Sample, 2>>>, kModeCount> wheelByHemisphere;
    // [mode][body]: the wheel angles within the caps, all years.
    std::array<PerBody<Sample>, kModeCount> nearZenith;
    std::array<Sample, kPlanetCount> planetsJ2000;  // the classic chart's planets
    // [mode][bin][body]: the wheel angles outside the caps.
    std::array<std::array<PerBody<Sample>, kBinCount>, kModeCount> wheelByBin;
};

std::size_t EraOf(int year) {
    for (std::size_t e = 0; e < kEras.size(); ++e) {
        if (year < kEras[e].endYear) {
            return e;
        }
    }
    return kEras.size() - 1;
}

// One chart against the reference seen from where that chart puts the place.
void Measure(Mode mode, const Birth& birth, const ProgramSky& program,
             const ReferenceSky& reference, Measures& measures) {
    const std::size_t era = EraOf(birth.year);
    const auto bin = std::size_t(std::clamp((birth.year - 1500) / kBinYears, 0, kBinCount - 1));
    const std::size_t hemisphere = birth.latitude < 0 ? 1 : 0;
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        const BodyPlace& ours = program.bodies[n];
        // The classic chart's node is compared with the true node, the sky's with the mean one.
        const BodyPlace& theirs = mode == kSky && n == IndexOf(ChartBody::Knoten)
                                      ? reference.meanNode
                                      : reference.bodies[n];
        const double wheel = std::fabs(WrapDifference(ours.wheelAngle - theirs.wheelAngle));
        measures.position[mode][n][era].push_back(AngularDistance(ours.position, theirs.position));
        if (std::fabs(reference.altitudes[n]) > 90 - kZenithDistance) {
            measures.nearZenith[mode][n].push_back(wheel);
            continue;
        }
        measures.wheel[mode][n][era].push_back(wheel);
        measures.wheelByHemisphere[mode][n][era][hemisphere].push_back(wheel);
        measures.wheelByBin[mode][bin][n].push_back(wheel);
    }
}

void Compare(const Birth& birth, Measures& measures) {
    const ProgramSky classic = ComputeProgramSky(birth);
    // The classic chart draws a southern place's sky as that of its northern mirror point.
    const ReferenceSky mirrored =
        ComputeReferenceSky(classic.momentJd, std::fabs(birth.latitude), birth.longitude);
    Measure(kClassic, birth, classic, mirrored, measures);
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        measures.planetsJ2000[k].push_back(AngularDistance(
            classic.bodies[IndexOf(ephemeris::ChartPlanet(k))].position, mirrored.planetsJ2000[k]));
    }
    const ProgramSky sky = ComputeSkyChart(birth);
    Measure(kSky, birth, sky,
            birth.latitude < 0 ? ComputeReferenceSky(sky.momentJd, birth.latitude, birth.longitude)
                               : mirrored,
            measures);
}

// The classic chart's errors are degrees, the sky chart's thousandths of one.
std::string Degrees(double value, Mode mode) {
    char text[32];
    std::snprintf(text, sizeof text, mode == kClassic ? "%.2f°" : "%.4f°", value);
    return text;
}

std::string Summary(const Sample& values, Mode mode) {
    if (values.empty()) {
        return "– | – | –";
    }
    return Degrees(Quantile(values, 0.5), mode) + " | " + Degrees(Quantile(values, 0.95), mode) +
           " | " + Degrees(Quantile(values, 1), mode);
}

// One table with a row per body and era: the classic chart's and the sky chart's figures side
// by side.
void PrintSideBySide(const std::array<PerBody<PerEra<Sample>>, kModeCount>& sample,
                     std::ostream& out) {
    out << "| Body | Years | Classic median | 95 % | max | Sky median | 95 % | max |\n"
        << "|---|---|--:|--:|--:|--:|--:|--:|\n";
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        for (std::size_t e = 0; e < kEras.size(); ++e) {
            out << "| " << kBodyNames[n] << " | " << kEras[e].label << " | "
                << Summary(sample[kClassic][n][e], kClassic) << " | "
                << Summary(sample[kSky][n][e], kSky) << " |\n";
        }
    }
}

void PrintTables(const Options& options, const std::vector<NamedSite>& sites,
                 const Measures& measures, std::ostream& out) {
    out << options.moments << " moments from 1500 to 2100 (seed " << options.seed << "), each at ";
    for (std::size_t s = 0; s < sites.size(); ++s) {
        out << (s == 0                  ? ""
                : s + 1 == sites.size() ? " and "
                                        : "; ")
            << '"' << sites[s].name << '"';
    }
    out << ": " << options.moments * sites.size() << " comparisons per body and chart.\n\n"
        << "The wheel angle, for bodies more than " << kZenithDistance
        << "° from the zenith and the nadir:\n\n";
    PrintSideBySide(measures.wheel, out);

    out << "\nThe sky chart's wheel angle at the northern and the southern places:\n\n"
        << "| Body | Years | North median | 95 % | max | South median | 95 % | max |\n"
        << "|---|---|--:|--:|--:|--:|--:|--:|\n";
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        for (std::size_t e = 0; e < kEras.size(); ++e) {
            const auto& halves = measures.wheelByHemisphere[kSky][n][e];
            out << "| " << kBodyNames[n] << " | " << kEras[e].label << " | "
                << Summary(halves[0], kSky) << " | " << Summary(halves[1], kSky) << " |\n";
        }
    }

    out << "\nThe wheel angle of the planets and the Moon within " << kZenithDistance
        << "° of the zenith or the nadir, all years:\n\n"
        << "| Body | Charts | Classic median | 95 % | max | Sky median | 95 % | max |\n"
        << "|---|--:|--:|--:|--:|--:|--:|--:|\n";
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        if (OnEcliptic(n)) {
            continue;
        }
        out << "| " << kBodyNames[n] << " | " << measures.nearZenith[kSky][n].size() << " | "
            << Summary(measures.nearZenith[kClassic][n], kClassic) << " | "
            << Summary(measures.nearZenith[kSky][n], kSky) << " |\n";
    }

    out << "\nThe position (right ascension and declination; for the Sun and the node the "
           "longitude):\n\n";
    PrintSideBySide(measures.position, out);

    out << "\nThe classic chart's planets against the J2000 frame, all years:\n\n"
        << "| Body | median | 95 % | max |\n|---|--:|--:|--:|\n";
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        out << "| " << kBodyNames[IndexOf(ephemeris::ChartPlanet(k))] << " | "
            << Summary(measures.planetsJ2000[k], kClassic) << " |\n";
    }
}

// The median absolute wheel-angle difference per chart and body in bins of kBinYears, one row
// per bin (its middle year); bins without moments are left out. Written beside the target and
// renamed over it, so a failed write keeps the old file.
void WriteFigureData(const std::string& path, const Measures& measures) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(path, error) && !fs::is_regular_file(path, error)) {
        Fail(path + " exists and is not a regular file");
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "year";
        for (const char* mode : kModeNames) {
            for (const std::string_view name : kBodyNames) {
                out << '\t' << mode << ' ' << name;
            }
        }
        out << '\n';
        for (int b = 0; b < kBinCount; ++b) {
            if (measures.wheelByBin[kClassic][std::size_t(b)][0].empty()) {
                continue;
            }
            out << 1500 + b * kBinYears + kBinYears / 2;
            for (const auto& mode : measures.wheelByBin) {
                for (const Sample& values : mode[std::size_t(b)]) {
                    char text[32];
                    std::snprintf(text, sizeof text, "\t%.5f",
                                  values.empty() ? NAN : Quantile(values, 0.5));
                    out << text;
                }
            }
            out << '\n';
        }
        out.flush();
        if (!out) {
            const std::string reason = std::error_code(errno, std::generic_category()).message();
            fs::remove(temporary, error);
            Fail("cannot write " + path + ": " + reason);
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        Fail("cannot write " + path + ": " + error.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        const std::vector<NamedSite> sites = ReadSites(options.places);
        std::mt19937_64 random(options.seed);
        Measures measures;
        // The moments go round the eras in turn, so each era gets a third of them.
        for (int m = 0; m < options.moments; ++m) {
            const Birth clock = DrawBirth(random, kEras[std::size_t(m) % kEras.size()]);
            for (const NamedSite& place : sites) {
                Birth birth = clock;
                birth.latitude = place.site.signedLatitude();
                birth.longitude = place.site.longitude;
                birth.zone = place.site.zone;
                Compare(birth, measures);
            }
        }
        swe_close();
        PrintTables(options, sites, measures, std::cout);
        if (!options.figureData.empty()) {
            WriteFigureData(options.figureData, measures);
        }
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "horoskop-accuracy: " << error.what() << '\n';
        return 1;
    }
}
