#include "body_icons.h"

#include <QImageReader>
#include <stdexcept>

namespace chart {

void LoadBodyIcon(const QString& name, QImage& image) {
    QImageReader reader(QStringLiteral(":/icons/%1.bmp").arg(name.toLower()), "bmp");
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        throw std::runtime_error(QStringLiteral("Das Symbol \"%1\" kann nicht geladen werden: %2")
                                     .arg(name, reader.errorString())
                                     .toStdString());
    }
    image = decoded.convertToFormat(QImage::Format_RGB32);
}

}  // namespace chart
