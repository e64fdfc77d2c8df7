// Query run services for tests: every message box, file dialog, chooser and prompt is recorded and
// answered from a script; the report goes to a report view of the test's own unless it names another.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "query/CQueryRunServices.h"
#include "query/CReportView.h"

namespace query_testing {

// Installed while it lives.
class RecordingQueryServices : public CQueryRunServices {
  public:
    RecordingQueryServices();
    ~RecordingQueryServices() override;
    RecordingQueryServices(const RecordingQueryServices&) = delete;
    RecordingQueryServices& operator=(const RecordingQueryServices&) = delete;

    void ShowMessage(QWidget* parent, const std::string& text) override;
    std::optional<std::string> AskQueryFile(QWidget* parent, const std::string& folder) override;
    bool ChoosePolygons(QWidget* parent, CRecordCodePage page, std::vector<VN_Field>& polygons) override;
    bool AskValue(QWidget* parent, const CQueryPromptRequest& request, CZEB_String& value) override;
    QObject* ReportView(QWidget* viewWindow) override;
    void ShowReportBar(QWidget* viewWindow) override;

    // ---- Answers -------------------------------------------------------------------------------------
    std::optional<std::string> queryFile;  // AskQueryFile (nothing: Cancel)
    std::optional<size_t> polygon;         // ChoosePolygons: the index among those offered (nothing: Cancel)
    std::optional<std::string> value;      // AskValue (nothing: Cancel)
    std::function<void()> duringPrompt;    // runs inside AskValue, before it answers
    bool realReportView = false;           // ReportView: the application's (the main frame's Report bar)

    // ---- What was asked ------------------------------------------------------------------------------
    std::vector<std::string> messages;
    std::vector<std::string> fileFolders;
    std::vector<std::vector<VN_Field>> offeredPolygons;
    std::vector<CQueryPromptRequest> prompts;
    int reportBarShown = 0;
    CReportView reportView;

  private:
    CQueryRunServices* m_previous;
};

}  // namespace query_testing
