// CKorvoView: the map view: an MDI window that shows one drawing with its redline overlays, drawn in the
// background by its own render thread under its own configuration. This header holds the view object,
// its first update, its render requests, activation, progress, the overlay plumbing and its close; the
// configuration it chooses and applies (KorvoViewConfig.cpp), its overlay commands
// (KorvoViewOverlays.cpp), its query commands (KorvoViewQueries.cpp), zooming, panning and the scroll
// bars (KorvoViewNavigation.cpp), mouse and keyboard input (KorvoViewInput.cpp), the digitising tool's
// events (KorvoViewEvents.cpp), its redline commits (KorvoViewRedline.cpp) and selection
// (KorvoViewSelection.cpp).
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/CConfiguration.h"
#include "mapview/CMapViewFrame.h"
#include "mapview/COverlayList.h"
#include "mapview/CScrollModel.h"
#include "mapview/CUnshownArea.h"
#include "mapview/CViewScans.h"
#include "mapview/CZoomHistory.h"
#include "mapview/MapViewCommands.h"
#include "mapview/MapViewInput.h"
#include "query/CQueryRunView.h"
#include "shell/CKorvoPrintDialog.h"
#include "shell/FrameIds.h"
#include "ui/CView.h"
#include "vn_draw/CView_RenderThread.h"
#include "vn_draw_view/CView_DevGDI.h"

class CKorvoDoc;
class CMapPrintJob;
class CKorvoView;
class CMapViewWindow;
struct CTrackerEvent;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
namespace ui {
class CDocTemplate;
}

// The attributes of the redline attribute bar that a view's configuration may hide.
inline constexpr uint32_t kAttributeSymbol = 0x01;
inline constexpr uint32_t kAttributeStyle = 0x02;
inline constexpr uint32_t kAttributeFont = 0x04;
inline constexpr uint32_t kAttributeColor = 0x08;
inline constexpr uint32_t kAttributeWeight = 0x40;

// The attributes that do not show: the style without line styles, the weight without wide lines, the
// colour under a fixed colour set; in the measure modes all but the size (labels have fixed ones).
uint32_t AttributeBarHiddenMask(const CConfiguration& configuration, InteractionMode mode);

// The window the child frame holds: the view (the device) with its scroll bars beside it, so the device
// rectangle is the client area. Messages sent or posted to it are the view's.
class CMapViewWindow : public ui::CMessageReceiver<QWidget> {
  public:
    explicit CMapViewWindow(QWidget* parent);
    // The view closes (its render thread ends) while the window and the document are still whole.
    ~CMapViewWindow() override;

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QScrollBar* VerticalBar() const { return m_vertical; }

  private:
    friend class CKorvoView;
    void Attach(CKorvoView* view);

    CKorvoView* m_view = nullptr;  // a child of this window
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
};

// Threads: the view lives on the user-interface thread; its render thread draws into its device and
// reaches it only through CKorvoViewInterface. Every use of the device here takes the device lock for
// a short step; the lock is never held across a wait for the render thread (CancelRendering, the close)
// nor across a dialog.
class CKorvoView : public CView_DevGDI, public ui::CView, public COverlayView, public CQueryRunView {
    Q_OBJECT

  public:
    static constexpr uint32_t kUnableToLoadText = 33643;     // "Tolvan was unable to load the ..."
    static constexpr uint32_t kIndexReadOnlyText = 33591;    // "Index (.idx/.dbi) file is read-only. ..."
    static constexpr uint32_t kWarningCaption = 33640;       // "Warning"
    static constexpr uint32_t kRedlineModifiedText = 33636;  // "Redline overlay has been modified. ..."
    static constexpr uint32_t kTotalLengthFormat = 33626;
    static constexpr uint32_t kTotalAreaFormat = 33627;
    static constexpr CZEB_ErrorId kSaveError{22};  // "Error saving document %s"
    // OnUpdate's hint: the view named by the hint object offers to save its redline overlay.
    static constexpr intptr_t kHintSaveRedline = 1;
    // The settings commands (View / Settings), each opening the configuration dialog at a tab.
    static constexpr uint32_t kFirstSettingsCommand = 33691;
    static constexpr uint32_t kLastSettingsCommand = 33707;

    // Made by the document template: the view in a window of its own (hidden until the first update has
    // a configuration) inside `frame`. Its render thread starts here; a thread that cannot start makes
    // the first update close the frame.
    CKorvoView(CKorvoDoc& document, QWidget* frame);
    ~CKorvoView() override;

