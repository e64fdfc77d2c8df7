// The Find / Goto bar's view of the running application: the active map view (GetActiveKorvoView) as
// the Find and Goto dialogs use it, and the rule by which a polygon's name shows.
#pragma once

#include <memory>

#include "mapview/findgoto/CFindGotoView.h"

class CKorvoView;
class VN_Field;
class VN_Document;

// A polygon's name as the Goto dialog lists it and ZoomToPolygon compares it: the field formatted as
// text, through the records' code page into ANSI.
std::string PolygonDisplayName(const VN_Field& polygon, VN_Document& drawing);

// CFindGotoView over one map view.
class CKorvoFindGotoView final : public CFindGotoView {
  public:
    explicit CKorvoFindGotoView(CKorvoView& view) : m_view(&view) {}
    void SetView(CKorvoView& view) { m_view = &view; }

    intptr_t SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnUndoPoint() override;
    const VN_DbFormat* GetDbFormat() const override;
    int32_t ZoomToPoint(int32_t x, int32_t y) override;
    int32_t ZoomToPolygon(const std::string& name) override;
    // The number in the view's own drawing; 0 after "Invalid Ngr#" / "Invalid Gr#".
    int32_t ZoomToNgr(int32_t ngr) override;
    int32_t ZoomToGr(int32_t gr) override;
    bool GetPolygonNames(std::vector<std::string>& names) override;

  private:
    CKorvoView* m_view;
};

// The active map view of the main frame's active child window, or null.
class CMapViewFindGotoHost final : public CFindGotoHost {
  public:
    CFindGotoView* GetActiveView() override;

  private:
    std::unique_ptr<CKorvoFindGotoView> m_view;  // pointed at the active view at each call
};
