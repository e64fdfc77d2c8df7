// A world for the map view's tests and benchmarks: a generated sample (drawing, overlays, support files,
// the sample profile as the application's profile), documents that open headless (the in-memory analysis
// keeper, the analysis run without its dialog), an application with its main window and the document
// template of the map view, and map view services that record every dialog and check that none of them
// opens while a view's device is locked.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CMapViewServices.h"
#include "mapview_testing/OverlayFakes.h"
#include "shell/CKorvoDoc.h"
#include "shell_testing/MemoryDrawingInfo.h"

class CKorvoView;
namespace ui {
class CDocTemplate;
class CMDIFrameWnd;
class CWinApp;
class QSettingsProfile;
}  // namespace ui

namespace mapview_testing {

class RecordingMapViewServices : public CMapViewServices {
  public:
    struct BarUpdate {
        CDrawDevice* device;
        bool force;
        uint32_t mask;
    };
    ~RecordingMapViewServices() override;

    void ShowMessage(QWidget* parent, uint32_t stringId) override;
    bool AskYesNo(QWidget* parent, uint32_t stringId) override;
    bool AskRetry(QWidget* parent, uint32_t stringId) override;
    bool ShowErrors(QWidget* parent) override;
    std::optional<std::string> SelectConfiguration(QWidget* parent) override;
    void ShowMeAgain(QWidget* parent, uint32_t captionId, uint32_t messageId) override;
    bool IsControlHeld() override { return controlHeld; }
    COverlayServices& OverlayServices() override { return overlays; }
    void UpdateAttributeBar(CKorvoView& view, CDrawDevice* device, bool force, uint32_t hiddenMask) override;
    void RunViewSettings(CKorvoView& /*view*/, uint32_t commandId) override {
        settingsCommands.push_back(commandId);
    }

    // ---- Answers -------------------------------------------------------------------------------------
    bool yes = true;                       // AskYesNo
    int retries = 0;                       // AskRetry: Retry this many times, then Cancel
    std::function<void()> onRetry;         // runs at each Retry (the next dialog's answer, say)
    bool errorsAccepted = true;            // ShowErrors: OK (false: Cancel)
    std::optional<std::string> selection;  // SelectConfiguration (nothing: Cancel)
    bool controlHeld = false;
    ScriptedOverlayServices overlays;

    // ---- What was asked ------------------------------------------------------------------------------
    std::vector<uint32_t> messages, questions, showMeAgain, retryQuestions;
    std::vector<std::vector<CZEB_ErrorRecord>> errors;  // the stack at each ShowErrors
    int selections = 0;
    std::vector<BarUpdate> barUpdates;
    std::vector<uint32_t> settingsCommands;  // the View / Settings commands run
    // Dialogs that opened while the device of some map view was locked (a probe thread could not take
    // the lock).
    std::atomic<int> dialogsUnderLock{0};

  private:
    void CheckNoDeviceLocked();
    std::vector<std::thread> m_probes;  // joined when the services go
};

class MapViewHarness {
  public:
    // Writes the sample (`elements` elements) and installs everything; the services are installed too.
    explicit MapViewHarness(uint64_t elements = 400);
    ~MapViewHarness();
    MapViewHarness(const MapViewHarness&) = delete;
    MapViewHarness& operator=(const MapViewHarness&) = delete;

    // A file of the sample folder.
    std::string Sample(const std::string& name) const;
    // Opens a document text ("path, configuration"); null when it did not open.
    CKorvoDoc* Open(const std::string& text);
    // The document's first map view, or null.
    static CKorvoView* FirstView(ui::CDocument* document);
    // Window New: a further view of `document`; null when none opened.
    CKorvoView* NewView(CKorvoDoc& document);
    // Runs the event loop until no render of `view` is pending, then draws the batches into the image:
    // the picture is complete (the window's paint of it is still to come).
    bool WaitRendered(CKorvoView& view, int timeoutMs = 30000);
    // WaitRendered, then the event loop runs until the window has shown what the renders changed.
    bool WaitShown(CKorvoView& view, int timeoutMs = 30000);
    // Closes every document.
    void CloseAll();

    ui::CMDIFrameWnd& Frame() { return *m_frame; }
    kernel::Profile& Profile();
    shell_testing::MemoryDrawingInfo keeper;
    RecordingMapViewServices services;
    std::vector<std::vector<CZEB_ErrorRecord>> documentErrors;  // the document's error dialogs
    int analyses = 0;

  private:
    tolvan_testing::TempFolder m_folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    std::shared_ptr<ui::QSettingsProfile> m_profile;
    std::shared_ptr<kernel::Profile> m_previousProfile;
    CKorvoDoc::Hooks m_previousHooks;
    CMapViewServices* m_previousServices = nullptr;
    std::unique_ptr<ui::CWinApp> m_app;
    std::unique_ptr<ui::CMDIFrameWnd> m_frame;
    ui::CDocTemplate* m_template = nullptr;
};

}  // namespace mapview_testing
