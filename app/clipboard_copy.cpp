// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard_copy.h"

#include "chart/chart_bitmap.h"
#include "chart/png_encoder.h"
#include "chart/svg_picture.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <memory>
#include <stdexcept>

namespace {

// The frame in hundredths of a millimetre, with the screen as reference device; a screen
// that reports no physical size is taken at 96 dpi.
QSize PictureFrame(QSize pixels, const QScreen* screen) {
    if (screen != nullptr && screen->physicalSize().width() > 0 &&
        screen->physicalSize().height() > 0) {
        return chart::FrameHundredthsMm(pixels, screen->physicalSize(), screen->size());
    }
    return chart::FrameHundredthsMm(pixels, QSizeF(25.4, 25.4), QSize(96, 96));
}

}  // namespace

void CopyChartToClipboard(chart::ChartHost& host, const QScreen* screen, QClipboard* clipboard) {
    const QByteArray svg = chart::RecordChartSvg(host, PictureFrame(host.paintBoxSize(), screen));
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/svg+xml"), svg);
    // The PNG from the chart's own encoder, as the renderer writes it; the image itself for
    // programs that ask for other formats.
    const QImage bitmap = chart::DrawChartBitmap(host);
    data->setData(QStringLiteral("image/png"), chart::EncodePng(bitmap));
    data->setImageData(bitmap);
    if (clipboard == nullptr) {
        throw std::runtime_error("Cannot open clipboard");
    }
    // The clipboard owns the data from here; it keeps it only if it took ownership.
    QPointer<QMimeData> handedOver(data.get());
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    if (handedOver.isNull() || clipboard->mimeData(QClipboard::Clipboard) != handedOver.data()) {
        throw std::runtime_error("Cannot open clipboard");
    }
}
