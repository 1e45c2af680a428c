// SPDX-License-Identifier: GPL-3.0-or-later
#include "order.h"

#include "chart/read_int_field.h"
#include "file_name.h"
#include "json_text.h"
#include "place_index.h"
#include "places/clock_offset.h"
#include "places/gazetteer.h"
#include "process_outputs.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace render {

namespace {

// Turns a command line or one line of a batch into a ChartOrder and refuses bad input through
// Fail. Both ways first gather what was given as texts in an OptionTexts, one through
// QCommandLineParser, the other through BatchLineHandler, and then share ReadOrder, so the same
// checks hold for both. ReadOrder takes the five date fields before it calls ReadSite, as a zone
// name yields an offset only for a given moment. Which standard streams a picture may use depends
// on the source, so ReadArguments and ReadBatchLine test that on the finished order.
constexpr std::array<const char*, 5> kFieldNames{"day", "month", "year", "hour", "minute"};

// The option texts by name, as given; how a name is shown in messages differs between the
// command line ("--day") and a batch line ("day").
struct OptionTexts {
    // A name is in the map once its option was given, even with an empty text. So has() can tell
    // an empty text from an option left out, while value() gives an empty text for both. A switch
    // such as "sky" is held as an empty text.
    std::map<QString, QString> values;
    QString prefix;

    bool has(const char* name) const { return values.count(QString::fromLatin1(name)) > 0; }
    QString value(const char* name) const {
        const auto found = values.find(QString::fromLatin1(name));
        return found == values.end() ? QString() : found->second;
    }
    QString shown(const char* name) const { return prefix + QString::fromLatin1(name); }
};

double ReadNumber(const OptionTexts& texts, const char* name, double limit) {
    const QString text = texts.value(name);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Both limits are allowed. The comparison is negated so that NaN, which the conversion accepts
    // as "nan" and for which every comparison is false, is refused as well.
    if (!ok || !(std::abs(value) <= limit)) {
        Fail(QStringLiteral("%1 needs a number from %2 to %3 with \".\" as decimal separator, "
                            "not \"%4\"")
                 .arg(texts.shown(name))
                 .arg(-limit)
                 .arg(limit)
                 .arg(Excerpt(text)));
    }
    return value;
}

QSize ReadSize(const OptionTexts& texts) {
    const QString text = texts.value("size");
    const QStringList parts = text.split(u'x');
    bool okWidth = false;
    bool okHeight = false;
    // "709x602" splits into two parts. "709" or "1x2x3" does not, which leaves both flags false,
    // so the test below refuses it with the same message.
    const int width = parts.size() == 2 ? parts[0].toInt(&okWidth) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&okHeight) : 0;
    if (!okWidth || !okHeight || width < kMinSide || height < kMinSide || width > kMaxSide ||
        height > kMaxSide) {
        Fail(QStringLiteral("%1 needs WIDTHxHEIGHT, each from %2 (the smallest chart with a "
                            "wheel) to %3, not \"%4\"")
                 .arg(texts.shown("size"))
                 .arg(kMinSide)
                 .arg(kMaxSide)
                 .arg(Excerpt(text)));
    }
    return {width, height};
}

// "unknown place "hamburg"; did you mean "Hamburg, D"?": with up to three of the places the
// window would offer for the text.
QString UnknownPlaceMessage(const QString& name) {
    QString message = QStringLiteral("unknown place \"%1\"").arg(Excerpt(name));
    const QList<int> offered = OfferedPlaces(name).mid(0, 3);
    for (qsizetype i = 0; i < offered.size(); ++i) {
        message += i == 0
                       ? QStringLiteral("; did you mean ")
                       : (i + 1 == offered.size() ? QStringLiteral(" or ") : QStringLiteral(", "));
        message += u'"' + places::PlaceNames().at(offered[i]) + u'"';
    }
    return offered.isEmpty() ? message : message + u'?';
}

