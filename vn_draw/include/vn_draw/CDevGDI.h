// CDevGDI: the drawing device of a map window. It turns the polylines every primitive ends in into
// pixels of an off-screen 8-bit image whose colour table is the drawing palette followed by two greys,
// batching one-pixel polylines per colour; paints the paper, border, shadow and desk; copies the image
// to the window with the mark shading and the rubber bands over it; scrolls; blinks by swapping colour
// table entries; draws rubber bands onto the window and prints through a print target.
//
// Threads: the view's render thread draws into the batches and the image while the user-interface
// thread paints, resizes, scrolls, blinks and prints. Every operation below runs between Lock() and
// Unlock() (the device lock, recursive), on whichever thread holds it; a render holds it for a
// short run of elements at a time. Operations that need the window (rubber bands, copies to a surface) run on
// the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TolvanCore/CZEB_Mutex.h"
#include "gdi/Dib8.h"
#include "gdi/PixelRegion.h"
#include "gdi/Rgb32Surface.h"
#include "vn_device/CBox.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device/CPaletteEx.h"
#include "vn_device/CPoint.h"
#include "vn_device/CRect.h"
#include "vn_draw/DevGdiBatch.h"
#include "vn_draw/DevGdiTargets.h"
#include "vn_draw/RenderInterfaces.h"

class CDevGDI : public CDrawDevice, public CRenderDevice {
  public:
    // The largest batch limit, and what SetBatchLimit stores for values outside 0..kMaxBatchLimit.
    static constexpr int32_t kMaxBatchLimit = 16000;
    // The two greys of the background, which the colour table holds right after the palette.
    static constexpr COLORREF kDeskGrey = 0x00C0C0C0;
    static constexpr COLORREF kShadowGrey = 0x00808080;
    // Palette entries that fit before the two greys in the 256-entry table.
    static constexpr size_t kMaxPaletteEntries = 254;

    // Target mode None, a 10 x 10 image coloured with the default palette, no batches, no window.
    explicit CDevGDI(uint32_t batchLimit);
    ~CDevGDI() override;
    CDevGDI(const CDevGDI&) = delete;
    CDevGDI& operator=(const CDevGDI&) = delete;

    // ---- Slots the GDI device replaces -----------------------------------------------------------------
    // Clips the world polyline to the clip box and appends its visible pieces, in device pixels, to the
    // batch of the element's draw colour; consecutive points on one pixel are dropped. Styled lines are
    // re-drawn as dashes, wide lines are drawn at once, and a batch that reaches the batch limit is drawn
    // early (the window is then invalidated). A solid 1-pixel polyline inside the clip box that lands
    // on one pixel lights nothing: in target modes Image and None it is left out of the batch, its two
    // points counted toward the limit all the same. Nothing happens for a colour at or above the number
    // of batches (also before the first SetPalette).
    void DrawPolyline(int count, const CPoint* points) override;
    // Waits without time limit for the device lock; true also when its holder had died.
    bool Lock() override;
    bool Unlock() override;
    bool IsLockWanted() const override { return m_lock.HasWaiters() && !m_lock.IsHeldByCaller(); }
    bool DrawsPixels() const override { return true; }
    // The drawing's extent as given to SetDrawingExtent.
    const CBox* GetExtentRect() const override;

    // ---- CRenderDevice: what a render of a view draws into ---------------------------------------------
    CDrawDevice& GetDrawDevice() override { return *this; }
    // Flush without drawing (discard, no context). The caller holds the device lock.
    void DiscardBatches() override { Flush(nullptr, true, false); }

    // ---- Construction and target -----------------------------------------------------------------------
    // The view's window; may be null. Must outlive its use by the device.
    void SetWindow(CDevWindow* window) { m_window = window; }
    CDevWindow* GetWindow() const { return m_window; }
    // Stores the mode and returns the previous one. Leaving Printer selects the saved palette back into
    // the print target and drops the print palette; entering Printer makes the print palette (the device
    // palette with white turned black).
    TargetMode SetTargetMode(TargetMode mode);
    TargetMode GetTargetMode() const { return m_targetMode; }
    // Print target := `target` (may be null); selects the print palette into it and returns the palette
    // it replaced (kept as the saved palette). The target must outlive the Printer mode.
    const CPaletteEx* SelectPrintPalette(CPrintTarget* target);
    // Batch limit := n for 0 <= n <= kMaxBatchLimit, else kMaxBatchLimit; returns the value stored.
    int32_t SetBatchLimit(int32_t n);
    uint32_t GetBatchLimit() const { return m_batchLimit; }
    // The clipboard of CopyToClipboard; may be null. Must outlive its use by the device.
    void SetClipboard(CDevClipboard* clipboard) { m_clipboard = clipboard; }

