// The map view's find, polygon and overlay commands: the Find dialog's requests, the stop of a search,
// Zoom to Polygon, File / Open Overlay, Save Redline Overlay and the Overlay Manager.
#include <QDockWidget>
#include <QMainWindow>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewServices.h"
#include "mapview/COverlayManagerDlg.h"
#include "mapview/ConfigurationDevice.h"
#include "mapview/findgoto/CMapViewFindGotoHost.h"
#include "shell/FrameHooks.h"
#include "shell/FrameIds.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/CCmdUI.h"

namespace {

// Serves the Find dialog, the polygon list and the overlay commands. A find request for a single
// record highlights and zooms at once, while other searches are queued on the view's thread with a
// scan that is kept in m_findScan for progress queries. Polygons are listed and looked up by the
// same display name, so a name from the list can be passed back to zoom to it. The overlay
// commands work on m_overlays and the redline document, and RegisterFindCommands ties them to
// their menu ids.
constexpr uint32_t kNoPolygonsText = 33582;       // "No polygons defined!"
constexpr uint32_t kNoPolygonsIndexText = 33583;  // "Unable to retrieve polygons."
constexpr uint32_t kBuildIndexText = 33587;       // "Build polygon index?"
constexpr uint32_t kIndexFailedText = 33590;      // "Unable to index polygons. ..."
constexpr int kGotoTab = 1;
constexpr int32_t kHighlightColour = 16;  // the first blink colour

// The main frame's Find / Goto bar shown at its Goto tab, where the user picks a polygon.
void ShowGotoTab(QWidget* view) {
    auto* frame = qobject_cast<QMainWindow*>(view->window());
    // The dock is found by its object name, which is the bar's id written as decimal text.
    QDockWidget* dock =
        frame != nullptr ? frame->findChild<QDockWidget*>(QString::number(kFindGotoBarId)) : nullptr;
    if (dock == nullptr) return;
    dock->show();
    if (auto* bar = dynamic_cast<CFindGotoBarInterface*>(dock->widget())) bar->SelectTab(kGotoTab);
}

}  // namespace

// ---- Find -------------------------------------------------------------------------------------------

int32_t CKorvoView::ExecuteFind(const CFindRequest& request, VN_Document* document) {
    // A null document stands for the view's drawing.
    VN_Document* target = document != nullptr ? document : GetDrawing();
    // The two select flags are tested in turn, so with both set this one wins. The highlight is
    // switched on before the zoom and stays on if the zoom fails.
    if (VN_Has(request.flags, CFindRequest::kSelectGr)) {
        HighlightGrOn(request.recordNumber, kHighlightColour, target);
        return DoZoomToGr(request.recordNumber, false, target) ? 1 : 0;
    }
    if (VN_Has(request.flags, CFindRequest::kSelectNgr)) {
        HighlightNgrOn(request.recordNumber, kHighlightColour, target);
        return DoZoomToNgr(request.recordNumber, target) ? 1 : 0;
    }
    COverlayItem* item = m_overlays.Find(target);
    // Only a document held by the overlays can be searched, and not before a configuration has
    // been applied.
    if (item == nullptr || !m_ready) return 0;
    m_thread->FlushRequests(&item->GetRenderDocument());
    const std::shared_ptr<const CConfiguration>& snapshot = m_scans.GetSnapshot();
    CRecordTypeSet ignored(request.recordTypes.begin(), request.recordTypes.end());
    auto scan = std::make_shared<CConfigScan>(
        snapshot, CConfigScanSwitches::Find(GetCurrentScale(), std::move(ignored)));
    // Stored before the local pointer is moved into the request below, which leaves it empty.
    m_findScan = scan;
    // This pointer addresses the format but shares ownership of the whole snapshot, so the format
    // stays alive while the search holds it, even if the view takes a new configuration meanwhile.
    const std::shared_ptr<const VN_DbFormat> format(snapshot, &snapshot->DbFormat);
    // 1 means that the search was accepted, not that anything was found.
    return m_thread->RequestFind(&item->GetRenderDocument(), std::move(scan), format, request) ? 1 : 0;
}

void CKorvoView::ShowFindOutcome(uint32_t stringId) {
    MapViewServices().ShowMessage(this, stringId);
}

void CKorvoView::OnFindReset() {
    m_thread->StopFind();  // this view's search only: another view's goes on
}

// The scan is not dropped when its search ends, so m_findScan alone does not prove that one is
// running.
std::optional<int32_t> CKorvoView::GetFindProgress() const {
    // A search runs while the thread is busy with no render waiting or running.
    if (!m_findScan || !m_thread->IsBusy() || m_thread->HasPendingRenders()) return std::nullopt;
    return static_cast<int32_t>(m_findScan->GetProgress());
}

