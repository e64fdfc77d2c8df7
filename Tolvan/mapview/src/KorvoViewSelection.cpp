// The map view's selection: the hit test at a click over every shown document, the candidates offered
// one by one in "Verify Select", the "Actions" of a confirmed one, highlights, zooming to items, Select
// All and Copy, and the number messages other windows send.
#include <QMenu>
#include <QTimer>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewServices.h"
#include "mapview/MapViewLog.h"
#include "mapview/MapViewMenus.h"
#include "shell/CKorvoDoc.h"
#include "shell/FrameHooks.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/CCmdUI.h"
#include "ui/CMDIChildWnd.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/RenderRecipe.h"
#include "vn_draw_qt/DevGdiQt.h"

namespace {

constexpr int32_t kHighlightColour = 16;  // the first blink colour
constexpr int32_t kMarkMargin = 15;       // pixels around a confirmed item

// The number in a message's wParam: a negative number switches a highlight off.
int64_t SignedNumber(uintptr_t wParam) {
    // The cast to intptr_t comes first so that the sign survives a 32-bit word: 0xFFFFFFF9 becomes
    // -7 there, where a direct widening would give 4294967289.
    return static_cast<int64_t>(static_cast<intptr_t>(wParam));
}

}  // namespace

// ---- Picking -------------------------------------------------------------------------------------

std::shared_ptr<CConfigScan> CKorvoView::DrawScan() {
    // The scale stays 0 when the lock is not obtained, and RenderScan is still called with it. The
    // highlight methods call this while they already hold a CDeviceLock, so the lock taken here is
    // then a nested one.
    int32_t scale = 0;
    {
        const CDeviceLock lock(*this);
        if (lock) scale = FrameDisplayScale(*this, m_configuration);
    }
    return m_scans.RenderScan(scale);
}

// Converts the click to world coordinates and lets the shown documents collect their hits. Nothing
// is highlighted here: the hits stay in the documents, and SelectNextCandidate fetches them one at
// a time through GetNextHit.
void CKorvoView::SelectAtPoint(CPoint client) {
    CPoint world = client;
    int32_t scale = 0;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        DeviceToWorld(world);
        scale = FrameDisplayScale(*this, m_configuration);
    }
    // Each document collects its own candidates under the selection rules; one failure ends it all.
    const std::shared_ptr<CConfigScan> scan = m_scans.HitTestScan(scale);
    // The local list holds shared pointers, so the items stay alive for as long as the loop runs,
    // whatever happens to the overlay list meanwhile.
    const COverlayList::Items items = m_overlays.GetItems();
    for (const std::shared_ptr<COverlayItem>& item : items) {
        if (!item->IsShown()) continue;
        if (item->GetDocument().HitTest(world.x, world.y, *this, scan.get()) != vn_ret::Success) return;
    }
    // The cursor goes back to the first document before the search for a candidate begins. The
    // message is posted, not sent, so the popup opens after this call has returned.
    FirstOverlay();
    ui::PostMessage(this, WM_SELECT_NEXT);
}

