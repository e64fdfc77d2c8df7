// The device-independent drawing device every graphic element is drawn, hit-tested or recorded
// through: the world-to-device transform of one view, clipping, the element attribute state, the
// highlight map, the libraries of fonts, line styles, symbols, markers and colours, and the primitive
// front-ends. A plain CDrawDevice draws nothing (its DrawPolyline is empty): it is the drawing-free
// device of scans and the base of the GDI device.
//
// Threads: the device takes no lock of its own. Every caller (the user-interface thread and the view's
// render thread) holds Lock() around its use; every operation below runs under that lock unless its
// comment says otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "vn_device/ArcShapeCache.h"
#include "vn_device/CBox.h"
#include "vn_device/CMatrix3.h"
#include "vn_device/CPoint.h"
#include "vn_device/CSymbolDef.h"
#include "vn_device/DeviceTypes.h"

class CDrawDevice {
  public:
    CDrawDevice();
    // Copies the clip box, the libraries (definitions deeply), the arc tolerance, the aspect, the
    // highlights, the colour library and the two enable switches; every other member gets its default.
    CDrawDevice(const CDrawDevice& other);
    CDrawDevice& operator=(const CDrawDevice&) = delete;

    // ---- Virtual operations ---------------------------------------------------------------------------
    // points[0] centre, points[1] a point on the circle: subdivides and draws a closed polyline.
    virtual void DrawCircle(const CPoint* points);
    // points[0..2] first, centre, last: the arc counter-clockwise from first to last.
    virtual void DrawArcReverse(const CPoint* points, const double* exactCentre);
    // points[0..2] first, centre, last: the arc clockwise from first to last, subdivided into chords.
    // `exactCentre` (x, y) or null: a centre beyond the 32-bit range draws the straight line instead.
    virtual void DrawArc(const CPoint* points, const double* exactCentre);
    // Replays the current marker at the point (10 device pixels across at every zoom).
    virtual void DrawMarker(const CPoint* point);
    // World points; the plain device does nothing. Called in draw mode only, with count >= 1.
    virtual void DrawPolyline(int count, const CPoint* points);
    // Replays the current symbol at the point.
    virtual void DrawSymbol(CPoint point);
    // Replays the glyphs of the current font; `text` is in the file's code page, bytes taken unsigned.
    virtual void DrawString(std::string_view text, CPoint point);
    virtual bool Lock();
    virtual bool Unlock();
    // True while a thread other than the caller waits for the lock and the caller does not hold it: a
    // render that has just ended a run of elements lets that thread in before it takes the lock again.
    // Any thread, with or without the lock. The plain device has no lock to wait for: false.
    virtual bool IsLockWanted() const { return false; }
    // True for a device whose polylines end as pixels of its view (the GDI device): an arc or circle
    // whose every chord point falls on one pixel inside the clip box then reaches DrawPolyline as the
    // two-point polyline on that pixel the subdivision's points reduce to there, without the
    // subdivision's trigonometry. A device that records or counts points keeps the subdivision: false.
    virtual bool DrawsPixels() const { return false; }
    // The view box (the GDI device returns the drawing's extent). Valid while the device lives.
    virtual const CBox* GetExtentRect() const;
    // Stored only while line styles are enabled.
    virtual void SetLineStyle(uint32_t style);
    // While widths are enabled stores trunc(width * resolution ratio); else ignored.
    virtual void SetLineWidth(int32_t width);
    virtual void SetFont(uint32_t font);

    virtual ~CDrawDevice();

