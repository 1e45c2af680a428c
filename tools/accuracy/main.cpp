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
            place.site = {std::fabs(ParseNumber(latitude, path)), ParseNumber(longitude, path),
                          ParseNumber(zone, path)};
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

struct Measures {
    // [body][era]: position distance and absolute wheel-angle difference, degrees.
    std::array<std::array<std::vector<double>, kEras.size()>, kBodyCount> position, wheel;
    std::array<std::vector<double>, kPlanetCount> planetsJ2000;
    std::array<std::array<std::vector<double>, kBodyCount>, kBinCount> wheelByBin;
};

std::size_t EraOf(int year) {
    for (std::size_t e = 0; e < kEras.size(); ++e) {
        if (year < kEras[e].endYear) {
            return e;
        }
    }
    return kEras.size() - 1;
}

void Compare(const Birth& birth, Measures& measures) {
    const ProgramSky program = ComputeProgramSky(birth);
    // The chart draws a southern place's sky as that of its northern mirror point.
    const ReferenceSky reference =
        ComputeReferenceSky(program.momentJd, std::fabs(birth.latitude), birth.longitude);
    const std::size_t era = EraOf(birth.year);
    const auto bin = std::size_t(std::clamp((birth.year - 1500) / kBinYears, 0, kBinCount - 1));
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        const BodyPlace& ours = program.bodies[n];
        const BodyPlace& theirs = reference.bodies[n];
        const double wheel = std::fabs(WrapDifference(ours.wheelAngle - theirs.wheelAngle));
        measures.position[n][era].push_back(AngularDistance(ours.position, theirs.position));
        measures.wheel[n][era].push_back(wheel);
        measures.wheelByBin[bin][n].push_back(wheel);
    }
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        measures.planetsJ2000[k].push_back(
            AngularDistance(program.bodies[IndexOf(ephemeris::ChartPlanet(k))].position,
                            reference.planetsJ2000[k]));
    }
}

std::string Degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f°", value);
    return text;
}

std::string Summary(const std::vector<double>& values) {
    return Degrees(Quantile(values, 0.5)) + " | " + Degrees(Quantile(values, 0.95)) + " | " +
           Degrees(Quantile(values, 1));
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
    out << ": " << options.moments * sites.size() << " comparisons per body.\n\n";
    out << "| Body | Years | Position median | 95 % | max | Wheel angle median | 95 % | max |\n"
        << "|---|---|--:|--:|--:|--:|--:|--:|\n";
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        for (std::size_t e = 0; e < kEras.size(); ++e) {
            out << "| " << kBodyNames[n] << " | " << kEras[e].label << " | "
                << Summary(measures.position[n][e]) << " | " << Summary(measures.wheel[n][e])
                << " |\n";
        }
    }
    out << "\nThe planets' right ascension and declination against the J2000 frame, all years:\n\n"
        << "| Body | median | 95 % | max |\n|---|--:|--:|--:|\n";
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        out << "| " << kBodyNames[IndexOf(ephemeris::ChartPlanet(k))] << " | "
            << Summary(measures.planetsJ2000[k]) << " |\n";
    }
}

// The median absolute wheel-angle difference per body in bins of kBinYears, one row per bin
// (its middle year); bins without moments are left out. Written beside the target and renamed
// over it, so a failed write keeps the old file.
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
        for (const std::string_view name : kBodyNames) {
            out << '\t' << name;
        }
        out << '\n';
        for (int b = 0; b < kBinCount; ++b) {
            const auto& bin = measures.wheelByBin[std::size_t(b)];
            if (bin[0].empty()) {
                continue;
            }
            out << 1500 + b * kBinYears + kBinYears / 2;
            for (const std::vector<double>& values : bin) {
                char text[32];
                std::snprintf(text, sizeof text, "\t%.4f", Quantile(values, 0.5));
                out << text;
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
                birth.latitude = place.site.latitude;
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
