// SPDX-License-Identifier: GPL-3.0-or-later
// "Kopieren" under the offscreen platform, whose clipboard lives in the process.
#include "app/clipboard_copy.h"
#include "chart/png_encoder.h"
#include "image_compare.h"
#include "window_fixture.h"
#include "xml_characters.h"

#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// Drives the window's copy handler and checks what lands on the clipboard: an image, PNG bytes and
// an SVG of one chart. The fixture's helpers fetch that content, RenderSvg turns the SVG back into
// pixels, and the shared image helpers compare these with the raster copy. Further tests cover
// copying after an edit, a failing copy and captions with forbidden characters. The clipboard is
// shared by the whole process, so each test sets or copies its own content before reading.
class ClipboardTest : public WindowTest {
  protected:
    // The clipboard owns the returned object, and the pointer may dangle once the content changes,
    // so fetch it again after every copy.
    const QMimeData* clipboardData() const {
        return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    }
    // Missing clipboard data and a missing SVG format both give an empty array, which then fails
    // the callers' checks instead of crashing.
    QByteArray clipboardSvg() const {
        const QMimeData* data = clipboardData();
        return data != nullptr ? data->data(QStringLiteral("image/svg+xml")) : QByteArray();
    }
};

// The renderer stretches the picture over the whole image, so a size equal to the viewBox maps one
// SVG unit to one pixel and lets callers compare coordinates directly.
QImage RenderSvg(const QByteArray& svg, QSize size) {
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);  // the picture must bring its own white ground
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

TEST_F(ClipboardTest, CopyReplacesTheClipboardWithSvgAndPng) {
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    window->S3C(window->M12);
    const QMimeData* data = clipboardData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasText());
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(709, 602));
    // The PNG is the chart's own file of the same pixels, not one the toolkit makes later.
    const QByteArray png = data->data(QStringLiteral("image/png"));
    EXPECT_EQ(png, chart::EncodePng(image));
    // QImage equality includes the pixel format, hence the conversion before comparing.
    EXPECT_EQ(QImage::fromData(png, "png"), image.convertToFormat(QImage::Format_RGB32));

    const QByteArray svg = clipboardSvg();
    const QScreen* screen = window->screen();
    // Works in whole hundredths of a millimetre. For 709 pixels on a screen 800 pixels and 212 mm
    // wide: 709 * 21200 / 800 = 18788.5, rounded to 18789, gives "187.89".
    const auto frame = [&](int pixels, double millimetres, int screenPixels) {
        return QString::number(
            std::llround(pixels * std::llround(millimetres * 100) / double(screenPixels)) / 100.0,
            'f', 2);
    };
    const QString width = frame(709, screen->physicalSize().width(), screen->size().width());
    const QString height = frame(602, screen->physicalSize().height(), screen->size().height());
    EXPECT_TRUE(
        svg.contains(QStringLiteral("width=\"%1mm\" height=\"%2mm\"").arg(width, height).toUtf8()))
        << svg.left(300).toStdString();
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 709 602\""));
    EXPECT_TRUE(svg.contains(">27.12.1571; 15 Uhr 0<"));
    EXPECT_TRUE(svg.contains(">Weil der Stadt, D<"));
    EXPECT_TRUE(svg.contains("stroke-dasharray")) << "the dotted house lines";
    // At stroke width 1, square caps lengthen each dash by half a unit at both ends, so a 1,2
    // pattern would show as 2 on, 1 off.
    EXPECT_FALSE(
        svg.contains("stroke-dasharray=\"1,2\" stroke-dashoffset=\"0\" "
                     "stroke-linecap=\"square\""));
}

