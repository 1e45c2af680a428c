// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a birth field: a whole decimal or hexadecimal number, or 0 for anything else.
#pragma once

#include <QString>
#include <cstdint>

namespace chart {

// Leading blanks are skipped; then either an optional sign and at least one decimal digit
// within the 32-bit range, or (without a sign) "$", "x", "X", "0x" or "0X" and one to eight
// significant hexadecimal digits, taken as a 32-bit pattern ("FFFFFFFF" is -1). The text
// must end right after the digits. Anything else gives 0.
std::int32_t ReadIntField(const QString& text);

}  // namespace chart