// Offers one candidate per call. The overlay cursor keeps its place between calls, so the next
// call goes on in the same document until GetNextHit refuses, and then moves to the next one.
// Choosing "incorrect" in the menu posts the message that asks for another candidate.
void CKorvoView::SelectNextCandidate() {
    const COverlayList::Items items = m_overlays.GetItems();
    if (items.empty()) return;
    // The list may have become shorter since the cursor was last set; an index past its end starts
    // again at the first document instead of reading outside the list.
    if (m_overlayCursor >= items.size()) FirstOverlay();
    uint32_t gr = 0;
    VN_Document* document = nullptr;
    for (;;) {
        COverlayItem& item = *items[m_overlayCursor];
        // A hidden item took no part in the hit test: what it still holds is not offered.
        if (item.IsShown() && item.GetDocument().GetNextHit(gr) != vn_ret::Refused) {
            document = &item.GetDocument();
            break;
        }
        if (!NextOverlay()) {  // past the last document: the selection ends silently
            qCInfo(lcMapView) << "no candidate";
            return;
        }
    }
    // The previous candidate's highlight goes from the document it was drawn from.
    if (m_currentElement != 1 && m_candidateDocument != nullptr)
        HighlightGrOff(m_currentElement, m_candidateDocument);
    // The old element and document are replaced only now, because the removal of the old highlight
    // above needs both of them. Element 1 stands for no element and record 0 for no record
    // throughout the selection code.
    m_candidateDocument = document;
    m_currentElement = gr;
    qCInfo(lcMapView).noquote() << "candidate Gr#" << gr;
    // The record number is read from the document's current item, not from the hit itself; 0 means
    // that the element has no record to browse or trace.
    m_currentRecord = document->GetCurrentItem().ngrNumber;
    HighlightGrOn(gr, kHighlightColour, document);

    CBox extent;
    if (document->GetGrExtents(gr, extent) != vn_ret::Success) return;
    CPoint centre = extent.Center();
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        WorldToDevice(centre);
    }
    const CPoint click(m_lastClick.x(), m_lastClick.y());
    const QPoint screen = ScreenOf(centre);
    // The menu moves aside when it would cover the candidate. With the click at (200, 100) and the
    // centre at (210, 110) the distance is about 14, below 40, so it opens at (230, 100); with the
    // centre at (240, 100) the distance is exactly 40 and it opens at the click.
    const CPoint at = SelectPopupPosition(click, CPoint(screen.x(), screen.y()));
    if (auto* child = dynamic_cast<ui::CMDIChildWnd*>(Frame()); child != nullptr && !child->isVisible())
        child->show();
    // The menu is built on first use and kept by the view for later candidates.
    if (!m_verifyMenu) m_verifyMenu = MakeVerifySelectMenu();
    const uint32_t command = FrameLink().TrackPopup(*m_verifyMenu, QPoint(at.x, at.y));
    // Zero means that the menu was closed without a choice, which gives up the whole selection and
    // not just this candidate.
    if (command == 0) {
        ClearSelection();
        return;
    }
    // The command runs from the event loop once this method has returned. Passing the view as
    // context drops the call if the view is destroyed first, and the command is captured by value
    // because the local is gone by then.
    QTimer::singleShot(0, this, [this, command] { OnSelectionCommand(command); });
}

// Removes the highlights from the cursor's document and from the candidate's, if that is another
// one, then forgets the candidate and clears the mark rectangle. The documents must be dealt with
// before m_candidateDocument is set to null.
void CKorvoView::ClearSelection() {
    if (VN_Document* document = GetOverlayDocument()) {
        const CDeviceLock lock(*this);
        if (lock) (void)document->HighlightGr(VN_Document::kAllElements, *this, 1, 0, DrawScan().get());
    }
    // The candidate may come from another document than the cursor's.
    if (m_candidateDocument != nullptr && m_candidateDocument != GetOverlayDocument()) {
        const CDeviceLock lock(*this);
        if (lock) (void)m_candidateDocument->HighlightGr(VN_Document::kAllElements, *this, 1, 0);
    }
    // These three values together say that nothing is selected; they are reset even if the device
    // lock could not be obtained.
    m_candidateDocument = nullptr;
    m_currentElement = 1;
    m_currentRecord = 0;
    CRect mark;
    bool cleared = false;
    {
        const CDeviceLock lock(*this);
        if (lock) {
            GetMarkRect(&mark);
            if (!mark.IsRectEmpty()) {
                ClearMarkRect();
                cleared = true;
            }
        }
    }
    FlushDevice();
    // A repaint is requested only if there was a mark to remove; the highlight changes are brought
    // out by the flush alone.
    if (cleared) update();
}

