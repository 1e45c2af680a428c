// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's texts: fonts by pixel size, a text laid out once for its measuring and drawing,
// drawn by its cell's top-left corner, and on a bitmap kept with its box for the next refresh.
#pragma once

#include "canvas_text_cache.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <deque>
#include <optional>

namespace chart {

// The font of every text on a canvas at a pixel size: "Verdana", "MS Sans Serif" and the symbol
// font all come from DejaVu Sans, so that the chart looks the same on every machine.
QFont ChartFont(int pixelSize);

// The pixel size at which the chart's glyphs are taken from the toolkit's font database: that
// of the captions (10 pt), which are laid out in it. The database makes an engine for each size
// with a font-configuration match of its own, which costs as much as drawing many texts; the
// larger signs and numbers are drawn as glyphs of a copy scaled to their size, with the same
// face and rendering settings. Smaller sizes come from the database, as its rules may turn
// hinting off there (Debian's do below 7.5 pixels). The start's font check asks for this size.
inline constexpr int kDatabaseFontPixels = 13;

// The painter settings everything on a canvas is drawn with: shapes aliased, text anti-aliased,
// plain source-over painting.
void SetDrawingRules(QPainter& painter);

// How a text is drawn: its font's pixel size, the symbol font (whose zodiac codes 94 to 105
// become the signs U+2648 to U+2653) or not, the ink, and the colour of its opaque box where it
// stands on one.
struct TextStyle {
    int pixelSize = 0;
    bool symbolFont = false;
    QColor ink;
    std::optional<QColor> box;
};

// The texts of one canvas on its painter. The line metrics are read once per process, the
// boxes kept by a cache that all canvases share.
class CanvasText {
  public:
    explicit CanvasText(QPainter& painter) : painter_(painter) {}

    // The text's width in pixels. Where its box may be kept (a solid box on a bitmap whose
    // pixels are written directly), the measure is kept with it.
    int width(const QString& text, const TextStyle& style, bool keepsBoxes);
    // The line height of the font in pixels.
    int height(int pixelSize);
    // The text's kept box, the text drawn on it, once it has one: a text is boxed at its second
    // drawing where its ink stays within its cell. Null otherwise; this counts as a drawing.
    // The style must have a box.
    QImage keptBox(const QString& text, const TextStyle& style);
    // The text drawn by the painter with its cell's top-left corner at cell, on its box where
    // the style has one.
    void draw(QPoint cell, const QString& text, const TextStyle& style);

  private:
    // A font of one pixel size with its metrics, made once per canvas; the metrics are read
    // once per process.
    struct SizedFont {
        int pixelSize;
        QFont font;
        int height;
        int ascent;
        std::optional<QRawFont> raw;  // made when glyphs are drawn or measured
    };
    // A text as shown, laid out on one line in a font. On a bitmap a lone character that the
    // font itself has, or a run of digits, is glyphs at their own advances, the same pixels as
    // the text layout gives it without the cost of shaping; the ring's signs and the house
    // numbers are such.
    struct LaidOutText {
        int pixelSize = 0;
        QString text;
        std::optional<QTextLayout> layout;
        std::optional<QGlyphRun> glyph;
        int advance = 0;   // pixels, rounded as QFontMetrics rounds them
        qreal ascent = 0;  // of the layout's line, unrounded
    };

    SizedFont& sizedFont(int pixelSize);
    // The font's glyphs: from the toolkit's font database up to kDatabaseFontPixels, a larger
    // size as a copy of that one scaled.
    const QRawFont& rawFont(SizedFont& font);
    // The text laid out once: a centred text asks for its width before it is drawn, and its
    // box and its drawing need the same layout again.
    const LaidOutText& laidOut(SizedFont& font, const QString& shown);
    // The laid-out text drawn with its cell's top-left corner at the point, on a box where
    // one is given; the painter has the canvas's drawing settings and was last handed the
    // font painterFont, which this updates.
    static void PaintText(QPainter& painter, QPoint cell, const SizedFont& font,
                          const LaidOutText& shown, QColor ink, std::optional<QColor> box,
                          const SizedFont*& painterFont);
    // Whether no glyph of the text covers any pixel outside its cell.
    static bool InkWithinCell(const SizedFont& font, const LaidOutText& shown);
    // The text's width and what the shared cache keeps of it in the style's colours, once it
    // has been measured, or drawn where drawing is set; at its second drawing its ink is looked
    // at and, where that stays within its cell, its box made and kept.
    TextBox textBox(SizedFont& font, const QString& shown, const TextStyle& style, bool drawing);

    QPainter& painter_;
    std::deque<SizedFont> fonts_;             // a deque keeps references to its entries valid
    std::optional<QRawFont> databaseFont_;    // at kDatabaseFontPixels
    const SizedFont* painterFont_ = nullptr;  // the font last handed to the painter
    LaidOutText laidOut_;
};

}  // namespace chart
