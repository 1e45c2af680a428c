// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include "canvas_text_cache.h"
#include "raster_ellipse.h"
#include "raster_line.h"

#include <QPaintEngine>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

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

// One character that shaping leaves as it is: neither part of a pair nor a mark, in a script
// without joining, and not right-to-left.
bool IsLoneCharacter(const QString& text) {
    if (text.size() != 1) {
        return false;
    }
    const QChar c = text.front();
    switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirON:
        case QChar::DirWS:
            break;
        default:
            return false;
    }
    return !c.isSurrogate() && !c.isMark() && c.isPrint() &&
           (c.script() == QChar::Script_Common || c.script() == QChar::Script_Latin);
}

// Two or more ASCII digits: DejaVu Sans gives every digit one advance, and neither kerns nor
// joins them, so they too are glyphs side by side; the house numbers 10 to 12 are such.
bool IsDigits(const QString& text) {
    return text.size() >= 2 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The painter settings everything on a canvas is drawn with.
void SetDrawingRules(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

struct LineMetrics {
    int height;
    int ascent;
};

// The line height and ascent at the pixel size, read once per size and process from the glyphs
// that measure() gives: every refresh starts a new canvas.
template <typename Measure>
LineMetrics SharedLineMetrics(int pixelSize, Measure measure) {
    static std::mutex mutex;
    static std::vector<std::pair<int, LineMetrics>> known;
    const std::lock_guard lock(mutex);
    for (const auto& [size, metrics] : known) {
        if (size == pixelSize) {
            return metrics;
        }
    }
    // As QFontMetrics rounds them; the font's values are whole 64ths of a pixel.
    const QRawFont& raw = measure();
    return known
        .emplace_back(pixelSize, LineMetrics{qRound(raw.ascent()) + qRound(raw.descent()),
                                             qRound(raw.ascent())})
        .second;
}

TextBoxCache& SharedTextBoxes() {
    static TextBoxCache cache;
    return cache;
}

// Far beyond any caption of the chart; a longer text is drawn afresh each time.
constexpr qsizetype kLargestBoxPixels = TextBoxCache::kMostBytes / 8 / qsizetype{sizeof(QRgb)};

// The toolkit draws glyphs of this many pixels and more as filled outlines, not from its glyph
// cache; an outline filled on a box of its own came out a few pixels off the same outline filled
// in place (DejaVu Sans at 72 pixels and more), so such texts are always drawn in place.
constexpr int kSmallestOutlinePixels = 64;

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

QFont ChartFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Canvas::Canvas(QPainter& painter) : painter_(painter) {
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

Canvas::SizedFont& Canvas::deviceFont() {
    for (SizedFont& font : fonts_) {
        if (font.pixelSize == fontPixels_) {
            return font;
        }
    }
    SizedFont& font = fonts_.emplace_back(SizedFont{fontPixels_, ChartFont(fontPixels_), 0, 0, {}});
    const LineMetrics metrics =
        SharedLineMetrics(font.pixelSize, [&]() -> const QRawFont& { return rawFont(font); });
    font.height = metrics.height;
    font.ascent = metrics.ascent;
    return font;
}

const QRawFont& Canvas::rawFont(SizedFont& font) {
    if (font.raw) {
        return *font.raw;
    }
    if (font.pixelSize <= kDatabaseFontPixels) {
        return font.raw.emplace(QRawFont::fromFont(font.font));
    }
    if (!databaseFont_) {
        databaseFont_ = QRawFont::fromFont(ChartFont(kDatabaseFontPixels));
    }
    QRawFont& scaled = font.raw.emplace(*databaseFont_);
    scaled.setPixelSize(font.pixelSize);
    return scaled;
}

const Canvas::LaidOutText& Canvas::laidOut(SizedFont& font, const QString& shown) {
    if ((laidOut_.layout || laidOut_.glyph) && font.pixelSize == laidOut_.pixelSize &&
        shown == laidOut_.text) {
        return laidOut_;
    }
    laidOut_.pixelSize = font.pixelSize;
    laidOut_.text = shown;
    laidOut_.layout.reset();
    laidOut_.glyph.reset();
    const QPaintEngine* engine = painter_.paintEngine();
    if (engine != nullptr && engine->type() == QPaintEngine::Raster &&
        (IsLoneCharacter(shown) || IsDigits(shown))) {
        const QRawFont& raw = rawFont(font);
        const QList<quint32> glyphs = raw.glyphIndexesForString(shown);
        if (glyphs.size() == shown.size() && !glyphs.contains(0)) {
            // Each glyph where the advances of those before it end.
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            QList<QPointF> positions;
            QPointF pen(0, 0);
            for (const QPointF& advance : advances) {
                positions.append(pen);
                pen += QPointF(advance.x(), 0);
            }
            QGlyphRun& glyph = laidOut_.glyph.emplace();
            glyph.setRawFont(raw);
            glyph.setGlyphIndexes(glyphs);
            glyph.setPositions(positions);
            laidOut_.advance = qRound(pen.x());
            laidOut_.ascent = 0;
            return laidOut_;
        }
    }
    QTextLayout& layout = laidOut_.layout.emplace(shown, font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // A line or paragraph separator (U+2028, U+2029) ends a layout's line even without wrapping;
    // a text is one line, so what follows it is set on after it, on the same baseline. A line
    // has its measures once the layout has ended.
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qreal ascent = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        ascent = std::max(ascent, layout.lineAt(i).ascent());
    }
    qreal advance = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(advance, ascent - line.ascent()));
        advance += line.horizontalAdvance();
    }
    laidOut_.advance = qRound(advance);
    laidOut_.ascent = ascent;
    return laidOut_;
}

QString Canvas::deviceText(const QString& text) const {
    if (!symbolFont_) {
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

void Canvas::PaintText(QPainter& painter, QPoint cell, const SizedFont& font,
                       const LaidOutText& shown, QColor ink, std::optional<QColor> box,
                       const SizedFont*& painterFont) {
    // The opaque box is the text's cell; Qt's own background mode places it by the
    // fractional ascent and can miss the cell's top row.
    if (box) {
        painter.fillRect(QRect(cell.x(), cell.y(), shown.advance, font.height), *box);
    }
    // The layout brings its own font, but a vector surface records the painter's.
    if (painterFont != &font) {
        painter.setFont(font.font);
        painterFont = &font;
    }
    painter.setPen(QPen(ink));
    painter.setBackgroundMode(Qt::TransparentMode);
    // The baseline at the cell's rounded ascent, where the line's own lies at its unrounded one.
    if (shown.glyph) {
        painter.drawGlyphRun(QPointF(cell.x(), cell.y() + font.ascent), *shown.glyph);
    } else {
        shown.layout->draw(&painter, QPointF(cell.x(), cell.y() + font.ascent - shown.ascent));
    }
}

bool Canvas::InkWithinCell(const SizedFont& font, const LaidOutText& shown) {
    const QRect cell(0, 0, shown.advance, font.height);
    // The glyphs' own extents, and a margin of a line around the cell for anything they miss.
    QRectF reach = QRectF(cell).adjusted(-font.height, -font.height, font.height, font.height);
    if (shown.glyph) {
        reach |= shown.glyph->boundingRect().translated(0, font.ascent);
    } else {
        for (const QGlyphRun& run : shown.layout->glyphRuns()) {
            reach |= run.boundingRect().translated(0, font.ascent - shown.ascent);
        }
    }
    const QRect scratchRect = reach.toAlignedRect().adjusted(-2, -2, 2, 2);
    if (qsizetype(scratchRect.width()) * scratchRect.height() > 16 * kLargestBoxPixels) {
        return false;
    }
    // White on black: every pixel that the glyphs cover at all turns from black.
    QImage scratch(scratchRect.size(), QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        SetDrawingRules(painter);
        const SizedFont* painterFont = nullptr;
        PaintText(painter, cell.topLeft() - scratchRect.topLeft(), font, shown, Qt::white,
                  std::nullopt, painterFont);
    }
    // Only the pixels outside the cell are looked at: within a cell's rows, those left and right
    // of it. The first chart of a start passes here with each of its texts.
    const QRect inside = cell.translated(-scratchRect.topLeft());
    const int width = scratch.width();
    const auto inked = [](const QRgb* from, const QRgb* to) {
        return std::any_of(from, to, [](QRgb pixel) { return (pixel & 0xFFFFFFU) != 0; });
    };
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        const bool cellRow = y >= inside.top() && y <= inside.bottom();
        const bool outside = cellRow ? inked(row, row + inside.left()) ||
                                           inked(row + inside.right() + 1, row + width)
                                     : inked(row, row + width);
        if (outside) {
            return false;
        }
    }
    return true;
}

TextBox Canvas::textBox(SizedFont& font, const QString& shown, bool drawing) {
    const QColor ink = ToQColor(fontColor_);
    const QColor box = ToQColor(brushColor_);
    const TextBoxKey key{font.pixelSize, ink.rgba(), box.rgba(), shown};
    std::optional<TextBox> kept = SharedTextBoxes().find(key);
    if (kept && (!drawing || kept->stage == TextBox::Stage::Boxed)) {
        return *std::move(kept);
    }
    const LaidOutText& laid = laidOut(font, shown);
    // Until its second drawing a text is drawn in place: a caption of a batch's chart, say, is
    // drawn once, and looking at its ink would cost as much again.
    if (!kept || kept->stage == TextBox::Stage::Measured) {
        TextBox reached{laid.advance, QImage(),
                        drawing ? TextBox::Stage::DrawnOnce : TextBox::Stage::Measured};
        SharedTextBoxes().insert(key, reached);
        return reached;
    }
    TextBox made{laid.advance, QImage()};
    const QSize cell(laid.advance, font.height);
    // Where the ink stays within the cell, the box's pixels depend on nothing around it.
    if (font.pixelSize < kSmallestOutlinePixels && !cell.isEmpty() &&
        qsizetype(cell.width()) * cell.height() <= kLargestBoxPixels && InkWithinCell(font, laid)) {
        made.pixels = QImage(cell, QImage::Format_RGB32);
        QPainter painter(&made.pixels);
        SetDrawingRules(painter);
        const SizedFont* painterFont = nullptr;
        PaintText(painter, QPoint(0, 0), font, laid, ink, box, painterFont);
    }
    SharedTextBoxes().insert(key, made);
    return made;
}

QImage* Canvas::boxedTextImage() const {
    // The kept boxes are of the picture's pixels; at a device scale texts are drawn afresh.
    QImage* image = deviceScale_ == 1 ? directImage() : nullptr;
    return brushSolid_ && image != nullptr && image->format() == QImage::Format_RGB32 ? image
                                                                                      : nullptr;
}

void Canvas::textOut(int x, int y, const QString& text) {
    SizedFont& font = deviceFont();
    const QString shown = deviceText(text);
    if (QImage* image = boxedTextImage()) {
        const TextBox box = textBox(font, shown, true);
        if (box.stage == TextBox::Stage::Boxed && !box.pixels.isNull()) {
            CopyPixels(*image, x, y, box.pixels);
            return;
        }
    }
    const DeviceScaling scaling(painter_, deviceScale_);
    PaintText(painter_, QPoint(x, y), font, laidOut(font, shown), ToQColor(fontColor_),
              brushSolid_ ? std::optional<QColor>(ToQColor(brushColor_)) : std::nullopt,
              painterFont_);
}

int Canvas::textWidth(const QString& text) {
    SizedFont& font = deviceFont();
    const QString shown = deviceText(text);
    if (boxedTextImage() != nullptr) {
        return textBox(font, shown, false).advance;
    }
    return laidOut(font, shown).advance;
}

int Canvas::textHeight(const QString& /*text*/) {
    return deviceFont().height;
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
