// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas rules the chart is written for, on an RGB32 bitmap.
#include "chart/canvas.h"

#include "chart/body_icons.h"
#include "places/gazetteer.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QSvgGenerator>

#include <cmath>
#include <optional>
#include <thread>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);

class CanvasTest : public ::testing::Test {
  protected:
    CanvasTest() : bitmap(100, 80, QImage::Format_RGB32) {
        bitmap.fill(Qt::white);
        painter.begin(&bitmap);
    }
    QImage& finish() {
        painter.end();
        return bitmap;
    }
    QImage bitmap;
    QPainter painter;
};

QRect InkBounds(const QImage& image, QRgb background) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST_F(CanvasTest, EllipseBoxExcludesRightAndBottomEdge) {
    chart::Canvas canvas(painter);
    canvas.setBrushColor(0xFFFFC0);
    canvas.ellipse(10, 20, 31, 41);
    const QImage& image = finish();
    EXPECT_EQ(InkBounds(image, kWhite), QRect(QPoint(10, 20), QPoint(30, 40)));
    EXPECT_EQ(image.pixel(20, 30), qRgb(192, 255, 255));  // filled with the brush
    EXPECT_EQ(image.pixel(10, 30), qRgb(0, 0, 0));        // outlined with the pen
}

TEST_F(CanvasTest, BrushClearLeavesEllipseUnfilledAndColourWhite) {
    chart::Canvas canvas(painter);
    canvas.setBrushColor(0x0000FF);
    canvas.setBrushClear();
    canvas.ellipse(10, 10, 41, 41);
    // Setting the colour makes the brush solid again.
    canvas.setBrushColor(0x00FF00);
    canvas.rectangle(60, 10, 70, 20);
    const QImage& image = finish();
    EXPECT_EQ(image.pixel(25, 25), kWhite);
    EXPECT_EQ(image.pixel(65, 15), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(69, 19), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(70, 20), kWhite);
}

TEST_F(CanvasTest, TextCellTopLeftAndOpaqueBoxInBrushColour) {
    chart::Canvas canvas(painter);
    canvas.setFontName(QStringLiteral("Verdana"));
    canvas.setFontSize(16);
    canvas.setFontColor(0xFF0000);
    canvas.setBrushColor(0xC0FFFF);
    const int width = canvas.textWidth(QStringLiteral("AC"));
    const int height = canvas.textHeight(QStringLiteral("AC"));
    canvas.textOut(10, 20, QStringLiteral("AC"));
    const QImage& image = finish();
    EXPECT_EQ(height, 25);  // 16 pt at 96 dpi is 21 px, 25 px a line
    EXPECT_EQ(InkBounds(image, kWhite), QRect(10, 20, width, height));
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 255, 192));
    bool blueInk = false;
    for (int y = 20; y < 20 + height; ++y) {
        for (int x = 10; x < 10 + width; ++x) {
            const QRgb p = image.pixel(x, y);
            blueInk |= qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
        }
    }
    EXPECT_TRUE(blueInk);  // the font colour, not the pen's black
}

TEST_F(CanvasTest, TextIsTransparentWhileTheBrushIsClear) {
    chart::Canvas canvas(painter);
    canvas.setBrushColor(0x00FF00);
    canvas.rectangle(0, 0, 100, 80);
    canvas.setBrushClear();
    canvas.setFontSize(28);
    canvas.textOut(10, 10, QStringLiteral("7"));
    const QImage& image = finish();
    EXPECT_EQ(image.pixel(11, 11), qRgb(0, 255, 0));
}

TEST_F(CanvasTest, PenAndFontColoursAreKeptApart) {
    chart::Canvas canvas(painter);
    canvas.setPenColor(0x0000FF);
    canvas.setFontColor(0xFF0000);
    canvas.textOut(50, 50, QStringLiteral("I"));
    canvas.line(0, 5, 99, 5);
    canvas.line(0, 10, 60, 70);
    const QImage& image = finish();
    EXPECT_EQ(image.pixel(40, 5), qRgb(255, 0, 0));
    // One pixel wide and not anti-aliased: every pixel of the diagonal is pure red or white.
    for (int y = 8; y <= 72; ++y) {
        int red = 0;
        for (int x = 0; x < 50; ++x) {
            const QRgb p = image.pixel(x, y);
            EXPECT_TRUE(p == kWhite || p == qRgb(255, 0, 0)) << x << "," << y;
            red += p == qRgb(255, 0, 0) ? 1 : 0;
        }
        if (y >= 10 && y < 60) {
            EXPECT_EQ(red, 1) << y;
        }
    }
}

