// CKorvoDoc: the document of one opened drawing file set or records database under one configuration.
// It owns the drawing document core, opens it from the document path syntax, takes the drawing analysis
// (levels and fcodes in use, the quadtree bucket total) from the workspace's cache or computes and
// caches it, routes messages to its map views and keeps the automation objects that refer to it.
#pragma once

#include <QLoggingCategory>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "shell/CDocumentPath.h"
#include "ui/CDocument.h"

class CTolvanAutoDocInterface;
class QObject;
class QWidget;
class VN_LayerHandler;

// "opened", "failed" (before its dialog shows) and "closed", each with the path and the configuration;
// off by default (QT_LOGGING_RULES="tolvan.document.info=true" turns it on).
Q_DECLARE_LOGGING_CATEGORY(lcDocument)

// The outcome of the drawing analysis as the document takes it over.
struct CAnalysisOutcome {
    static constexpr int kCancelled = 0;  // the dialog's codes: Cancel, OK, failed
    static constexpr int kDone = 1;
    static constexpr int kFailed = 3;
};

class CKorvoDoc : public ui::CDocument {
  public:
    static constexpr const char* kModule = "KorvoDoc";
    static constexpr CZEB_ErrorId kOpenFailedError{23};  // "Failed to open document %s"
    static constexpr CZEB_ErrorId kTimestampError{41};   // the file's time lies in the future
    static constexpr uint32_t kOpenFailedSeverity = 3;
    static constexpr uint32_t kTimestampSeverity = 0;
    // The largest cached analysis taken over: two used-sets listed in full take about 128 KiB.
    static constexpr size_t kMaxAnalysisBlob = 256 * 1024;
    // SaveModified's hint to the views: the first view offers to save its redline overlay.
    static constexpr intptr_t kHintSaveModified = 1;

    // What the document asks of the user interface; the dialogs unless a test or a benchmark replaces
    // them (SetHooks). Every hook left empty keeps its default.
    struct Hooks {
        // The window that keeps the drawings' analyses (a CDrawingInfoReceiver); null when none.
        std::function<QObject*()> findDrawingInfoReceiver;
        // Shows the error stack (CKorvoErrorDialog, modal).
        std::function<void()> showErrors;
        // Runs the drawing analysis of `core` (CDrawingAnalysisDlg, modal): a CAnalysisOutcome code,
        // with the used-sets and the bucket total filled on kDone.
        std::function<int(VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes,
                          int32_t& bucketTotal)>
            runAnalysis;
    };
    // Installs hooks for every document; returns the ones they replace.
    static Hooks SetHooks(Hooks hooks);
    // The error dialog over the error stack (modal), as showErrors does without a hook.
    static void ShowErrorDialog();

    CKorvoDoc();
    // Detaches every automation object.
    ~CKorvoDoc() override;

    // ---- Framework ---------------------------------------------------------------------------------
    // Parses `pathName`, opens the file set (error 23 over the causes in the error dialog when that
    // fails), then takes a current cached analysis or runs, stores and reads back a new one (error 41
    // when it cannot be read back). False when nothing opened: the open failed, the analysis failed
    // (its errors and 23 shown) or the user cancelled it.
    bool OnOpenDocument(const std::string& pathName) override;
    // Tells the workspace the configuration the drawing was last used with, then closes.
    void OnCloseDocument() override;
    // False while an automation object refers to the document.
    bool CanCloseFrame(ui::CMDIChildWnd* frame) override;
    // Never asks: the first map view gets hint 1 with itself as the hint object. True.
    bool SaveModified() override;

    // ---- Document path and cache -------------------------------------------------------------------
    // The active child's document when it is a CKorvoDoc; null otherwise.
    static CKorvoDoc* GetActiveDocument();
    VN_Document& GetCoreDocument() { return m_core; }
    static void ParseDocumentPath(const std::string& text, std::string& path, std::string& configuration);
    // True when a current analysis of `path` was taken over from the workspace: its bucket total goes to
    // the core, its blob into this document, and an "<Auto>" configuration takes the stored name. An
    // entry without a blob, or with one too large or damaged, is a miss and nothing is taken over.
    bool LoadCachedAnalysis(const std::string& path);
    // True when the workspace took the analysis (stored with the current time and configuration).
    bool StoreCachedAnalysis(const std::string& path, VN_LayerHandler& levels, VN_LayerHandler& fcodes,
                             int32_t bucketTotal);

    const std::string& GetPath() const { return m_path; }
    const std::string& GetConfiguration() const { return m_configuration; }
    // The map view names the configuration it actually loaded.
    void SetConfiguration(const std::string& configuration) { m_configuration = configuration; }
    // The archived used-sets; empty before an analysis was taken.
    std::span<const uint8_t> GetAnalysisBlob() const { return m_blob; }
    // Loads the used-sets of the blob into the two handlers; false (handlers unchanged) without one.
    bool GetUsedLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const;

    // ---- Views -------------------------------------------------------------------------------------
    // The browse panes join the document's views too, so every walk here takes the map views alone.
    std::vector<ui::CView*> MapViews() const;
    // Sends (send) or posts the message to every map view but `skip`; 1.
    int BroadcastToViews(uint32_t message, uintptr_t wParam, intptr_t lParam, ui::CView* skip, bool send);
    // Sends the message to the first map view named `viewName` ("CKorvoView %ld"), or to the first map
    // view at all for an empty name; 1 when a view received it, 0 when none matched.
    int SendToView(const std::string& viewName, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Counts the map views from 1; at a nonzero `index` it stores that view (when `view` is given) and
    // returns the index; otherwise (index 0 or past the last) it returns the number of map views.
    int EnumViews(int index, ui::CView** view);
    int GetViewCount() { return EnumViews(0, nullptr); }

    // ---- Automation objects ------------------------------------------------------------------------
    // Tells every automation object of the pick (record 0 and element 1 mean none: -1), then restores
    // the main frame's previous interaction mode.
    void NotifyExternalSelection(int32_t recordNumber, int32_t elementNumber);
    int AddAutoDoc(CTolvanAutoDocInterface* object);
    // Detaches `object` and takes it from the list; null detaches and removes every one. 1.
    int RemoveAutoDoc(CTolvanAutoDocInterface* object);
    // The automation Close: the objects go first, then the document closes.
    void Close();

  private:
    static Hooks& InstalledHooks();
    QObject* FindDrawingInfoReceiver() const;
    bool TakeBlob(std::span<const uint8_t> blob);
    // The lower layers' records with 23 on top, logged and shown.
    void ReportOpenFailure();

    std::string m_configuration;
    std::string m_path;
    VN_Document m_core;
    std::vector<uint8_t> m_blob;
    std::vector<CTolvanAutoDocInterface*> m_autoDocs;  // not owned
    bool m_opened = false;  // OnOpenDocument succeeded and the document has not closed yet
};
