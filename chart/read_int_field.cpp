// SPDX-License-Identifier: GPL-3.0-or-later
#include "read_int_field.h"

namespace chart {

namespace {

// Turns the text of a field into a 32-bit number in one pass from left to right: the prefix picks
// the base, then the digits are added up to the end of the text. The digit helpers answer -1 for a
// character outside their base, and that ends the reading with 0, so even a trailing blank voids
// the number. A caller cannot tell a rejected text from a typed 0.
int DecimalDigit(QChar ch) {
    const char16_t c = ch.unicode();
    return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
}

int HexDigit(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9') {
        return int(c - u'0');
    }
    if (c >= u'a' && c <= u'f') {
        return int(c - u'a') + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return int(c - u'A') + 10;
    }
    return -1;
}

std::int32_t ReadHex(const QString& text, qsizetype pos) {
    if (pos >= text.size()) {
        return 0;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigit(text[pos]);
        if (digit < 0) {
            return 0;
        }
        // Leading zeros do not count: "$000000001" gives 1, while the nine digits of "$100000000"
        // give 0 instead of losing the top one in the shift.
        if (significant > 0 || digit != 0) {
            if (++significant > 8) {
                return 0;
            }
        }
        value = (value << 4) | std::uint32_t(digit);
    }
    return std::int32_t(value);  // the 32-bit pattern, two's complement
}

}  // namespace

std::int32_t ReadIntField(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == u' ') {
        ++pos;
    }
    if (pos >= text.size()) {
        return 0;
    }
    const QChar first = text[pos];
    if (first == u'$' || first == u'x' || first == u'X') {
        return ReadHex(text, pos + 1);
    }
    if (first == u'0' && pos + 1 < text.size() &&
        (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        return ReadHex(text, pos + 2);
    }
    bool negative = false;
    if (first == u'+' || first == u'-') {
        negative = first == u'-';
        ++pos;
    }
    if (pos >= text.size()) {
        return 0;
    }
    // The magnitude in 64 bits: 2^31 itself is in range only with a minus sign.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DecimalDigit(text[pos]);
        if (digit < 0) {
            return 0;
        }
        magnitude = magnitude * 10 + digit;
        // Tested after each digit, so a long text is given up long before 64 bits could overflow.
        if (magnitude > kLimit) {
            return 0;
        }
    }
    if (!negative && magnitude == kLimit) {
        return 0;
    }
    return std::int32_t(negative ? -magnitude : magnitude);
}

}  // namespace chart
