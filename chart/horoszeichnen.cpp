#include "horoszeichnen.h"

#include "body_icons.h"
#include "ephemeris/ephemeris.h"
#include "read_int_field.h"
#include "sidereal_time_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace chart {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Offsets are rounded to the nearest pixel, halves to the even neighbour (the default
// floating-point rounding mode). Far-out values are clipped to a million pixels, far beyond
// any surface, and a NaN goes to 0, so the canvas only ever receives sane coordinates.
constexpr double kMaxPixel = 1e6;

int Round(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::nearbyint(std::clamp(value, -kMaxPixel, kMaxPixel)));
}

// Keeps arcsin and arccos defined where rounding carries a sine a little beyond +-1.
double ClampUnit(double value) {
    return std::isnan(value) ? 0 : std::clamp(value, -1.0, 1.0);
}

void TextCentred(Canvas& canvas, int x, int y, const QString& text) {
    canvas.textOut(x - canvas.textWidth(text) / 2, y - canvas.textHeight(text) / 2, text);
}

double ReadPlanetLine(const std::string& line, char separator) {
    std::string text = line;
    std::replace(text.begin(), text.end(), separator, '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("Ungültige Zeile in der Planetenliste: " + line);
    }
    return value;
}

// Azimuth from south towards west, degrees in [0, 360), of a body at hour angle H and
// declination delta (radians) seen from the site's latitude.
double MoonAzimuth(double hourAngle, double declination) {
    const double phi = SiteLatitude * kPi / 180;
    const double sinH = ClampUnit(std::sin(phi) * std::sin(declination) +
                                  std::cos(phi) * std::cos(declination) * std::cos(hourAngle));
    const double cosAltitude = std::cos(std::asin(sinH));
    double sinA = std::cos(declination) * std::sin(hourAngle) / cosAltitude;
    const double cosA = (std::sin(phi) * std::cos(declination) * std::cos(hourAngle) -
                         std::cos(phi) * std::sin(declination)) /
                        cosAltitude;
    sinA = ClampUnit(sinA);
    double azimuth =
        cosA > 0 ? std::asin(sinA) * kDegreesPerRadian : 180 - std::asin(sinA) * kDegreesPerRadian;
    if (azimuth < 0) {
        azimuth += 360;
    }
    return azimuth;
}

struct Geometry {
    int cx = 0;
    int cy = 0;
    int R = 0;
    int Rm = 0;
    int Ri = 0;

    // The point at wheel angle theta (degrees clockwise from the top) and radius r.
    QPoint at(double theta, double r) const {
        const double radians = theta * kPi / 180;
        return {cx + Round(r * std::sin(radians)), cy - Round(r * std::cos(radians))};
    }
};

// One diameter from a pair of rounded offsets: (cx - dx, cy + dy) to (cx + dx, cy - dy).
void Diameter(Canvas& canvas, const Geometry& g, int dx, int dy) {
    canvas.line(g.cx - dx, g.cy + dy, g.cx + dx, g.cy - dy);
}

void StampBodyIcon(Canvas& canvas, ChartHost& host, QPoint centre, const QString& name) {
    QImage& holder = host.iconHolder();
    LoadBodyIcon(name, holder);
    canvas.setCopyMode(Canvas::CopyMode::SrcAnd);
    canvas.draw(centre.x() - holder.width() / 2, centre.y() - holder.height() / 2, holder);
    canvas.setCopyMode(Canvas::CopyMode::SrcCopy);
}