    // ---- Colours -------------------------------------------------------------------------------------
    // Colour count := SetColorTable(palette); the device palette is made anew from the table; the image
    // counts as changed; the batches are emptied and one empty batch per colour is made (none when the
    // palette had no entries). True.
    bool SetPalette(const CPaletteEx* palette);
    // 0, changing nothing, for a null or empty palette; else the table := the palette's entries (at most
    // kMaxPaletteEntries), then grey (128, 128, 128) and grey (192, 192, 192); returns entries + 2.
    uint32_t SetColorTable(const CPaletteEx* palette);
    // A palette of the first colour-count entries of the table, flags 0; for print, white becomes black.
    CPaletteEx CreatePaletteFromTable(bool forPrint) const;
    // Each index i blinks entries i and i + 1 of the table.
    void SetBlinkIndices(std::vector<int32_t> indices) { m_blinkIndices = std::move(indices); }
    // False, changing nothing, while no element is highlighted; else swaps the table entries of every
    // blink pair, in order (pairs outside the colour count are skipped), and returns true.
    bool BlinkStep();
    // The system highlight colour of the mark shading (COLORREF). Defaults to a blue.
    void SetHighlightColor(COLORREF color) { m_highlightColor = color; }

    uint32_t GetColorCount() const { return m_colorCount; }
    size_t GetBatchCount() const { return m_batches.size(); }
    // Copies of the waiting points and counts of one colour (the pieces left out are not among them);
    // empty beyond the batch count.
    std::vector<CPoint> GetPointBatch(size_t color) const;
    std::vector<int32_t> GetCountBatch(size_t color) const;
    // True while a batch holds a polyline not drawn yet.
    bool HasWaitingBatches() const;
    const CPaletteEx& GetDevicePalette() const { return m_devicePalette; }
    // The print palette while the target mode is Printer, else null.
    const CPaletteEx* GetPrintPalette() const { return m_printPalette.get(); }