    // ---- Framework ---------------------------------------------------------------------------------
    // The first update: the overlay list, the configuration (copied from the document's first view, or
    // chosen), the drawing's extent and stored view, the index working copy, and the first render.
    void OnInitialUpdate() override;
    // Hint 1 naming this view: offer to save the modified redline overlay; everything else is ignored.
    void OnUpdate(ui::CView* sender, intptr_t hint, void* hintObject) override;
    // WM_GET_PROGRESS, WM_ATTACH_OVERLAY, WM_APPLY_CONFIG, WM_RENDER_QUIT; the others go to the base.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // ---- CKorvoViewInterface, COverlayView and CQueryRunView ------------------------------------
    QWidget* GetViewWidget() override { return this; }
    std::string GetDocumentTitle() const override;
    std::string GetViewName() const override { return m_name; }
    // WM_APPLY_CONFIG: ApplyConfiguration with the mask worked out from the differences.
    void ApplyConfiguration(const CConfiguration& edited) override { ApplyConfiguration(0, &edited); }
    void OfferRedlineSave() override;
    QWidget* GetDialogParent() override { return this; }

    // ---- Rendering ---------------------------------------------------------------------------------
    // Paints the background of `client` (device pixels) and asks the render thread for every shown
    // document of the overlay list; `cancelFirst` drops what it was doing first.
    void RenderDocuments(const CRect& client, bool cancelFirst);
    // Everything drawn again (nothing before the first application of a configuration).
    void Refresh(bool cancelFirst);
    // Drops the queued renders of every shown document and stops the running one.
    void CancelRendering();
    // The batches the render thread left are drawn into the image and the window repainted.
    void FlushDevice();
    // The batches the render thread left are drawn into the image and only what renders changed that
    // the window has not shown yet is repainted.
    void ShowRendered();
    // What renders changed, or are still to change, that the window has not shown yet.
    const CUnshownArea& GetUnshownArea() const { return m_unshown; }
    // Closes the child frame later, from the event loop.
    void CloseFrame();
    // ExtentsChanged, after every zoom, pan and resize.
    void FireExtentsChanged() { emit ExtentsChanged(); }
    // The display scale the view's filters test, from its configuration and its device.
    int32_t GetCurrentScale();
    // True while a render request of the view waits or runs.
    bool IsRenderPending() const { return m_thread->HasPendingRenders(); }
    // Render requests made since the view was built (each document of each request counts once), and
    // the device rectangle of the latest.
    uint64_t GetRenderRequestCount() const { return m_renderRequests; }
    CRect GetLastRenderRect() const { return m_lastRenderRect; }
    CView_RenderThread& GetRenderThread() { return *m_thread; }

    // ---- Configuration (KorvoViewConfig.cpp) -------------------------------------------------------
    // Chooses and reads the configuration; false when the user cancelled or it cannot be read.
    bool LoadConfiguration();
    // Adopts `configuration` (null: keeps its own; mask 0: the mask of what differs) and reloads what
    // the mask names; the error dialog of a support file that did not load, Cancel closing the view.
    void ApplyConfiguration(ConfigChangeMask mask, const CConfiguration* configuration);
    // Hands the redline attribute bar this view's device and the attributes that do not show.
    void UpdateAttributeBar(bool deactivating, bool force);
    const CConfiguration& GetConfiguration() const override { return m_configuration; }
    // The configuration's records database format when it is loaded, else null.
    const VN_DbFormat* GetDbFormat() const override;
    bool IsReady() const { return m_ready; }

    // ---- Overlays (KorvoViewOverlays.cpp) ----------------------------------------------------------
    COverlayList& GetOverlayList() { return m_overlays; }
    VN_Document* GetDrawing() const { return m_overlays.GetDrawing(); }
    VN_Document* GetCoreDocument() const override { return m_overlays.GetDrawing(); }
    VN_Document* GetRedlineDocument() const { return m_overlays.GetRedlineDocument(); }
    CKorvoDoc* GetKorvoDoc() const override;
    void FirstOverlay() { m_overlayCursor = 0; }
    // Advances the cursor: true, or false (back at the first item) past the last item.
    bool NextOverlay();
    // The document at the cursor (the first item's when the cursor stands at the end).
    VN_Document* GetOverlayDocument();
    // Every view of every document shares the redline overlay of the document's first view that has one.
    void ShareRedlineOverlays();
    // The document templates of the view's application (only its own template when it has no
    // application), whose documents hold every map view.
    std::vector<ui::CDocTemplate*> GetApplicationTemplates() const;
    // WM_ATTACH_OVERLAY: no item shares redlines; lParam 1 adds the item, else removes it.
    void OnAttachOverlay(COverlayItem* item, bool add);
    // Asks (unless `noPrompt`) and saves a modified redline overlay; a failed save is shown.
    void SaveRedlineOverlay(bool noPrompt);

