// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the birth fields' integer reading against a plain reading of the same rule, written
// here on its own: the input bytes, decoded as UTF-8, are one field's text.
#include "chart/read_int_field.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename Predicate>
bool AllOf(std::string_view text, Predicate predicate) {
    for (const char c : text) {
        if (!predicate(c)) {
            return false;
        }
    }
    return true;
}

// "$", "x", "X", "0x" or "0X" and one to eight significant hexadecimal digits, as a 32-bit
// pattern.
std::optional<std::int32_t> ReadHexadecimal(std::string_view digits) {
    if (digits.empty() || !AllOf(digits, IsHexDigit)) {
        return std::nullopt;
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t pattern = 0;
    if (!digits.empty()) {
        std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
    }
    return std::bit_cast<std::int32_t>(pattern);
}

// An optional sign and at least one decimal digit, within -2147483648..2147483647.
std::optional<std::int32_t> ReadDecimal(std::string_view text) {
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative) {
        text.remove_prefix(1);
    }
    if (text.empty() || !AllOf(text, IsDecimalDigit)) {
        return std::nullopt;
    }
    std::string number = negative ? "-" : "";
    number += text;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::int32_t ReferenceReading(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ') {
        ++start;
    }
    const QString rest = text.mid(start);
    if (rest.isEmpty()) {
        return 0;
    }
    // Every character the rule accepts is ASCII.
    for (const QChar c : rest) {
        if (c.unicode() > 0x7F) {
            return 0;
        }
    }
    const std::string ascii = rest.toStdString();
    const std::string_view view(ascii);
    std::optional<std::int32_t> value;
    if (view.starts_with("0x") || view.starts_with("0X")) {
        value = ReadHexadecimal(view.substr(2));
    } else if (view.front() == '$' || view.front() == 'x' || view.front() == 'X') {
        value = ReadHexadecimal(view.substr(1));
    } else {
        value = ReadDecimal(view);
    }
    return value.value_or(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::int32_t read = chart::ReadIntField(text);
    const std::int32_t expected = ReferenceReading(text);
    if (read != expected) {
        std::fprintf(stderr, "ReadIntField(\"%s\") gave %d, expected %d\n",
                     text.toUtf8().constData(), read, expected);
        std::abort();
    }
    return 0;
}