// Puts the mark rectangle around the candidate. The extents of the whole record are preferred;
// those of the single element serve when there is no record or its extents cannot be read. If
// neither is found, the previous mark stays as it was.
void CKorvoView::MarkCurrentItem() {
    VN_Document* document = m_candidateDocument != nullptr ? m_candidateDocument : GetOverlayDocument();
    if (document == nullptr) return;
    CBox extent;
    bool found = m_currentRecord != 0 && document->GetNgrExtents(m_currentRecord, extent) == vn_ret::Success;
    if (!found) found = document->GetGrExtents(m_currentElement, extent) == vn_ret::Success;
    if (!found) return;
    const CDeviceLock lock(*this);
    if (!lock) return;
    CPoint margin(kMarkMargin, kMarkMargin);
    // The margin is given in pixels and converted here, so it looks equally wide at whatever scale
    // the map is shown.
    DeviceToWorldSize(margin);
    (void)extent.Width();
    // The rectangle's top takes the larger world y. If the margin converts to 30 world units both
    // ways, an extent from (100, 200) to (300, 400) gives left 70, top 430, right 330 and bottom
    // 170.
    const CRect mark(extent.x1 - margin.x, extent.y2 + margin.y, extent.x2 + margin.x, extent.y1 - margin.y);
    SetMarkRect(&mark, false);
}

// ---- Highlights ----------------------------------------------------------------------------------

void CKorvoView::HighlightGrOn(uint32_t gr, int32_t colour, VN_Document* document) {
    // Element 1 means that nothing is selected, so callers may pass m_currentElement without
    // testing it first.
    if (gr == 1) return;
    // Without a document the number is looked up in the one at the overlay cursor. The zoom
    // methods differ: they fall back to the view's own drawing.
    if (document == nullptr) document = GetOverlayDocument();
    if (document == nullptr) return;
    // Starting from a failure means that a refused lock also skips the flush below.
    vn_ret rc = vn_ret::Failed;
    {
        const CDeviceLock lock(*this);
        // The third argument chooses between drawing the highlight (0) and removing it (1). The
        // scan returned by DrawScan is a temporary that lives until the end of this statement,
        // which covers the whole call.
        if (lock) rc = document->HighlightGr(gr, *this, 0, static_cast<uint8_t>(colour), DrawScan().get());
    }
    if (rc == vn_ret::Success) FlushDevice();
}

void CKorvoView::HighlightGrOff(uint32_t gr, VN_Document* document) {
    if (gr == 1) return;
    if (document == nullptr) document = GetOverlayDocument();
    if (document == nullptr) return;
    vn_ret rc = vn_ret::Failed;
    {
        const CDeviceLock lock(*this);
        // Removal passes 1 and colour 0, and is given the scan so that the element is drawn again
        // under the same display rules.
        if (lock) rc = document->HighlightGr(gr, *this, 1, 0, DrawScan().get());
    }
    if (rc == vn_ret::Success) FlushDevice();
}

void CKorvoView::HighlightNgrOn(uint32_t ngr, int32_t colour, VN_Document* document) {
    // Records use 0 for "none", where elements use 1.
    if (ngr == 0) return;
    if (document == nullptr) document = GetOverlayDocument();
    if (document == nullptr) return;
    vn_ret rc = vn_ret::Failed;
    {
        const CDeviceLock lock(*this);
        if (lock) rc = document->HighlightNgr(ngr, *this, 0, static_cast<uint8_t>(colour), DrawScan().get());
    }
    if (rc == vn_ret::Success) FlushDevice();
}

void CKorvoView::HighlightNgrOff(uint32_t ngr, VN_Document* document) {
    if (ngr == 0) return;
    if (document == nullptr) document = GetOverlayDocument();
    if (document == nullptr) return;
    vn_ret rc = vn_ret::Failed;
    {
        const CDeviceLock lock(*this);
        if (lock) rc = document->HighlightNgr(ngr, *this, 1, 0, DrawScan().get());
    }
    if (rc == vn_ret::Success) FlushDevice();
}

// ---- Zooming to items ----------------------------------------------------------------------------

