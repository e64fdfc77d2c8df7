// What the View Configuration dialog needs of the document whose map view it edits: the document's map
// views, and the broadcast of an edited configuration to all of them.
#pragma once

#include <vector>

class CConfiguration;
class CKorvoViewInterface;

class CConfigDocumentViews {
  public:
    virtual ~CConfigDocumentViews() = default;
    // The document's map views now, in view order. Pointers stay valid while the dialog runs modally,
    // unless a view closes meanwhile; then it is no longer listed.
    virtual std::vector<CKorvoViewInterface*> GetMapViews() = 0;
    // Sends WM_APPLY_CONFIG with `edited` to every view of the document (CKorvoDoc::BroadcastToViews,
    // sending, no view skipped); each view adopts a copy before this returns.
    virtual void BroadcastApply(const CConfiguration& edited) = 0;
};