    // ---- Transforms and view ---------------------------------------------------------------------------
    // Device rectangle := the box normalised; view box := its corners in world units, normalised;
    // clip box := view box.
    void SetViewRect(const CBox& deviceRect);
    // aspect := yres / xres (printing passes the printer's pixels per inch).
    void SetAspectRatio(int32_t xres, int32_t yres);
    // Resolution matrix := diag(s, -s, 1): 1.0 on screen, the printer-to-screen ratio when printing.
    void SetResolutionScale(double s);
    // Fits the world rectangle into the device rectangle. False, with the transform bit-identical,
    // when the result would be invalid (ZoomIsInvalid).
    bool ZoomToRect(const CBox& world);
    // factor > 0 multiplies, factor < 0 divides the scale by abs(factor), 0 keeps it; then centres the
    // view on the world point. False, with the transform bit-identical, when the result is invalid.
    bool ZoomAt(int32_t factor, CPoint world);
    // Codes 0-7 step by a fraction of the view (0/2 a page left/right, 1/3 an eighth, 4/6 0.95 of a
    // page up/down, 5/7 an eighth); code 8 makes *shift (world point, required) the top-left corner.
    // On success *shift (when given) receives the pixel shift and the result is true. A pan whose
    // shift, view box or offset would leave 32 bits is refused: nothing moves and *shift := (0, 0).
    // Any other code does nothing and returns false.
    bool Pan(int32_t code, CPoint* shift);
    // True when an offset lies outside (-2^31, 2^31 - 1), when the view would show 100 world units or
    // fewer across or down, when a scale is not finite and positive, or when a corner of the device
    // rectangle does not convert to world units within 32 bits.
    bool ZoomIsInvalid() const;
    // x := trunc(x * sx + ox); y := trunc(device.y2 - (y * sy + oy)).
    void WorldToDevice(CPoint& point) const;
    void WorldToDevice(CPoint* points, size_t count) const;
    // y := device.y2 - y; (x, y) := (trunc(x - ox), trunc(y - oy)); then (trunc(x / sx), trunc(y / sy)).
    void DeviceToWorld(CPoint& point) const;
    void DeviceToWorld(CPoint* points, size_t count) const;
    // (trunc(w / sx), trunc(h / sy)) and (trunc(w * sx), trunc(h * sy)).
    void DeviceToWorldSize(CPoint& size) const;
    void WorldToDeviceSize(CPoint& size) const;
    void GetDeviceRect(CBox* out) const;
    // World units per inch (unit 1) or per centimetre (any other unit) of screen along the view's
    // diagonal, from the display's size in mm and the screen's size in pixels; 0.0 when the view has no
    // size or the screen metrics are unusable.
    double GetDisplayScale(double displayWidthMm, double displayHeightMm, int32_t screenWidth,
                           int32_t screenHeight, int32_t unit) const;

    // ---- Clipping ----------------------------------------------------------------------------------
    // Clip box := the box (normalised) intersected with the view box; false with (0, 0, 0, 0) when they
    // do not meet.
    bool SetClipRect(const CBox& world);
    void ResetClipRect();
    void GetClipRect(CBox* out) const;
    // While set, ClipSegment accepts every segment (printing).
    void SetNoClip(bool off);
    // Cohen-Sutherland on the clip box; may move both points onto its edges. 2 both inside (or
    // clipping off), 1 clipped, 0 outside. Runs per segment on the render thread.
    int ClipSegment(CPoint& a, CPoint& b) const;
    // 2 when the point lies in the clip box (edges included), else 0.
    int PointInClip(const CPoint* point) const;
    // 2 when the centre lies in the clip box, 1 when the disc reaches into it, 0 when not.
    int CircleMeetsClip(const CPoint* centre, uint32_t radius) const;

    // ---- Element state --------------------------------------------------------------------------------
    // The element being drawn: its Gr# and its document's key (0: none), set together, so that no
    // primitive ever pairs one element's number with another document's key.
    void SetElementNumber(uint32_t element, uint32_t owner = 0) {
        m_elementNumber = element;
        m_elementOwner = owner;
    }
    uint32_t GetElementNumber() const { return m_elementNumber; }
    uint32_t GetElementOwner() const { return m_elementOwner; }
    void SetColor(int32_t color) { m_color = static_cast<uint8_t>(color & 0xFF); }
    // The highlight palette index of the element (its number and its document's key) when it is in the
    // highlight map, else its colour.
    uint8_t GetDrawColor() const { return m_highlights.empty() ? m_color : HighlightedColor(); }
    void EnableLineStyles(bool on);
    void EnableLineWidths(bool on);
    uint32_t GetLineStyle() const { return m_lineStyle; }
    int32_t GetLineWidth() const { return m_lineWidth; }
    uint32_t GetFont() const { return m_font; }
    // Equal to the current size: true, nothing changes. Else stores it and returns the new
    // text-too-small flag (size.x * sx <= 1.5).
    bool SetTextSize(const CDoublePoint& size);
    void SetTextAngle(double radians);
    void SetSymbolNumber(int32_t symbol);
    // Equal to the current scale: true, nothing changes. Else stores it and returns the new
    // symbol-too-small flag (scale.x * sx <= 1.0).
    bool SetSymbolScale(const CDoublePoint& scale);
    void SetSymbolAngle(double radians);
    void SetMarkerNumber(uint32_t marker) { m_markerNumber = marker; }

