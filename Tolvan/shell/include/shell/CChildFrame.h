// CChildFrame: the child frame of every map window (the first lone one opens maximised), and
// CFloaterFrm, a free-floating frame titled by the first line of a string resource.
#pragma once

#include <QWidget>

#include <cstdint>

#include "ui/CMDIChildWnd.h"

class CChildFrame : public ui::CMDIChildWnd {
  public:
    // With the default show command, the only child of the MDI area opens maximised.
    void ActivateFrame(int show = kShowDefault) override;
};

class CFloaterFrm : public QWidget {
  public:
    explicit CFloaterFrm(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool) {}
    // Titles the frame from string `resourceId` (its first line), shows it above the main window. False
    // when the frame has no main window.
    bool LoadFrame(uint32_t resourceId);
};
