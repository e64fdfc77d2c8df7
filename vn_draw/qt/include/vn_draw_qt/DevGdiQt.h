// The GDI device's Qt adapters: printing through a QPainter (a QPrinter or a PDF page), and the image
// region of a clipboard copy as a QImage, placed on the system clipboard.
#pragma once

#include <QImage>
#include <QPainter>

#include "vn_device/CPaletteEx.h"
#include "vn_device/CRect.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/DevGdiTargets.h"

// Draws the device's printer polylines with a painter. Does not own the painter, which must outlive it.
class CQtPrintTarget : public CPrintTarget {
  public:
    explicit CQtPrintTarget(QPainter& painter) : m_painter(painter) {}

    const CPaletteEx* SelectPalette(const CPaletteEx* palette) override;
    bool PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t index,
                      int32_t width) override;

  private:
    QPainter& m_painter;
    const CPaletteEx* m_palette = nullptr;
};

// The part of the device's image that a clipboard copy of `rect` (device pixels) takes, upright, with
// the colour table; null when nothing of it lies in the image. Caller holds the device lock.
QImage CopyRegionImage(CDevGDI& device, const CRect& rect);

// The system clipboard (user-interface thread only; needs a QGuiApplication).
class CQtClipboard : public CDevClipboard {
  public:
    bool PlaceImage(const gdi::Dib8& image) override;
};
