#include "canvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace chart {

namespace {

// The layout was made for 96 dpi: a point is 96/72 pixels whatever the screen says.
int PointsToPixels(int points) {
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

// The symbol font's zodiac codes 94 ("^", Aries) to 105 (Pisces).
constexpr char16_t kFirstZodiacCode = 94;
constexpr char16_t kLastZodiacCode = 105;
constexpr char16_t kAriesSign = 0x2648;

// A one-pixel line from (x1, y1) to (x2, y2), both ends included, with one pixel per step
// along the longer axis at the rounded position on the other. Qt's own rasterizer spends
// most of a refresh on the 90 long diameters of the rim. Only the part within the image is
// walked, and the pixels chosen do not depend on how much of the line lies outside. Dotted
// lines are one pixel on, two off, counted from the start.
void RasterLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted) {
    const bool steep = std::abs(std::int64_t{y2} - y1) > std::abs(std::int64_t{x2} - x1);
    // Walk along the major axis m; the minor axis n follows.
    const std::int64_t m1 = steep ? y1 : x1;
    const std::int64_t n1 = steep ? x1 : y1;
    const std::int64_t m2 = steep ? y2 : x2;
    const std::int64_t n2 = steep ? x2 : y2;
    const std::int64_t majorLength = std::abs(m2 - m1);
    const std::int64_t majorStep = m2 >= m1 ? 1 : -1;
    const std::int64_t majorLimit = steep ? image.height() : image.width();
    const std::int64_t minorLimit = steep ? image.width() : image.height();
    const std::int64_t lowest = std::max<std::int64_t>(std::min(m1, m2), 0);
    const std::int64_t highest = std::min<std::int64_t>(std::max(m1, m2), majorLimit - 1);
    const QRgb pixel = 0xFF000000U | colour;
    for (std::int64_t m = lowest; m <= highest; ++m) {
        const std::int64_t step = (m - m1) * majorStep;
        if (dotted && step % 3 != 0) {
            continue;
        }
        std::int64_t n = n1;
        if (majorLength > 0) {
            // Round half up: n1 + step * (n2 - n1) / majorLength.
            const std::int64_t numerator = 2 * step * (n2 - n1) + majorLength;
            const std::int64_t denominator = 2 * majorLength;
            n = n1 + (numerator >= 0 ? numerator / denominator
                                     : -((-numerator + denominator - 1) / denominator));
        }
        if (n < 0 || n >= minorLimit) {
            continue;
        }
        const int x = int(steep ? n : m);
        const int y = int(steep ? m : n);
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = pixel;
    }
}

}  // namespace

QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Canvas::Canvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::setPenColor(TColor color) {
    penColor_ = color;
}

void Canvas::setPenStyle(PenStyle style) {
    penStyle_ = style;
}

void Canvas::setBrushColor(TColor color) {
    brushColor_ = color;
    brushSolid_ = true;
}

void Canvas::setBrushClear() {
    brushColor_ = 0xFFFFFF;
    brushSolid_ = false;
}

void Canvas::setFontName(const QString& name) {
    fontName_ = name;
}

void Canvas::setFontSize(int points) {
    fontPoints_ = points;
}

void Canvas::setFontColor(TColor color) {
    fontColor_ = color;
}

void Canvas::applyLinePen() {
    QPen pen(ToQColor(penColor_));
    pen.setWidth(1);
    if (penStyle_ == PenStyle::Dot) {
        pen.setStyle(Qt::DotLine);
        // A square cap turns the dots into dashes in SVG.
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::SquareCap);
    }
    painter_.setPen(pen);
    painter_.setBrush(brushSolid_ ? QBrush(ToQColor(brushColor_)) : QBrush(Qt::NoBrush));
}

QFont Canvas::deviceFont() const {
    // "Verdana", "MS Sans Serif" and the symbol font all come from DejaVu Sans, so that the
    // chart looks the same on every machine.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(PointsToPixels(fontPoints_));
    return font;
}

QString Canvas::deviceText(const QString& text) const {
    if (fontName_.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) != 0) {
        return text;
    }
    QString mapped = text;
    for (QChar& ch : mapped) {
        const char16_t code = ch.unicode();
        if (code >= kFirstZodiacCode && code <= kLastZodiacCode) {
            ch = QChar(char16_t(kAriesSign + (code - kFirstZodiacCode)));
        }
    }
    return mapped;
}

QImage* Canvas::directImage() const {
    QPaintDevice* device = painter_.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const bool plainFormat = image->format() == QImage::Format_RGB32 ||
                             image->format() == QImage::Format_ARGB32 ||
                             image->format() == QImage::Format_ARGB32_Premultiplied;
    // Writing the pixels ourselves is only the same as painting while nothing transforms,
    // clips or shares the picture.
    if (!plainFormat || !image->isDetached() || painter_.hasClipping() ||
        painter_.transform().type() != QTransform::TxNone ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return nullptr;
    }
    return image;
}

void Canvas::line(int x1, int y1, int x2, int y2) {
    applyLinePen();
    if (QImage* image = directImage()) {
        RasterLine(*image, x1, y1, x2, y2, ToQColor(penColor_).rgb(), penStyle_ == PenStyle::Dot);
        return;
    }
    painter_.drawLine(x1, y1, x2, y2);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    applyLinePen();
    painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    applyLinePen();
    painter_.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::textOut(int x, int y, const QString& text) {
    const QFont font = deviceFont();
    const QFontMetrics metrics(font);
    const QString shown = deviceText(text);
    // The opaque box is the text's cell; Qt's own background mode places it by the
    // fractional ascent and can miss the cell's top row.
    if (brushSolid_) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()),
                          ToQColor(brushColor_));
    }
    painter_.setFont(font);
    painter_.setPen(QPen(ToQColor(fontColor_)));
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.drawText(QPoint(x, y + metrics.ascent()), shown);
}

int Canvas::textWidth(const QString& text) {
    return QFontMetrics(deviceFont()).horizontalAdvance(deviceText(text));
}

int Canvas::textHeight(const QString& /*text*/) {
    return QFontMetrics(deviceFont()).height();
}

bool Canvas::isVector() const {
    const QPaintEngine* engine = painter_.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::SVG;
}

void Canvas::draw(int x, int y, const QImage& image) {
    if (copyMode_ == CopyMode::SrcCopy) {
        painter_.drawImage(x, y, image);
        return;
    }
    if (!isVector()) {
        painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter_.drawImage(x, y, image);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // AND with a black-on-white picture keeps the darker of the two: black coverage with
    // the picture's darkness as opacity looks the same.
    QImage coverage(image.size(), QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const QRgb pixel = image.pixel(column, row);
            const int lightness = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            coverage.setPixel(column, row, qRgba(0, 0, 0, 255 - lightness));
        }
    }
    painter_.drawImage(x, y, coverage);
}

}  // namespace chart
