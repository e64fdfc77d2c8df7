// The map window's pixels in its backing store, for painting straight into them and reading them back.
#include "WindowPixels.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QWidget>

namespace vn_draw_view {

bool PixelsIn(QImage& image, QPoint origin, QSize size, gdi::Rgb32Surface& out) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (image.devicePixelRatio() != 1.0 || size.isEmpty()) return false;
    if (!image.rect().contains(QRect(origin, size))) return false;
    const auto stride = static_cast<int32_t>(image.bytesPerLine() / 4);
    // bits() may detach a shared image: the pixels written are then the image's own new ones.
    auto* first = reinterpret_cast<uint32_t*>(image.bits()) + static_cast<ptrdiff_t>(origin.y()) * stride;
    out = {first + origin.x(), size.width(), size.height(), stride};
    return true;
}

bool PaintedPixels(QPainter& painter, QSize size, gdi::Rgb32Surface& out) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    // The widget's place in the device: a whole-pixel move and nothing else.
    const QTransform& place = painter.deviceTransform();
    if (place.type() > QTransform::TxTranslate) return false;
    const QPoint origin(static_cast<int>(place.dx()), static_cast<int>(place.dy()));
    if (origin.x() != place.dx() || origin.y() != place.dy()) return false;
    return PixelsIn(*static_cast<QImage*>(device), origin, size, out);
}

QImage ShownPixels(const QWidget& widget) {
    QBackingStore* store = widget.backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return {};
    const QImage& image = *static_cast<const QImage*>(device);
    const QRect place(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    return image.copy(place).convertToFormat(QImage::Format_RGB32);
}

}  // namespace vn_draw_view