// ---- Polygons ---------------------------------------------------------------------------------------

bool CKorvoView::GetPolygonNames(std::vector<std::string>& names) {
    // Emptied first, so a failed call leaves an empty list rather than old names.
    names.clear();
    VN_Document* drawing = GetCoreDocument();
    std::vector<VN_Field> polygons;
    if (drawing == nullptr || drawing->GetPolygons(polygons) != vn_ret::Success) return false;
    for (const VN_Field& polygon : polygons)
        names.push_back(PolygonDisplayName(polygon, *drawing));
    return true;
}

// A name zooms to that polygon without any dialog. An empty name is the menu command: it may offer
// to build the index, then leads the user to the Goto tab.
int32_t CKorvoView::ZoomToPolygon(const std::string& name) {
    VN_Document* drawing = GetCoreDocument();
    if (drawing == nullptr) return 0;
    std::vector<VN_Field> polygons;
    vn_ret rc = drawing->GetPolygons(polygons);
    if (!name.empty()) {
        if (rc != vn_ret::Success) return 0;
        for (const VN_Field& polygon : polygons) {
            // With duplicate names the first match in index order is taken.
            if (PolygonDisplayName(polygon, *drawing) != name) continue;  // the letter case counts
            ui::SendMessage(this, WM_ZOOM_FIT_GR, polygon.GetIndex(), 0);
            return 1;
        }
        return 0;
    }
    CMapViewServices& services = MapViewServices();
    // The offer to build is made for NothingFound alone; other failures go straight to the check
    // below.
    if (rc == vn_ret::NothingFound) {
        services.ShowMessage(this, kNoPolygonsText);
        if (!services.AskYesNo(this, kBuildIndexText)) return 0;
        {
            // The scope ends the wait cursor before a message can appear.
            const CWaitCursor wait;
            rc = drawing->BuildPolygonIndex();
        }
        if (rc != vn_ret::Success) {
            services.ShowMessage(this, kIndexFailedText);
            return 0;
        }
        // Read again after the build. If the new index still yields nothing, rc is NothingFound
        // once more and the retrieval message is shown.
        rc = drawing->GetPolygons(polygons);
    }
    if (rc != vn_ret::Success) {
        services.ShowMessage(this, kNoPolygonsIndexText);
        return 0;
    }
    ShowGotoTab(this);
    return 1;
}

// ---- Overlay commands -------------------------------------------------------------------------------

void CKorvoView::OnOpenOverlay() {
    // When nothing is opened, neither the sharing nor the redraw is needed.
    if (!m_overlays.Open(m_configuration.RedlineDocDir.GetString(), true, false)) return;
    ShareRedlineOverlays();
    Refresh(true);
}

bool CKorvoView::SaveRedlineOverlayCommand() {
    VN_Document* redline = GetRedlineDocument();
    if (redline == nullptr) return false;
    // Old errors would otherwise make the error count below reject a good save.
    ClearErrors();
    // A save that fails is shown, and the overlay stays modified for a later save.
    if (redline->Save(nullptr) == vn_ret::Success && GetErrorCount() == 0) return true;
    theErrorStack.Push(kSaveError, redline->GetBaseName().GetString(), 0, 0, 0, __LINE__,
                       ConfigError::kModule);
    // The answer is ignored here, while ApplyConfiguration closes the frame on it.
    MapViewServices().ShowErrors(this);
    return false;
}

void CKorvoView::RunOverlayManager() {
    // Set before each run, so the manager follows the folder of the current configuration.
    m_overlays.SetOverlayFolder(m_configuration.RedlineDocDir.GetString());
    // Declared before the dialog that refers to it, so it is destroyed after it; exec returns only
    // when the dialog closes.
    CApplicationOverlayViews views(*this);
    COverlayManagerDlg dialog(m_overlays, views, this);
    dialog.exec();
}

void CKorvoView::RegisterFindCommands() {
    OnCommand(ID_OVERLAY_MANAGER, [this](uint32_t) { RunOverlayManager(); });
    OnCommand(ID_OPEN_OVERLAY, [this](uint32_t) { OnOpenOverlay(); });
    OnCommand(ID_SAVE_OVERLAY, [this](uint32_t) { SaveRedlineOverlayCommand(); });
    CCmdTarget::OnUpdate(ID_SAVE_OVERLAY,
                         [this](ui::CCmdUI& cmdUI) { cmdUI.Enable(GetRedlineDocument() != nullptr); });
    // The empty name selects the branch that works with messages and the Goto tab.
    OnCommand(ID_ZOOM_POLYGON, [this](uint32_t) { ZoomToPolygon({}); });
}
