// The map windows' child frame and the floating frame.
#include "shell/CChildFrame.h"

#include "kernel/StringTable.h"
#include "ui/AnsiText.h"
#include "ui/CMDIFrameWnd.h"

// Opens a map window maximized when it is the only child and the caller left the show state at its
// default, and titles the floating frame with its resource string up to the first newline.
void CChildFrame::ActivateFrame(int show) {
    const ui::CMDIFrameWnd* frame = GetMDIFrame();
    if (show == kShowDefault && frame && frame->GetChildren().size() == 1) show = kShowMaximized;
    CMDIChildWnd::ActivateFrame(show);
}

bool CFloaterFrm::LoadFrame(uint32_t resourceId) {
    if (!parentWidget()) return false;
    setObjectName(QString::number(resourceId));
    const std::string text = kernel::LoadResString(resourceId);
    setWindowTitle(ui::FromAnsi(text.substr(0, text.find('\n'))));
    show();
    raise();
    return true;
}
