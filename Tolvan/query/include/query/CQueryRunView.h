// What a query run sees of the map view that started it (CKorvoView implements this interface): its
// window, its drawing, its records format and configuration, its document and its name.
#pragma once

#include <string>

class CConfiguration;
class CKorvoDoc;
class QWidget;
class VN_DbFormat;
class VN_Document;

// User-interface thread. The view may close while a run waits in a nested event loop (a prompt, the
// chooser, a message box): a run holds the window by a guarded pointer and calls nothing here once the
// window is gone.
class CQueryRunView {
  public:
    virtual ~CQueryRunView() = default;

    // The view's window: the target of the run's messages, the parent of its prompts, the place its
    // dialog takes. Lives as long as the view.
    virtual QWidget* GetViewWidget() = 0;
    // The drawing whose records the run searches; null when the view has none.
    virtual VN_Document* GetCoreDocument() const = 0;
    // The records format of the view's configuration; null when none is loaded.
    virtual const VN_DbFormat* GetDbFormat() const = 0;
    // The view's configuration ("DatabaseFormatFile", "QueryDocDir", "ApplyDataEdit").
    virtual const CConfiguration& GetConfiguration() const = 0;
    // The application document of the view; null when none.
    virtual CKorvoDoc* GetKorvoDoc() const = 0;
    // "CKorvoView <n>": the report view addresses the view by it.
    virtual std::string GetViewName() const = 0;
};
