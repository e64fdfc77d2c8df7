// The rule of the Polygons chooser without its window: the polygons a query may be restricted to, as
// rows sorted by name, and the one the user picks. The query run offers the named polygons of the drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_Field.h"
#include "query/CRecordCodePage.h"

class CPolygonChoice {
  public:
    struct Row {
        std::string name;        // for display (ANSI)
        std::string recordText;  // the polygon's name as its field holds it
        uint32_t gr = 0;         // the polygon's Gr#
    };

    // `page` is the one the drawing's records decode to: names show through it.
    explicit CPolygonChoice(CRecordCodePage page) : m_page(page) {}

    // The polygons to offer: each field's value is a name, its index the polygon's Gr#. The rows sort
    // by name ignoring case in the ANSI order; rows of the same name keep their order.
    void SetPolygons(std::vector<VN_Field> polygons);
    const std::vector<Row>& GetRows() const { return m_rows; }

    // Chooses row `row`: the polygon list becomes one entry, a copy of the first offered field with the
    // row's name and Gr#, so it keeps the field code and kind. False, changing nothing, for a row past
    // the end (no selection).
    bool Choose(size_t row);
    // The offered polygons, or the chosen one alone after Choose.
    const std::vector<VN_Field>& GetPolygons() const { return m_polygons; }

  private:
    CRecordCodePage m_page;
    std::vector<VN_Field> m_polygons;
    std::vector<Row> m_rows;
};