TEST_F(CanvasTest, LinesIncludeBothEndsAndDotsAreOneOnTwoOff) {
    chart::Canvas canvas(painter);
    canvas.line(10, 5, 20, 5);
    canvas.line(30, 70, 30, 60);
    canvas.setPenStyle(chart::PenStyle::Dot);
    canvas.setPenColor(0xC0C0C0);
    canvas.line(10, 20, 40, 20);
    // Far-out ends: the visible part is drawn and nothing else.
    canvas.setPenStyle(chart::PenStyle::Solid);
    canvas.setPenColor(0x00FF00);
    canvas.line(-1000000, 40, 1000000, 40);
    canvas.line(50, -1000000, 50, 1000000);
    const QImage& image = finish();
    EXPECT_EQ(image.pixel(9, 5), kWhite);
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(21, 5), kWhite);
    EXPECT_EQ(image.pixel(30, 60), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(30, 70), qRgb(0, 0, 0));
    for (int x = 10; x <= 40; ++x) {
        EXPECT_EQ(image.pixel(x, 20), (x - 10) % 3 == 0 ? qRgb(192, 192, 192) : kWhite) << x;
    }
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(image.pixel(x, 40), qRgb(0, 255, 0));
    }
    for (int y = 0; y < 80; ++y) {
        EXPECT_EQ(image.pixel(50, y), qRgb(0, 255, 0));
        EXPECT_EQ(image.pixel(51, y), y == 40 ? qRgb(0, 255, 0) : kWhite);
    }
}

TEST_F(CanvasTest, FontSizesArePointsAt96DpiWhateverTheBitmapSays) {
    bitmap.setDotsPerMeterX(4724);  // 120 dpi
    bitmap.setDotsPerMeterY(4724);
    painter.end();
    painter.begin(&bitmap);
    chart::Canvas canvas(painter);
    struct Case {
        int points, lineHeight;
    };
    for (const Case& c : {Case{10, 15}, Case{12, 19}, Case{16, 25}, Case{28, 43}, Case{32, 50}}) {
        canvas.setFontSize(c.points);
        EXPECT_EQ(canvas.textHeight(QStringLiteral("X")), c.lineHeight) << c.points;
    }
    finish();
}

TEST_F(CanvasTest, ZodiacCodesBecomeSigns) {
    chart::Canvas canvas(painter);
    canvas.setFontName(QStringLiteral("Wingdings"));
    canvas.setFontSize(32);
    // Each of the twelve signs is a glyph of its own, 39 pixels wide at 32 pt.
    for (char16_t code = 94; code <= 105; ++code) {
        EXPECT_EQ(canvas.textWidth(QString(QChar(code))), 39) << int(code);
    }
    canvas.setFontName(QStringLiteral("Verdana"));
    EXPECT_LT(canvas.textWidth(QStringLiteral("^")), 39);
    finish();
}

struct CanvasText {
    QImage image;
    int width;
};

// How a text is drawn: its font and size, its colour and, where boxed, its box's colour
// (0x00BBGGRR both).
struct TextStyle {
    const char* font = "Verdana";
    int points = 10;
    chart::TColor ink = 0xFF0000;           // blue
    std::optional<chart::TColor> box = {};  // light yellow where boxed
};

constexpr chart::TColor kLightYellowBox = 0xC0FFFF;

// The text as the canvas draws it with its cell's top-left corner at (5, 4) of a copy of the
// ground, and its width as the canvas measures it.
CanvasText DrawnByCanvas(const QImage& ground, const TextStyle& style, const QString& text) {
    CanvasText drawn{ground.copy(), 0};
    QPainter painter(&drawn.image);
    chart::Canvas canvas(painter);
    canvas.setFontName(QLatin1String(style.font));
    canvas.setFontSize(style.points);
    canvas.setFontColor(style.ink);
    if (style.box) {
        canvas.setBrushColor(*style.box);
    }
    drawn.width = canvas.textWidth(text);
    canvas.textOut(5, 4, text);
    return drawn;
}

QImage WhiteGround(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels of every colour, so that whatever of a glyph falls beside its box blends visibly.
QImage NoiseGround(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, 0xFF000000U | random.generate());
        }
    }
    return image;
}