    // ---- Queries (KorvoViewQueries.cpp) ------------------------------------------------------------
    // A query run dialog for this view (CQueryDialog::Execute): the query file it loads, or nothing when
    // the file dialog was cancelled or the view has no records format or drawing. The view may be gone
    // when this returns.
    std::optional<std::string> StartQuery(bool askForFile, const std::string& path);
    // Tools / Execute Query (32818): a query chosen in "QueryDocDir", which joins the recent queries.
    void OnExecuteQuery();
    // Tools / Recent Queries (32934 to 32938): an entry that fails to start leaves the list, one that
    // starts moves to its top.
    void OnRecentQuery(size_t index);
    // ---- Find, polygons and overlay commands (KorvoViewFind.cpp) ------------------------------------
    // WM_FIND_REQUEST for `document` (null: the own drawing): by Gr# or Ngr# the element or record is
    // highlighted and zoomed to; a text search drops the document's renders and is posted to the
    // render thread with a scan of its own, at the current scale, leaving out the request's record types.
    int32_t ExecuteFind(const CFindRequest& request, VN_Document* document);
    // WM_FIND_RESET: stops this view's running search.
    void OnFindReset();
    // The progress of the running search in percent; nothing while no search runs.
    std::optional<int32_t> GetFindProgress() const;
    // To the drawing's polygon of that exact name (1), 0 for none; without a name, the Goto tab of the
    // Find / Goto bar where the user picks one, after offering to build a missing polygon index.
    int32_t ZoomToPolygon(const std::string& name);
    // The names of the drawing's polygons as the Goto dialog lists them; false when it has none to give.
    bool GetPolygonNames(std::vector<std::string>& names);
    // File / Open Overlay (32926): an overlay opened from the configuration's "RedlineDocDir".
    void OnOpenOverlay();
    // File / Save Redline Overlay (32924): false, after showing the error stack, when the save failed.
    bool SaveRedlineOverlayCommand();
    // File / Overlay Manager (32928, Ctrl+M): the dialog, modal, on this view's overlay list with the
    // configuration's "RedlineDocDir" as the overlay folder.
    void RunOverlayManager();

    // ---- Redlining (KorvoViewRedline.cpp) ----------------------------------------------------------
    static constexpr uint32_t kNoRedlineOverlayText = 33642;  // "Unable to commit.  No overlay file ..."
    // A finished line, symbol or text of the drawing tool (event types 15, 17, 18) becomes an element of
    // the redline overlay, in the tool's target view only: an overlay is asked for when the view has
    // none (Retry or Cancel when none comes), the element is added and shown in every view, the
    // document is marked modified and an overlay this commit opened is saved at once. Each failure is
    // shown. Runs without the device lock; the event is copied first.
    void CommitRedline(const CTrackerEvent& event);
    // The drawing tool measures in this view's drawing: its scale and the configuration's unit.
    void GiveToolDrawingUnits();

    // ---- Printing (KorvoViewPrint.cpp) -----------------------------------------------------------
    // File / Print (57607), the direct print (57608) and File / Print Preview (57609): what to print is
    // asked when the browse or report list shows; the print dialog, filled from the view, then a
    // print job over copies of the view's device and configuration, its queued renders cancelled
    // first. A pending dialog (handed back by the preview's Print) prints without asking; the direct
    // print takes the dialog's opening choices without showing it. True when the pages were printed.
    bool OnFilePrint(uint32_t command);
    // A print dialog filled from the view: scale, units, title, drawing, view and marked areas and the
    // drawing's polygons. Null when the device cannot be locked.
    std::unique_ptr<CKorvoPrintDialog> PreparePrintDialog(bool preview);
    void SetPendingPrintDialog(std::unique_ptr<CKorvoPrintDialog> dialog) {
        m_pendingPrint = std::move(dialog);
    }

