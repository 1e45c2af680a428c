// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_name.h"

namespace render {

namespace {

// Converts between the bytes of a command line and text without losing bytes that are not UTF-8.
// ArgumentText decodes each valid sequence it meets and lets a lone low surrogate stand for any
// other byte; FileNameBytes turns both back into bytes. ArgumentAsText goes through those bytes
// again to get ordinary text.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of the bytes and its code point, or 0.
int Utf8Sequence(const unsigned char* bytes, qsizetype left, char32_t& codePoint) {
    const unsigned char lead = bytes[0];
    int length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The smallest value that needs this length is kept for the last test: C0 80 decodes to 0,
        // below 0x80, and is refused.
        length = 2, smallest = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, smallest = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, smallest = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Keeps the loop from reading past the bytes that are left.
    if (left < length) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not valid UTF-8.
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // If ED B2 80, which decodes to U+DC80, were let through, FileNameBytes would give back the
    // single byte 80.
    return codePoint < smallest || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

}  // namespace

QString ArgumentText(const QByteArray& argument) {
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(argument.constData());
    for (qsizetype i = 0; i < argument.size();) {
        char32_t codePoint = 0;
        if (const int length = Utf8Sequence(bytes + i, argument.size() - i, codePoint)) {
            text += QString::fromUcs4(&codePoint, 1);
            i += length;
        } else {
            // Only this byte is escaped, and the next one is tried afresh as a start. A lone E4
            // becomes U+DCE4.
            text += QChar(char16_t(kEscapeBase + bytes[i]));
            ++i;
        }
    }
    return text;
}

QStringList ArgumentTexts(int argc, const char* const* argv) {
    QStringList texts;
    for (int i = 0; i < argc; ++i) {
        texts += ArgumentText(QByteArray(argv[i]));
    }
    return texts;
}

QByteArray FileNameBytes(const QString& name) {
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name[i];
        // Tested before the escapes, as the low half of a real pair may itself lie between U+DC80
        // and U+DCFF.
        const bool paired =
            ch.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        if (paired) {
            bytes += QStringView(name).mid(i, 2).toUtf8();
            ++i;
        } else if (ch.unicode() >= kEscapeBase + 0x80 && ch.unicode() <= kEscapeBase + 0xFF) {
            bytes += char(ch.unicode() - kEscapeBase);
        } else {
            bytes += QStringView(&ch, 1).toUtf8();
        }
    }
    return bytes;
}

QString ArgumentAsText(const QString& argument) {
    return QString::fromUtf8(FileNameBytes(argument));
}

}  // namespace render