    // ---- Image and window --------------------------------------------------------------------------------
    const gdi::Dib8& GetImage() const { return m_image; }
    bool GetImageChanged() const { return m_imageChanged; }
    // Device rectangle := the client rectangle (which resets the view box and the clip box). With a
    // surface (the window's, only tested for null), the image is made anew at the client size, coloured
    // from the device palette and painted with the background; a size of 0 keeps the previous image.
    void Resize(const gdi::Rgb32Surface* context, const CRect& client);
    // Paints the background of `rect` (device pixels; null: the device rectangle) into the image: paper
    // of index 0 where the view lies inside the drawing's extent, else the grey desk with, around the
    // part of the extent in view, the paper, a grey border and a 5-pixel shadow. The context is ignored.
    bool PaintBackground(const gdi::Rgb32Surface* context, const CRect* rect);
    // Empties every colour's batch, drawing it first unless `discard`; then, with a context, copies the
    // clip box to it when something was drawn since the last copy or when `force`. True.
    bool Flush(gdi::Rgb32Surface* context, bool discard, bool force);
    // Copies `rect` (device pixels; null: the clip box) of the image to the context (none: nothing),
    // shades the marked area and paints every rubber band, unless the target mode has a bit of
    // None, RubberBand or Printer. True.
    bool Blit(gdi::Rgb32Surface* context, const CRect* rect);
    // Pans the view (CDrawDevice::Pan with code and point), flushes, moves the window's and the image's
    // pixels by the pixel shift and paints the background of the uncovered rectangle, which `exposed`
    // receives (empty when nothing moved). `shift` (may be null for codes 0-7) receives the shift.
    void Scroll(gdi::Rgb32Surface* context, int32_t code, CPoint* shift, CRect* exposed);
    // Every rubber band is dropped from the band list (the window keeps its pixels until repainted).
    bool ResetUpdateRegion();
    // The outline of the newest rubber band still shown; empty when none is.
    const gdi::PixelRegion& GetUpdateRegion() const;
    // The rubber bands shown on the window, oldest first.
    size_t GetRubberBandCount() const { return m_bands.size(); }
    // Draws polylines (device pixels) of colour index `color` (its low 16 bits; indices beyond the table
    // draw nothing) with a pen `width` wide onto the current target. False when the counts are not a
    // valid PolyPolyline, the window or print target is missing, or the index is beyond the table.
    bool PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t color,
                      int32_t width);

    // ---- Geometry ------------------------------------------------------------------------------------
    // Extent box := box; extent rectangle := (x1, y2, x2, y1).
    void SetDrawingExtent(const CBox& box);
    void GetDrawingExtent(CRect* out) const;
    // The clip box as the rectangle (x1, y2, x2, y1), its corners converted to device pixels when asked.
    void GetClipBox(CRect* out, bool devicePixels) const;
    // The device rectangle as (x1, y2, x2, y1), corners converted to world units when asked, normalised.
    void GetViewRect(CRect* out, bool worldUnits) const;
    void DeviceToWorldPoint(CPoint* point) const { DeviceToWorld(*point); }
    void WorldToDevicePoint(CPoint* point) const { WorldToDevice(*point); }

    // ---- Mark rectangle and clipboard ------------------------------------------------------------------
    // Mark := the world rectangle (null: the clip box), normalised; shown := the flag.
    void SetMarkRect(const CRect* world, bool shown);
    // Mark := empty; shown := true (an empty mark is never shaded).
    void ClearMarkRect();
    // Copies the mark; returns shown.
    bool GetMarkRect(CRect* out) const;
    // False for an empty mark; else CopyToClipboard of the mark in device pixels.
    bool CopyMarkToClipboard();
    // Places `rect` (device pixels), clipped to the image, on the clipboard with the colour table.
    // False when nothing of it lies in the image, no clipboard is set, or the clipboard refuses it.
    bool CopyToClipboard(const CRect* rect);
    // The image pixels of `rect`, clipped to the image, with the colour table set anew from the device
    // palette (as a copy to the clipboard does). False, leaving `out` alone, when nothing is left.
    bool CopyImageRegion(const CRect& rect, gdi::Dib8* out);

  private:
    // Draws the point and count batches of `color` when the target allows and empties them.
    void DrawBatch(size_t color);
    // PolyPolyline's draw once its counts have passed the check; `pointCount` is the points they take.
    bool DrawCheckedPolylines(const CPoint* points, const int32_t* counts, size_t polylines,
                              size_t pointCount, uint32_t color, int32_t width);
    // DrawPolyline's state from the device's (m_polylineState).
    void ResolvePolylineState();
    // True when DrawPolyline may take its short path: 2 or 3 points, no highlights, the derived state
    // current, a solid 1-pixel line clipped into the image.
    bool TakesShortPath(int count) const {
        return static_cast<unsigned>(count - 2) <= 1 && GetHighlightCount() == 0 &&
               m_polylineState.version == GetStateVersion() && m_polylineState.clipsIntoImage &&
               GetLineStyle() <= 1 && GetLineWidth() <= 1;
    }
    // Every polyline the short path does not finish: clipped into pieces, dashed or drawn wide as its
    // style says.
    void DrawPolylinePieces(int count, const CPoint* points);
    // A dashed 1-pixel polyline of at most kShortDashedPoints points inside the clip box (the caller has
    // tested) whose every segment is shorter than its style's pattern: each segment that moves stored
    // as a piece of its own, as the dashes leave it. False, storing nothing, for any other.
    static constexpr size_t kShortDashedPoints = 8;
    bool DrawShortDashes(CGdiBatch& batch, size_t color, size_t total, const CPoint* points);
    // The dash rule of line style `style`, looked up once per state version for the low numbers; null
    // when there is no such style.
    const DashRule* FindDashRule(uint32_t style);
    // The batch drawn and emptied once it has reached the batch limit.
    void DrawFullBatch(CGdiBatch& batch, size_t color);
    // A rubber band on the window: the device points it was drawn with (which an erase names again),
    // the pixels its pen lit and its colour index.
    struct Band {
        std::vector<CPoint> points;
        std::vector<int32_t> counts;
        gdi::PixelRegion outline;
        uint32_t color = 0;
    };
    // The rubber-band branch of PolyPolyline: a draw adds a band, an erase removes the band drawn with
    // exactly these points (else the band these points are the changed part of, and the bands wholly
    // among them) and restores the window under it from the image.
    bool RubberBand(const CPoint* points, const int32_t* counts, size_t polylines, size_t pointCount,
                    uint32_t color, int32_t width);
    // Steps 3-7 of a copy to the window, restricted to `within` when given.
    void CopyImageTo(gdi::Rgb32Surface& surface, const CRect& rect, const gdi::PixelRegion* within);
    // The checkerboard shading of a device rectangle on the window, restricted to `within` when given.
    void ShadeRect(gdi::Rgb32Surface& surface, CRect rect, const gdi::PixelRegion* within);
    // A palette index as it shows on the window or printer: the device palette's colour, black beyond it.
    uint32_t PaletteIndexColor(uint32_t index) const;
    // The table index GDI would use for a plain colour in the image: the first exact match among the
    // colour-count entries, else the nearest.
    uint8_t NearestIndex(COLORREF color) const;
    void FillImage(const CRect& rect, uint8_t index);
    void ImageLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index);

    TargetMode m_targetMode = TargetMode::None;
    uint32_t m_batchLimit;
    CPaletteEx m_devicePalette;
    std::unique_ptr<CPaletteEx> m_printPalette;  // stable address while selected in the print target
    const CPaletteEx* m_savedPalette = nullptr;
    uint32_t m_colorCount = 256;
    std::vector<CGdiBatch> m_batches;  // one per colour
    size_t m_batchCount = 0;           // m_batches.size()
    CGdiPolylineState m_polylineState;
    DashRule m_otherDashRule;  // of a style beyond the known ones
    // A styled polyline's pieces while they are re-drawn as dashes; keep their size.
    std::vector<CPoint> m_dashedPoints;
    std::vector<int32_t> m_dashedCounts;
    gdi::Dib8 m_image;
    bool m_imageChanged = false;
    std::vector<int32_t> m_blinkIndices;
    CDevWindow* m_window = nullptr;
    std::vector<Band> m_bands;  // the rubber bands on the window, oldest first; each copy paints them
    CPrintTarget* m_target = nullptr;
    CDevClipboard* m_clipboard = nullptr;
    CRect m_extentRect;
    CBox m_extentBox;
    CRect m_markRect;
    bool m_markShown = false;
    COLORREF m_highlightColor = 0x00D77800;  // RGB(0, 120, 215)
    CZEB_Mutex m_lock;
};
