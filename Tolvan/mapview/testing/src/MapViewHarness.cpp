// The map view's test world.
#include "mapview_testing/MapViewHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>

#include "SampleBundle.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "shell/CChildFrame.h"
#include "shell/ShellHelpers.h"
#include "shell_testing/HeadlessAnalysis.h"
#include "ui/CDocTemplate.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CWinApp.h"
#include "ui/QSettingsProfile.h"

namespace mapview_testing {

// ---- Services ----------------------------------------------------------------------------------------

RecordingMapViewServices::~RecordingMapViewServices() {
    // A probe may still be waiting in Lock when its check gave up on it. Joining waits until it
    // gets through, and destroying a joinable std::thread would end the program.
    for (std::thread& probe : m_probes)
        probe.join();
}

// Tries each view's device lock from a second thread, so a lock held by the thread that opens the
// dialog is noticed too. The count is per view: one dialog opened while two views stay locked adds
// 2.
void RecordingMapViewServices::CheckNoDeviceLocked() {
    for (CKorvoView* view : FindWindowsByClass<CKorvoView>()) {
        // Shared with the probe because the probe can outlive this loop pass and still has to
        // write its flag.
        auto taken = std::make_shared<std::atomic<bool>>(false);
        CDrawDevice* device = view;
        m_probes.emplace_back([device, taken] {
            device->Lock();
            device->Unlock();
            taken->store(true);
        });
        // The wait lets short holds pass, such as a render step: a lock released after 20 ms is
        // not counted, one held beyond 500 ms is.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!taken->load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!taken->load()) dialogsUnderLock.fetch_add(1);
    }
}

void RecordingMapViewServices::ShowMessage(QWidget*, uint32_t stringId) {
    CheckNoDeviceLocked();
    messages.push_back(stringId);
}

bool RecordingMapViewServices::AskYesNo(QWidget*, uint32_t stringId) {
    CheckNoDeviceLocked();
    questions.push_back(stringId);
    return yes;
}

bool RecordingMapViewServices::AskRetry(QWidget*, uint32_t stringId) {
    CheckNoDeviceLocked();
    retryQuestions.push_back(stringId);
    // With retries at 2 the answers are true, true, false. The question is recorded for the final
    // Cancel as well.
    if (retries <= 0) return false;
    --retries;
    // Runs after the decrement, so the callback may set retries or other answers for the next
    // dialog.
    if (onRetry) onRetry();
    return true;
}

bool RecordingMapViewServices::ShowErrors(QWidget*) {
    CheckNoDeviceLocked();
    // The snapshot keeps the stack as it was at this dialog, whatever is cleared or added later.
    errors.push_back(theErrorStack.Snapshot());
    return errorsAccepted;
}

std::optional<std::string> RecordingMapViewServices::SelectConfiguration(QWidget*) {
    CheckNoDeviceLocked();
    ++selections;
    return selection;
}

void RecordingMapViewServices::ShowMeAgain(QWidget*, uint32_t /*captionId*/, uint32_t messageId) {
    CheckNoDeviceLocked();
    showMeAgain.push_back(messageId);
}

void RecordingMapViewServices::UpdateAttributeBar(CKorvoView& /*view*/, CDrawDevice* device, bool force,
                                                  uint32_t hiddenMask) {
    barUpdates.push_back({device, force, hiddenMask});
}

// ---- The world ---------------------------------------------------------------------------------------

namespace {

using CMapViewTemplate = ui::CMultiDocTemplate<CKorvoDoc, CChildFrame, CKorvoView>;

// One round of the event loop, deferred deletes included.
void PumpOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents alone leaves deferred deletes queued when no event loop is running, so they
    // are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

MapViewHarness::MapViewHarness(uint64_t elements) {
    kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
    tolvan_sample::SampleOptions options;
    options.outDir = m_folder.Path("sample");
    options.elements = elements;
    options.seed = 11;
    tolvan_sample::SampleBundleReport report;
    std::string error;
    // A throw here skips the destructor, so it has to come before the profile, hooks and services
    // are replaced.
    if (tolvan_sample::WriteSampleBundle(options, &report, &error) != vn_ret::Success)
        throw std::runtime_error("the sample cannot be written: " + error);
    m_profile = std::make_shared<ui::QSettingsProfile>(report.iniPath);
    m_previousProfile = kernel::ApplicationProfile();
    kernel::SetApplicationProfile(m_profile);

    CKorvoDoc::Hooks hooks;
    // The hooks capture this harness, so they must not stay installed after it is gone; the
    // destructor puts the former ones back.
    hooks.findDrawingInfoReceiver = [this]() -> QObject* { return &keeper; };
    hooks.showErrors = [this] { documentErrors.push_back(theErrorStack.Snapshot()); };
    hooks.runAnalysis = [this](VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes,
                               int32_t& total) {
        ++analyses;
        return shell_testing::RunAnalysisHeadless(core, levels, fcodes, total);
    };
    m_previousHooks = CKorvoDoc::SetHooks(std::move(hooks));
    m_previousServices = SetMapViewServices(&services);

    m_app = std::make_unique<ui::CWinApp>(*m_profile);
    auto docTemplate = std::make_unique<CMapViewTemplate>("Tolvan");
    // The application takes ownership below; this plain pointer is valid only as long as m_app
    // lives.
    m_template = docTemplate.get();
    m_app->AddDocTemplate(std::move(docTemplate));
    m_frame = std::make_unique<ui::CMDIFrameWnd>(m_app.get());
    m_frame->SetUpdateTimerActive(false);
    m_frame->resize(1024, 768);
    m_frame->show();
    // Errors left by the setup would otherwise show up in a test's first snapshot.
    ClearErrors();
}

// Undoes the constructor in reverse. Documents close while their template still exists, and the
// frame goes before the application it was built on. The pump then runs the remaining deferred
// deletes while the harness's services and hooks are still installed, and only after that are the
// former ones restored.
MapViewHarness::~MapViewHarness() {
    CloseAll();
    m_frame.reset();
    m_app.reset();
    PumpOnce();
    SetMapViewServices(m_previousServices);
    CKorvoDoc::SetHooks(std::move(m_previousHooks));
    kernel::SetApplicationProfile(m_previousProfile);
    ClearErrors();
}

kernel::Profile& MapViewHarness::Profile() {
    return *m_profile;
}

std::string MapViewHarness::Sample(const std::string& name) const {
    return m_folder.Path("sample/" + name);
}

CKorvoDoc* MapViewHarness::Open(const std::string& text) {
    return dynamic_cast<CKorvoDoc*>(m_app->OpenDocumentFile(text));
}

CKorvoView* MapViewHarness::FirstView(ui::CDocument* document) {
    if (document == nullptr || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CKorvoView*>(document->GetViews().front());
}

CKorvoView* MapViewHarness::NewView(CKorvoDoc& document) {
    ui::CMDIChildWnd* frame = m_template->CreateNewFrame(document);
    return frame != nullptr ? dynamic_cast<CKorvoView*>(frame->GetActiveView()) : nullptr;
}

bool MapViewHarness::WaitRendered(CKorvoView& view, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Events have to be pumped while waiting, since the render thread reports to the window
    // through them. The loop also ends at the timeout.
    while (view.IsRenderPending() && clock.elapsed() < timeoutMs) {
        PumpOnce();
        // The render thread wakes the window when it has something; no need to spin meanwhile.
        if (view.IsRenderPending()) QThread::usleep(200);
    }
    view.ShowRendered();  // the image is whole; the window shows what changed at its next paint
    // Asked again rather than assumed, so a timeout with a render still pending gives false.
    return !view.IsRenderPending();
}

bool MapViewHarness::WaitShown(CKorvoView& view, int timeoutMs) {
    QElapsedTimer clock;
    // One clock covers both phases: if rendering takes 20 s of the 30 s, 10 s are left for the
    // painting.
    clock.start();
    if (!WaitRendered(view, timeoutMs)) return false;
    while (!view.GetUnshownArea().Region().isEmpty() && clock.elapsed() < timeoutMs) {
        PumpOnce();
        // A paint that came while a render was pending keeps what the render may still draw; the end of
        // the renders asks for that part again.
        if (!view.GetUnshownArea().Region().isEmpty()) view.ShowRendered();
    }
    return view.GetUnshownArea().Region().isEmpty();
}

void MapViewHarness::CloseAll() {
    if (m_template != nullptr) m_template->CloseAllDocuments();
    // Runs the deletes that closing has posted before the caller goes on.
    PumpOnce();
}

}  // namespace mapview_testing