CanvasText DrawnByCanvas(QSize size, const QString& fontName, int points, const QString& text,
                         bool boxed) {
    const QByteArray font = fontName.toLatin1();
    return DrawnByCanvas(WhiteGround(size),
                         {font.constData(), points, 0xFF0000,
                          boxed ? std::optional<chart::TColor>(kLightYellowBox) : std::nullopt},
                         text);
}

// The same by the toolkit's own text drawing, in DejaVu Sans at the pixel size of the points.
QImage DrawnByQt(const QImage& ground, const TextStyle& style, const QString& shown) {
    QImage image = ground.copy();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(std::lround(style.points * 96.0 / 72.0)));
    const QFontMetrics metrics(font);
    QPainter painter(&image);
    if (style.box) {
        painter.fillRect(QRect(5, 4, metrics.horizontalAdvance(shown), metrics.height()),
                         chart::ToQColor(*style.box));
    }
    painter.setFont(font);
    painter.setPen(chart::ToQColor(style.ink));
    painter.drawText(QPoint(5, 4 + metrics.ascent()), shown);
    return image;
}

QImage DrawnByQt(QSize size, int points, const QString& shown, bool boxed) {
    return DrawnByQt(WhiteGround(size),
                     {"Verdana", points, 0xFF0000,
                      boxed ? std::optional<chart::TColor>(kLightYellowBox) : std::nullopt},
                     shown);
}

int QtWidth(int points, const QString& shown) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    return QFontMetrics(font).horizontalAdvance(shown);
}

// A text of one character is drawn on a bitmap without shaping; it must still look as Qt
// draws the text, and measure as Qt measures it.
TEST(CanvasText, LoneCharactersLookAndMeasureAsQtDrawsThem) {
    struct Case {
        const char* font;
        int points;
        char16_t code;
    };
    const Case cases[] = {{"Wingdings", 32, 94},   {"Wingdings", 32, 101},  {"Wingdings", 32, 105},
                          {"Verdana", 28, u'1'},   {"Verdana", 28, u'7'},   {"Wingdings", 12, u'^'},
                          {"Verdana", 16, u'W'},   {"Verdana", 10, u'€'},   {"Verdana", 11, u'ß'},
                          {"Verdana", 10, 0x05D0}, {"Verdana", 10, 0x0663}, {"Verdana", 10, u' '}};
    for (const Case& c : cases) {
        const QSize size(80, 60);
        const CanvasText drawn =
            DrawnByCanvas(size, QLatin1String(c.font), c.points, QString(QChar(c.code)), false);
        // What the canvas promises: DejaVu Sans at the pixel size, the zodiac codes as signs.
        const bool zodiac = QLatin1String(c.font) == QLatin1String("Wingdings") && c.code >= 94;
        const QString shown(QChar(zodiac ? char16_t(0x2648 + c.code - 94) : c.code));
        EXPECT_EQ(drawn.width, QtWidth(c.points, shown)) << int(c.code);
        EXPECT_TRUE(drawn.image == DrawnByQt(size, c.points, shown, false)) << int(c.code);
    }
}

// Runs of digits are drawn as glyphs side by side: the same pixels and width as the toolkit's
// own text drawing, for every number of one to three digits at every size the chart uses.
TEST(CanvasText, DigitRunsLookAndMeasureAsQtDrawsThem) {
    for (const int points : {10, 11, 12, 16, 28, 32}) {
        for (int number = 0; number < 1000; ++number) {
            for (const QString& text :
                 {QString::number(number), QString::number(number).rightJustified(3, u'0')}) {
                const QSize size(150, 60);
                const CanvasText drawn =
                    DrawnByCanvas(size, QStringLiteral("Verdana"), points, text, true);
                ASSERT_EQ(drawn.width, QtWidth(points, text))
                    << points << " " << text.toStdString();
                ASSERT_TRUE(drawn.image == DrawnByQt(size, points, text, true))
                    << points << " " << text.toStdString();
            }
        }
    }
}

