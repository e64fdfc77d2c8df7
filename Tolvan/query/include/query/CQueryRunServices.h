// What a query run asks of the user and of the main frame: its message boxes, the query file dialog,
// the Polygons chooser, the input prompt and the Report bar. The application's dialogs serve by default;
// the run's tests install recording fakes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Field.h"
#include "query/CQuerySearch.h"

class QObject;
class QWidget;

// User-interface thread. Every call but ReportView may spin a nested event loop.
class CQueryRunServices {
  public:
    virtual ~CQueryRunServices() = default;

    // A message box owned by `parent` with `text` (ANSI), the application's title and OK.
    virtual void ShowMessage(QWidget* parent, const std::string& text);
    // The open dialog for queries (filter 33741, extension ".QRY") in `folder` (ANSI): the chosen path
    // (ANSI), or nothing for Cancel.
    virtual std::optional<std::string> AskQueryFile(QWidget* parent, const std::string& folder);
    // The Polygons chooser over `polygons`; true with the one chosen left in it, false for Cancel.
    virtual bool ChoosePolygons(QWidget* parent, CRecordCodePage page, std::vector<VN_Field>& polygons);
    // The query input prompt (dialog 292): true with the accepted text (ANSI), false for Cancel.
    // `viewWindow` closing ends the prompt as Cancel.
    virtual bool AskValue(QWidget* parent, const CQueryPromptRequest& request, CZEB_String& value);
    // The view of the main frame's Report bar, the one around `viewWindow`; null without one.
    virtual QObject* ReportView(QWidget* viewWindow);
    // Shows the Report bar of the main frame around `viewWindow` at once.
    virtual void ShowReportBar(QWidget* viewWindow);
};

// The installed services, the application's unless a test installed others.
CQueryRunServices& QueryRunServices();
// Installs `services` (null: the application's) and returns the ones it replaces. Installed services
// must outlive every run that may use them.
CQueryRunServices* SetQueryRunServices(CQueryRunServices* services);
