#include "canvas.h"

namespace chart {

QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Canvas::Canvas(QPainter& painter) : painter_(painter) {}
void Canvas::setPenColor(TColor color) { penColor_ = color; }
void Canvas::setPenStyle(PenStyle style) { penStyle_ = style; }
void Canvas::setBrushColor(TColor color) { brushColor_ = color; brushSolid_ = true; }
void Canvas::setBrushClear() { brushColor_ = 0xFFFFFF; brushSolid_ = false; }
void Canvas::setFontName(const QString& name) { fontName_ = name; }
void Canvas::setFontSize(int points) { fontPoints_ = points; }
void Canvas::setFontColor(TColor color) { fontColor_ = color; }
void Canvas::line(int, int, int, int) {}
void Canvas::ellipse(int, int, int, int) {}
void Canvas::rectangle(int, int, int, int) {}
void Canvas::textOut(int, int, const QString&) {}
int Canvas::textWidth(const QString&) { return 0; }
int Canvas::textHeight(const QString&) { return 0; }
void Canvas::stampAnd(int, int, const QImage&) {}
bool Canvas::isVector() const { return false; }

}  // namespace chart
