// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing surface over QPainter with the rules the chart is written for, the same on the
// screen bitmap and on the SVG recording used for the clipboard.
#pragma once

#include "canvas_text.h"
#include "raster_line.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

namespace chart {

// Colours as 0x00BBGGRR: blue in the high byte, red in the low byte.
using TColor = std::uint32_t;

QColor ToQColor(TColor color);

enum class PenStyle { Solid, Dot };

// The rules kept here:
// - a text is placed by the top-left corner of its cell;
// - while the brush is solid a text stands on an opaque box of the brush colour, while it is
//   clear the text is transparent; setting the brush colour makes the brush solid; setting it
//   clear also makes its colour white;
// - an ellipse or rectangle is filled with the brush and outlined with the pen, its box
//   (x1, y1)-(x2, y2) excluding the right and bottom edge;
// - font sizes are points at 96 dpi, so that no screen setting changes them;
// - the font colour is for text, the pen colour for lines; lines are one pixel, not
//   anti-aliased;
// - "Verdana", "MS Sans Serif" and "Wingdings" are drawn with DejaVu Sans; in "Wingdings" the
//   zodiac codes 94 to 105 become the signs U+2648 to U+2653.
class Canvas {
  public:
    // The painter must be active; the canvas sets its defaults on it: a black one-pixel solid
    // pen, a clear brush and "Verdana" 10 pt in black. While the canvas lives, only it sets
    // the painter's font.
    explicit Canvas(QPainter& painter);
    // A canvas on a bitmap of a screen with deviceScale device pixels to the picture's pixel
    // (a screen scaled by 1.5), which the painter's transform does not know of: every position
    // stays in the picture's pixels. Lines and outlines are a whole number of device pixels
    // wide everywhere (the scale rounded, at least one), drawn by the canvas's own routines
    // on device pixels; texts are drawn at the device's resolution and the icons scaled to it.
    Canvas(QPainter& painter, qreal deviceScale);

    void setPenColor(TColor color);
    void setPenStyle(PenStyle style);
    void setBrushColor(TColor color);
    void setBrushClear();
    void setFontName(const QString& name);
    void setFontSize(int points);
    void setFontColor(TColor color);

    void line(int x1, int y1, int x2, int y2);
    // A line that a filled circle drawn later, ellipse() over the square box (x, y, width,
    // height) of circleBox, will cross: the same pixels as line() once the circle is drawn,
    // but a bitmap leaves out what the circle is sure to cover (what is drawn in between
    // changes only its own pixels there). A vector surface draws the whole line.
    void lineUnderCircle(int x1, int y1, int x2, int y2, const QRect& circleBox);
    void ellipse(int x1, int y1, int x2, int y2);
    // An ellipse around the filled circle drawn later over the square box circleBox (as
    // lineUnderCircle has it): the same pixels as ellipse() once the circle is drawn, but a
    // bitmap leaves out of the fill what the circle is sure to cover. A vector surface draws
    // the whole fill.
    void ellipseAroundCircle(int x1, int y1, int x2, int y2, const QRect& circleBox);
    void rectangle(int x1, int y1, int x2, int y2);
    void textOut(int x, int y, const QString& text);
    int textWidth(const QString& text);
    int textHeight(const QString& text);

    // How draw() puts an image on the surface: plain copy, or every pixel of the surface
    // ANDed with the image's pixel, channel by channel. A vector surface has no raster
    // operations; there an AND draw paints the image's darkness as black coverage, so that
    // white leaves what lies under it and black covers it.
    enum class CopyMode { SrcCopy, SrcAnd };
    void setCopyMode(CopyMode mode) { copyMode_ = mode; }
    void draw(int x, int y, const QImage& image);

    bool isVector() const;

  private:
    void applyLinePen();
    // The pixels that a filled circle over the square box is sure to cover, kept out of what
    // is drawn under it; none where the box is no square or too small.
    std::optional<RasterHole> holeUnder(const QRect& circleBox) const;
    // The bitmap under the painter when lines may be written into it directly.
    QImage* directImage() const;
    // The bitmap under the painter when a text's kept box may be copied into it: the brush is
    // solid and the pixels are written directly.
    QImage* boxedTextImage() const;
    // The text settings as the text engine takes them.
    TextStyle textStyle() const;

    // The device pixel where a pixel of the picture starts, its line's square being
    // deviceLineWidth_ pixels wide: centred on the pixel's centre.
    int toDevice(int pixel) const;
    // A box (x1, y1)-(x2, y2) with the right and bottom edge excluded, in device pixels as the
    // toolkit's ellipse box: the width and height one less than the pixels covered.
    QRect deviceBox(int x1, int y1, int x2, int y2) const;

    QPainter& painter_;
    qreal deviceScale_ = 1;
    int deviceLineWidth_ = 1;
    TColor penColor_ = 0x000000;
    PenStyle penStyle_ = PenStyle::Solid;
    TColor brushColor_ = 0xFFFFFF;
    bool brushSolid_ = false;
    bool symbolFont_ = false;  // "Wingdings"
    int fontPixels_ = 0;       // of the font size in points
    TColor fontColor_ = 0x000000;
    CopyMode copyMode_ = CopyMode::SrcCopy;

    CanvasText text_;
};

}  // namespace chart
