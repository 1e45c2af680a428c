// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace render {

namespace {

// Turns doubles and texts into JSON in the form QJsonDocument gives them and hands it to
// RapidJSON. ShortestNumberText deals with non-finite and whole numbers first, then takes the
// shortest digits from to_chars and lays them out in one of two forms. JsonWriter::number passes
// its result on as a raw value, and JsonWriter::text turns to the toolkit where the two libraries
// escape differently.
constexpr double kTwoTo53 = 9007199254740992.0;  // beyond it a double skips whole numbers

}  // namespace

NumberText ShortestNumberText(double value) {
    NumberText out{};
    if (!std::isfinite(value)) {
        std::memcpy(out.text, "null", 4);
        out.size = 4;
        return out;
    }
    // The bound also keeps the cast within the range of long long, and the cast drops the sign of
    // -0.
    if (value == std::trunc(value) && std::abs(value) < kTwoTo53) {
        out.size = std::size_t(
            std::to_chars(out.text, out.text + sizeof out.text, static_cast<long long>(value)).ptr -
            out.text);
        return out;
    }
    // The shortest digits that read back, in the form d.ddde+XX; then the plain form of the
    // same digits if it is no longer.
    char scientific[32];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific)
                          .ptr;
    const std::string_view sci(scientific, std::size_t(end - scientific));
    const bool negative = sci.front() == '-';
    const std::size_t e = sci.find('e');
    int exponent = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over: "1.5e+20" gives 20 and
    // "1e-05" gives -5.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);
    // Room enough, as the shortest form of a double has at most 17 digits.
    char digits[20];
    std::size_t count = 0;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (sci[i] != '.') {
            digits[count++] = sci[i];
        }
    }
    const std::size_t whole = exponent >= 0 ? std::size_t(exponent) + 1 : 0;
    // The plain form's length, found before writing it. 0.001 takes 5 characters, as does "1e-03",
    // so it stays plain; 0.00001 would take 7 against the 5 of "1e-05".
    const std::size_t plainSize =
        (negative ? 1 : 0) + (exponent >= 0 ? std::max(count, whole) + (count > whole ? 1 : 0)
                                            : 2 + std::size_t(-exponent - 1) + count);
    if (plainSize > sci.size()) {
        std::memcpy(out.text, sci.data(), sci.size());
        out.size = sci.size();
        return out;
    }
    char* p = out.text;
    if (negative) {
        *p++ = '-';
    }
    if (exponent >= 0) {
        // Zeros fill the places up to the point when there are fewer digits than that.
        for (std::size_t i = 0; i < std::max(count, whole); ++i) {
            if (i == whole) {
                *p++ = '.';
            }
            *p++ = i < count ? digits[i] : '0';
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -exponent - 1, '0');
        p = std::copy_n(digits, count, p);
    }
    out.size = std::size_t(p - out.text);
    return out;
}

JsonWriter& JsonWriter::number(double value) {
    const NumberText shown = ShortestNumberText(value);
    writer_.RawValue(shown.text, shown.size,
                     shown.view() == "null" ? rapidjson::kNullType : rapidjson::kNumberType);
    return *this;
}

JsonWriter& JsonWriter::text(const QString& value) {
    // A control character or a lone surrogate (a field as typed) in the toolkit's own escape,
    // "\u001b" where RapidJSON writes "\u001B", so that such a line keeps its bytes too.
    const bool plain = std::none_of(value.begin(), value.end(),
                                    [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate(); });
    if (plain) {
        return text(std::string_view(value.toUtf8()));
    }
    // A QJsonDocument holds an array or an object, so the text goes in as the only element of an
    // array, whose two brackets are left out below.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    writer_.RawValue(array.constData() + 1, std::size_t(array.size() - 2), rapidjson::kStringType);
    return *this;
}

QByteArray JsonWriter::result(bool lineFeed) const {
    QByteArray text(buffer_.GetString(), qsizetype(buffer_.GetSize()));
    if (lineFeed) {
        text += '\n';
    }
    return text;
}

}  // namespace render