void DrawWheel(Canvas& canvas, const Geometry& g, double S) {
    const int cx = g.cx;
    const int cy = g.cy;

    canvas.setBrushClear();

    // The rim: 90 diameters every 2 degrees, of which only the ticks outside R stay visible
    // once the disc below covers them.
    const QRect disc(cx - g.R, cy - g.R, 2 * g.R, 2 * g.R);
    for (int i = 0; i <= 89; ++i) {
        const double phi = (i / 90.0) * kPi;
        const int dx = Round(std::cos(phi) * (g.R + 8));
        const int dy = Round(std::sin(phi) * (g.R + 8));
        canvas.lineUnderCircle(cx - dx, cy + dy, cx + dx, cy - dy, disc);
    }

    canvas.setBrushColor(0xFFFFC0);
    canvas.ellipse(cx - g.R, cy - g.R, cx + g.R, cy + g.R);

    // The zodiac ring, turned by the sidereal angle.
    canvas.setFontName(QStringLiteral("Wingdings"));
    canvas.setFontSize(32);
    for (int i = 0; i <= 5; ++i) {
        const double a = (i / 6.0) * kPi + S * kPi / 180;
        Diameter(canvas, g, Round(std::sin(a) * g.R), Round(std::cos(a) * g.R));
        const double b = (-i / 6.0) * kPi + (S - 15) * kPi / 180;
        const double rs = (g.Rm + g.R) / 2.0;
        const int dx = Round(std::sin(b) * rs);
        const int dy = Round(std::cos(b) * rs);
        TextCentred(canvas, cx + dx, cy - dy, QString(QChar(char16_t(94 + i))));
        TextCentred(canvas, cx - dx, cy + dy, QString(QChar(char16_t(100 + i))));
    }

    canvas.setBrushColor(0xC0FFFF);
    canvas.ellipse(cx - g.Rm, cy - g.Rm, cx + g.Rm, cy + g.Rm);

    // The twelve fixed houses with their numbers.
    canvas.setFontSize(28);
    canvas.setFontName(QStringLiteral("Verdana"));
    canvas.setFontColor(0x0000FF);
    for (int j = 0; j <= 5; ++j) {
        const double phi = 30.0 * j * kPi / 180;
        Diameter(canvas, g, Round(std::cos(phi) * g.Rm), Round(std::sin(phi) * g.Rm));
        const double psi = (30.0 * j + 15) * kPi / 180;
        const double rh = (g.Rm + g.Ri) / 2.0;
        const int dx = Round(std::cos(psi) * rh);
        const int dy = Round(std::sin(psi) * rh);
        TextCentred(canvas, cx - dx, cy + dy, QString::number(j + 1));
        TextCentred(canvas, cx + dx, cy - dy, QString::number(j + 7));
    }

    canvas.setFontColor(0xFF0000);
    canvas.setFontName(QStringLiteral("Wingdings"));
    canvas.setFontSize(12);
    canvas.setBrushColor(0xFFFFFF);
    canvas.ellipse(cx - g.Ri, cy - g.Ri, cx + g.Ri, cy + g.Ri);

    canvas.setPenColor(0xC0C0C0);
    canvas.setPenStyle(PenStyle::Dot);
    for (int j = 0; j <= 5; ++j) {
        const double phi = 30.0 * j * kPi / 180;
        Diameter(canvas, g, Round(std::cos(phi) * g.Ri), Round(std::sin(phi) * g.Ri));
    }
}

}  // namespace