// The chart's texts with the styles it draws them in: the signs of the ring, the house
// numbers, the pointer's sign, "AC" and the captions, these as the place names and the forms
// a date line takes, typed texts of other scripts among them.
std::vector<std::pair<TextStyle, QString>> ChartTexts() {
    std::vector<std::pair<TextStyle, QString>> texts;
    for (char16_t code = 94; code <= 105; ++code) {
        texts.push_back({{"Wingdings", 32, 0x000000, 0xFFFFC0}, QString(QChar(code))});
    }
    for (int house = 1; house <= 12; ++house) {
        texts.push_back({{"Verdana", 28, 0x0000FF, 0xC0FFFF}, QString::number(house)});
    }
    texts.push_back({{"Wingdings", 12, 0xFF0000, 0xFFFFFF}, QStringLiteral("^")});
    texts.push_back({{"Verdana", 16, 0xFF0000, 0xFFFFFF}, QStringLiteral("AC")});
    const TextStyle caption{"Verdana", 10, 0x000000, 0xFFFFFF};
    for (const QString& place : places::PlaceNames()) {
        texts.push_back({caption, place});
    }
    for (const char* typed :
         {"27.12.1571; 15 Uhr 0", "1.1.2000; 0 Uhr 0", "31.12.-4712; 23 Uhr 59", ".. ;  Uhr ",
          "$10.0x1F.+1571; 007 Uhr -0", "2147483648.12a.1571 ; 15 Uhr 0", "fi fl ff ffi AV To",
          "jé́rôme", "שלום, القاهرة", "東京, 日本", "Ångström Österreich"}) {
        texts.push_back({caption, QString::fromUtf8(typed)});
    }
    return texts;
}

// The text as the canvas shows it: in "Wingdings" the zodiac codes are the signs.
QString Shown(const TextStyle& style, const QString& text) {
    const bool zodiac = QLatin1String(style.font) == QLatin1String("Wingdings") &&
                        text.size() == 1 && text.front().unicode() >= 94;
    return zodiac ? QString(QChar(char16_t(0x2648 + text.front().unicode() - 94))) : text;
}

// The signs and numbers are drawn from a copy of the font scaled to their size: at every size,
// drawn in place, boxed or copied from the box kept, their line height, width and pixels must
// be those of the toolkit's own font at that size.
TEST(CanvasText, ScaledGlyphsLookAndMeasureAsQtsOwnFontAtEverySize) {
    for (int points = 1; points <= 72; ++points) {
        const QFontMetrics metrics(chart::ChartFont(int(std::lround(points * 96.0 / 72.0))));
        for (const auto& [font, text] :
             {std::pair{"Wingdings", "^"}, std::pair{"Verdana", "7"}, std::pair{"Verdana", "12"}}) {
            const TextStyle style{font, points, 0x000000, kLightYellowBox};
            const QString shown = Shown(style, QLatin1String(text));
            const int width = metrics.horizontalAdvance(shown);
            const QImage ground = NoiseGround(QSize(width + 30, metrics.height() + 30), points);
            const QImage expected = DrawnByQt(ground, style, shown);
            for (int drawing = 1; drawing <= 3; ++drawing) {
                const CanvasText drawn = DrawnByCanvas(ground, style, QLatin1String(text));
                ASSERT_EQ(drawn.width, width) << points << " " << text;
                ASSERT_TRUE(drawn.image == expected) << points << " " << text << " " << drawing;
            }
        }
    }
}

// A text on an opaque box is drawn in place at first, boxed at its second drawing and from
// then on copied from the boxes kept; each time it must look as the toolkit draws it over
// whatever lies around its box (some glyphs reach beyond it), and measure as the toolkit
// measures it.
TEST(CanvasText, BoxedTextsLookAndMeasureAsQtDrawsThemFirstAndFromTheKeptBoxes) {
    quint32 seed = 0;
    for (const auto& [style, text] : ChartTexts()) {
        const QString shown = Shown(style, text);
        const QSize size(QtWidth(style.points, shown) + 30, 80);
        const QImage ground = NoiseGround(size, ++seed);
        const QImage expected = DrawnByQt(ground, style, shown);
        for (const char* when : {"first", "boxed", "kept"}) {
            const CanvasText drawn = DrawnByCanvas(ground, style, text);
            ASSERT_EQ(drawn.width, QtWidth(style.points, shown))
                << when << " " << text.toStdString();
            ASSERT_TRUE(drawn.image == expected) << when << " " << text.toStdString();
        }
    }
}