    // ---- Highlights --------------------------------------------------------------------------------------
    // Adds or replaces the highlight of `owner`'s element, in the low byte of the index.
    void SetHighlight(uint32_t element, int32_t paletteIndex, uint32_t owner = 0);
    // Removes that entry; element 0xFFFFFFFF removes every entry of `owner`.
    void ClearHighlight(uint32_t element, uint32_t owner = 0);
    HighlightMap GetHighlights() const { return m_highlights; }
    size_t GetHighlightCount() const { return m_highlights.size(); }

    // ---- Libraries (definitions are copied in) -------------------------------------------------------
    // Replaces the font of that number by one with 256 undefined glyphs (advance (1, 0), range
    // (0, 0, 52.0661157, 52.0661157)) named with the first 39 characters; true.
    bool AddFont(uint32_t font, std::string_view name);
    // The font's glyph at the definition's number := the definition. False when the font is missing or
    // the number is not a character code 0-255.
    bool SetGlyph(uint32_t font, const CSymbolDef& glyph);
    // Replace any entry of the definition's number; true.
    bool AddSymbol(const CSymbolDef& symbol);
    bool AddMarker(const CSymbolDef& marker);
    bool AddLineStyle(const CSymbolDef& style);
    // colours[low byte of index] := {index, colour, first 39 characters of the name}; true.
    bool AddColor(int32_t index, std::string_view name, uint32_t colorRef);
    // The fonts, line styles, symbols, markers and colours become copies of other's (definitions
    // deeply), as a device that draws what other draws needs them: a print device beside a view's.
    // The caller holds both devices' locks.
    void CopyLibrariesFrom(const CDrawDevice& other);
    // Recording: each Begin... switches to its record mode and opens its target definition, which
    // keeps receiving the shapes until the matching End... (mode 0) whatever the element state does
    // meanwhile. Shapes for a target that does not exist are discarded. All return true.
    bool BeginGlyph(uint32_t font, uint32_t code);
    bool BeginLineStyle(uint32_t style);
    bool BeginSymbol(int32_t symbol);
    bool BeginMarker(uint32_t marker);
    bool EndGlyph();
    bool EndLineStyle();
    bool EndSymbol();
    bool EndMarker();
    // -1 for a library value above 4, or a key greater than that library's entry count. Otherwise
    // reports the entry under the key (a missing one as the library's default: symbol 0 "Undefined",
    // an unnamed font, a zeroed colour) and returns 1. Never changes a library: only reads, so it may
    // run beside a render that holds the lock, as long as no library is replaced meanwhile.
    int GetLibraryItem(DeviceLibrary library, LibraryItem* out, int32_t key) const;
    // Empties `out`; -1 for a library value above 4; else one item per entry in key order, sorted by
    // name (CompareLibraryItemNames, stable) when asked; 1.
    int ListLibrary(DeviceLibrary library, std::vector<LibraryItem>& out, bool sorted) const;
    // Look-ups for the support-file readers and tests; null when missing. Valid until the library
    // entry is replaced or the device destroyed.
    const CSymbolDef* FindSymbol(int32_t number) const;
    const CSymbolDef* FindMarker(int32_t number) const;
    const CSymbolDef* FindLineStyle(int32_t number) const;
    const CFontDef* FindFont(int32_t number) const;

