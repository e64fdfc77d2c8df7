// The map view's redline commit: a finished shape of the drawing tool becomes an element of the view's
// redline overlay, and the drawing tool measures in the active view's drawing.
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrRecord.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewServices.h"
#include "mapview/CRedlineCommit.h"
#include "mapview/CTrackerEvent.h"
#include "mapview/ConfigurationDevice.h"
#include "shell/CKorvoDoc.h"
#include "shell/CTrackerTool.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

// The record of a failed step, naming the overlay's graphics file.
void PushFailure(CZEB_ErrorId id, VN_Document& overlay, vn_ret rc, int line) {
    theErrorStack.Push(id, overlay.GetGraphicsFile().GetFileName().GetString(), 0, VN_Code(rc), 0,
                       static_cast<uint32_t>(line), ConfigError::kModule);
}

}  // namespace

void CKorvoView::GiveToolDrawingUnits() {
    VN_Document* drawing = GetDrawing();
    if (g_drawTracker == nullptr || drawing == nullptr) return;
    CTrackerSettings settings;
    settings.mask = CTrackerSettings::kScale | CTrackerSettings::kMetric;
    settings.scale = drawing->GetScale();
    settings.metric = m_configuration.Unit != 0 ? 1 : 0;
    g_drawTracker->SetSettings(settings);
}

VN_Document* CKorvoView::EnsureRedlineOverlay(bool& opened) {
    opened = false;
    while (GetRedlineDocument() == nullptr) {
        if (m_overlays.Open(m_configuration.RedlineDocDir.GetString(), false, true) &&
            GetRedlineDocument() != nullptr) {
            opened = true;
            VN_Document& overlay = *GetRedlineDocument();
            ShareRedlineOverlays();
            uint32_t offset = 0;
            if (overlay.NextGr(offset) == vn_ret::Success) {
                Refresh(true);  // what it holds shows
            } else if (VN_Document* drawing = GetDrawing()) {
                // An empty overlay measures and links its records as the drawing does.
                (void)overlay.SetScale(drawing->GetScale());
                (void)overlay.SetDbFormatId(drawing->GetDbFormatId());
            }
            break;
        }
        if (!MapViewServices().AskRetry(this, kNoRedlineOverlayText)) return nullptr;
    }
    return GetRedlineDocument();
}

void CKorvoView::CommitRedline(const CTrackerEvent& event) {
    if (g_drawTracker == nullptr) return;
    CTrackerSettings settings;
    g_drawTracker->GetSettings(&settings);
    if (settings.targetView != this) return;  // the other views of the document only show the element
    const CRedlineShape shape = CRedlineShape::FromEvent(event);
    const TrackerMode mode = g_drawTracker->GetMode();
    CKorvoDoc* document = GetKorvoDoc();
    VN_Document* drawing = GetDrawing();
    if (document == nullptr || drawing == nullptr) return;

    bool opened = false;
    VN_Document* overlay = EnsureRedlineOverlay(opened);
    if (overlay == nullptr) return;  // Cancel drops the shape

    CRedlineWriter& writer = RedlineWriter();
    CMapViewServices& services = MapViewServices();
    ClearErrors();
    VN_GrRecord record(RedlineGraphicType(shape.type));
    if (!writer.Build(shape, settings, mode, drawing->GetScale(), record)) {
        PushFailure(VN_ErrorId::GraphicsFileSave, *overlay, vn_ret::Refused, __LINE__);
        services.ShowErrors(this);
        return;
    }
    vn_ret rc = writer.Add(*overlay, record);
    if (rc != vn_ret::Success) {
        PushFailure(VN_ErrorId::GraphicsFileSave, *overlay, rc, __LINE__);
        services.ShowErrors(this);
        return;
    }
    CBox extent;
    if (record.GetExtents(extent) == vn_ret::Success) {
        rc = writer.Extend(*overlay, extent);
        // The element is in the overlay: it still shows, marks the document and is saved.
        if (rc != vn_ret::Success) {
            PushFailure(VN_ErrorId::AttributeFileSave, *overlay, rc, __LINE__);
            services.ShowErrors(this);
        }
    }
    const auto gr = static_cast<intptr_t>(record.GetGrNumber());
    document->BroadcastToViews(WM_HIGHLIGHT_GR, static_cast<uintptr_t>(-gr),
                               reinterpret_cast<intptr_t>(overlay), nullptr, true);
    document->SetModifiedFlag(true);
    if (!opened) return;
    ClearErrors();
    if (writer.Save(*overlay) == vn_ret::Success && GetErrorCount() == 0) return;
    overlay->SetModified(true);  // what was not saved is still to save
    theErrorStack.Push(kSaveError, overlay->GetBaseName().GetString(), 0, 0, 0, __LINE__,
                       ConfigError::kModule);
    services.ShowErrors(this);
}
