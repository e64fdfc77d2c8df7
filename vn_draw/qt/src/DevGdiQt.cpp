// Qt adapters of the GDI device: the print target and the clipboard image.
#include "vn_draw_qt/DevGdiQt.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QPen>
#include <QPoint>
#include <vector>

#include "gdi_qt/Dib8Image.h"

// Draws the device's print polylines with a painter and turns its image pixels into QImages for
// the clipboard. SelectPalette only swaps a borrowed pointer, and PolyPolyline looks colours up
// through it at drawing time, so the palette must stay alive while polylines are printed. Both
// clipboard functions convert their pixels through gdi_qt::CopyDib8.
const CPaletteEx* CQtPrintTarget::SelectPalette(const CPaletteEx* palette) {
    const CPaletteEx* previous = m_palette;
    m_palette = palette;
    return previous;
}

bool CQtPrintTarget::PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines,
                                  uint32_t index, int32_t width) {
    QColor color(Qt::black);
    if (m_palette && index < m_palette->GetEntryCount()) {
        const PaletteEntry e = m_palette->GetEntry(index);
        color = QColor(e.red, e.green, e.blue);
    }
    QPen pen(color, width > 1 ? width : 0);  // width 0: one device pixel at any scale
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Both ways out restore the painter, so this pen does not stay set for later drawing.
    m_painter.save();
    m_painter.setPen(pen);
    std::vector<QPoint> line;
    for (size_t i = 0; i < polylines; ++i) {
        // Polylines ahead of a bad count are already on the page when false is returned.
        if (counts[i] < 2) {
            m_painter.restore();
            return false;
        }
        line.clear();
        for (int32_t k = 0; k < counts[i]; ++k)
            line.emplace_back(points[k].x, points[k].y);
        m_painter.drawPolyline(line.data(), static_cast<int>(line.size()));
        // With counts 2 and 3, the second polyline starts at points[2].
        points += counts[i];
    }
    m_painter.restore();
    return true;
}

QImage CopyRegionImage(CDevGDI& device, const CRect& rect) {
    gdi::Dib8 part;
    if (!device.CopyImageRegion(rect, &part)) return {};
    return gdi_qt::CopyDib8(part, part.Bounds());
}

bool CQtClipboard::PlaceImage(const gdi::Dib8& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QImage copy = gdi_qt::CopyDib8(image, image.Bounds());
    // A failed conversion leaves the clipboard's present contents alone.
    if (copy.isNull()) return false;
    clipboard->setImage(copy);
    return true;
}
