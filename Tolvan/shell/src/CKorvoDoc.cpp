// The document: its opening with the drawing analysis, its closing, its views and its automation objects.
#include "shell/CKorvoDoc.h"

#include <QObject>

#include <algorithm>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "archive/Archive.h"
#include "kernel/Profile.h"
#include "shell/CDrawingAnalysisDlg.h"
#include "shell/CKorvoErrorDialog.h"
#include "shell/CMainFrame.h"
#include "shell/CSelectExternalDialog.h"
#include "shell/CTolvanAutoDocInterface.h"
#include "shell/DrawingInfo.h"
#include "shell/FrameIds.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CView.h"
#include "ui/Messages.h"
#include "vn_draw/CKorvoViewInterface.h"

// Opens a drawing together with its analysis, passes messages to its map views and keeps a list of
// automation objects. OnOpenDocument() splits the name into path and configuration, opens the
// core, then takes the analysis from the cache or runs it; m_opened marks success, and
// OnCloseDocument() reports the drawing only if it is set. Listed automation objects block
// CanCloseFrame() and hear of external selections; Close() and the destructor detach them.
Q_LOGGING_CATEGORY(lcDocument, "tolvan.document", QtWarningMsg)

void CKorvoDoc::ShowErrorDialog() {
    CKorvoErrorDialog dialog;
    // Shown before exec() so that the log line is written while the dialog is up, not after it
    // closes.
    dialog.show();
    qCInfo(lcDocument).noquote() << "error dialog:" << dialog.windowTitle();
    dialog.exec();
}

namespace {

int RunAnalysisDialog(VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes, int32_t& total) {
    CDrawingAnalysisDlg dialog(core, nullptr);
    const int result = dialog.exec();
    // The outputs are filled only when the analysis is done; otherwise they keep the caller's
    // values.
    if (result == CAnalysisOutcome::kDone) {
        dialog.GetUsedLayers(levels, fcodes);
        dialog.GetBucketTotal(total);
    }
    return result;
}

QString Quoted(const std::string& path, const std::string& configuration) {
    return QString::fromStdString(JoinDocumentPath(path, configuration));
}

}  // namespace

// Hooks that are set replace the analysis and error dialogs. All documents share them, and
// SetHooks() returns the old ones so that the caller can put them back.
CKorvoDoc::Hooks& CKorvoDoc::InstalledHooks() {
    static Hooks hooks;
    return hooks;
}

CKorvoDoc::Hooks CKorvoDoc::SetHooks(Hooks hooks) {
    return std::exchange(InstalledHooks(), std::move(hooks));
}

CKorvoDoc::CKorvoDoc() {
    OnCommand(ID_FILE_SAVE_AS, [](uint32_t) {});  // drawings are never saved through the framework
}

CKorvoDoc::~CKorvoDoc() {
    RemoveAutoDoc(nullptr);
}

void CKorvoDoc::ParseDocumentPath(const std::string& text, std::string& path, std::string& configuration) {
    // The :: is needed: the member of the same name hides the free function.
    CDocumentPath parsed = ::ParseDocumentPath(text, *kernel::ApplicationProfile());
    path = std::move(parsed.path);
    configuration = std::move(parsed.configuration);
}

bool CKorvoDoc::OnOpenDocument(const std::string& pathName) {
    ParseDocumentPath(pathName, m_path, m_configuration);
    ClearErrors();
    if (m_core.OpenFileSet(m_path.c_str(), VN_Document::kOpenDrawing) != vn_ret::Success) {
        ReportOpenFailure();
        return false;
    }
    if (!LoadCachedAnalysis(m_path)) {
        VN_LayerHandler levels, fcodes;
        int32_t bucketTotal = 0;
        const Hooks& hooks = InstalledHooks();
        const int outcome = hooks.runAnalysis ? hooks.runAnalysis(m_core, levels, fcodes, bucketTotal)
                                              : RunAnalysisDialog(m_core, levels, fcodes, bucketTotal);
        if (outcome == CAnalysisOutcome::kFailed) {
            ReportOpenFailure();
            return false;
        }
        // A cancel is no error: nothing is pushed or shown, and the open just returns false.
        if (outcome != CAnalysisOutcome::kDone) {
            qCInfo(lcDocument).noquote() << "cancelled" << Quoted(m_path, m_configuration);
            return false;
        }
        // Without a cache to read it back from, the analysis still serves this open.
        (void)m_core.SetQudBucketCount(static_cast<uint32_t>(bucketTotal));  // always succeeds
        // Stored first, then read back as a later open would. If the read fails, the blob is built
        // here from levels and then fcodes. The flag tells a failed write, which stays silent,
        // from a cache that was written but can't be loaded, which pushes an error and still lets
        // the open succeed.
        const bool stored = StoreCachedAnalysis(m_path, levels, fcodes, bucketTotal);
        if (!LoadCachedAnalysis(m_path)) {
            CArchive ar;
            levels.SerializeUsed(ar);
            fcodes.SerializeUsed(ar);
            m_blob = ar.TakeBuffer();
            // With no workspace there is nothing to blame on the file's time.
            if (stored) {
                theErrorStack.Push(kTimestampError, m_path.c_str(), kTimestampSeverity, 0, 0, __LINE__,
                                   kModule);
                if (hooks.showErrors)
                    hooks.showErrors();
                else
                    ShowErrorDialog();
            }
        }
    }
    m_opened = true;
    qCInfo(lcDocument).noquote() << "opened" << Quoted(m_path, m_configuration);
    return true;
}