TEST_F(ClipboardTest, PictureLooksLikeTheScreenWithLinesShowingThroughIcons) {
    window->S3C(window->M12);
    const QImage picture = RenderSvg(clipboardSvg(), QSize(709, 602));
    // RenderSvg starts from black, so white near two opposite corners shows that the SVG paints
    // its own background.
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(707, 600), qRgb(255, 255, 255));
    const QImage screen =
        qvariant_cast<QImage>(clipboardData()->imageData()).convertToFormat(QImage::Format_RGB32);
    // Where the opposition line passes under the white part of Neptun's icon (17 x 21 at
    // (318, 333)), the screen keeps it lime; so must the picture.
    int checked = 0;
    for (int y = 333 - 10; y <= 333 + 10; ++y) {
        for (int x = 318 - 8; x <= 318 + 8; ++x) {
            if (screen.pixel(x, y) != qRgb(0, 255, 0)) {
                continue;
            }
            // The vector line is anti-aliased and may lie half a pixel aside.
            int green = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = picture.pixel(x + dx, y + dy);
                    // Green minus red is 0 for white, grey and black and 255 for pure lime; lime
                    // half covering white gives about 127, well above the limit of 60.
                    green = std::max(green, qGreen(p) - qRed(p));
                }
            }
            EXPECT_GT(green, 60) << x << "," << y;
            ++checked;
        }
    }
    // Without this the loops would pass unnoticed if no lime pixel were found.
    EXPECT_GT(checked, 2);
    // Over the whole chart the two agree but for anti-aliased edges, and every icon is there.
    EXPECT_LT(DifferingBlocks(screen, picture), 709 * 602 / 9 / 100);
    for (const QPoint centre : kDefaultIconCentres) {
        EXPECT_GT(DarkPixelsAround(picture, centre), 5) << centre.x() << "," << centre.y();
    }
}

TEST_F(ClipboardTest, CopyingDrawsTheEditedInputsAndTheSecondCopyWins) {
    window->S3C(window->M12);
    // Taken after a first copy, so a later difference comes from the edited year and not from the
    // first run.
    const QString before = window->L33->text();
    window->E4->setText(QStringLiteral("1980"));
    window->S3C(window->M12);
    EXPECT_NE(window->L33->text(), before);
    // Two copies have run by now; entries kept from the first would make 14.
    EXPECT_EQ(window->LB1.size(), 7U);
    const QByteArray svg = clipboardSvg();
    EXPECT_TRUE(svg.contains(">27.12.1980; 15 Uhr 0<"));
    EXPECT_FALSE(svg.contains("1571"));
}

TEST(ClipboardFailure, NoClipboardLeavesTheOldContent) {
    QGuiApplication::clipboard()->setText(QStringLiteral("bleibt"));
    // A minimal host without a window: every field reads "1", so the inputs are numeric and the
    // failure can come from the clipboard step.
    struct Host : chart::ChartHost {
        std::vector<std::string> lines;
        QImage icon;
        QSize paintBoxSize() const override { return {709, 602}; }
        QString fieldText(chart::Field) const override { return QStringLiteral("1"); }
        QString placeText() const override { return {}; }
        std::vector<std::string>& planetList() override { return lines; }
        void setSiderealTimeText(const QString&) override {}
        QImage& iconHolder() override { return icon; }
    } host;
    try {
        CopyChartToClipboard(host, nullptr, nullptr);
        // Reached only when nothing was thrown; the check of the old text below still runs.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot open clipboard");
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bleibt"));
}

// Text pasted into the place box may hold characters that XML forbids; the picture must
// still be one that every XML parser reads.
TEST_F(ClipboardTest, HostileCaptionsGiveValidXml) {
    // Two control characters, an escape sequence's printable rest, a third control character, a
    // noncharacter and an unpaired high surrogate, then markup that needs escaping.
    const QString hostile =
        QStringLiteral("X\x01\x1b[31m\x0b") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("<&>");
    window->CB4->setEditText(hostile);
    window->E6->setText(QString(QChar(0xDFFF)) + QStringLiteral("\x1f"));
    window->S3C(window->M12);
    const XmlCharacters xml = ReadXmlCharacters(clipboardSvg());
    EXPECT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
    const QString& texts = xml.text;
    const QChar r = QChar::ReplacementCharacter;
    // Each forbidden character becomes exactly one replacement character, so two stand before
    // "[31m" and three after it, while "<&>" returns unchanged once the parser has resolved the
    // escapes.
    EXPECT_TRUE(texts.contains(QStringLiteral("X") + r + r + QStringLiteral("[31m") + r + r + r +
                               QStringLiteral("<&>")))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("15 Uhr ") + r + r)) << texts.toStdString();
    EXPECT_EQ(window->CB4->currentText(), hostile) << "the window keeps the text as typed";
}

}  // namespace
