// The print dialog's choices and rules.
#include "shell/CKorvoPrintModel.h"

#include <algorithm>

#include "TolvanCore/ConvertUnits.h"
#include "VN_Doc/VN_Field.h"
#include "kernel/NumberText.h"
#include "kernel/Profile.h"

// Holds the state behind a print dialog: which part of the drawing is printed, at what scale, and
// the texts and enabled flags that follow. OnInitDialog reads the stored options and picks a first
// source and scale. Source handlers put regions into m_pages, then run UpdatePrintArea for the
// size text and Recompute for the page count and m_okEnabled. The drawing, view and selection
// extents and the polygons must be set before OnInitDialog, which derives the enabled sources from
// them.
CKorvoPrintModel::CKorvoPrintModel() = default;

void CKorvoPrintModel::SetPolygonList(const std::vector<VN_Field>& polygons) {
    m_polygons.resize(polygons.size());
    for (size_t i = 0; i < polygons.size(); ++i) {
        CZEB_String text;
        // A polygon whose text can't be formatted stays in the list with an empty name, so
        // positions still match the input.
        if (polygons[i].Format(text, true) != vn_ret::Success) text = "";
        m_polygons[i].gr = static_cast<int32_t>(polygons[i].GetIndex());
        m_polygons[i].name = text.GetString();
    }
}

// Pairs extents with polygons by position, so it must follow SetPolygonList and use the same
// order. Polygons past the end of extents get a default extent; surplus extents are ignored.
void CKorvoPrintModel::SetPolygonRegions(const std::vector<CBox>& extents) {
    for (size_t i = 0; i < m_polygons.size(); ++i)
        m_polygons[i].extent = i < extents.size() ? PrintExtent::FromBox(extents[i]) : PrintExtent{};
}

std::vector<PrintPolygon> CKorvoPrintModel::GetListedPolygons() const {
    // Sorts a copy, because SetPolygonRegions relies on the order of m_polygons. The stable sort
    // keeps polygons of equal name in their original order.
    std::vector<PrintPolygon> listed = m_polygons;
    std::stable_sort(listed.begin(), listed.end(),
                     [](const PrintPolygon& a, const PrintPolygon& b) { return a.name < b.name; });
    return listed;
}

void CKorvoPrintModel::OnInitDialog(const kernel::Profile& profile) {
    m_exclude5000 = profile.GetProfileInt(kSection, kExclude5000Key, 0) != 0;
    m_forceBW = profile.GetProfileInt(kSection, kForceBWKey, 0) != 0;
    m_sourceEnabled[EntireDocument] = !m_drawing.IsEmpty();
    m_sourceEnabled[View] = !m_view.IsEmpty();
    m_sourceEnabled[SelectedArea] = !m_selection.IsEmpty();
    m_sourceEnabled[Polygons] = !m_polygons.empty();
    // A selection takes precedence as the starting source; otherwise it is the view, even when
    // that is empty.
    if (!m_selection.IsEmpty())
        OnSelectedArea();
    else
        OnView();
    OnFitToPage();
}

void CKorvoPrintModel::OnSingleSource(Source source, const PrintExtent& extent) {
    m_polygonListEnabled = false;
    m_source = source;
    m_pages.SetSingleRegion(PrintRegion(extent, m_title));
    UpdatePrintArea();
    Recompute();
}

void CKorvoPrintModel::OnPolygons() {
    m_polygonListEnabled = true;
    m_clipEnabled = true;
    m_source = Polygons;
    BuildPolygonRegions();
}

void CKorvoPrintModel::SetChosenPolygons(std::vector<int32_t> grs) {
    m_chosen = std::move(grs);
    BuildPolygonRegions();
}

void CKorvoPrintModel::OnClip(bool clip) {
    m_clip = clip;
    BuildPolygonRegions();
}

void CKorvoPrintModel::BuildPolygonRegions() {
    // With nothing chosen the regions already in m_pages stay as they are, and no text is
    // refreshed.
    if (m_chosen.empty()) return;
    std::vector<PrintRegion> regions;
    // Regions follow the order of m_chosen, and a number chosen twice gives two regions. Numbers
    // without a polygon are skipped.
    for (const int32_t gr : m_chosen) {
        const auto found = std::find_if(m_polygons.begin(), m_polygons.end(),
                                        [gr](const PrintPolygon& p) { return p.gr == gr; });
        if (found == m_polygons.end()) continue;
        // The last argument carries the polygon to clip to, or -1 for no clipping.
        regions.emplace_back(found->extent, m_title, found->name, m_clip ? gr : -1);
    }
    m_pages.SetRegions(regions);
    UpdatePrintArea();
    Recompute();
}