    // ---- Primitive front-ends: draw, hit-test or record by the mode ------------------------------------
    // Drawing, the case of every element of a render, goes straight to DrawPolyline. Forced inline:
    // the replay loop would otherwise pay a call level per line for this one test.
    [[gnu::always_inline]] void Polyline(int count, const CPoint* points) {
        if (m_mode == DeviceMode::Draw && count > 0 && points)
            DrawPolyline(count, points);
        else
            PolylineByMode(count, points);
    }
    void Circle(const CPoint* points);
    void Arc(const CPoint* points, const double* exactCentre = nullptr);
    void ArcReverse(const CPoint* points, const double* exactCentre = nullptr);
    void Symbol(CPoint point) { DrawSymbol(point); }
    void String(std::string_view text, CPoint point) { DrawString(text, point); }
    void Marker(const CPoint* point) { DrawMarker(point); }
    // The arc swept counter-clockwise from angle `start` by `sweep` (radians) about the centre.
    void ArcByAngles(CPoint centre, uint32_t radius, double start, double sweep);
    // Length in world units of the text in the current font, text size and angle; 0 without the font.
    int32_t MeasureString(std::string_view text);
    // Hit testing: BeginHitTest enters mode 1 with the probe and empties the hit list; EndHitTest
    // hands out one record per element (its nearest shape), nearest first, and returns to mode 0.
    void BeginHitTest(const HitProbe& probe);
    void EndHitTest(std::vector<HitRecord>& out);
    // Re-draws the device-pixel polylines points[firstPoint..] (counts[firstCount..]) in the current
    // line style: whole copies of the pattern along each segment (without its strokes of one point,
    // which draw nothing), the rest solid. A missing style, or one of size 0 or below, leaves them
    // solid. Counts that do not match the points are dropped with their points. One call expands to at
    // most kMaxDashPoints points; a segment that would need more is finished solid.
    void ReplayDashes(std::vector<CPoint>& points, size_t firstPoint, std::vector<int32_t>& counts,
                      size_t firstCount);
    // The same for pieces held elsewhere: their dashed form is appended to `points` and `counts`. False,
    // appending nothing, when the style is missing (the pieces then stay solid).
    bool AppendDashes(const CPoint* pieces, size_t pointCount, const int32_t* pieceCounts, size_t pieceCount,
                      std::vector<CPoint>& points, std::vector<int32_t>& counts);
    // Which device-pixel segments a line style leaves solid when its dashes are drawn: those shorter
    // than one whole pattern, or every one when the style's size is not positive and finite.
    struct DashRule {
        double unit = 0.0;  // the pattern's length in device pixels
        int64_t whole = 0;  // its whole pixels
        bool patterned = false;
        // Coordinate differences below this in size have squares that add up within 64 bits.
        static constexpr int64_t kSafeDelta = int64_t{INT32_MAX} + 1;
        bool LeavesSolid(int64_t dx, int64_t dy) const {
            return !patterned || (dx > -kSafeDelta && dx < kSafeDelta && dy > -kSafeDelta &&
                                  dy < kSafeDelta && dx * dx + dy * dy < whole * whole);
        }
    };
    // The rule of line style `style` at the current resolution scale; false when there is no such style
    // (its lines stay solid).
    bool GetDashRule(uint32_t style, DashRule* out) const;

    // ---- State read by the GDI device and tests ---------------------------------------------------------
    DeviceMode GetMode() const { return m_mode; }
    CDoublePoint GetScale() const { return m_scale; }
    CDoublePoint GetOffset() const { return m_offset; }
    double GetAspect() const { return m_aspect; }
    double GetArcTolerance() const { return m_arcTolerance; }
    double GetResolutionScale() const { return m_resolution; }
    void GetViewBox(CBox* out) const;
    bool GetClippingOff() const { return m_clippingOff; }
    bool IsTextTooSmall() const { return m_textTooSmall; }
    bool IsSymbolTooSmall() const { return m_symbolTooSmall; }
    int32_t GetSymbolNumber() const { return m_symbolNumber; }
    uint32_t GetMarkerNumber() const { return m_markerNumber; }
    // Changes whenever the transform, the view, the clip box, clipping off, the resolution scale or a
    // line style's definition may have changed, so that a device keeping what it derives from them
    // knows to derive it anew.
    uint64_t GetStateVersion() const { return m_stateVersion; }

    // Bounds that keep every primitive finite under the lock.
    static constexpr uint32_t kMaxArcChords = 65536;
    static constexpr int kMaxSecantIterations = 32;
    static constexpr size_t kMaxDashPoints = size_t{1} << 20;

  protected:
    // Chord count n (a power of two, at most kMaxArcChords), chord length L, first heading correction h
    // and turning step s of an arc of radius r and sweep w whose chords' sagitta stays within the
    // tolerance t (the arc tolerance when drawing). Always ends: the secant solve runs at most
    // kMaxSecantIterations times and falls back to the inscribed polygon of n chords.
    struct ArcSubdivision {
        uint32_t chords;
        double length;
        double heading;
        double step;
    };
    static ArcSubdivision SubdivideArc(double radius, double sweep, double tolerance);
    // True when every point within `reach` world units (per axis) of `from` maps to one device pixel and
    // lies in the clip box (or clipping is off), so that any polyline there is drawn as that pixel.
    bool OnOnePixel(const CPoint& from, double reach) const;
    // The arc of that radius and sweep whose first heading, before the subdivision's correction, is
    // `base`, subdivided at the arc tolerance: kept under the key (when there is one and it is small
    // enough to keep), else in a scratch shape that the next large shape replaces.
    ArcShapeCache::Shape& NewArcShape(const ArcShapeCache::Key* key, double radius, double sweep,
                                      double base);
    // The shape's points from `first` in the scratch buffer, with room for `room` points more than the
    // shape's chords.
    CPoint* ArcPoints(const ArcShapeCache::Shape& shape, CPoint first, size_t room);