// The order's site, its place caption and its zone name from the place or the coordinates.
void ReadSite(const OptionTexts& texts, ChartOrder& order) {
    const bool byPlace = texts.has("place");
    const bool byCoordinates = texts.has("lat") || texts.has("lon");
    if (byPlace == byCoordinates || (byPlace && texts.has("zone"))) {
        Fail(QStringLiteral("give either %1 or %2 and %3, with %4 or %5")
                 .arg(texts.shown("place"), texts.shown("lat"), texts.shown("lon"),
                      texts.shown("zone"), texts.shown("tz")));
    }
    if (texts.has("zone") && texts.has("tz")) {
        Fail(QStringLiteral("give either %1 or %2").arg(texts.shown("zone"), texts.shown("tz")));
    }
    ephemeris::Site& site = order.site;
    if (byPlace) {
        const QString name = texts.value("place");
        const int index = FindPlaceIndexed(name);
        if (index < 0) {
            Fail(UnknownPlaceMessage(name));
        }
        if (order.clock && !texts.has("tz")) {
            order.tz = places::PlaceZone(index);
        }
        order.place = places::PlaceNames().at(index);
        if (!places::ParsePlaceRecord(places::PlaceRecords().at(index), site.latitude,
                                      site.longitude, site.zone)) {
            throw std::runtime_error(
                QStringLiteral("the built-in place list's record of \"%1\" is damaged")
                    .arg(order.place)
                    .toStdString());
        }
    } else {
        for (const char* name : {"lat", "lon"}) {
            if (!texts.has(name)) {
                Fail(QStringLiteral("%1 is missing").arg(texts.shown(name)));
            }
        }
        if (!texts.has("zone") && !texts.has("tz")) {
            Fail(QStringLiteral("%1 or %2 is missing").arg(texts.shown("zone"), texts.shown("tz")));
        }
        site.latitude = ReadNumber(texts, "lat", 90);
        site.longitude = ReadNumber(texts, "lon", 180);
        if (texts.has("zone")) {
            site.zone = ReadNumber(texts, "zone", kMaxZoneHours);
        }
    }
    // As with a place record, a southern latitude is taken by its absolute value; the sky of
    // the date takes the place as itself.
    site.south = site.latitude < 0;
    site.latitude = std::abs(site.latitude);
    if (texts.has("tz")) {
        order.tz = texts.value("tz");
        if (order.tz.isEmpty()) {
            Fail(QStringLiteral("%1 needs a zone name").arg(texts.shown("tz")));
        }
        // Only names: the text is never read as a path or as a POSIX rule ("UTC+5" would be
        // five hours west).
        if (!places::IsZoneName(order.tz)) {
            throw ZoneError{QStringLiteral("unknown time zone \"%1\": %2 takes a zone name of "
                                           "the system's time-zone data, such as Europe/Berlin; "
                                           "for a fixed offset give %3 in hours east of Greenwich")
                                .arg(Excerpt(order.tz), texts.shown("tz"), texts.shown("zone"))};
        }
    }
}

ChartOrder ReadOrder(const OptionTexts& texts) {
    ChartOrder order;
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        if (!texts.has(kFieldNames[i])) {
            Fail(QStringLiteral("%1 is missing").arg(texts.shown(kFieldNames[i])));
        }
        order.fields[i] = texts.value(kFieldNames[i]);
    }
    order.sky = texts.has("sky");
    order.clock = order.sky || texts.has("clock") || texts.has("tz");
    ReadSite(texts, order);
    if (texts.has("size")) {
        order.size = ReadSize(texts);
    }
    order.png = texts.value("png");
    order.svg = texts.value("svg");
    for (const char* name : {"png", "svg"}) {
        if (texts.has(name) && texts.value(name).isEmpty()) {
            Fail(QStringLiteral("%1 needs a file name").arg(texts.shown(name)));
        }
    }
    if (const int stream = StandardStreamOf(order.png);
        stream >= 0 && stream == StandardStreamOf(order.svg)) {
        Fail(
            QStringLiteral("only one of %1 and %2 can write to standard %3")
                .arg(texts.shown("png"), texts.shown("svg"),
                     stream == STDOUT_FILENO ? QStringLiteral("output") : QStringLiteral("error")));
    }
    return order;
}

