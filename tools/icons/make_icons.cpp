// SPDX-License-Identifier: GPL-3.0-or-later
// make-icons SRC_DIR OUT_DIR: renders the icon sources SRC_DIR/NAME.svg to OUT_DIR/NAME.bmp
// (the body icons) and OUT_DIR/NAME.png (the program icon).
//
// The ten body icons become opaque grey pictures, black strokes on white, at the exact pixel
// size of their picture, stored as uncompressed 24-bit BMP: a refresh decodes each of them
// anew, and BMP decodes in less than half the time of PNG. The program icon becomes a 64 x 64
// PNG with an alpha channel. Each SVG is drawn on its own pixel grid, so its view box must
// match the size it is rendered at.

#include "tools/drawing_tool.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <array>
#include <cstdio>

namespace {

struct IconSpec {
    const char* name;
    int width;
    int height;
    bool opaqueGrey;  // body icon (white ground, grey) or program icon (transparent ground)
};

constexpr std::array<IconSpec, 11> kIcons{{
    {"ho1", 19, 19, true},   // Sun
    {"ho2", 13, 22, true},   // Merkur
    {"ho3", 15, 21, true},   // Venus
    {"ho4", 21, 21, true},   // Mars
    {"ho5", 15, 17, true},   // Jupiter
    {"ho6", 12, 21, true},   // Saturn
    {"ho7", 13, 20, true},   // Uranus
    {"ho8", 17, 21, true},   // Neptun
    {"ho9", 13, 17, true},   // Moon
    {"ho10", 22, 18, true},  // ascending lunar node
    {"horoskop", 64, 64, false},
}};

bool renderIcon(const IconSpec& icon, const QString& srcDir, const QString& outDir) {
    const QString src = srcDir + '/' + QString::fromLatin1(icon.name) + ".svg";
    const char* format = icon.opaqueGrey ? "BMP" : "PNG";
    const QString out =
        outDir + '/' + QString::fromLatin1(icon.name) + (icon.opaqueGrey ? ".bmp" : ".png");
    QSvgRenderer renderer(src);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "make-icons: cannot read %s\n", qPrintable(src));
        return false;
    }
    const QSize size(icon.width, icon.height);
    if (renderer.viewBox() != QRect(QPoint(0, 0), size)) {
        std::fprintf(stderr, "make-icons: %s: view box must be 0 0 %d %d\n", qPrintable(src),
                     icon.width, icon.height);
        return false;
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(icon.opaqueGrey ? Qt::white : Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    // The body icons are stamped with a bitwise AND, so they must be grey and fully opaque.
    const QImage result =
        icon.opaqueGrey
            ? image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32)
            : image.convertToFormat(QImage::Format_ARGB32);
    if (!result.save(out, format)) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(out));
        return false;
    }
    return true;
}

// Renders every icon from the folder argv[1] into the folder argv[2]; the exit status.
int RenderIcons(char** argv) {
    const QString srcDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    bool ok = true;
    for (const IconSpec& icon : kIcons) {
        ok = renderIcon(icon, srcDir, outDir) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    return RunDrawingTool(argc, argv, 2, "make-icons SRC_DIR OUT_DIR", RenderIcons);
}
