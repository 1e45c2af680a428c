// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas_text.h"

#include "canvas_text_cache.h"

#include <QPaintEngine>
#include <QPen>
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace chart {

namespace {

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

// The text as the font shows it: in the symbol font the zodiac codes become the signs.
QString ShownText(const QString& text, bool symbolFont) {
    if (!symbolFont) {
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

}  // namespace

QFont ChartFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

void SetDrawingRules(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

CanvasText::SizedFont& CanvasText::sizedFont(int pixelSize) {
    for (SizedFont& font : fonts_) {
        if (font.pixelSize == pixelSize) {
            return font;
        }
    }
    SizedFont& font = fonts_.emplace_back(SizedFont{pixelSize, ChartFont(pixelSize), 0, 0, {}});
    const LineMetrics metrics =
        SharedLineMetrics(font.pixelSize, [&]() -> const QRawFont& { return rawFont(font); });
    font.height = metrics.height;
    font.ascent = metrics.ascent;
    return font;
}

const QRawFont& CanvasText::rawFont(SizedFont& font) {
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

const CanvasText::LaidOutText& CanvasText::laidOut(SizedFont& font, const QString& shown) {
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

void CanvasText::PaintText(QPainter& painter, QPoint cell, const SizedFont& font,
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

bool CanvasText::InkWithinCell(const SizedFont& font, const LaidOutText& shown) {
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

TextBox CanvasText::textBox(SizedFont& font, const QString& shown, const TextStyle& style,
                            bool drawing) {
    const QColor ink = style.ink;
    const QColor box = style.box.value_or(QColor());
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

int CanvasText::width(const QString& text, const TextStyle& style, bool keepsBoxes) {
    SizedFont& font = sizedFont(style.pixelSize);
    const QString shown = ShownText(text, style.symbolFont);
    if (keepsBoxes) {
        return textBox(font, shown, style, false).advance;
    }
    return laidOut(font, shown).advance;
}

int CanvasText::height(int pixelSize) {
    return sizedFont(pixelSize).height;
}

QImage CanvasText::keptBox(const QString& text, const TextStyle& style) {
    const TextBox box =
        textBox(sizedFont(style.pixelSize), ShownText(text, style.symbolFont), style, true);
    return box.stage == TextBox::Stage::Boxed ? box.pixels : QImage();
}

void CanvasText::draw(QPoint cell, const QString& text, const TextStyle& style) {
    SizedFont& font = sizedFont(style.pixelSize);
    PaintText(painter_, cell, font, laidOut(font, ShownText(text, style.symbolFont)), style.ink,
              style.box, painterFont_);
}

}  // namespace chart
