// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include "raster_ellipse.h"
#include "raster_line.h"

#include <QPaintEngine>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace chart {

namespace {

// The layout was made for 96 dpi: a point is 96/72 pixels whatever the screen says.
int PointsToPixels(int points) {
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

// Hands each row of the part of image from (x, y) on that pixels covers, with the matching
// row of pixels and their common length, to the step. Both are 32 bits per pixel.
template <typename Step>
void ForEachCoveredRow(QImage& image, int x, int y, const QImage& pixels, Step step) {
    const QRect target = QRect(x, y, pixels.width(), pixels.height()) & image.rect();
    if (target.isEmpty()) {
        return;
    }
    uchar* to = image.bits() + target.top() * image.bytesPerLine() + target.left() * sizeof(QRgb);
    const uchar* from = pixels.constBits() + (target.top() - y) * pixels.bytesPerLine() +
                        (target.left() - x) * sizeof(QRgb);
    for (int row = 0; row < target.height(); ++row) {
        step(reinterpret_cast<QRgb*>(to), reinterpret_cast<const QRgb*>(from), target.width());
        to += image.bytesPerLine();
        from += pixels.bytesPerLine();
    }
}

// The pixels of image from (x, y) on replaced by those of pixels, as far as both reach.
void CopyPixels(QImage& image, int x, int y, const QImage& pixels) {
    ForEachCoveredRow(image, x, y, pixels, [](QRgb* out, const QRgb* in, int count) {
        std::memcpy(out, in, std::size_t(count) * sizeof(QRgb));
    });
}

// Each pixel of image from (x, y) on ANDed with that of pixels, channel by channel, as far as
// both reach: what the toolkit's raster operation does, with full alpha. Both are RGB32.
void AndPixels(QImage& image, int x, int y, const QImage& pixels) {
    ForEachCoveredRow(image, x, y, pixels, [](QRgb* out, const QRgb* in, int count) {
        for (int column = 0; column < count; ++column) {
            out[column] = (out[column] & in[column]) | 0xFF000000U;
        }
    });
}

// The painter's transform scaled by the device scale while it lives, for what the toolkit draws
// on a canvas at a device scale: the positions it is given stay in the picture's pixels. The
// transform is set back as it was, and nothing else of the painter's state.
class DeviceScaling {
  public:
    DeviceScaling(QPainter& painter, qreal scale)
        : painter_(painter), before_(painter.transform()), on_(scale != 1) {
        if (on_) {
            painter_.setTransform(QTransform::fromScale(scale, scale), true);
        }
    }
    ~DeviceScaling() {
        if (on_) {
            painter_.setTransform(before_);
        }
    }
    DeviceScaling(const DeviceScaling&) = delete;
    DeviceScaling& operator=(const DeviceScaling&) = delete;

  private:
    QPainter& painter_;
    QTransform before_;
    bool on_;
};

}  // namespace

QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Canvas::Canvas(QPainter& painter) : painter_(painter), text_(painter) {
    SetDrawingRules(painter_);
    setFontSize(10);
}

Canvas::Canvas(QPainter& painter, qreal deviceScale) : Canvas(painter) {
    deviceScale_ = deviceScale;
    deviceLineWidth_ = std::max(1, int(std::lround(deviceScale)));
}

int Canvas::toDevice(int pixel) const {
    return int(std::floor((pixel + 0.5) * deviceScale_ + (1 - deviceLineWidth_) / 2.0));
}

QRect Canvas::deviceBox(int x1, int y1, int x2, int y2) const {
    const int left = toDevice(x1);
    const int top = toDevice(y1);
    return {left, top, toDevice(x2 - 1) + deviceLineWidth_ - 1 - left,
            toDevice(y2 - 1) + deviceLineWidth_ - 1 - top};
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
    symbolFont_ = name.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

void Canvas::setFontSize(int points) {
    fontPixels_ = PointsToPixels(points);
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
    // Lines written into the bitmap need no painter pen; every painter call sets its own.
    if (QImage* image = directImage(); image != nullptr && deviceScale_ != 1) {
        RasterWideLine(*image, toDevice(x1), toDevice(y1), toDevice(x2), toDevice(y2),
                       ToQColor(penColor_).rgb(), penStyle_ == PenStyle::Dot, deviceLineWidth_);
        return;
    }
    if (QImage* image = directImage()) {
        RasterLine(*image, x1, y1, x2, y2, ToQColor(penColor_).rgb(), penStyle_ == PenStyle::Dot);
        return;
    }
    // A line of no length is the one pixel the bitmap gets. The SVG engine would write a square
    // centred on the pixel's corner, which a viewer smears into four faint quarters.
    if (x1 == x2 && y1 == y2 && isVector()) {
        painter_.fillRect(QRect(x1, y1, 1, 1), ToQColor(penColor_));
        return;
    }
    applyLinePen();
    const DeviceScaling scaling(painter_, deviceScale_);
    painter_.drawLine(x1, y1, x2, y2);
}

std::optional<RasterHole> Canvas::holeUnder(const QRect& circleBox) const {
    // Qt fills a circle to within 0.15 pixels of its radius (measured up to radius 5000), and
    // so does RasterEllipse; the hole keeps two pixels inside that, one more than the walk
    // around it needs.
    constexpr int kMarginX2 = 4;
    constexpr int kLargest = 1 << 24;
    const bool usable = circleBox.width() == circleBox.height() && circleBox.width() > kMarginX2 &&
                        circleBox.width() < kLargest && std::abs(circleBox.x()) < kLargest &&
                        std::abs(circleBox.y()) < kLargest;
    if (!usable) {
        return std::nullopt;
    }
    return RasterHole{2 * std::int64_t{circleBox.x()} + circleBox.width() - 1,
                      2 * std::int64_t{circleBox.y()} + circleBox.height() - 1,
                      circleBox.width() - kMarginX2};
}

void Canvas::lineUnderCircle(int x1, int y1, int x2, int y2, const QRect& circleBox) {
    QImage* image = directImage();
    const std::optional<RasterHole> hole = holeUnder(circleBox);
    if (image == nullptr || !hole || deviceScale_ != 1) {
        line(x1, y1, x2, y2);
        return;
    }
    RasterLine(*image, x1, y1, x2, y2, ToQColor(penColor_).rgb(), penStyle_ == PenStyle::Dot,
               &*hole);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    ellipseAroundCircle(x1, y1, x2, y2, QRect());
}

void Canvas::ellipseAroundCircle(int x1, int y1, int x2, int y2, const QRect& circleBox) {
    if (QImage* image = directImage(); image != nullptr && deviceScale_ != 1) {
        // The outline a disc of the pen's colour, the disc inside it one line narrower.
        const QRect outer = deviceBox(x1, y1, x2, y2);
        const int inset = deviceLineWidth_ - 1;
        const QRect inner = outer.adjusted(inset, inset, -inset, -inset);
        const QRgb pen = ToQColor(penColor_).rgb();
        const std::optional<QRgb> brush =
            brushSolid_ ? std::optional<QRgb>(ToQColor(brushColor_).rgb()) : std::nullopt;
        const bool drawable = outer.width() > 0 && outer.height() > 0 &&
                              outer.width() <= kRasterEllipseLargestSide &&
                              outer.height() <= kRasterEllipseLargestSide;
        if (drawable && penStyle_ == PenStyle::Solid && brush) {
            if (inset > 0) {
                RasterEllipse(*image, outer, pen, pen);
            }
            if (inner.width() > 0 && inner.height() > 0) {
                RasterEllipse(*image, inner, pen, brush);
            }
            return;
        }
    }
    const QRect box(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    // A box turned inside out (a disc of radius 0): a vector surface would record the box
    // turned back, a circle of half a pixel with its fill, which the bitmap does not show.
    if (isVector() && (box.width() < 0 || box.height() < 0)) {
        return;
    }
    // The toolkit draws such an ellipse as runs of pixels too; written here directly they
    // cost a fraction of its span machinery.
    constexpr int kFarthest = 1 << 24;
    QImage* image = directImage();
    if (image != nullptr && penStyle_ == PenStyle::Solid && box.width() > 0 && box.height() > 0 &&
        box.width() <= kRasterEllipseLargestSide && box.height() <= kRasterEllipseLargestSide &&
        std::abs(x1) < kFarthest && std::abs(y1) < kFarthest) {
        const std::optional<RasterHole> hole = holeUnder(circleBox);
        RasterEllipse(
            *image, box, ToQColor(penColor_).rgb(),
            brushSolid_ ? std::optional<QRgb>(ToQColor(brushColor_).rgb()) : std::optional<QRgb>(),
            hole ? &*hole : nullptr);
        return;
    }
    applyLinePen();
    const DeviceScaling scaling(painter_, deviceScale_);
    painter_.drawEllipse(box);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    applyLinePen();
    const DeviceScaling scaling(painter_, deviceScale_);
    painter_.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

QImage* Canvas::boxedTextImage() const {
    // The kept boxes are of the picture's pixels; at a device scale texts are drawn afresh.
    QImage* image = deviceScale_ == 1 ? directImage() : nullptr;
    return brushSolid_ && image != nullptr && image->format() == QImage::Format_RGB32 ? image
                                                                                      : nullptr;
}

TextStyle Canvas::textStyle() const {
    return {fontPixels_, symbolFont_, ToQColor(fontColor_),
            brushSolid_ ? std::optional<QColor>(ToQColor(brushColor_)) : std::nullopt};
}

void Canvas::textOut(int x, int y, const QString& text) {
    const TextStyle style = textStyle();
    if (QImage* image = boxedTextImage()) {
        if (const QImage box = text_.keptBox(text, style); !box.isNull()) {
            CopyPixels(*image, x, y, box);
            return;
        }
    }
    const DeviceScaling scaling(painter_, deviceScale_);
    text_.draw(QPoint(x, y), text, style);
}

int Canvas::textWidth(const QString& text) {
    return text_.width(text, textStyle(), boxedTextImage() != nullptr);
}

int Canvas::textHeight(const QString& /*text*/) {
    return text_.height(fontPixels_);
}

bool Canvas::isVector() const {
    const QPaintEngine* engine = painter_.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::SVG;
}

void Canvas::draw(int x, int y, const QImage& image) {
    QImage* target = directImage();
    if (target != nullptr && deviceScale_ != 1 && !image.isNull()) {
        // The image scaled to the device pixels that its own cover: pixel for pixel at a whole
        // scale, smoothly at a fraction.
        const QRect box = deviceBox(x, y, x + image.width(), y + image.height());
        const QImage scaled =
            image
                .scaled(box.width() + 1, box.height() + 1, Qt::IgnoreAspectRatio,
                        deviceScale_ == std::floor(deviceScale_) ? Qt::FastTransformation
                                                                 : Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        if (copyMode_ == CopyMode::SrcCopy) {
            CopyPixels(*target, box.x(), box.y(), scaled);
        } else {
            AndPixels(*target, box.x(), box.y(), scaled);
        }
        return;
    }
    if (copyMode_ == CopyMode::SrcCopy) {
        painter_.drawImage(x, y, image);
        return;
    }
    if (target != nullptr && target->format() == QImage::Format_RGB32 &&
        image.format() == QImage::Format_RGB32) {
        AndPixels(*target, x, y, image);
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
