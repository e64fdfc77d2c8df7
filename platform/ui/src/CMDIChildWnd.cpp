// Child frames: showing and activating, closing through the document, the command route.
#include "ui/CMDIChildWnd.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "ui/CDocument.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CView.h"

namespace ui {

// An accepted close deletes the frame instead of hiding it, which lets its view leave the
// document.
CMDIChildWnd::CMDIChildWnd() {
    setAttribute(Qt::WA_DeleteOnClose);
}

void CMDIChildWnd::ActivateFrame(int show) {
    if (show == kShowMaximized) {
        showMaximized();
    } else if (show == kShowNormal) {
        showNormal();
    } else {
        this->show();
    }
    // Null while the frame is in no MDI area; it is then only shown.
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    QMdiArea* area = mdiArea();
    return area != nullptr ? dynamic_cast<CMDIFrameWnd*>(area->window()) : nullptr;
}

// The view adds itself, its document and the template before the frame, so their handlers win over
// the frame's.
void CMDIChildWnd::AppendRoute(std::vector<CCmdTarget*>& route) {
    if (m_view != nullptr) m_view->AppendRoute(route);
    route.push_back(this);
}

// Ignoring the event keeps the frame open. Frames that OnCloseDocument deletes directly do not
// pass through here.
void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* document = m_view != nullptr ? m_view->GetDocument() : nullptr;
    if (document != nullptr && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace ui
