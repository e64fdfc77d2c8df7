// The drawing device's construction, default virtual operations, element state and highlights.
#include "vn_device/CDrawDevice.h"

#include "vn_device/NumericRules.h"

namespace {
// Keeps the state that elements are drawn with, such as line style, width, font, and text and
// symbol size and angle, along with the definition libraries and the highlight colours. The symbol
// setters ignore a repeated value and otherwise mark the symbol dirty. Angle changes only mark a
// rotation matrix stale, and the matching accessor rebuilds it on the next request. Highlights
// live in a map ordered by owner and then element, which lets one owner's entries be removed as a
// range.
constexpr size_t kInitialScratchPoints = 1024;
}

CDrawDevice::CDrawDevice() {
    m_symbolRotation = RotationMatrix(0.0);
    m_textRotation = RotationMatrix(0.0);
    m_scratch.resize(kInitialScratchPoints);
    SetResolutionScale(1.0);
}

// Delegates to the default constructor, so the copy has its own scratch buffer and starting
// element state. Only the clip box, libraries, arc tolerance, aspect, highlights and the two line
// switches are taken over.
CDrawDevice::CDrawDevice(const CDrawDevice& other) : CDrawDevice() {
    m_clipBox = other.m_clipBox;
    CopyLibrariesFrom(other);
    m_arcTolerance = other.m_arcTolerance;
    m_aspect = other.m_aspect;
    m_highlights = other.m_highlights;
    m_widthsEnabled = other.m_widthsEnabled;
    m_stylesEnabled = other.m_stylesEnabled;
}

CDrawDevice::~CDrawDevice() = default;

void CDrawDevice::CopyLibrariesFrom(const CDrawDevice& other) {
    // Copying from itself returns before the version is raised, since nothing changes.
    if (&other == this) return;
    ++m_stateVersion;
    m_fonts = other.m_fonts;
    m_lineStyles = other.m_lineStyles;
    m_symbols = other.m_symbols;
    m_markers = other.m_markers;
    m_colors = other.m_colors;
    // The same symbol number may name another definition in the new library, so the symbol is
    // dirty even though its number stays.
    m_symbolDirty = true;
}

// ---- Default virtual operations ---------------------------------------------------------------------

void CDrawDevice::DrawPolyline(int, const CPoint*) {}

bool CDrawDevice::Lock() {
    return true;
}

bool CDrawDevice::Unlock() {
    return true;
}

const CBox* CDrawDevice::GetExtentRect() const {
    return &m_viewBox;
}

void CDrawDevice::SetLineStyle(uint32_t style) {
    // While styles are off the request is dropped, so the 0 left by EnableLineStyles stays in
    // force.
    if (m_stylesEnabled) m_lineStyle = style;
}

void CDrawDevice::SetLineWidth(int32_t width) {
    if (m_widthsEnabled) m_lineWidth = Trunc(width * m_resolution);
}

void CDrawDevice::SetFont(uint32_t font) {
    m_font = font;
}

// ---- Element state --------------------------------------------------------------------------------

uint8_t CDrawDevice::HighlightedColor() const {
    // The owner is part of the key, so equal element numbers under different owners are
    // highlighted separately.
    const auto it = m_highlights.find(HighlightKey{m_elementOwner, m_elementNumber});
    return it != m_highlights.end() ? it->second.paletteIndex : m_color;
}

void CDrawDevice::EnableLineStyles(bool on) {
    m_stylesEnabled = on;
    // Reset when switching on as well as off, so a style must be set again after enabling.
    m_lineStyle = 0;
}

void CDrawDevice::EnableLineWidths(bool on) {
    m_widthsEnabled = on;
    m_lineWidth = 0;
}

bool CDrawDevice::SetTextSize(const CDoublePoint& size) {
    if (size == m_textSize) return true;
    m_textSize = size;
    // Judged by the scaled width, limit included: 3 at a scale of 0.5 gives 1.5 and is too small.
    m_textTooSmall = size.x * m_scale.x <= 1.5;
    return m_textTooSmall;
}

// The angles' rotations are made when a symbol or text is drawn: at small scales most are too small to
// draw, and the replay sets the angle of each of them.
void CDrawDevice::SetTextAngle(double radians) {
    if (radians == m_textAngle) return;
    m_textAngle = radians;
    m_textRotationStale = true;
}

void CDrawDevice::SetSymbolNumber(int32_t symbol) {
    if (symbol == m_symbolNumber) return;
    m_symbolDirty = true;
    m_symbolNumber = symbol;
}

bool CDrawDevice::SetSymbolScale(const CDoublePoint& scale) {
    if (scale == m_symbolScale) return true;
    m_symbolDirty = true;
    m_symbolScale = scale;
    // The limit counts as too small: 4 at a view scale of 0.25 gives exactly 1.0.
    m_symbolTooSmall = scale.x * m_scale.x <= 1.0;
    return m_symbolTooSmall;
}

void CDrawDevice::SetSymbolAngle(double radians) {
    // The replay sets the angle for every symbol; most repeat the last one.
    if (radians == m_symbolAngle) return;
    m_symbolDirty = true;
    m_symbolAngle = radians;
    m_symbolRotationStale = true;
}

// The reference is to the device's own matrix, so its contents change when a later call rebuilds
// it for a new angle.
const CMatrix3& CDrawDevice::SymbolRotation() {
    if (m_symbolRotationStale) {
        m_symbolRotationStale = false;
        m_symbolRotation = RotationMatrix(m_symbolAngle);
    }
    return m_symbolRotation;
}

const CMatrix3& CDrawDevice::TextRotation() {
    if (m_textRotationStale) {
        m_textRotationStale = false;
        m_textRotation = RotationMatrix(m_textAngle);
    }
    return m_textRotation;
}

// ---- Highlights ---------------------------------------------------------------------------------------

void CDrawDevice::SetHighlight(uint32_t element, int32_t paletteIndex, uint32_t owner) {
    // A second highlight for the same key replaces the first. Only the low eight bits of the index
    // are kept, so 300 becomes 44.
    m_highlights[HighlightKey{owner, element}] =
        HighlightEntry{owner, element, static_cast<uint8_t>(paletteIndex & 0xFF)};
}

void CDrawDevice::ClearHighlight(uint32_t element, uint32_t owner) {
    // The all-ones element number selects all of the owner's highlights instead of a single one.
    if (element != 0xFFFFFFFFu) {
        m_highlights.erase(HighlightKey{owner, element});
        return;
    }
    // The owner's entries lie together: from its first key up to the next owner's.
    const auto first = m_highlights.lower_bound(HighlightKey{owner, 0});
    const auto last = m_highlights.upper_bound(HighlightKey{owner, 0xFFFFFFFFu});
    m_highlights.erase(first, last);
}