bool CKorvoView::DoZoomToGr(uint32_t gr, bool forceFit, VN_Document* document) {
    // A null document means the view's own drawing here, not the document at the overlay cursor.
    if (document == nullptr) document = GetDrawing();
    CBox extent;
    if (document == nullptr || document->GetGrExtents(gr, extent) != vn_ret::Success) {
        // An unknown number is reported to the user, and the current selection is left unchanged.
        MapViewServices().ShowMessage(this, MapViewMenu::kInvalidGrText);
        return false;
    }
    CBox view;
    CPoint centre;
    {
        const CDeviceLock lock(*this);
        if (!lock) return false;
        // The view box is read under the same lock as the conversion of the centre, so both belong
        // to one state of the display. The lock is released before the zoom starts.
        GetViewBox(&view);
        centre = extent.Center();  // normalises
        WorldToDevice(centre);
    }
    // An element that fits is centred at the current scale; a larger one (or a forced fit) is zoomed to.
    if (!forceFit && extent.Width() <= view.Width() && extent.Height() <= view.Height())
        ZoomAtPoint(centre, 1);
    else
        ZoomToExtent(ToFrame(extent));
    // The selection follows only after the zoom, and the record is looked up from the element, so
    // that later commands find a matching pair. An element without a record leaves 0.
    m_currentElement = gr;
    uint32_t ngr = 0;
    m_currentRecord = document->GetGrNgr(gr, ngr) == vn_ret::Success ? ngr : 0;
    return true;
}

// Centres the record at the current scale without comparing its size with the view, so a record
// larger than the view is not fitted into it as DoZoomToGr would do.
bool CKorvoView::DoZoomToNgr(uint32_t ngr, VN_Document* document) {
    if (document == nullptr) document = GetDrawing();
    CBox extent;
    if (document == nullptr || document->GetNgrExtents(ngr, extent) != vn_ret::Success) {
        MapViewServices().ShowMessage(this, MapViewMenu::kInvalidNgrText);
        return false;
    }
    CPoint centre = extent.Center();
    {
        const CDeviceLock lock(*this);
        if (!lock) return false;
        WorldToDevice(centre);
    }
    // The point is in device coordinates, which is why the centre was converted above; the factor
    // 1 keeps the scale.
    ZoomAtPoint(centre, 1);
    m_currentRecord = ngr;
    uint32_t gr = 1;
    // The record's first element stands for it in the commands that need an element; 1 is stored
    // if there is none.
    m_currentElement = document->GetNgrFirstGr(ngr, gr) == vn_ret::Success ? gr : 1;
    return true;
}

// ---- Actions -------------------------------------------------------------------------------------

void CKorvoView::ShowConnects(uint32_t ngr, VN_Document* document) {
    if (document == nullptr) document = GetOverlayDocument();
    if (document == nullptr) return;
    const CWaitCursor wait;
    vn_ret rc = vn_ret::Failed;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        // Old errors are cleared first, so the count tested below concerns this operation alone.
        ClearErrors();
        Flush(nullptr, true, false);
        rc = document->ShowConnects(ngr, *this, DrawScan().get());
    }
    // The error dialog opens once the lock is released.
    if (rc == vn_ret::Success) {
        update();
    } else if (GetErrorCount() > 0) {
        MapViewServices().ShowErrors(this);
    }
}

// Switches off the level or the feature code of the document's current item. The gr argument
// serves only to remove the highlight; the layer itself is read from GetCurrentItem.
void CKorvoView::HideLayer(uint32_t gr, bool level, VN_Document* document) {
    if (document == nullptr)
        document = m_candidateDocument != nullptr ? m_candidateDocument : GetOverlayDocument();
    if (document == nullptr) return;
    // The highlight is removed while the layer is still shown, before the change of configuration
    // redraws the map without it.
    HighlightGrOff(gr, document);
    // The layer sets belong to the view's configuration: an overlay's level hides the drawing's too.
    const VN_CurrentItem& current = document->GetCurrentItem();
    // The change is made on a copy and handed to ApplyConfiguration, with flags that name what
    // changed, instead of being written into m_configuration directly.
    CConfiguration edited = m_configuration;
    if (level)
        edited.LevelLayers.SetOff(static_cast<int16_t>(current.level));
    else
        edited.FcodeLayers.SetOff(static_cast<int16_t>(current.fcode));
    ApplyConfiguration(CHANGE_REDRAW | CHANGE_LAYERS, &edited);
}

