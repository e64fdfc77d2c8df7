// Stand-ins for what the overlay lists ask of the application: services that answer file questions from
// a script and record every message and every error stack shown, a map view that counts the offers to
// save its redline overlay, and a render document whose renders run until they are stopped.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "mapview/COverlayServices.h"
#include "vn_draw/RenderInterfaces.h"

namespace mapview_testing {

// A document's renders as a view's render thread sees them, drawing until stopped while `slow` is set:
// a render that never ends by itself, taking the device lock for one short step at a time as a real one
// does per element. Otherwise the real document's renders.
class SlowRenderDocument : public CRenderDocument {
  public:
    SlowRenderDocument(VN_Document& document, const std::atomic<bool>& slow);
    ~SlowRenderDocument() override;

    uint32_t CheckFileAccess(bool prompt) override;
    std::unique_ptr<CRenderJob> CreateRenderJob() override;
    vn_ret FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text, CScanProgress& scan,
                    const VN_DbFormat* format, const CZEB_EventBase* cancel) override;

  private:
    const std::unique_ptr<CRenderDocument> m_real;
    const std::atomic<bool>& m_slow;
};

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
    std::unique_ptr<CRenderDocument> CreateRenderDocument(VN_Document& document) override {
        return std::make_unique<SlowRenderDocument>(document, slowRenders);
    }

    std::deque<std::optional<std::string>> answers;
    std::function<std::unique_ptr<VN_Document>()> createDocument;  // empty: a plain document
    std::atomic<bool> slowRenders{false};  // the documents' renders run until they are stopped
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