// The options of the command line; the chart options first, in the order the window asks.
void DefineOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Draws a horoscope chart without the window."));
    for (const char* name : kFieldNames) {
        parser.addOption({QString::fromLatin1(name),
                          QStringLiteral("The %1 field's text, read as the window reads it.")
                              .arg(QString::fromLatin1(name)),
                          QStringLiteral("TEXT")});
    }
    parser.addOption({"place", "A place from the built-in list, matched ignoring case.", "NAME"});
    parser.addOption({"lat", "Latitude in degrees, -90 to 90, north positive.", "LAT"});
    parser.addOption({"lon", "Longitude in degrees, -180 to 180, east positive.", "LON"});
    parser.addOption(
        {"zone", "Fixed time-zone offset in hours east of Greenwich, -14 to 14, all year.", "Z"});
    parser.addOption({"tz",
                      "IANA time zone (e.g. Europe/Berlin): the hour is the clock time there, "
                      "daylight saving and history included.",
                      "NAME"});
    parser.addOption({"clock",
                      "Read the classic chart's hour as the clock time at the place, as the sky "
                      "chart always does, not as the standard time of the place list's offset."});
    parser.addOption({"size",
                      QStringLiteral("Chart area in pixels, %1 to %2 a side (default 709x602).")
                          .arg(kMinSide)
                          .arg(kMaxSide),
                      "WxH"});
    parser.addOption({"png", "Write the chart as a PNG picture (- for standard output).", "FILE"});
    parser.addOption({"svg", "Write the chart as an SVG picture (- for standard output).", "FILE"});
    parser.addOption({"sky",
                      "Draw the chart from the real sky of the date (years 1000 to 3000) instead "
                      "of the classic chart."});
    parser.addOption({"json", "Print what was computed as one JSON object."});
    parser.addOption({"places",
                      "Print the built-in places, or with TEXT those the window offers for it: "
                      "name, latitude, longitude, standard offset and time zone, tab-separated."});
    parser.addOption(
        {"batch", "Render one chart per JSON line of FILE (- for standard input).", "FILE"});
    parser.addOption({{"h", "help"}, "Print this help and exit."});
    parser.addOption({"version", "Print the program's name and version and exit."});
}

// A value that is itself one of the options, as "--png --svg x.svg" gives --png: an option
// whose value was forgotten, not a file name or a text to take.
void RefuseOptionsAsValues(const QCommandLineParser& parser, const QStringList& given) {
    for (const QString& name : given) {
        for (const QString& value : parser.values(name)) {
            if (!value.startsWith(u'-') || value == QLatin1String("-") ||
                value == QLatin1String("--")) {
                continue;
            }
            QCommandLineParser probe;
            DefineOptions(probe);
            probe.parse({QString(), value});
            if (probe.unknownOptionNames().isEmpty()) {
                Fail(QStringLiteral("--%1 needs a value, not the option \"%2\"")
                         .arg(name, Excerpt(value)));
            }
        }
    }
}

}  // namespace

QString Excerpt(const QString& text, qsizetype length) {
    if (text.size() <= length) {
        return text;
    }
    // Not inside a surrogate pair.
    const qsizetype cut = text.at(length - 1).isHighSurrogate() ? length - 1 : length;
    return text.left(cut) + QStringLiteral("\u2026");
}

QString EscapeControls(const QString& text) {
    QString shown;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Besides the controls below 0x20 this takes in DEL and the C1 controls, which a terminal
        // may act on too. An escape character comes out as "\x1b".
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        } else if (ch.isSurrogate() || c == 0xFFFE || c == 0xFFFF) {
            shown += QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            shown += ch;
        }
    }
    return shown;
}