// Gathers what MapViewCommandUpdate needs, so that the rules themselves can work without a view.
// It is a snapshot: after a change of the mark or the selection it has to be taken again.
CMapCommandState CKorvoView::CommandState() {
    CMapCommandState state;
    state.currentElement = m_currentElement;
    state.currentRecord = m_currentRecord;
    state.databaseFormat = GetDbFormat() != nullptr;
    VN_Document* redline = GetRedlineDocument();
    // The candidate's own document counts if there is one, since the overlay cursor may stand on a
    // different document.
    state.redlineAtCursor =
        redline != nullptr &&
        (m_candidateDocument != nullptr ? m_candidateDocument : GetOverlayDocument()) == redline;
    CRect mark;
    {
        const CDeviceLock lock(*this);
        if (lock) GetMarkRect(&mark);
    }
    state.markEmpty = mark.IsRectEmpty();
    state.canPrevious = m_history.CanPrevious();
    state.canNext = m_history.CanNext();
    state.mode = FrameLink().GetMode();
    return state;
}

void CKorvoView::OnSelectionCommand(uint32_t id) {
    using namespace MapViewCommand;
    // The rule is checked again at execution, because a command can arrive some time after its
    // menu entry was enabled. A command without a rule passes on to the switch.
    const std::optional<CCommandUpdate> rule = MapViewCommandUpdate(id, CommandState());
    if (rule && !rule->enabled) return;
    switch (id) {
        // The mark is drawn in whatever mode the frame is in; what follows depends on the mode.
        // External selection reports the record and the element to the document, item selection
        // opens the actions menu, and other modes stop at the mark.
        case kCorrect: {
            MarkCurrentItem();
            const InteractionMode mode = FrameLink().GetMode();
            if (mode == InteractionMode::ExternalSelect) {
                if (CKorvoDoc* document = GetKorvoDoc())
                    document->NotifyExternalSelection(static_cast<int32_t>(m_currentRecord),
                                                      static_cast<int32_t>(m_currentElement));
                return;
            }
            if (mode != InteractionMode::SelectItem) return;
            HighlightGrOn(m_currentElement, kHighlightColour, m_candidateDocument);
            if (!m_actionsMenu) m_actionsMenu = MakeActionsMenu();
            // The state is taken after MarkCurrentItem, because the Copy command depends on a mark
            // that is not empty.
            const CMapCommandState state = CommandState();
            // findChildren searches recursively, so the entries of the submenu are reached too.
            // The submenu's own action carries no command number, has no rule and is left as it
            // is.
            for (QAction* action : m_actionsMenu->findChildren<QAction*>())
                if (const auto enabled = MapViewCommandUpdate(action->data().toUInt(), state))
                    action->setEnabled(enabled->enabled);
            const uint32_t command = FrameLink().TrackPopup(*m_actionsMenu, m_lastClick);
            if (command == 0) {
                ClearSelection();
                return;
            }
            // The frame gets the first chance to handle the command; if it declines, the command
            // comes back to this method. As above, the call is deferred until the menu's caller
            // has returned.
            QTimer::singleShot(0, this, [this, command] {
                if (!FrameLink().ExecuteCommand(command)) OnSelectionCommand(command);
            });
            return;
        }
        // Setting the element to 1 before the next search keeps SelectNextCandidate from removing
        // the same highlight a second time.
        case kIncorrect:
            HighlightGrOff(m_currentElement, m_candidateDocument);
            m_currentElement = 1;
            ui::PostMessage(this, WM_SELECT_NEXT);
            return;
        case kBrowse:
            if (CBrowseBarInterface* bar = FrameLink().GetBrowseBar())
                bar->BrowseNgr(GetKorvoDoc(), m_currentRecord, GetViewName());
            return;
        case kAttribute:
            if (CBrowseBarInterface* bar = FrameLink().GetBrowseBar())
                bar->BrowseGr(GetKorvoDoc(), m_currentElement, GetViewName());
            return;
        case kShowConnects:
            ShowConnects(m_currentRecord, m_candidateDocument);
            m_currentElement = 1;
            return;
        case kHideLevel:
        case kHideFcode:
            HideLayer(m_currentElement, id == kHideLevel, m_candidateDocument);
            return;
        // The rule for this command requires the candidate to come from the redline, so the
        // element number is valid in the document it is deleted from.
        case kDelete:
            if (VN_Document* redline = GetRedlineDocument()) (void)redline->DeleteGr(m_currentElement);
            Refresh(true);
            return;
        // The record goes before the element when both are known; with neither, the user is asked
        // to select an item.
        case kZoomCurrentItem:
            if (m_currentRecord != 0)
                DoZoomToNgr(m_currentRecord, nullptr);
            else if (m_currentElement != 1)
                DoZoomToGr(m_currentElement, false, nullptr);
            else
                MapViewServices().ShowMessage(this, MapViewMenu::kSelectAnItemText);
            return;
        case kSelectAll: {
            {
                const CDeviceLock lock(*this);
                if (lock) SetMarkRect(nullptr, true);
            }
            update();
            return;
        }
        case kCopy: {
            // The view receives a pointer to this object, so it is static and outlives the call.
            static CQtClipboard clipboard;
            // The copy holds no highlight colour: the item is drawn plainly first, then highlighted again.
            HighlightGrOff(m_currentElement, m_candidateDocument);
            {
                const CDeviceLock lock(*this);
                if (!lock) return;
                SetClipboard(&clipboard);
                (void)CopyMarkToClipboard();
            }
            HighlightGrOn(m_currentElement, kHighlightColour, m_candidateDocument);
            return;
        }
        default:
            return;
    }
}

