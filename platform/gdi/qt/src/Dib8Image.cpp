// Dib8 and QImage: zero-copy wrapping, upright painting, clipboard copies and window surfaces.
#include "gdi_qt/Dib8Image.h"

#include <QList>
#include <QRect>
#include <QTransform>

#include <cstring>

namespace gdi_qt {

namespace {

// Bridges the bottom-up 8-bit store and Qt's top-down images. The painter path borrows the stored
// rows through the wrapper and so has to flip them, while the clipboard path reads by picture line
// and owns what it copies. Both build their palette with the same conversion. The surface view
// goes the other way, exposing a QImage's pixels for direct writing.
QList<QRgb> ColorTableOf(const gdi::Dib8& image) {
    QList<QRgb> table;
    table.reserve(256);
    for (const gdi::Rgbq& c : image.Colors())
        table.push_back(qRgb(c.red, c.green, c.blue));
    return table;
}

}  // namespace

QImage WrapStoredRows(const gdi::Dib8& image) {
    if (image.IsEmpty()) return {};
    QImage wrapped(image.Bits(), image.Width(), image.Height(), image.Stride(), QImage::Format_Indexed8);
    wrapped.setColorTable(ColorTableOf(image));
    return wrapped;
}

void DrawDib8(QPainter& painter, const QPoint& target, const gdi::Dib8& image, const gdi::Rect& source) {
    const gdi::Rect r = gdi::Intersect(source, image.Bounds());
    if (r.IsEmpty()) return;
    const QImage stored = WrapStoredRows(image);
    const int w = static_cast<int>(r.Width()), h = static_cast<int>(r.Height());
    // Picture rows [top, bottom) are stored rows [height - bottom, height - top); a vertical flip about
    // the target's band puts them upright.
    const int targetX = target.x() + (r.left - source.left);
    // Whatever clipping removed at the left or top shifts the target equally, so the remaining
    // pixels stay where the whole source would have put them.
    const int targetY = target.y() + (r.top - source.top);
    painter.save();
    // Maps y to targetY + h - y, combined with the caller's transform. With targetY 5 and h 2, the
    // first stored row drawn lands on row 6 and the second on row 5.
    painter.setTransform(QTransform(1, 0, 0, -1, targetX, targetY + h), true);
    painter.drawImage(QPoint(0, 0), stored, QRect(r.left, image.Height() - r.bottom, w, h));
    painter.restore();
}

QImage CopyDib8(const gdi::Dib8& image, const gdi::Rect& rect) {
    const gdi::Rect r = gdi::Intersect(rect, image.Bounds());
    if (r.IsEmpty()) return {};
    const int w = static_cast<int>(r.Width()), h = static_cast<int>(r.Height());
    QImage copy(w, h, QImage::Format_Indexed8);
    copy.setColorTable(ColorTableOf(image));
    for (int y = 0; y < h; ++y) {
        std::memcpy(copy.scanLine(y), image.Row(r.top + y) + r.left, static_cast<size_t>(w));
    }
    return copy;
}

gdi::Rgb32Surface SurfaceOf(QImage& image) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) return {};
    uchar* bits = image.bits();  // detaches
    // The surface counts its stride in 4-byte pixels, not bytes.
    return {reinterpret_cast<uint32_t*>(bits), image.width(), image.height(),
            static_cast<int32_t>(image.bytesPerLine() / 4)};
}

}  // namespace gdi_qt
