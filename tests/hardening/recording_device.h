// SPDX-License-Identifier: GPL-3.0-or-later
// A paint device that draws nothing and keeps what the painter hands its engine: every
// coordinate of every line, rectangle, ellipse, path, image and text item, and the texts, so
// that a test can check exactly what reached the drawing calls.
#pragma once

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <cmath>
#include <cstddef>
#include <vector>

struct RecordedText {
    QPointF baseline;
    QString text;
    int pixelSize = 0;
};

class RecordingEngine : public QPaintEngine {
  public:
    // All features, so that the painter hands every call over as it is instead of emulating
    // raster operations, pen styles or text with paths.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    Type type() const override { return QPaintEngine::User; }

    // QPaintEngine hands the integer forms of these shapes on to the floating-point ones.
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            keep({lines[i].x1(), lines[i].y1(), lines[i].x2(), lines[i].y2()});
        }
        this->lines += std::size_t(count);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            keep(rects[i]);
        }
        this->rects += std::size_t(count);
    }
    void drawEllipse(const QRectF& rect) override {
        keep(rect);
        ++ellipses;
    }
    void drawPath(const QPainterPath& path) override {
        for (int i = 0; i < path.elementCount(); ++i) {
            keep({path.elementAt(i).x, path.elementAt(i).y});
        }
        ++paths;
    }
    void drawPoints(const QPointF* points, int count) override {
        for (int i = 0; i < count; ++i) {
            keep({points[i].x(), points[i].y()});
        }
        ++others;
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode /*mode*/) override {
        drawPoints(points, count);
    }
    void drawPixmap(const QRectF& target, const QPixmap& /*pixmap*/,
                    const QRectF& source) override {
        keep(target);
        keep(source);
        ++images;
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap& /*pixmap*/,
                         const QPointF& offset) override {
        keep(target);
        keep({offset.x(), offset.y()});
        ++images;
    }
    void drawImage(const QRectF& target, const QImage& /*image*/, const QRectF& source,
                   Qt::ImageConversionFlags /*flags*/) override {
        keep(target);
        keep(source);
        ++images;
    }
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override {
        keep({baseline.x(), baseline.y(), item.width(), item.ascent(), item.descent()});
        texts.push_back({baseline, item.text(), item.font().pixelSize()});
    }

    // The first coordinate that is not finite or lies beyond the limit, or none.
    const double* firstOutside(double limit) const {
        for (const double& value : coordinates) {
            if (!std::isfinite(value) || std::abs(value) > limit) {
                return &value;
            }
        }
        return nullptr;
    }

    // The texts drawn at the given pixel size, joined in drawing order.
    QString textsAtPixelSize(int pixelSize) const {
        QString joined;
        for (const RecordedText& text : texts) {
            if (text.pixelSize == pixelSize) {
                joined += text.text;
            }
        }
        return joined;
    }

    std::vector<double> coordinates;
    std::vector<RecordedText> texts;
    std::size_t lines = 0;
    std::size_t rects = 0;
    std::size_t ellipses = 0;
    std::size_t paths = 0;
    std::size_t images = 0;
    std::size_t others = 0;

  private:
    void keep(std::initializer_list<double> values) {
        coordinates.insert(coordinates.end(), values);
    }
    void keep(const QRectF& rect) { keep({rect.x(), rect.y(), rect.width(), rect.height()}); }
};

// A surface of a given size at 96 dpi, like the chart area's bitmap.
class RecordingDevice : public QPaintDevice {
  public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    ~RecordingDevice() override = default;
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    QPaintEngine* paintEngine() const override { return &engine_; }
    RecordingEngine& engine() { return engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return int(std::lround(size_.width() * 25.4 / 96));
            case PdmHeightMM:
                return int(std::lround(size_.height() * 25.4 / 96));
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    QSize size_;
    mutable RecordingEngine engine_;
};