// The renderer's batches draw on several threads at once: each thread's texts the same as
// the toolkit draws them, in a colour of their own so that no box is kept yet.
TEST(CanvasText, BoxedTextsDrawnOnSeveralThreadsAtOnceLookAsDrawnAlone) {
    std::vector<std::pair<TextStyle, QString>> texts = ChartTexts();
    const QImage ground = NoiseGround(QSize(400, 60), 7);
    // Every seventeenth text, so that each kind is among them.
    std::vector<std::size_t> chosen;
    std::vector<QImage> alone;
    for (std::size_t i = 0; i < texts.size(); i += 17) {
        chosen.push_back(i);
        texts[i].first.ink = 0x123456;
        alone.push_back(DrawnByQt(ground, texts[i].first, Shown(texts[i].first, texts[i].second)));
    }
    constexpr int kThreads = 4;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread from another starting point, through all of them.
            for (std::size_t n = 0; n < chosen.size(); ++n) {
                const std::size_t j = (n + t * chosen.size() / kThreads) % chosen.size();
                const auto& [style, text] = texts[chosen[j]];
                mismatches[t] += DrawnByCanvas(ground, style, text).image == alone[j] ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

// The kept boxes stay within their bytes and their number of texts, the oldest going first; a
// box too large to keep is kept as its width alone.
TEST(TextBoxCache, KeepsTheNewestWithinItsBytesAndTexts) {
    chart::TextBoxCache cache;
    const auto key = [](int n) { return chart::TextBoxKey{10, 0, 0, QString::number(n)}; };
    // 64 KiB each: sixteen fit.
    for (int n = 0; n < 20; ++n) {
        cache.insert(key(n), {n, QImage(128, 128, QImage::Format_RGB32)});
    }
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(cache.find(key(n)).has_value(), n >= 4) << n;
    }
    EXPECT_EQ(cache.find(key(19))->advance, 19);
    EXPECT_FALSE(cache.find(key(19))->pixels.isNull());

    cache.insert(key(-1), {7, QImage(300, 300, QImage::Format_RGB32)});
    ASSERT_TRUE(cache.find(key(-1)).has_value());
    EXPECT_EQ(cache.find(key(-1))->advance, 7);
    EXPECT_TRUE(cache.find(key(-1))->pixels.isNull());
    EXPECT_TRUE(cache.find(key(4)).has_value());

    // A text kept as measured or drawn once comes further; nothing goes back.
    using Stage = chart::TextBox::Stage;
    cache.insert(key(-2), {5, QImage(), Stage::Measured});
    cache.insert(key(-2), {5, QImage(), Stage::DrawnOnce});
    EXPECT_EQ(cache.find(key(-2))->stage, Stage::DrawnOnce);
    cache.insert(key(-2), {5, QImage(), Stage::Measured});
    EXPECT_EQ(cache.find(key(-2))->stage, Stage::DrawnOnce);
    cache.insert(key(-2), {5, QImage(128, 128, QImage::Format_RGB32)});
    EXPECT_EQ(cache.find(key(-2))->stage, Stage::Boxed);
    EXPECT_FALSE(cache.find(key(-2))->pixels.isNull());
    // Its pixels count against the bytes: the oldest box went for them.
    EXPECT_FALSE(cache.find(key(4)).has_value());
    EXPECT_TRUE(cache.find(key(5)).has_value());

    for (int n = 100; n < 100 + int(chart::TextBoxCache::kMostTexts); ++n) {
        cache.insert(key(n), {n, QImage()});
    }
    EXPECT_FALSE(cache.find(key(19)).has_value());
    EXPECT_TRUE(cache.find(key(100)).has_value());
}

TEST_F(CanvasTest, AndStampDarkensWhatLiesUnder) {
    chart::Canvas canvas(painter);
    canvas.setPenColor(0x00FF00);
    canvas.line(0, 10, 99, 10);
    QImage icon(3, 1, QImage::Format_RGB32);
    icon.setPixel(0, 0, qRgb(128, 128, 128));
    icon.setPixel(1, 0, qRgb(255, 255, 255));
    icon.setPixel(2, 0, qRgb(0, 0, 0));
    canvas.setCopyMode(chart::Canvas::CopyMode::SrcAnd);
    canvas.draw(20, 10, icon);
    canvas.draw(20, 30, icon);
    canvas.setCopyMode(chart::Canvas::CopyMode::SrcCopy);
    canvas.draw(20, 50, icon);
    const QImage& image = finish();
    EXPECT_EQ(image.pixel(20, 10), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(21, 10), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(22, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 30), qRgb(128, 128, 128));  // over white, its own colour
    EXPECT_EQ(image.pixel(21, 30), kWhite);
    EXPECT_EQ(image.pixel(20, 50), qRgb(128, 128, 128));  // plain copy
}

// The icons are ANDed into the bitmap directly: the same pixels as the toolkit's raster
// operation over any ground, for each of the ten icons inside the bitmap and across each edge.
TEST(CanvasAndStamp, IconsAsTheToolkitsRasterOperationStampsThem) {
    const QSize size(60, 50);
    for (int n = 1; n <= 10; ++n) {
        QImage icon;
        chart::LoadBodyIcon(QStringLiteral("ho%1").arg(n), icon);
        for (const QPoint at : {QPoint(20, 15), QPoint(-7, 20), QPoint(50, 41), QPoint(30, -9),
                                QPoint(-30, -30), QPoint(59, 49)}) {
            const QImage ground = NoiseGround(size, quint32(n * 100 + at.x() + 7 * at.y()));
            QImage expected = ground.copy();
            {
                QPainter painter(&expected);
                painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                painter.drawImage(at, icon);
            }
            QImage stamped = ground.copy();
            {
                QPainter painter(&stamped);
                chart::Canvas canvas(painter);
                canvas.setCopyMode(chart::Canvas::CopyMode::SrcAnd);
                canvas.draw(at.x(), at.y(), icon);
            }
            EXPECT_TRUE(stamped == expected) << "ho" << n << " at " << at.x() << "," << at.y();
        }
    }
}

// Lines under a circle: once the circle is drawn, the same pixels as whole lines, for small
// and large radii, dotted and solid, the circle also off the centre of the lines and cut by
// the bitmap's edge.
TEST(CanvasLineUnderCircle, SamePixelsAsWholeLinesOnceTheCircleIsDrawn) {
    struct Case {
        int radius, dxCentre, dyCentre;
        QSize size;
    };
    const Case cases[] = {{1, 0, 0, {40, 40}},        {3, 0, 0, {40, 40}},
                          {4, 1, -1, {40, 40}},       {7, 0, 0, {50, 50}},
                          {12, -3, 2, {60, 50}},      {140, 0, 0, {320, 300}},
                          {281, 0, 0, {709, 602}},    {493, 0, 0, {1000, 1000}},
                          {300, 40, -25, {500, 400}}, {1000, 0, 0, {2020, 2020}}};
    for (const Case& c : cases) {
        const int cx = c.size.width() / 2;
        const int cy = c.size.height() / 2;
        const auto draw = [&](bool underCircle) {
            QImage bitmap(c.size, QImage::Format_RGB32);
            bitmap.fill(Qt::white);
            QPainter painter(&bitmap);
            chart::Canvas canvas(painter);
            const QRect circle(cx + c.dxCentre - c.radius, cy + c.dyCentre - c.radius, 2 * c.radius,
                               2 * c.radius);
            for (int i = 0; i < 90; ++i) {
                canvas.setPenStyle(i % 7 == 0 ? chart::PenStyle::Dot : chart::PenStyle::Solid);
                const int dx = int(std::lround(std::cos(i * M_PI / 90) * (c.radius + 8)));
                const int dy = int(std::lround(std::sin(i * M_PI / 90) * (c.radius + 8)));
                if (underCircle) {
                    canvas.lineUnderCircle(cx - dx, cy + dy, cx + dx, cy - dy, circle);
                } else {
                    canvas.line(cx - dx, cy + dy, cx + dx, cy - dy);
                }
            }
            canvas.setPenStyle(chart::PenStyle::Solid);
            canvas.setBrushColor(0xFFFFC0);
            canvas.ellipse(circle.x(), circle.y(), circle.x() + circle.width(),
                           circle.y() + circle.height());
            painter.end();
            return bitmap;
        };
        EXPECT_TRUE(draw(true) == draw(false)) << "radius " << c.radius;
    }
}

// A vector surface records the whole line.
TEST(CanvasLineUnderCircle, VectorSurfaceKeepsTheWholeLine) {
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(60, 60));
    QPainter painter(&generator);
    chart::Canvas canvas(painter);
    canvas.lineUnderCircle(3, 30, 57, 30, QRect(10, 10, 40, 40));
    painter.end();
    EXPECT_TRUE(buffer.data().contains("3,30 57,30")) << buffer.data().toStdString();
}

}  // namespace
