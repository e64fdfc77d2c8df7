// CMDIChildWnd: a child frame of the main window's MDI area; it holds one view of a document.
#pragma once

#include <QMdiSubWindow>

#include "ui/CCmdTarget.h"

namespace ui {

class CView;
class CMDIFrameWnd;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
  public:
    // The show commands of ActivateFrame.
    static constexpr int kShowDefault = -1;
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMaximized = 3;

    CMDIChildWnd();

    // Shows the frame and makes it the active child. `show` kShowDefault shows it as the MDI area
    // places it; kShowMaximized maximises it; kShowNormal restores it. A derived frame decides anew.
    virtual void ActivateFrame(int show = kShowDefault);

    CView* GetActiveView() const { return m_view; }
    // The main window whose MDI area holds the frame; null before it is added.
    CMDIFrameWnd* GetMDIFrame() const;

    // Command route: the view (and its document and template), then the frame.
    void AppendRoute(std::vector<CCmdTarget*>& route) override;

  protected:
    // Asks the document whether the frame may close (CDocument::CanCloseFrame); a refusal keeps it open.
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class CDocTemplate;
    CView* m_view = nullptr;
};

}  // namespace ui