Arguments ReadArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    DefineOptions(parser);
    if (!parser.parse(arguments)) {
        Fail(parser.errorText());
    }
    // Two of one option are a mistake, not a correction: say so rather than take the last.
    QStringList given = parser.optionNames();
    given.replaceInStrings(QRegularExpression(QStringLiteral("^h$")), QStringLiteral("help"));
    for (const QString& name : given) {
        if (const qsizetype count = given.count(name); count > 1) {
            Fail(QStringLiteral("--%1 is given %2 times").arg(name).arg(count));
        }
    }
    RefuseOptionsAsValues(parser, given);
    const QStringList positional = parser.positionalArguments();
    const bool places = parser.isSet(QStringLiteral("places"));
    if (positional.size() > (places ? 1 : 0)) {
        Fail(QStringLiteral("unexpected argument \"%1\"").arg(Excerpt(positional.back())));
    }

    Arguments result;
    if (parser.isSet(QStringLiteral("help"))) {
        result.command = Command::Help;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.command = Command::Version;
        return result;
    }
    if (places) {
        if (given.size() > 1) {
            Fail(QStringLiteral("--places takes no other options, only the text of a place"));
        }
        result.command = Command::Places;
        if (!positional.isEmpty()) {
            result.placeText = ArgumentAsText(positional.front());
        }
        return result;
    }
    if (parser.isSet(QStringLiteral("batch"))) {
        if (given.size() > 1) {
            Fail(QStringLiteral("--batch takes no other options: each line gives its chart"));
        }
        result.command = Command::Batch;
        result.batch = parser.value(QStringLiteral("batch"));
        return result;
    }
    OptionTexts texts{{}, QStringLiteral("--")};
    for (const QString& name : given) {
        // File names keep their bytes; every other text is read as the window reads it.
        if (name == QLatin1String("png") || name == QLatin1String("svg")) {
            texts.values[name] = parser.value(name);
        } else if (name != QLatin1String("json")) {
            texts.values[name] = ArgumentAsText(parser.value(name));
        }
    }
    result.order = ReadOrder(texts);
    result.json = parser.isSet(QStringLiteral("json"));
    if (result.json && (StandardStreamOf(result.order.png) == STDOUT_FILENO ||
                        StandardStreamOf(result.order.svg) == STDOUT_FILENO)) {
        Fail(QStringLiteral("--json and a picture cannot both go to standard output"));
    }
    return result;
}

namespace {

// Takes a batch line's object as RapidJSON reads it: each key once, each value a text or a
// number; a number is kept as the shortest text that reads back as the same double.
class BatchLineHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, BatchLineHandler> {
  public:
    // The prefix stays empty, so that messages name a key "day" and not "--day".
    OptionTexts texts;
    // Stays empty when the reader itself finds the line malformed, which is how ReadBatchLine
    // tells the two cases apart.
    QString failure;  // why the handler stopped the reader

    bool StartObject() { return depth_++ == 0 || refuseValue(); }
    bool EndObject(rapidjson::SizeType /*members*/) {
        --depth_;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        key_ = QString::fromUtf8(text, length);
        if (!kKeys.contains(key_)) {
            return stop(QStringLiteral("unknown key \"%1\"").arg(Excerpt(key_)));
        }
        // Whatever the values: a "sky" given as false leaves no text behind.
        if (!given_.insert(key_).second) {
            return stop(QStringLiteral("\"%1\" is given twice").arg(key_));
        }
        return true;
    }
    // Only "sky" and "clock" take true or false: true asks for the sky of the date, or for
    // the classic chart's hour read as clock time.
    bool Bool(bool value) {
        if (depth_ != 1 || !isSwitch()) {
            return refuseValue();
        }
        if (value) {
            texts.values[key_] = QString();
        }
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        if (depth_ != 1 || isSwitch()) {
            return refuseValue();
        }
        const std::optional<QString> decoded = DecodedText(text, length);
        if (!decoded) {
            return false;
        }
        texts.values[key_] = *decoded;
        return true;
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        if (depth_ != 1 || isSwitch()) {
            return refuseValue();
        }
        double value = 0;
        const auto [end, error] = std::from_chars(text, text + length, value);
        if (error != std::errc() || end != text + length) {
            return stop(QStringLiteral("\"%1\" is a number beyond what a double holds").arg(key_));
        }
        texts.values[key_] = QString::fromLatin1(ShortestNumberText(value).view());
        return true;
    }
    // Anything else: null, true, false, an array, or an object inside.
    bool Default() { return refuseValue(); }
    bool StartArray() { return refuseValue(); }

