// CKorvoPrintModel: the print dialog's choices and rules without its widgets: the print source (entire
// drawing, view, selected area, polygons), the scale (fit to page or custom), the resulting page count,
// actual scale and print area texts, which controls are enabled, and the two options the print reads.
// CKorvoPrintDialog is the thin widget over it; the page arithmetic is CPageArithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/CPageArithmetic.h"
#include "shell/PrintRegion.h"
#include "vn_device/CBox.h"
#include "vn_device/CRect.h"

class VN_Field;

namespace kernel {
class Profile;
}

// One polygon of the drawing as the dialog lists it.
struct PrintPolygon {
    int32_t gr = 0;    // the polygon's Gr#
    std::string name;  // its display name (ANSI)
    PrintExtent extent;
};

// User-interface thread.
class CKorvoPrintModel {
  public:
    enum Source : int32_t { EntireDocument = 0, View = 1, SelectedArea = 2, Polygons = 3 };
    enum ScaleMode : int32_t { FitToPage = 0, Custom = 1 };
    // The program-wide section and the two options' keys.
    static constexpr const char* kSection = "Tolvan";
    static constexpr const char* kExclude5000Key = "Exclude5000";
    static constexpr const char* kForceBWKey = "ForceBW";
    // The characters the custom-scale fields take.
    static constexpr const char* kScaleCharacters = "'0123456789.\"cfikmnt";

    CKorvoPrintModel();

    // ---- Filled before the dialog opens ----------------------------------------------------------------
    void SetTitle(std::string title) { m_title = std::move(title); }
    const std::string& GetTitle() const { return m_title; }
    void SetScale(double scale) { m_pages.SetScale(scale); }
    void SetUnits(int32_t unit) { m_pages.SetUnits(unit); }
    // Extent order rectangles as the device gives them; each is normalised.
    void SetDrawingRect(const CRect& rect) { m_drawing = PrintExtent::FromRect(rect); }
    void SetViewRect(const CRect& rect) { m_view = PrintExtent::FromRect(rect); }
    void SetSelectionRect(const CRect& rect) { m_selection = PrintExtent::FromRect(rect); }
    const PrintExtent& GetViewRect() const { return m_view; }
    // The polygons' names and Gr# (the field's index), and their extents in the same order.
    void SetPolygonList(const std::vector<VN_Field>& polygons);
    void SetPolygonRegions(const std::vector<CBox>& extents);
    // The polygons as the list box shows them: sorted by name.
    std::vector<PrintPolygon> GetListedPolygons() const;
    void SetPreview(bool preview) { m_preview = preview; }
    bool IsPreview() const { return m_preview; }
    // The printable paper and the titleblock measure of the chosen printer.
    void SetPaper(const PrintablePaper& paper, CPageArithmetic::TitleBlockMeasure measure) {
        m_pages.SetPaper(paper, std::move(measure));
    }

    // ---- The dialog's handlers -------------------------------------------------------------------------
    // Reads the two options from the profile, disables the sources without an area, then chooses the
    // selected area when there is one, else the view, and fits to the page.
    void OnInitDialog(const kernel::Profile& profile);
    void OnEntireDocument() { OnSingleSource(EntireDocument, m_drawing); }
    void OnView() { OnSingleSource(View, m_view); }
    void OnSelectedArea() { OnSingleSource(SelectedArea, m_selection); }
    void OnPolygons();
    // The Gr# of the polygons chosen in the list, in list order; nothing changes without one.
    void SetChosenPolygons(std::vector<int32_t> grs);
    void OnClip(bool clip);
    void OnFitToPage();
    void OnCustom();
    // The custom-scale fields' texts (ANSI) after an edit.
    void OnScaleTextsChanged(const std::string& paper, const std::string& ground);
    // Written to the profile at once, whatever happens to the dialog afterwards.
    void OnExclude5000(bool on, kernel::Profile& profile);
    void OnForceBW(bool on, kernel::Profile& profile);
    // The regions and texts again (the printer or the titleblock changed).
    void Recompute();

    // ---- What the dialog shows -------------------------------------------------------------------------
    int32_t GetSource() const { return m_source; }
    int32_t GetScaleMode() const { return m_scaleMode; }
    bool IsSourceEnabled(Source source) const { return m_sourceEnabled[source]; }
    bool IsPolygonListEnabled() const { return m_polygonListEnabled; }
    bool IsClipEnabled() const { return m_clipEnabled; }
    bool GetClip() const { return m_clip; }
    bool AreCustomFieldsEnabled() const { return m_customEnabled; }
    bool IsOkEnabled() const { return m_okEnabled; }
    const std::string& GetPaperText() const { return m_pages.GetPaperText(); }
    const std::string& GetGroundText() const { return m_pages.GetGroundText(); }
    const std::string& GetPageCountText() const { return m_pageCountText; }
    const std::string& GetActualScaleText() const { return m_pages.GetActualScaleText(); }
    const std::string& GetPrintAreaText() const { return m_printAreaText; }
    bool GetExclude5000() const { return m_exclude5000; }
    bool GetForceBW() const { return m_forceBW; }

    // ---- What the print reads --------------------------------------------------------------------------
    const CPageArithmetic& GetPages() const { return m_pages; }
    int32_t GetPageCount() const { return m_pages.GetPageCount(); }

  private:
    void OnSingleSource(Source source, const PrintExtent& extent);
    void BuildPolygonRegions();
    void UpdatePrintArea();
    void ApplyCustomScale();

    CPageArithmetic m_pages;
    std::string m_title;
    std::vector<PrintPolygon> m_polygons;
    PrintExtent m_drawing, m_view, m_selection;
    std::vector<int32_t> m_chosen;  // Gr# chosen in the list, in list order
    bool m_preview = false;
    int32_t m_source = View;
    int32_t m_scaleMode = FitToPage;
    bool m_sourceEnabled[4] = {true, true, true, true};
    bool m_polygonListEnabled = false;
    bool m_clipEnabled = false;
    bool m_clip = true;
    bool m_customEnabled = false;
    bool m_okEnabled = true;
    std::string m_pageCountText;
    std::string m_printAreaText;
    bool m_exclude5000 = false;
    bool m_forceBW = false;
};
