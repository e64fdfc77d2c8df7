// The polygons chooser's rows and choice.
#include "query/CPolygonChoice.h"

#include <algorithm>

#include "kernel/AnsiCase.h"

void CPolygonChoice::SetPolygons(std::vector<VN_Field> polygons) {
    m_polygons = std::move(polygons);
    m_rows.clear();
    for (const VN_Field& polygon : m_polygons) {
        CZEB_String text;
        (void)polygon.Format(text, false);  // an untyped field shows as an empty name
        const CZEB_String shown = m_page.AnsiFromRecord(text);
        m_rows.push_back({std::string(shown.GetString()), std::string(text.GetString()), polygon.GetIndex()});
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return kernel::_stricmp(a.name.c_str(), b.name.c_str()) < 0;
    });
}

bool CPolygonChoice::Choose(size_t row) {
    if (row >= m_rows.size() || m_polygons.empty()) return false;
    VN_Field chosen = m_polygons.front();
    chosen.SetIndex(m_rows[row].gr);
    (void)chosen.SetText(m_rows[row].recordText.c_str());  // the text came from a field of this kind
    m_polygons.assign(1, chosen);
    return true;
}
