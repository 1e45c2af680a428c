// SPDX-License-Identifier: GPL-3.0-or-later
// make-raw-picture PICTURE OUTPUT: writes the picture's pixels as the toolkit reads them
// (32-bit ARGB, not premultiplied, in this machine's byte order) after its width and height
// (32-bit integers, the same order), so that the program takes its icon without decoding it.
#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make-raw-picture PICTURE OUTPUT\n", stderr);
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "make-raw-picture: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    const std::int32_t size[2] = {picture.width(), picture.height()};
    bool written = output.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   output.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size;
    const qsizetype rowBytes = qsizetype(picture.width()) * 4;
    for (int y = 0; written && y < picture.height(); ++y) {
        written = output.write(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes) ==
                  rowBytes;
    }
    if (!written || !output.flush()) {
        std::fprintf(stderr, "make-raw-picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