void CKorvoDoc::ReportOpenFailure() {
    // Pushed before the dialog is built, as CKorvoErrorDialog takes its snapshot of the stack in
    // its constructor.
    theErrorStack.Push(kOpenFailedError, m_path.c_str(), kOpenFailedSeverity, 0, 0, __LINE__, kModule);
    qCInfo(lcDocument).noquote() << "failed" << Quoted(m_path, m_configuration);
    const Hooks& hooks = InstalledHooks();
    if (hooks.showErrors)
        hooks.showErrors();
    else
        ShowErrorDialog();
}

void CKorvoDoc::OnCloseDocument() {
    if (m_opened) {
        m_opened = false;  // the close runs once
        if (QObject* receiver = FindDrawingInfoReceiver()) {
            DrawingInfo info;
            info.mask = DrawingInfo::kConfiguration;
            info.path = m_path;
            info.configuration = m_configuration;
            // Passes the address of a local, so the message is sent and not posted.
            ui::SendMessage(receiver, WM_SET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&info), 0);
        }
        qCInfo(lcDocument).noquote() << "closed" << Quoted(m_path, m_configuration);
    }
    CDocument::OnCloseDocument();
}

bool CKorvoDoc::CanCloseFrame(ui::CMDIChildWnd* frame) {
    if (!m_autoDocs.empty()) return false;
    return CDocument::CanCloseFrame(frame);
}

// Never holds up a close: it passes the hint and the first map view to UpdateAllViews() and
// returns true.
bool CKorvoDoc::SaveModified() {
    const std::vector<ui::CView*> maps = MapViews();
    if (!maps.empty()) UpdateAllViews(nullptr, kHintSaveModified, maps.front());
    return true;
}

std::vector<ui::CView*> CKorvoDoc::MapViews() const {
    std::vector<ui::CView*> maps;
    for (ui::CView* view : GetViews())
        if (dynamic_cast<const CKorvoViewInterface*>(view) != nullptr) maps.push_back(view);
    return maps;
}

CKorvoDoc* CKorvoDoc::GetActiveDocument() {
    auto* frame = FindWindowByClass<ui::CMDIFrameWnd>();
    ui::CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    return view != nullptr ? dynamic_cast<CKorvoDoc*>(view->GetDocument()) : nullptr;
}

// Reaches the map views except skip, and returns 1 even if there are none. A posted message may be
// handled after the return, so its parameters must not point to short-lived data.
int CKorvoDoc::BroadcastToViews(uint32_t message, uintptr_t wParam, intptr_t lParam, ui::CView* skip,
                                bool send) {
    const std::vector<ui::CView*> views = MapViews();
    for (ui::CView* view : views) {
        if (view == skip) continue;
        if (send)
            ui::SendMessage(view->GetWidget(), message, wParam, lParam);
        else
            ui::PostMessage(view->GetWidget(), message, wParam, lParam);
    }
    return 1;
}

int CKorvoDoc::SendToView(const std::string& viewName, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    for (ui::CView* view : GetViews()) {
        const auto* mapView = dynamic_cast<const CKorvoViewInterface*>(view);
        if (mapView == nullptr) continue;
        // An empty name takes the first map view; a name shared by two views reaches just the
        // first.
        if (viewName.empty() || mapView->GetViewName() == viewName) {
            ui::SendMessage(view->GetWidget(), message, wParam, lParam);
            return 1;
        }
    }
    return 0;
}

int CKorvoDoc::EnumViews(int index, ui::CView** view) {
    const std::vector<ui::CView*> views = MapViews();
    // Counts from 1: of three views, index 2 gives views[1] and returns 2, while 0 or 4 leaves
    // view alone and returns the count, 3. A positive index was found if the result equals it.
    if (index > 0 && static_cast<size_t>(index) <= views.size()) {
        if (view != nullptr) *view = views[static_cast<size_t>(index) - 1];
        return index;
    }
    return static_cast<int>(views.size());
}

void CKorvoDoc::NotifyExternalSelection(int32_t recordNumber, int32_t elementNumber) {
    // The objects get -1 for none: a pick of (0, 1) becomes (-1, -1), while (25, 3) goes through
    // as it is.
    const int32_t record = recordNumber == 0 ? -1 : recordNumber;
    const int32_t element = elementNumber == 1 ? -1 : elementNumber;  // 1: the map view's "none"
    // The prompt closes whether or not an object is left to hear of the pick.
    CSelectExternalDialog::CloseCurrent();
    // A copy, since a handler may add or remove objects during the loop.
    const std::vector<CTolvanAutoDocInterface*> objects = m_autoDocs;
    for (CTolvanAutoDocInterface* object : objects)
        object->OnExternalSelection(record, element);
    if (auto* frame = FindWindowByClass<CMainFrame>()) frame->RestoreMode();
}

int CKorvoDoc::AddAutoDoc(CTolvanAutoDocInterface* object) {
    // The list holds a plain pointer, so the object must be removed before it is deleted.
    m_autoDocs.push_back(object);
    return 1;
}

int CKorvoDoc::RemoveAutoDoc(CTolvanAutoDocInterface* object) {
    if (object != nullptr) {
        object->DetachDocument();
        const auto it = std::find(m_autoDocs.begin(), m_autoDocs.end(), object);
        if (it != m_autoDocs.end()) m_autoDocs.erase(it);
        return 1;
    }
    // The list is emptied first, so a call back into RemoveAutoDoc() during a detach finds nothing
    // left to erase.
    const std::vector<CTolvanAutoDocInterface*> objects = std::exchange(m_autoDocs, {});
    for (CTolvanAutoDocInterface* each : objects)
        each->DetachDocument();
    return 1;
}

void CKorvoDoc::Close() {
    RemoveAutoDoc(nullptr);
    OnCloseDocument();
}
