// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes a whole refresh. The input, decoded as UTF-8, is read line by line: the first line
// picks the place (its decimal digits, modulo the number of places plus one for a place on
// the equator), the next five are the texts of day, month, year, hour and minute, and the
// rest, if any, is the place box's text. The chart is drawn on the window's 709 x 602 bitmap
// and once more on a recorder that checks every coordinate and the captions.
#include "fuzz_application.h"
#include "hardening_host.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString PlaceOf(QStringView selector, QString& name) {
    const QStringList& records = places::PlaceRecords();
    const auto count = std::uint64_t(records.size()) + 1;
    std::uint64_t index = 0;
    for (const QChar c : selector) {
        if (c >= u'0' && c <= u'9') {
            index = (index * 10 + (c.unicode() - u'0')) % count;
        }
    }
    QString record =
        index < std::uint64_t(records.size()) ? records.at(qsizetype(index)) : EquatorRecord();
    name = record.section(u'\t', 0, 0);
    return record;
}

[[noreturn]] void Fail(const char* what, const DefaultChartHost& host) {
    std::fprintf(stderr, "%s for the fields \"%s\" at \"%s\"\n", what,
                 DateLineOf(host).toUtf8().constData(), host.place.toUtf8().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static char name[] = "refresh_fuzzer";
    KeepApplication<QGuiApplication>(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = input.split(u'\n');

    DefaultChartHost host = GermanHost();
    QString name;
    places::ApplyPlaceRecord(PlaceOf(lines.value(0), name));
    for (qsizetype i = 0; i < 5; ++i) {
        host.fields.at(std::size_t(i)) = lines.value(i + 1);
    }
    host.place = lines.size() > 6 ? lines.mid(6).join(u'\n') : name;

    const QImage bitmap = chart::DrawChartBitmap(host);
    if (bitmap.size() != host.size) {
        Fail("no bitmap", host);
    }

    RecordingDevice device(host.size);
    const chart::ChartModel model = RecordChart(host, device);
    const RecordingEngine& engine = device.engine();
    if (engine.firstOutside(kPixelLimit) != nullptr) {
        Fail("a coordinate beyond the limit", host);
    }
    if (engine.ellipses != 3 || engine.images != 10 || engine.lines < 110) {
        Fail("an incomplete chart", host);
    }
    if (model.dateLine != DateLineOf(host) || model.placeLine != host.place) {
        Fail("captions other than typed", host);
    }
    const QString drawn = engine.textsAtPixelSize(kCaptionPixelSize);
    if (CharactersOf(drawn) != CharactersOf(host.place + DateLineOf(host))) {
        std::fprintf(stderr, "drawn caption texts: \"%s\"\n", drawn.toUtf8().constData());
        Fail("captions drawn other than typed", host);
    }
    return 0;
}
