// The recording query run services.
#include "query_testing/RecordingQueryServices.h"

namespace query_testing {

// Installing returns the services that were in place, which are kept for the destructor.
// m_previous is the last member, so the answers and lists are already built when this object
// becomes reachable.
RecordingQueryServices::RecordingQueryServices() : m_previous(SetQueryRunServices(this)) {}

RecordingQueryServices::~RecordingQueryServices() {
    // Puts back what was there before, so nested recorders must be destroyed in the reverse order
    // of their making.
    SetQueryRunServices(m_previous);
}

void RecordingQueryServices::ShowMessage(QWidget* /*parent*/, const std::string& text) {
    messages.push_back(text);
}

std::optional<std::string> RecordingQueryServices::AskQueryFile(QWidget* /*parent*/,
                                                                const std::string& folder) {
    fileFolders.push_back(folder);
    // The answer is copied and not used up, so every later call gets it again until the test
    // changes it.
    return queryFile;
}

bool RecordingQueryServices::ChoosePolygons(QWidget* /*parent*/, CRecordCodePage /*page*/,
                                            std::vector<VN_Field>& polygons) {
    // Copied before the list is cut down to the chosen one.
    offeredPolygons.push_back(polygons);
    // An index beyond the offered fields counts as Cancel, and the list stays untouched.
    if (!polygon || *polygon >= polygons.size()) return false;
    // A copy is needed, as assign replaces the very elements that the choice comes from.
    const VN_Field chosen = polygons[*polygon];
    polygons.assign(1, chosen);
    return true;
}

bool RecordingQueryServices::AskValue(QWidget* /*parent*/, const CQueryPromptRequest& request,
                                      CZEB_String& answer) {
    prompts.push_back(request);
    // Runs after the request is recorded and before value is tested, so it can inspect the prompt
    // and still set or clear the answer.
    if (duringPrompt) duringPrompt();
    if (!value) return false;
    answer = value->c_str();
    return true;
}

QObject* RecordingQueryServices::ReportView(QWidget* viewWindow) {
    return realReportView ? CQueryRunServices::ReportView(viewWindow) : &reportView;
}

void RecordingQueryServices::ShowReportBar(QWidget* viewWindow) {
    // Counted whether or not the real bar is shown as well.
    ++reportBarShown;
    if (realReportView) CQueryRunServices::ShowReportBar(viewWindow);
}

}  // namespace query_testing
