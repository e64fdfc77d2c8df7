// Stand-ins for what the overlay lists ask of the application: services that answer file questions from
// a script and record every message and every error stack shown, and a map view that counts the offers
// to save its redline overlay.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "mapview/COverlayServices.h"

namespace mapview_testing {

class ScriptedOverlayServices : public COverlayServices {
  public:
    // Each file question takes the next answer (nothing: Cancel); Cancel once the script is used up.
    std::optional<std::string> ChooseFile(const COverlayFileRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(QWidget*, uint32_t stringId) override { messages.push_back(stringId); }
    void ShowErrors(QWidget*) override { shownErrors.push_back(theErrorStack.Snapshot()); }
    std::unique_ptr<VN_Document> CreateDocument() override {
        return createDocument ? createDocument() : COverlayServices::CreateDocument();
    }

    std::deque<std::optional<std::string>> answers;
    std::function<std::unique_ptr<VN_Document>()> createDocument;  // empty: a plain document
    std::vector<COverlayFileRequest> requests;
    std::vector<uint32_t> messages;
    std::vector<std::vector<CZEB_ErrorRecord>> shownErrors;  // the stack at each ShowErrors
};

class FakeOverlayView : public COverlayView {
  public:
    void OfferRedlineSave() override {
        ++offers;
        if (onOffer) onOffer();
    }
    QWidget* GetDialogParent() override { return nullptr; }

    int offers = 0;
    std::function<void()> onOffer;
};

}  // namespace mapview_testing
