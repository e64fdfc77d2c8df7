// CMainFrame: the one main window: the menu bar, the four toolbars, the redline attribute bar, the four
// docking bars, the status bar with its coordinate, scale and progress display, the cursors of the
// interaction modes, the recent queries, and the current and previous interaction mode.
#pragma once

#include <QCursor>
#include <QDockWidget>
#include <QToolBar>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "shell/CInteractionModes.h"
#include "shell/FrameHooks.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CRecentFileList.h"
#include "ui/Messages.h"

namespace kernel {
class Profile;
}
class CAttributeBar;
class CAttributeBarModel;
class CDrawDevice;
class CBarCustomization;
class CCustomStatusBar;
class CKorvoViewInterface;
class CProgressPane;
class CUserTools;

class CMainFrame : public ui::CMessageReceiver<ui::CMDIFrameWnd> {
  public:
    // The cursors by their resource ids, in the order of the frame's table.
    enum Cursor {
        ZoomOut,
        ZoomIn,
        Centre,
        ZoomWindow,
        Redline,
        SelectItem,
        SelectArea,
        Measure,
        kCursorCount
    };

    // `profile` keeps the layout ("Settings"), the recent queries ("Query Wizard") and "DefaultCommand";
    // the tools are the two process-wide digitising tools. All must outlive the frame.
    CMainFrame(ui::CWinApp* app, kernel::Profile& profile, CTrackerTool& drawTracker,
               CTrackerTool& navTracker);
    ~CMainFrame() override;

    // Builds the bars, the status bar and the menus, loads the cursors, reads the recent queries and
    // the starting mode, and restores the layout the user left. False (the frame cannot be used) when
    // a cursor or a bar cannot be made.
    bool Create();

    void SetHooks(CFrameHooks hooks) { m_hooks = std::move(hooks); }
    const CFrameHooks& GetHooks() const { return m_hooks; }
    // The contents of the docking bars, installed by the layers that build them (not owned).
    void SetFindGotoBar(QWidget* contents, CFindGotoBarInterface* bar);
    void SetBrowseBar(QWidget* contents, CBrowseBarInterface* bar);
    void SetReportBar(QWidget* contents, CReportBarInterface* bar);
    void SetWorkspaceBar(QWidget* contents, CWorkspaceBarInterface* bar);
    CBrowseBarInterface* GetBrowseBar() const { return m_browseBar; }
    CReportBarInterface* GetReportBar() const { return m_reportBar; }

    // ---- Modes and prompt -------------------------------------------------------------------------
    InteractionMode GetMode() const { return m_modes.GetMode(); }
    InteractionMode GetPreviousMode() const { return m_modes.GetPreviousMode(); }
    void SetMode(InteractionMode mode) { m_modes.SetMode(mode); }
    void RestoreMode() { m_modes.RestoreMode(); }
    void SetPromptText(const std::string& text) { m_modes.SetPromptText(text); }
    // The message pane shows the prompt text.
    void ShowPrompt();

    // ---- For the map view -------------------------------------------------------------------------
    // The active child's view when it is a map view; else null.
    CKorvoViewInterface* GetActiveMapView() const;
    // The coordinate and scale texts of panes 1 and 2, which the map view writes.
    QString& CoordinateText() { return m_coordinateText; }
    QString& ScaleText() { return m_scaleText; }
    const QCursor& GetCursor(Cursor cursor) const { return m_cursors[cursor]; }
    // The recent query files; null before Create.
    ui::CRecentFileList* GetRecentQueries() const { return m_recentQueries.get(); }
    // Factor between the attribute bar's size field and the tool's size values.
    double GetSizeFactor() const { return m_sizeFactor; }
    // The attribute bar's lists from `source`'s libraries (null: emptied) and its fields from the drawing
    // tool; `mask` names the attributes that do not show (their labels are red). Unforced, the same
    // source and mask again do nothing. The source's lock is taken (it may be held already). True.
    bool UpdateAttributeBar(CDrawDevice* source, bool force, uint32_t mask);
    CAttributeBarModel& GetAttributeBarModel() { return *m_attributeModel; }

    // ---- Bars ----------------------------------------------------------------------------------------
    CCustomStatusBar* GetStatusBar() const { return m_statusBar; }
    CProgressPane* GetProgressPane() const { return m_progressPane; }
    QToolBar* GetToolBar(uint32_t id) const;
    QDockWidget* GetDockBar(uint32_t id) const;
    CAttributeBar* GetAttributeBar() const { return m_attributeBar; }
    // The bar window of a toggle command (toolbar, attribute bar, dock, status bar); null for others.
    QWidget* BarOfCommand(uint32_t id) const;
    CBarCustomization& GetCustomization() { return *m_customization; }
    CUserTools& GetUserTools() { return *m_userTools; }
    // Brings the toolbars in line with the customisation (buttons, user toolbars made or removed).
    void ApplyCustomization();

    // The idle update of the two indicator panes: the coordinate text, or the progress blocks while the
    // active map view reports a progress other than 0 and 100 (one sent WM_GET_PROGRESS); the scale text.
    void UpdateStatusPanes();

    // Saves the layout and the recent queries (also run when the frame closes).
    void SaveState();

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool LoadCursors();
    bool CreateBars();
    QToolBar* MakeToolBar(uint32_t id, uint32_t titleId);
    QDockWidget* MakeDockBar(uint32_t id, const char* title, QSize size);
    void RegisterCommands();
    void RebuildToolBars();
    void RestoreLayout();
    void ToggleBar(uint32_t id);
    void OnOptions();
    void OnOpenQueryWizard(const std::string& path);
    void OnSetFont();
    void OnCustomize();
    void RunUserTool(uint32_t id);
    bool IsDockVisible(uint32_t id) const;

    kernel::Profile& m_profile;
    QString m_coordinateText;
    QString m_scaleText;
    double m_sizeFactor = 100.0;
    std::array<QCursor, kCursorCount> m_cursors;
    std::unique_ptr<ui::CRecentFileList> m_recentQueries;
    CInteractionModes m_modes;
    CFrameHooks m_hooks;
    std::unique_ptr<CBarCustomization> m_customization;
    std::unique_ptr<CUserTools> m_userTools;
    std::unique_ptr<CAttributeBarModel> m_attributeModel;

    CCustomStatusBar* m_statusBar = nullptr;  // Qt children of the frame from here on
    CProgressPane* m_progressPane = nullptr;  // owned by the status bar
    CAttributeBar* m_attributeBar = nullptr;
    QToolBar* m_attributeToolBar = nullptr;  // holds the attribute bar, docks at the top only
    std::map<uint32_t, QToolBar*> m_toolBars;
    std::map<uint32_t, QDockWidget*> m_docks;
    CFindGotoBarInterface* m_findGotoBar = nullptr;
    CBrowseBarInterface* m_browseBar = nullptr;
    CReportBarInterface* m_reportBar = nullptr;
    CWorkspaceBarInterface* m_workspaceBar = nullptr;
    QTimer* m_paneTimer = nullptr;
};
