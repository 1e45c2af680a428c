// SPDX-License-Identifier: GPL-3.0-or-later
// The ten body icons and the program icon, as the program finds them in its resources.

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct BodyIcon {
    const char* name;
    int width;
    int height;
};

constexpr std::array<BodyIcon, 10> kBodyIcons{{
    {"ho1", 19, 19},   // Sun
    {"ho2", 13, 22},   // Merkur
    {"ho3", 15, 21},   // Venus
    {"ho4", 21, 21},   // Mars
    {"ho5", 15, 17},   // Jupiter
    {"ho6", 12, 21},   // Saturn
    {"ho7", 13, 20},   // Uranus
    {"ho8", 17, 21},   // Neptun
    {"ho9", 13, 17},   // Moon
    {"ho10", 22, 18},  // ascending lunar node
}};

// Names the case in test listings instead of dumping the record's bytes.
void PrintTo(const BodyIcon& icon, std::ostream* os) {
    *os << icon.name;
}

// The body icons are BMP, the program icon PNG.
QString iconFile(const char* name) {
    return QLatin1String(name) + (QLatin1String(name) == QLatin1String("horoskop")
                                      ? QLatin1String(".png")
                                      : QLatin1String(".bmp"));
}

QString resourcePath(const char* name) {
    return QStringLiteral(":/icons/") + iconFile(name);
}

class BodyIconTest : public testing::TestWithParam<BodyIcon> {};

// Stamped with a bitwise AND, an icon must be opaque and grey, or it would tint the chart.
TEST_P(BodyIconTest, DecodesToAnOpaqueGreyPictureOfItsSize) {
    const BodyIcon icon = GetParam();
    const QImage image(resourcePath(icon.name));
    ASSERT_FALSE(image.isNull()) << icon.name;
    EXPECT_EQ(image.size(), QSize(icon.width, icon.height));

    int black = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_EQ(qAlpha(pixel), 255) << icon.name << " at " << x << ", " << y;
            ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel))
                << icon.name << " at " << x << ", " << y;
            black += qRed(pixel) < 64 ? 1 : 0;
            white += qRed(pixel) == 255 ? 1 : 0;
        }
    }
    const int area = icon.width * icon.height;
    EXPECT_GE(black, area / 20) << icon.name << " has too little ink";
    EXPECT_GT(white, area / 2) << icon.name << " is not mostly white";
}

INSTANTIATE_TEST_SUITE_P(Icons, BodyIconTest, testing::ValuesIn(kBodyIcons),
                         [](const testing::TestParamInfo<BodyIcon>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProgramIconTest, IsAnOrangeStarOnATransparentGround) {
    const QImage image(QStringLiteral(":/icons/horoskop.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 64));
    EXPECT_TRUE(image.hasAlphaChannel());
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << ", " << corner.y();
    }
    // The middle of the star is solid, and its facets are, on average, orange.
    double red = 0;
    double green = 0;
    double blue = 0;
    const QRect centre(24, 24, 16, 16);
    for (int y = centre.top(); y <= centre.bottom(); ++y) {
        for (int x = centre.left(); x <= centre.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_EQ(qAlpha(pixel), 255) << x << ", " << y;
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const double area = centre.width() * centre.height();
    const QColor mean = QColor::fromRgbF(float(red / area / 255), float(green / area / 255),
                                         float(blue / area / 255));
    EXPECT_GE(mean.hsvHue(), 15);
    EXPECT_LE(mean.hsvHue(), 45);
    EXPECT_GT(mean.hsvSaturationF(), 0.5);
    EXPECT_GT(mean.valueF(), 0.6);
}

// The pictures are committed; rendering the SVG sources anew must give the same pixels, so that a
// source edited without regenerating its PNG is noticed.
TEST(IconSourcesTest, RenderToTheBuiltInPictures) {
    const QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess makeIcons;
    makeIcons.start(QStringLiteral(MAKE_ICONS), {QStringLiteral(ICON_SOURCE_DIR), out.path()});
    ASSERT_TRUE(makeIcons.waitForFinished(60000));
    ASSERT_EQ(makeIcons.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(makeIcons.exitCode(), 0) << makeIcons.readAllStandardError().toStdString();

    std::vector<const char*> names{"horoskop"};
    names.reserve(kBodyIcons.size() + 1);
    for (const BodyIcon& icon : kBodyIcons) {
        names.push_back(icon.name);
    }
    for (const char* name : names) {
        const QImage built = QImage(resourcePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage rendered =
            QImage(out.filePath(iconFile(name))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(rendered.isNull()) << name;
        EXPECT_EQ(rendered, built)
            << qPrintable(iconFile(name)) << " differs from its source; run make-icons";
    }
}

}  // namespace