    // ---- Navigation (KorvoViewNavigation.cpp) ------------------------------------------------------
    // Factor 2 zooms in, -2 out, 1 only centres the view on the device point; queued renders are
    // cancelled first and the whole view is drawn again.
    void ZoomAtPoint(CPoint devicePoint, int32_t factor);
    // Zooms to the world rectangle (frame order) and draws the whole view again.
    void ZoomToExtent(const CFrameRect& rect);
    // Codes 0-7 step as the scroll bars do; code 8 makes the world `point` the view's left and top. The
    // image moves and only the strip it uncovers is drawn; queued renders stay.
    void Pan(int32_t code, CPoint point);
    // The drawing's extent; false when the drawing has none.
    bool ZoomFit();
    // Centres the view on the world point at the current scale.
    bool ZoomToPoint(int32_t x, int32_t y);
    // The scroll bars from the view and the drawing extent; the view reached joins the zoom history.
    void UpdateScrollBars();
    // The scale pane's text from the view's display scale.
    void UpdateScaleText();
    CZoomHistory& GetZoomHistory() { return m_history; }
    const CScrollModel& GetScrollModel() const { return m_scroll; }
    const std::string& GetScaleText() const { return m_scaleText; }

    // ---- Input (KorvoViewInput.cpp) ----------------------------------------------------------------
    // Esc (also from the Find and Goto dialogs): the selection cleared, a drag dropped, else the
    // drawing tool's last point undone.
    void OnUndoPoint();
    // F2: the drawing tool finishes its shape.
    void OnCommitShape();
    // F3: the measure labels become redline text.
    void OnPlaceMeasureLabels();
    // The main frame as the view's input sees it (a test's override when one is installed).
    CMapViewFrame& FrameLink();
    const CMouseDragState& GetDragState() const { return m_drags; }

    // ---- Tool events (KorvoViewEvents.cpp) ---------------------------------------------------------
    // WM_TRACKER_EVENT: a rubber band drawn or erased on the window, a finished zoom window or select
    // area, a prompt.
    void HandleTrackerEvent(CTrackerEvent& event);

    // ---- Selection (KorvoViewSelection.cpp) --------------------------------------------------------
    // Hit-tests every shown document at the client point and offers the candidates one by one.
    void SelectAtPoint(CPoint client);
    // WM_SELECT_NEXT: the next candidate, highlighted, in "Verify Select".
    void SelectNextCandidate();
    // Every highlight of the overlay cursor's document removed, no current item, no mark.
    void ClearSelection();
    // The mark rectangle around the current item, 15 pixels wider on every side (not shown).
    void MarkCurrentItem();
    // A null document: the one at the overlay cursor. Gr# 1 (Ngr# 0) does nothing.
    void HighlightGrOn(uint32_t gr, int32_t colour, VN_Document* document);
    void HighlightGrOff(uint32_t gr, VN_Document* document);
    void HighlightNgrOn(uint32_t ngr, int32_t colour, VN_Document* document);
    void HighlightNgrOff(uint32_t ngr, VN_Document* document);
    // A null document: the view's own drawing. False after "Invalid Gr#" / "Invalid Ngr#".
    bool DoZoomToGr(uint32_t gr, bool forceFit, VN_Document* document);
    bool DoZoomToNgr(uint32_t ngr, VN_Document* document);
    void ShowConnects(uint32_t ngr, VN_Document* document);
    void HideLayer(uint32_t gr, bool level, VN_Document* document);
    uint32_t GetCurrentElement() const { return m_currentElement; }
    uint32_t GetCurrentRecord() const { return m_currentRecord; }
    // The document of the current candidate (null when none is offered).
    VN_Document* GetCandidateDocument() const { return m_candidateDocument; }

  signals:
    // The automation event "ExtentsChanged".
    void ExtentsChanged();

  protected:
    // The base's paint; what it painted is shown, except what a render pending before it may still draw.
    void paintEvent(QPaintEvent* event) override;
    // The end of the renders, which the render thread asks for through the base's inbox (whose lock
    // orders it after everything the render did): only what the window has not shown of what they drew
    // (ShowRendered).
    void RepaintAfterRenders() override { ShowRendered(); }
    // What a render has drawn so far: where the pending renders cover most of the window, the base's
    // whole repaint at most every kProgressRepaintMs; else only their part (a pan's strip).
    void RepaintProgress() override;
    // What a blink tick drew from the batches renders left: only what the renders changed that the
    // window has not shown (a pan's strip), not the whole window.
    void ShowDrawnBatches() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // "Find complete." or the not-found text, through the view's services.
    void ShowFindOutcome(uint32_t stringId) override;

