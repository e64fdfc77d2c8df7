// The views of a CKorvoDoc as the View Configuration dialog reaches them: its map views, and the
// WM_APPLY_CONFIG broadcast to every view.
#pragma once

#include "shell/configdlg/CConfigDocumentViews.h"

class CKorvoDoc;

class CKorvoDocViews final : public CConfigDocumentViews {
  public:
    // `document` outlives this object.
    explicit CKorvoDocViews(CKorvoDoc& document) : m_document(document) {}

    // The document's views that are map views, in view order.
    std::vector<CKorvoViewInterface*> GetMapViews() override;
    // CKorvoDoc::BroadcastToViews of WM_APPLY_CONFIG (wParam `edited`), sending, no view skipped.
    void BroadcastApply(const CConfiguration& edited) override;

  private:
    CKorvoDoc& m_document;
};
