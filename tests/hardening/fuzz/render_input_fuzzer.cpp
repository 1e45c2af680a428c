// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes what horoskop-render reads from its user: the command line and the lines of a batch.
// The first input byte picks the reader: even, the rest is a command line whose arguments are
// separated by line feeds; odd, the rest is one batch line. Every input must be read or
// refused with a message, and every message must come out with no control character left
// for the terminal.
#include "fuzz_application.h"
#include "tools/horoskop-render/order.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, detail.toUtf8().constData());
    std::abort();
}

void CheckOrder(const render::ChartOrder& order) {
    const ephemeris::Site& site = order.site;
    if (!(site.latitude >= 0 && site.latitude <= 90) || !(std::abs(site.longitude) <= 180) ||
        !std::isfinite(site.zone) || std::abs(site.zone) > 24) {
        Fail("a site beyond its range",
             QStringLiteral("%1 %2 %3").arg(site.latitude).arg(site.longitude).arg(site.zone));
    }
    if (order.size.width() < render::kMinSide || order.size.height() < render::kMinSide ||
        order.size.width() > render::kMaxSide || order.size.height() > render::kMaxSide) {
        Fail("a size beyond its range",
             QStringLiteral("%1x%2").arg(order.size.width()).arg(order.size.height()));
    }
    if (order.png == QLatin1String("-") && order.svg == QLatin1String("-")) {
        Fail("two pictures on standard output", order.png);
    }
}

// A batch line's texts as read: no NUL, which would cut a name short at the system, and no
// lone surrogate, which no UTF-8 name holds.
void CheckBatchTexts(const render::ChartOrder& order) {
    QStringList texts(order.fields.begin(), order.fields.end());
    texts += {order.place, order.tz, order.png, order.svg};
    for (const QString& text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool paired =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (text[i].isNull() || (text[i].isSurrogate() && !paired)) {
                Fail("a NUL or a lone surrogate in a batch line's text",
                     render::EscapeControls(text));
            }
            i += paired ? 1 : 0;
        }
    }
}

void CheckMessage(const QString& message) {
    const QString shown = render::EscapeControls(message);
    for (const QChar ch : shown) {
        if (ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F) ||
            ch.isSurrogate()) {
            Fail("a control character left in the message", shown);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    static char name[] = "render_input_fuzzer";
    KeepApplication<QCoreApplication>(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        if (data[0] % 2 == 0) {
            QStringList arguments{QStringLiteral("horoskop-render")};
            arguments += QString::fromUtf8(rest).split(u'\n');
            const render::Arguments read = render::ReadArguments(arguments);
            if (read.command == render::Command::Chart) {
                CheckOrder(read.order);
                if (read.json && (read.order.png == QLatin1String("-") ||
                                  read.order.svg == QLatin1String("-"))) {
                    Fail("JSON and a picture on standard output", read.order.png);
                }
            }
        } else {
            const render::ChartOrder order = render::ReadBatchLine(rest);
            CheckOrder(order);
            CheckBatchTexts(order);
            if (order.png == QLatin1String("-") || order.svg == QLatin1String("-")) {
                Fail("a batch picture on standard output", order.png);
            }
        }
    } catch (const render::BadInput& bad) {
        CheckMessage(bad.message);
    } catch (const render::ZoneError& zone) {
        CheckMessage(zone.message);
    }
    return 0;
}