    // Polyline in the modes other than drawing, and its refusals.
    void PolylineByMode(int count, const CPoint* points);
    void HitTestPolyline(int count, const CPoint* points);
    void HitTestCircle(const CPoint* points);
    void HitTestArc(const CPoint* points);
    void HitTestArcReverse(const CPoint* points);
    bool SegmentMeetsProbeBox(const CPoint& a, const CPoint& b) const;

    // For a derived device's own state that the version covers.
    void NoteStateChange() { ++m_stateVersion; }

    // Hands a recorded shape to the open record target (discarded when it does not exist).
    void AppendShape(std::unique_ptr<CShape> shape);
    bool IsRecording() const;

  private:
    struct RecordTarget {
        DeviceMode mode = DeviceMode::Draw;
        int32_t number = 0;  // line style, symbol or marker number
        uint32_t font = 0;   // glyphs: font and character code
        uint32_t code = 0;
    };

    uint8_t HighlightedColor() const;
    // The rotations of the current symbol and text angles, made on first use after a change.
    const CMatrix3& SymbolRotation();
    const CMatrix3& TextRotation();
    CSymbolDef* RecordDefinition();
    bool IsRecordTarget(const CSymbolDef* definition);
    void AfterScaleChange();
    bool ViewCornersFit(double sx, double sy, double ox, double oy) const;
    CBox DeviceRectInWorld() const;
    void BeginRecord(DeviceMode mode, int32_t number, uint32_t font, uint32_t code);

    CBox m_clipBox;
    CBox m_deviceRect;
    CBox m_viewBox;
    CMatrix3 m_workMatrix;
    CMatrix3 m_symbolRotation;  // of m_symbolAngle once not stale; SymbolRotation()
    CMatrix3 m_symbolMatrix;
    CMatrix3 m_textRotation;  // of m_textAngle once not stale; TextRotation()
    CMatrix3 m_textMatrix;
    CMatrix3 m_resolutionMatrix;
    double m_resolution = 1.0;
    CDoublePoint m_scale{1.0, 1.0};
    CDoublePoint m_offset{0.0, 0.0};
    DeviceMode m_mode = DeviceMode::Draw;
    RecordTarget m_record;
    std::map<int32_t, CFontDef> m_fonts;
    std::map<int32_t, CSymbolDef> m_lineStyles;
    std::map<int32_t, CSymbolDef> m_symbols;
    std::map<int32_t, CSymbolDef> m_markers;
    std::vector<CPoint> m_scratch;     // subdivided arcs and circles; keeps its size
    ArcShapeCache m_arcShapes;         // the arcs' shapes drawn last
    ArcShapeCache::Shape m_bigArc;     // the last shape too large to keep
    std::vector<CPoint> m_dashPoints;  // pieces being re-drawn by ReplayDashes
    std::vector<int32_t> m_dashCounts;
    double m_arcTolerance = 1.0;  // greatest sagitta of an arc chord, world units
    double m_aspect = 1.0;        // sy / sx
    uint32_t m_elementNumber = 0;
    uint32_t m_elementOwner = 0;  // the key of the element's document
    HighlightMap m_highlights;
    bool m_symbolDirty = true;
    bool m_symbolRotationStale = false;
    bool m_textRotationStale = false;
    bool m_textTooSmall = false;
    bool m_symbolTooSmall = false;
    double m_symbolAngle = 0.0;
    double m_textAngle = 0.0;
    CDoublePoint m_symbolScale{1.0, 1.0};
    CDoublePoint m_textSize{1.0, 1.0};
    std::map<uint8_t, LibraryItem> m_colors;
    uint8_t m_color = 1;
    uint32_t m_lineStyle = 0;
    int32_t m_lineWidth = 0;
    uint32_t m_font = 0;
    uint32_t m_glyphCode = 0;
    int32_t m_symbolNumber = 0;
    uint32_t m_markerNumber = 0;
    bool m_widthsEnabled = false;
    bool m_stylesEnabled = false;
    HitProbe m_probe;
    std::vector<HitRecord> m_hits;
    CBox m_probeBox;
    bool m_clippingOff = false;
    uint64_t m_stateVersion = 0;  // GetStateVersion
};
