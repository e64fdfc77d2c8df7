// Pixel regions: building from spans and pens, and the set operations the GDI device needs.
#include "gdi/PixelRegion.h"

#include <algorithm>

#include "gdi/LinePen.h"
#include "gdi/WidePen.h"

namespace gdi {

using Span = PixelRegion::Span;

// Holds a set of pixels as half-open horizontal spans [left, right), sorted by row and then by
// left edge, with the spans of a row neither overlapping nor touching. The set operations walk the
// lists in that order and emit pieces in the same order, so their results need no sorting. The
// builder takes spans in any order, from pens or callers, and Finish() sorts and merges them into
// that form. Lookup, bounds and pixel count all rely on it.
PixelRegion PixelRegion::FromRect(const Rect& rect) {
    PixelRegion region;
    if (rect.IsEmpty()) return region;
    region.m_spans.reserve(static_cast<size_t>(rect.Height()));
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        region.m_spans.push_back({y, rect.left, rect.right});
    return region;
}

Rect PixelRegion::Bounds() const {
    if (m_spans.empty()) return {};
    // Row order makes the first and last spans give top and bottom; the sides can come from any
    // row, so they need the scan.
    Rect r{m_spans.front().left, m_spans.front().y, m_spans.front().right, m_spans.back().y + 1};
    for (const Span& s : m_spans) {
        r.left = std::min(r.left, s.left);
        r.right = std::max(r.right, s.right);
    }
    return r;
}

bool PixelRegion::Contains(int32_t x, int32_t y) const {
    // The first span at or after (y, x) in (row, right edge) order.
    const auto it = std::lower_bound(
        m_spans.begin(), m_spans.end(), Span{y, x, x},
        [](const Span& s, const Span& k) { return s.y < k.y || (s.y == k.y && s.right <= k.left); });
    // The search only rules out spans that end at or before x. The one found may still start right
    // of x or lie on a later row.
    return it != m_spans.end() && it->y == y && it->left <= x && x < it->right;
}

int64_t PixelRegion::PixelCount() const {
    int64_t n = 0;
    for (const Span& s : m_spans)
        n += int64_t{s.right} - s.left;
    return n;
}

PixelRegion PixelRegion::Minus(const PixelRegion& other) const {
    PixelRegion out;
    auto cut = other.m_spans.begin();
    for (const Span& s : m_spans) {
        // Cuts passed here end before this span and so before every later one, which lets `cut`
        // move forward only. The inner loop uses a copy because one cut can reach into several
        // spans of the row.
        while (cut != other.m_spans.end() && (cut->y < s.y || (cut->y == s.y && cut->right <= s.left)))
            ++cut;
        int32_t left = s.left;
        // `left` is the start of what is still uncut: [0, 10) minus [2, 4) and [6, 12) emits [0,
        // 2) and [4, 6), then left is 12 and no tail remains.
        for (auto c = cut; c != other.m_spans.end() && c->y == s.y && c->left < s.right; ++c) {
            if (c->left > left) out.m_spans.push_back({s.y, left, c->left});
            left = std::max(left, c->right);
        }
        if (left < s.right) out.m_spans.push_back({s.y, left, s.right});
    }
    return out;
}

PixelRegion PixelRegion::Intersected(const Rect& rect) const {
    PixelRegion out;
    for (const Span& s : m_spans) {
        if (s.y < rect.top || s.y >= rect.bottom) continue;
        const int32_t left = std::max(s.left, rect.left), right = std::min(s.right, rect.right);
        if (left < right) out.m_spans.push_back({s.y, left, right});
    }
    return out;
}

void PixelRegionBuilder::AddSpan(int32_t y, int32_t left, int32_t right) {
    if (left >= right) return;
    // Pixels of a line arrive one by one along a row: extend the last span instead of adding one.
    if (!m_spans.empty()) {
        Span& last = m_spans.back();
        // Touching counts as joined: [3, 5) and then [5, 6) become [3, 6). Only the last span is
        // tried; other overlaps wait for Finish().
        if (last.y == y && left <= last.right && right >= last.left) {
            last.left = std::min(last.left, left);
            last.right = std::max(last.right, right);
            return;
        }
    }
    m_spans.push_back({y, left, right});
}

void PixelRegionBuilder::AddSegment(Point from, Point to, int32_t width, const Rect& clip) {
    if (width <= 1) {
        LineWalk walk;
        if (ClipLine(from, to, clip, &walk)) WalkLine(walk, [this](int32_t x, int32_t y) { AddPixel(x, y); });
        return;
    }
    CapsuleSpans(
        from, to, width, clip,
        [](void* self, int32_t y, int32_t left, int32_t right) {
            static_cast<PixelRegionBuilder*>(self)->AddSpan(y, left, right);
        },
        this);
}

PixelRegion PixelRegionBuilder::Finish() {
    std::sort(m_spans.begin(), m_spans.end(),
              [](const Span& a, const Span& b) { return a.y < b.y || (a.y == b.y && a.left < b.left); });
    PixelRegion region;
    for (const Span& s : m_spans) {
        if (!region.m_spans.empty()) {
            Span& last = region.m_spans.back();
            if (last.y == s.y && s.left <= last.right) {
                // The maximum matters when a span lies inside the previous one: [0, 9) followed by
                // [2, 4) must stay [0, 9).
                last.right = std::max(last.right, s.right);
                continue;
            }
        }
        region.m_spans.push_back(s);
    }
    m_spans.clear();
    return region;
}

}  // namespace gdi