void horoszeichnen(Canvas& canvas, ChartHost& host, ChartReport* report) {
    const QSize size = host.paintBoxSize();
    Geometry g;
    g.cx = size.width() / 2;
    g.cy = size.height() / 2;
    g.R = std::min(g.cx, g.cy) - 20;
    g.Rm = Round(0.75 * g.R);
    g.Ri = Round(0.5 * g.R);
    const int cx = g.cx;
    const int cy = g.cy;

    const std::int32_t day = ReadIntField(host.fieldText(Field::Day));
    const std::int32_t month = ReadIntField(host.fieldText(Field::Month));
    const std::int32_t year = ReadIntField(host.fieldText(Field::Year));
    const std::int32_t hour = ReadIntField(host.fieldText(Field::Hour));
    const std::int32_t minute = ReadIntField(host.fieldText(Field::Minute));

    const double moment = JulianDay(year, month, day) + hour / 24.0 + minute / 1440.0;
    const double j21 = JulianDay(year, 3, 21);

    const QLocale locale = host.locale();
    const char separator = PlanetListSeparator(locale);
    std::vector<std::string>& planetList = host.planetList();
    planetList.clear();
    const double lst =
        ListPlanetAzimuths(planetList, moment, hour + minute / 60.0, JulianDay(year, month, day),
                           SiteLatitude, SiteLongitude, SiteTimeZone, separator);
    const QString lstText = FormatSiderealTime(lst, locale);
    host.setSiderealTimeText(lstText);
    const double S = 15 * lst;

    DrawWheel(canvas, g, S);

    // The Aries pointer, where the sign Aries begins.
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(0xFF0000);
    const QPoint ariesTip(cx + Round(std::sin(S * kPi / 180) * (g.R + 16)),
                          cy - Round(std::cos(S * kPi / 180) * (g.R + 16)));
    canvas.line(cx, cy, ariesTip.x(), ariesTip.y());
    TextCentred(canvas, ariesTip.x(), ariesTip.y(), QStringLiteral("^"));

    // The horizon, east on the left.
    canvas.setFontSize(16);
    canvas.setFontName(QStringLiteral("Verdana"));
    canvas.line(cx - g.R - 10, cy, cx + g.R + 10, cy);
    canvas.textOut(cx - g.R - 46, cy - 15, QStringLiteral("AC"));

    canvas.setBrushClear();
    canvas.setFontSize(11);
    canvas.setBrushColor(0xFFFFFF);
    canvas.setPenColor(0x00FF00);

    // The bodies. The Sun's longitude is estimated from the days since 21 March.
    const double sunAngle = S - (moment - j21) * 360 / 365.25;
    double moonRa = 0;
    double moonDec = 0;
    double illuminated = 0;
    double distanceKm = 0;
    double node = 0;
    double perigee = 0;
    double moonLongitude = 0;
    MoonPosition(moment, moonRa, moonDec, illuminated, distanceKm, node, perigee, moonLongitude);
    const double raRadians = moonRa * kPi / 180;
    const double decRadians = moonDec * kPi / 180;
    double hourAngle = S * kPi / 180 - raRadians;
    if (hourAngle < 0) {
        hourAngle += 2 * kPi;
    }
    const double moonAngle = MoonAzimuth(hourAngle, decRadians);
    const double nodeAngle = S - node;

    std::array<double, 10> angle{};  // entries 1 (Sun) to 9 (Moon); 0 unused
    angle[1] = sunAngle;
    for (std::size_t n = 0; n < 7; ++n) {
        angle[n + 2] = ReadPlanetLine(planetList.at(n), separator);
    }
    angle[9] = moonAngle;

    // Opposition lines between every pair roughly 180 degrees apart.
    std::vector<std::pair<int, int>> oppositions;
    for (int i = 1; i <= 8; ++i) {
        for (int k = i + 1; k <= 9; ++k) {
            double d = angle[i] - angle[k];
            if (d > 360) {
                d -= 360;
            }
            if (d < 0) {
                d += 360;
            }
            if (d > 170 && d < 190) {
                const QPoint from = g.at(angle[i], g.Ri - 8 * i - 20);
                const QPoint to = g.at(angle[k], g.Ri - 8 * k - 20);
                canvas.line(from.x(), from.y(), to.x(), to.y());
                oppositions.emplace_back(i, k);
            }
        }
    }

    std::array<QPoint, 10> iconCentres;
    iconCentres[0] = g.at(sunAngle, g.Ri - 14);
    for (int n = 2; n <= 8; ++n) {
        iconCentres[n - 1] = g.at(angle[n], g.Ri - 20 - 12 * (n - 2));
    }
    iconCentres[8] = g.at(moonAngle, g.Ri - 85);
    iconCentres[9] = g.at(nodeAngle, g.Ri - 90);
    for (int n = 0; n < 10; ++n) {
        StampBodyIcon(canvas, host, iconCentres[n], QStringLiteral("ho%1").arg(n + 1));
    }

    // The captions: the fields as typed, and the place box's text.
    canvas.setFontColor(0x000000);
    canvas.setFontSize(10);
    const QString placeLine = host.placeText();
    const QString dateLine = host.fieldText(Field::Day) + u'.' + host.fieldText(Field::Month) +
                             u'.' + host.fieldText(Field::Year) + QStringLiteral("; ") +
                             host.fieldText(Field::Hour) + QStringLiteral(" Uhr ") +
                             host.fieldText(Field::Minute);
    canvas.textOut(20, 2 * cy - 40, placeLine);
    canvas.textOut(20, 2 * cy - 60, dateLine);

    if (report != nullptr) {
        report->lst = lst;
        report->lstText = lstText;
        report->siderealAngle = S;
        report->moment = moment;
        report->j21 = j21;
        report->planetLines = planetList;
        std::copy(angle.begin() + 1, angle.end(), report->bodyAngles.begin());
        report->sunAngle = sunAngle;
        report->moonRa = moonRa;
        report->moonDec = moonDec;
        report->moonNode = node;
        report->moonAngle = moonAngle;
        report->nodeAngle = nodeAngle;
        report->oppositions = std::move(oppositions);
        report->iconCentres = iconCentres;
        report->ariesTip = ariesTip;
        report->cx = cx;
        report->cy = cy;
        report->R = g.R;
        report->Rm = g.Rm;
        report->Ri = g.Ri;
        report->dateLine = dateLine;
        report->placeLine = placeLine;
    }
}

}  // namespace chart
