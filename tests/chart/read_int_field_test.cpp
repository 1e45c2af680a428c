// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/read_int_field.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadIntField, DecimalAndHexadecimalTexts) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    for (const Case& c : {
             Case{"1571", 1571},
             Case{"1571 ", 0},  // a trailing blank is not part of a number
             Case{"", 0},
             Case{"   ", 0},
             Case{"12a", 0},
             Case{"2147483647", 2147483647},
             Case{"2147483648", 0},
             Case{"-2147483648", std::numeric_limits<std::int32_t>::min()},
             Case{"-2147483649", 0},
             Case{"99999999999999999999", 0},
             Case{"  1571", 1571},
             Case{"+1571", 1571},
             Case{"-27", -27},
             Case{"+", 0},
             Case{"-", 0},
             Case{"007", 7},
             Case{"$10", 16},
             Case{"x1f", 31},
             Case{"X1F", 31},
             Case{"0x10", 16},
             Case{"0X10", 16},
             Case{"FFFFFFFF", 0},  // hexadecimal digits need a prefix
             Case{"$FFFFFFFF", -1},
             Case{"$80000000", std::numeric_limits<std::int32_t>::min()},
             Case{"$000000010", 16},  // leading zeros are not significant
             Case{"$100000000", 0},   // nine significant digits
             Case{"$123456789", 0},   // nine, and no overflow that happens to give 0
             Case{"$0123456789", 0},
             Case{"$12345678", 0x12345678},
             Case{"$", 0},
             Case{"0x", 0},
             Case{"-$10", 0},
             Case{"+0x10", 0},
             Case{"$1G", 0},
             Case{"1 2", 0},
             Case{"\t12", 0},
             Case{"１２", 0},  // full-width digits are no decimal digits
         }) {
        EXPECT_EQ(chart::ReadIntField(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