  private:
    // The text of a value as the reader decoded it. Its escapes may give what no raw byte of
    // a valid line can: a NUL, which ends a file name or a zone name at the system, or a lone
    // surrogate, which UTF-8 cannot hold. Either is refused.
    std::optional<QString> DecodedText(const char* text, rapidjson::SizeType length) {
        const QByteArrayView bytes(text, length);
        if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
            stop(QStringLiteral("\"%1\" holds a NUL character (\\u0000)").arg(key_));
            return std::nullopt;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = decoder(bytes);
        if (decoder.hasError()) {
            stop(QStringLiteral("\"%1\" holds a lone surrogate (\\ud800 to \\udfff without "
                                "its pair), which is no character")
                     .arg(key_));
            return std::nullopt;
        }
        return decoded;
    }
    bool stop(const QString& message) {
        failure = message;
        return false;
    }
    bool refuseValue() {
        if (depth_ == 0) {
            return stop(QStringLiteral("not a JSON object"));
        }
        return stop(isSwitch() ? QStringLiteral("\"%1\" needs true or false").arg(key_)
                               : QStringLiteral("\"%1\" needs a text or a number").arg(key_));
    }
    bool isSwitch() const { return key_ == QLatin1String("sky") || key_ == QLatin1String("clock"); }

    inline static const QStringList kKeys{"day",   "month", "year", "hour", "minute",
                                          "place", "lat",   "lon",  "zone", "tz",
                                          "size",  "png",   "svg",  "sky",  "clock"};
    int depth_ = 0;
    QString key_;
    std::set<QString> given_;
};

}  // namespace

ChartOrder ReadBatchLine(const QByteArray& line) {
    // The reader takes a NUL byte for the end of its input; JSON has none anywhere.
    if (const qsizetype nul = line.indexOf('\0'); nul >= 0) {
        Fail(QStringLiteral("not JSON: a NUL byte at offset %1").arg(nul));
    }
    BatchLineHandler handler;
    rapidjson::Reader reader;
    // Read in place, from a copy: the reader then takes texts and numbers without its own
    // stack, whose first growth adds an offset to a null pointer. Its UTF-8 check reads up to
    // three bytes past a cut-off sequence, so the copy ends in four NULs, not one.
    QByteArray text = line;
    text.append(4, '\0');
    // Escapes are decoded inside this buffer and the handler gets pointers into it, so it copies
    // each text into a QString.
    rapidjson::InsituStringStream stream(text.data());
    // Invalid UTF-8 is an error and not replaced, and each number arrives at RawNumber as it was
    // typed. As no flag asks the reader to stop after the first value, anything but white space
    // behind the object is an error too.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag |
                                rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseNumbersAsStringsFlag;
    if (!reader.Parse<kFlags>(stream, handler)) {
        // Asked first, since for a stop by the handler the reader has only a general sentence
        // about termination.
        if (!handler.failure.isEmpty()) {
            Fail(handler.failure);
        }
        // The reader's sentence without its full stop: "Invalid value at offset 3".
        QString reason =
            QString::fromLatin1(rapidjson::GetParseError_En(reader.GetParseErrorCode()));
        if (reason.endsWith(u'.')) {
            reason.chop(1);
        }
        Fail(QStringLiteral("not JSON: %1 at offset %2").arg(reason).arg(reader.GetErrorOffset()));
    }
    ChartOrder order = ReadOrder(handler.texts);
    // ReadOrder lets a single picture go to a standard stream, which suits the command line but
    // not a batch.
    if (StandardStreamOf(order.png) >= 0 || StandardStreamOf(order.svg) >= 0) {
        Fail(
            QStringLiteral("a batch's pictures cannot go to standard output, which holds its "
                           "JSON lines, nor to standard error"));
    }
    return order;
}

QString HelpText() {
    QCommandLineParser parser;
    DefineOptions(parser);
    return parser.helpText() +
           "\nThe classic chart takes the hour as the standard time of the place list's offset,\n"
           "without daylight saving: in Germany in summer time the clock time less one hour\n"
           "(in parts of the summers of 1945 and 1947 two). --sky and --clock take it as the\n"
           "clock time at the place, in its zone with daylight saving and history, before\n"
           "standard time the place's local mean time. --places lists the zones.\n"
           "\nTo report a problem, see REPORTING BUGS in horoskop-render(1).\n";
}

}  // namespace render