// Connects each selection command with its handler and with the rule that enables it. Both sides
// use MapViewCommandUpdate, so an entry shown as disabled is refused by the handler as well.
void CKorvoView::RegisterSelectionCommands() {
    using namespace MapViewCommand;
    for (const uint32_t id : {kCorrect, kIncorrect, kBrowse, kAttribute, kShowConnects, kHideLevel,
                              kHideFcode, kDelete, kZoomCurrentItem, kSelectAll, kCopy}) {
        OnCommand(id, [this](uint32_t command) { OnSelectionCommand(command); });
        CCmdTarget::OnUpdate(id, [this](ui::CCmdUI& cmdUI) {
            if (const std::optional<CCommandUpdate> update =
                    MapViewCommandUpdate(cmdUI.GetId(), CommandState()))
                cmdUI.Enable(update->enabled);
        });
    }
}

// Handles the number messages, which carry a number in wParam and an optional document pointer in
// lParam. An empty result tells the caller that the message was not one of these.
std::optional<intptr_t> CKorvoView::OnSelectionMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A null document: the view's own drawing for the number messages.
    VN_Document* document = lParam != 0 ? reinterpret_cast<VN_Document*>(lParam) : GetDrawing();
    // The sign chooses the action and the magnitude the item: -57 in a highlight message removes
    // the highlight of item 57, and 57 draws it. The zoom and browse messages use the magnitude
    // alone.
    const int64_t number = SignedNumber(wParam);
    const auto magnitude = static_cast<uint32_t>(number < 0 ? -number : number);
    switch (message) {
        case WM_HIGHLIGHT_GR:
            number >= 0 ? HighlightGrOn(magnitude, kHighlightColour, document)
                        : HighlightGrOff(magnitude, document);
            return 1;
        case WM_HIGHLIGHT_NGR:
            number >= 0 ? HighlightNgrOn(magnitude, kHighlightColour, document)
                        : HighlightNgrOff(magnitude, document);
            return 1;
        case WM_ZOOM_TO_GR:
            DoZoomToGr(magnitude, false, document);
            return 1;
        case WM_ZOOM_FIT_GR:
            DoZoomToGr(magnitude, true, document);
            return 1;
        case WM_ZOOM_TO_NGR:
            DoZoomToNgr(magnitude, document);
            return 1;
        case WM_BROWSE_GR:
            if (CBrowseBarInterface* bar = FrameLink().GetBrowseBar())
                bar->BrowseGr(GetKorvoDoc(), magnitude, GetViewName());
            return 1;
        case WM_BROWSE_NGR:
            if (CBrowseBarInterface* bar = FrameLink().GetBrowseBar())
                bar->BrowseNgr(GetKorvoDoc(), magnitude, GetViewName());
            return 1;
        default:
            return std::nullopt;
    }
}