void CKorvoPrintModel::OnFitToPage() {
    m_customEnabled = false;
    m_clipEnabled = false;
    m_scaleMode = FitToPage;
    UpdatePrintArea();
    Recompute();
}

void CKorvoPrintModel::OnCustom() {
    m_customEnabled = true;
    m_clipEnabled = false;
    m_scaleMode = Custom;
    Recompute();
}

void CKorvoPrintModel::OnScaleTextsChanged(const std::string& paper, const std::string& ground) {
    m_pages.SetCustomTexts(paper, ground);
    Recompute();
}

void CKorvoPrintModel::OnExclude5000(bool on, kernel::Profile& profile) {
    m_exclude5000 = on;
    // Stored at once, not when the dialog closes; OnInitDialog reads it back as nonzero for on.
    profile.WriteInt(kSection, kExclude5000Key, on ? 1 : 0);
}

void CKorvoPrintModel::OnForceBW(bool on, kernel::Profile& profile) {
    m_forceBW = on;
    profile.WriteInt(kSection, kForceBWKey, on ? 1 : 0);
}

void CKorvoPrintModel::Recompute() {
    if (m_scaleMode == Custom) {
        ApplyCustomScale();
        return;
    }
    m_pages.FitToPage();
    // A single region goes on through ApplyCustomScale, which reads the paper and ground texts
    // from m_pages, so FitToPage has to run first.
    if (m_pages.GetRegions().size() == 1) {
        ApplyCustomScale();
        return;
    }
    // Several regions: each fits on its own page.
    const int32_t total = m_pages.GetPageCount();
    m_pageCountText = kernel::FormatC("%ld", static_cast<long>(total));
    m_pages.ClearActualScaleText();
    m_okEnabled = total > 0;
}

void CKorvoPrintModel::ApplyCustomScale() {
    // Cleared up front so that a failed parse leaves no stale page count.
    m_pageCountText.clear();
    double paper = 0, ground = 0;
    int32_t paperUnit = 0, groundUnit = 0;
    // The conditions run in order: the scale is computed only when both lengths parse, and any
    // failure disables OK and clears the actual scale text.
    if (CPageArithmetic::ParseLength(m_pages.GetPaperText(), &paper, &paperUnit) &&
        CPageArithmetic::ParseLength(m_pages.GetGroundText(), &ground, &groundUnit) &&
        m_pages.ComputeCustomScale(paper, paperUnit, ground, groundUnit)) {
        m_okEnabled = true;
        int32_t across = 0, down = 0;
        const int32_t total = m_pages.CountPages(&across, &down);
        // One region also shows its layout: 6 pages, 3 across and 2 down, give "6 (3w x 2h)".
        // Several regions show just the total.
        m_pageCountText = m_pages.GetRegions().size() == 1
                              ? kernel::FormatC("%ld (%ldw x %ldh)", static_cast<long>(total),
                                                static_cast<long>(across), static_cast<long>(down))
                              : kernel::FormatC("%ld", static_cast<long>(total));
    } else {
        m_okEnabled = false;
        m_pages.ClearActualScaleText();
    }
}

// Adds up widths and heights separately over the regions, then divides by the scale, which must
// not be zero. Regions of 200 x 100 and 300 x 50 at scale 100 give 500 / 100 = 5 by 150 / 100 =
// 1.5.
void CKorvoPrintModel::UpdatePrintArea() {
    double width = 0, height = 0;
    for (const PrintRegion& region : m_pages.GetRegions()) {
        width += static_cast<double>(region.extent.Width());
        height += static_cast<double>(region.extent.Height());
    }
    width /= m_pages.GetScale();
    height /= m_pages.GetScale();
    const char* unit = m_pages.GetUnits() == kUnitFoot ? "'" : "m";
    m_printAreaText = kernel::FormatFixed(width, 2) + unit + " x " + kernel::FormatFixed(height, 2) + unit;
}
