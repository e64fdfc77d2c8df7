// CGotoModel: the rules of the Goto dialog (CDlgGoto) without its widgets: the four target kinds with
// their prompts and inputs, the numbers read from the edits, and the zoom each kind asks of the active
// map view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/findgoto/CFindGotoView.h"

// The target kinds; each value is also the string id of the kind's name.
enum class GotoKind : uint32_t {
    Coordinate = 1000,
    Polygon = 1001,
    NonGraphicRecord = 1002,
    GraphicRecord = 1003,
};

// What a kind shows: its prompt (a string id) and which inputs it uses; the others are hidden and
// disabled.
struct GotoLayout {
    uint32_t prompt;
    bool firstEdit;   // edit 212: X, or the record or element number
    bool secondEdit;  // edit 1004: Y
    bool polygons;    // list 1000
};
GotoLayout GotoLayoutOf(GotoKind kind);

// The number of an edit's text: every '.' removed (a coordinate copied from the status bar, shown with
// the drawing's decimals, so lands where it was read), then the runtime's decimal conversion (leading
// blanks, a sign, digits up to the first other character), saturating at the 32-bit limits; an empty
// text gives -1.
int32_t ParseGotoNumber(std::string_view text);

// `host` must outlive the model. User-interface thread.
class CGotoModel {
  public:
    explicit CGotoModel(CFindGotoHost& host) : m_host(host) {}

    void SetKind(GotoKind kind) { m_kind = kind; }
    GotoKind GetKind() const { return m_kind; }

    // The polygon names of the active map view's drawing, for the kind Polygon; empty without a view or
    // when the drawing has none to give.
    std::vector<std::string> PolygonNames();

    // "Go To": the zoom of the stored kind with the edits' numbers, or the selected polygon's name
    // (ANSI; empty when no row is selected). Nothing without an active view. The view's answer (0 when
    // there is no view).
    int32_t GoTo(std::string_view firstText, std::string_view secondText, const std::string& polygon);
    int32_t First() const { return m_first; }
    int32_t Second() const { return m_second; }

    // Esc: the active view's Esc command; nothing without an active view.
    void Escape();

  private:
    CFindGotoHost& m_host;
    GotoKind m_kind = GotoKind::Coordinate;
    int32_t m_first = -1;  // the numbers read at the last Go To
    int32_t m_second = -1;
};
