// SPDX-License-Identifier: GPL-3.0-or-later
// make-place-list LIST OUTPUT: writes a list of UTF-8 lines (LF after each) as the program
// takes it at its start, in 16-bit units of this machine's byte order: the number of lines
// (two units, the low half first), the length of each line in UTF-16 units, then the lines
// one after the other in UTF-16, as the toolkit holds strings. The program then makes its
// strings in place, with neither decoding nor a search for the line ends.
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <cstdio>
#include <limits>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make-place-list LIST OUTPUT\n", stderr);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make-place-list: cannot read %s\n", argv[1]);
        return 1;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(input.readAll());
    if (decoder.hasError() || (!text.isEmpty() && !text.endsWith(u'\n'))) {
        std::fprintf(stderr, "make-place-list: %s is not UTF-8 lines, each ending in LF\n",
                     argv[1]);
        return 1;
    }
    text.chop(1);
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    QList<char16_t> units = {char16_t(lines.size() & 0xffff), char16_t(lines.size() >> 16)};
    for (const QString& line : lines) {
        if (line.size() > std::numeric_limits<char16_t>::max()) {
            std::fprintf(stderr, "make-place-list: a line of %s is too long\n", argv[1]);
            return 1;
        }
        units.append(char16_t(line.size()));
    }
    for (const QString& line : lines) {
        for (const QChar c : line) {
            units.append(c.unicode());
        }
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    const qsizetype bytes = units.size() * qsizetype(sizeof(char16_t));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(reinterpret_cast<const char*>(units.constData()), bytes) != bytes ||
        !output.flush()) {
        std::fprintf(stderr, "make-place-list: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