  private:
    friend class CMapViewWindow;
    CMapViewWindow* Window() const;
    QMdiSubWindow* Frame() const;
    // The activation of the frame (the MDI area's active child changed to `active`).
    void OnFrameActivated(QMdiSubWindow* active);
    void OnActivateView(bool activate);
    // The close: rendering cancelled, zoom and index stored as configured, the tools let go, the
    // thread ended. Runs once.
    void OnDestroy();
    // Requests a render of `client` for one overlay item.
    void RequestItemRender(COverlayItem& item, const CRect& client, uint32_t combine);
    // The first update's steps before the configuration: overlays, the first view's configuration.
    bool PrepareFirstUpdate();
    void ApplyDeviceGroups(ConfigChangeMask mask, bool& reloaded);
    void ApplyDocumentGroups(ConfigChangeMask mask);
    void RegisterCommands();
    void RegisterPrintCommands();
    void RegisterQueryCommands();
    void RegisterNavigationCommands();
    void RegisterInputCommands();
    void RegisterSelectionCommands();
    // The messages of navigation, input, tool events and selection; nothing for the others.
    std::optional<intptr_t> OnInputMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    std::optional<intptr_t> OnSelectionMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The filter of the view's current renders, which highlights redraw through.
    std::shared_ptr<CConfigScan> DrawScan();
    // A scroll bar's step or released thumb (the bar's own action codes).
    void OnScrollAction(bool horizontal, int action);
    void OnThumbReleased(bool horizontal);
    // How many pixels beyond a rendered rectangle its render may draw (under the device lock).
    int32_t DrawingReach() const;
    // The widest line an element asks for, in pixels at resolution 1 (its weight is one byte).
    static constexpr double kMaxElementWeight = 255.0;
    // A device rectangle (any order, any values) as a window rectangle, held within the window.
    QRect WindowRect(const CRect& rect) const;
    // Sets one QScrollBar from the scroll model.
    void SetBar(bool horizontal);
    // The left press, also run again by a double click in the zoom modes.
    void LeftPress(CPoint client);
    // A move without buttons' status texts, cursor and attribute bar.
    void TrackMove(CPoint client, bool leftHeld, bool rightHeld);
    void OpenCommandPopup(const QPoint& screen);
    void MeasureCommand(bool area);
    void UpdateModeCursor();
    // The commands of an accepted candidate (Actions) and of the selection commands.
    void OnSelectionCommand(uint32_t id);
    CMapCommandState CommandState();
    // The screen point of a device point.
    QPoint ScreenOf(CPoint device) const;
    void RegisterFindCommands();
    std::unique_ptr<CMapPrintJob> MakePrintJob(const CKorvoPrintDialog& dialog);
    // The redline overlay, asked for until one comes or the user cancels (null); `opened` tells that
    // it came now.
    VN_Document* EnsureRedlineOverlay(bool& opened);

    std::unique_ptr<CView_RenderThread> m_thread;  // created with the view, never replaced
    COverlayList m_overlays;
    size_t m_overlayCursor = 0;
    CConfiguration m_configuration;
    CViewScans m_scans;
    const std::string m_name;
    const std::string m_totalLengthFormat;
    const std::string m_totalAreaFormat;
    uint32_t m_currentElement = 1;               // Gr#, 1: none
    uint32_t m_currentRecord = 0;                // Ngr#, 0: none
    VN_Document* m_candidateDocument = nullptr;  // the document of the current candidate
    QPoint m_lastClick;                          // screen pixels of the last select press
    CZoomHistory m_history;
    CScrollModel m_scroll;
    CWheelAccumulator m_wheel;
    CMouseDragState m_drags;
    std::string m_scaleText;
    CRect m_lastRenderRect;
    CUnshownArea m_unshown;           // the window's thread only
    bool m_progressDeferred = false;  // ... and held back until kProgressRepaintMs have passed
    QElapsedTimer m_sinceLastPaint;   // invalid before the first paint
    uint32_t m_barMask = 0xFFFFFFFF;  // the hidden attributes the bar was last given by a move
    std::unique_ptr<CMapViewFrame> m_frameLink;
    std::unique_ptr<QMenu> m_commandMenu, m_verifyMenu, m_actionsMenu;  // menus 134, 135, 136
    bool m_ready = false;  // set by the first application of a configuration
    bool m_active = false;
    bool m_destroyed = false;
    uint64_t m_renderRequests = 0;
    std::unique_ptr<CKorvoPrintDialog> m_pendingPrint;  // the preview's Print hands it back
    int32_t m_printProgress = -1;                       // while printing: the percent WM_GET_PROGRESS answers
    bool m_printing = false;
    std::shared_ptr<CScanProgress> m_findScan;  // of the latest search, for its progress
};
