// CReportBar: the contents of the main frame's Report dock, which the application installs: the report
// view filling the bar, reached by the frame and the query run through the shell's report-bar interface.
#pragma once

#include <QWidget>

#include "shell/FrameHooks.h"

class CReportView;

class CReportBar : public QWidget, public CReportBarInterface {
  public:
    // Makes the view and loads its font.
    explicit CReportBar(QWidget* parent = nullptr);

    // The child with pane id 0xE900 when it is the report view; null otherwise.
    QObject* GetReportView() override;
    CReportView* GetView() const;
    void SetReportFont(const QFont& font) override;
};
