// SPDX-License-Identifier: GPL-3.0-or-later
#include "body_icons.h"

#include <QBuffer>
#include <QImageReader>
#include <QResource>
#include <stdexcept>

namespace chart {

void LoadBodyIcon(const QString& name, QImage& image) {
    // Read straight from the resource's bytes (stored uncompressed): a file over the resource
    // would cost more than the decoding itself.
    const QResource resource(QStringLiteral(":/icons/%1.bmp").arg(name.toLower()));
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                               qsizetype(resource.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        throw std::runtime_error(QStringLiteral("Das Symbol \"%1\" kann nicht geladen werden: %2")
                                     .arg(name, reader.errorString())
                                     .toStdString());
    }
    image = decoded.convertToFormat(QImage::Format_RGB32);
}

}  // namespace chart
