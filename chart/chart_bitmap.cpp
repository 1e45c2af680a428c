// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_bitmap.h"

#include <sys/mman.h>
#include <QPainter>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>

namespace chart {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The memory of a process's first large chart bitmap, kept for the bitmaps after it while it is
// free. Fresh pages cost a fault each when the white ground is first written: a window's start
// spent over a millisecond in the few hundred of its first chart. The kept memory lies on whole
// huge pages, which the kernel may back as such (a fault for each), and the bitmaps after it
// find it faulted in already. Other bitmaps come from the heap as before.
class KeptBitmapMemory {
  public:
    // The memory for a bitmap of so many bytes, or none where it is in use or too small.
    uchar* take(std::size_t bytes) {
        const std::lock_guard lock(mutex_);
        if (!made_) {
            made_ = true;
            map(bytes);
        }
        if (memory_ == nullptr || inUse_ || bytes > capacity_) {
            return nullptr;
        }
        inUse_ = true;
        return memory_;
    }

    static void Release(void* kept) {
        auto* self = static_cast<KeptBitmapMemory*>(kept);
        const std::lock_guard lock(self->mutex_);
        self->inUse_ = false;
    }

  private:
    // Whole huge pages on a huge page's boundary, where the kernel can back them with such.
    void map(std::size_t bytes) {
        const std::size_t length = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        void* mapped = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            return;
        }
        auto* start = static_cast<uchar*>(mapped);
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
        const std::size_t lead = (kHugePageBytes - address % kHugePageBytes) % kHugePageBytes;
        if (lead > 0) {
            munmap(start, lead);
        }
        munmap(start + lead + length, kHugePageBytes - lead);
        memory_ = start + lead;
        capacity_ = length;
        // Only a hint: without huge pages the memory is still kept for later bitmaps.
        madvise(memory_, capacity_, MADV_HUGEPAGE);
    }

    std::mutex mutex_;
    bool made_ = false;
    bool inUse_ = false;
    uchar* memory_ = nullptr;
    std::size_t capacity_ = 0;
};

KeptBitmapMemory& KeptMemory() {
    // Never destroyed: a bitmap may outlive the statics at the end of the process.
    static auto* kept = new KeptBitmapMemory;
    return *kept;
}

QImage NewBitmap(QSize size) {
    const auto bytesPerLine = std::size_t(size.width()) * sizeof(QRgb);
    // Below half a huge page the rounding up would waste more memory than the faults cost; far
    // beyond a screen's chart area the memory is not worth keeping for the rest of the process.
    constexpr std::size_t kLargestKeptBytes = std::size_t{32} << 20;
    const bool kept = !size.isEmpty() &&
                      std::size_t(size.height()) <= kLargestKeptBytes / bytesPerLine &&
                      bytesPerLine * std::size_t(size.height()) >= kHugePageBytes / 2;
    if (uchar* memory =
            kept ? KeptMemory().take(bytesPerLine * std::size_t(size.height())) : nullptr) {
        return QImage(memory, size.width(), size.height(), qsizetype(bytesPerLine),
                      QImage::Format_RGB32, KeptBitmapMemory::Release, &KeptMemory());
    }
    return QImage(size, QImage::Format_RGB32);
}

template <typename Draw>
void DrawOnWhiteBitmap(QImage& bitmap, QSize size, Draw draw, qreal deviceScale = 1) {
    if (bitmap.size() != size || bitmap.format() != QImage::Format_RGB32 || !bitmap.isDetached()) {
        bitmap = NewBitmap(size);
    }
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    Canvas canvas(painter, deviceScale);
    draw(canvas);
}

template <typename Draw>
QImage DrawOnWhiteBitmap(QSize size, Draw draw) {
    QImage bitmap;
    DrawOnWhiteBitmap(bitmap, size, draw);
    return bitmap;
}

// One run of horoszeichnen for the host on a canvas, the model going to drawn where given.
auto RunOnCanvas(ChartHost& host, ChartModel* drawn) {
    return [&host, drawn](Canvas& canvas) {
        ChartModel model = horoszeichnen(canvas, host);
        if (drawn != nullptr) {
            *drawn = std::move(model);
        }
    };
}

}  // namespace

QImage DrawChartBitmap(ChartHost& host, ChartModel* drawn) {
    return DrawOnWhiteBitmap(host.paintBoxSize(), RunOnCanvas(host, drawn));
}

QImage DrawChartBitmap(ChartHost& host, ChartModel* drawn, qreal deviceScale) {
    if (deviceScale == 1) {
        return DrawChartBitmap(host, drawn);
    }
    const QSize area = host.paintBoxSize();
    QImage bitmap;
    DrawOnWhiteBitmap(bitmap,
                      QSize(int(std::ceil(area.width() * deviceScale)),
                            int(std::ceil(area.height() * deviceScale))),
                      RunOnCanvas(host, drawn), deviceScale);
    bitmap.setDevicePixelRatio(deviceScale);
    return bitmap;
}

QImage DrawChartBitmap(const ChartModel& model, QImage& iconHolder) {
    QImage bitmap;
    DrawChartBitmap(model, iconHolder, bitmap);
    return bitmap;
}

void DrawChartBitmap(const ChartModel& model, QImage& iconHolder, QImage& bitmap) {
    DrawOnWhiteBitmap(bitmap, model.geometry.area,
                      [&](Canvas& canvas) { DrawChart(canvas, model, iconHolder); });
}

}  // namespace chart
