// SPDX-License-Identifier: GPL-3.0-or-later
// make-utf16-text TEXT OUTPUT: writes a UTF-8 text as the toolkit holds strings (UTF-16, in
// this machine's byte order), so that the program takes the place lists in place, without
// decoding them at every start.
#include <QFile>
#include <QStringDecoder>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make-utf16-text TEXT OUTPUT\n", stderr);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make-utf16-text: cannot read %s\n", argv[1]);
        return 1;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(input.readAll());
    if (decoder.hasError()) {
        std::fprintf(stderr, "make-utf16-text: %s is not UTF-8\n", argv[1]);
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    const qsizetype bytes = text.size() * qsizetype(sizeof(char16_t));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(reinterpret_cast<const char*>(text.utf16()), bytes) != bytes ||
        !output.flush()) {
        std::fprintf(stderr, "make-utf16-text: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
