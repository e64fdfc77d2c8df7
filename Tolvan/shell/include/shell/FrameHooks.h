// What the main frame asks of the parts that later layers build: the contents of its four docking
// bars, the configuration dialog, the Query Wizard and the file open. Each is a small interface or
// function the application installs (CMainFrame::SetHooks); until then the frame goes without.
#pragma once

#include <QFont>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CKorvoDoc;
class CKorvoViewInterface;
class QObject;
class QWidget;

// The Find / Goto bar's contents.
class CFindGotoBarInterface {
  public:
    virtual ~CFindGotoBarInterface() = default;
    // 0 the Find tab, 1 the Goto tab.
    virtual void SelectTab(int tab) = 0;
    // The keyboard focus goes to the find-text box of the Find page, whichever tab shows.
    virtual void FocusFindText() = 0;
};

// The Browse bar's contents.
class CBrowseBarInterface {
  public:
    virtual ~CBrowseBarInterface() = default;
    // The browse list view (a command target); null while there is none.
    virtual QObject* GetBrowseView() = 0;
    // The font of the browse list and its connectivity tree, kept by the bar.
    virtual void SetBrowseFont(const QFont& font) = 0;
    // A map view's Browse and Attribute: the bar shows and lists record `ngr` (or the attributes of
    // element `gr`) of `document` for the map view named `viewName`, which it then highlights and zooms
    // to on request; 1.
    virtual int BrowseNgr(CKorvoDoc* document, uint32_t ngr, const std::string& viewName) = 0;
    virtual int BrowseGr(CKorvoDoc* document, uint32_t gr, const std::string& viewName) = 0;
};

// The Report bar's contents.
class CReportBarInterface {
  public:
    virtual ~CReportBarInterface() = default;
    // The report list view (a command target); null while there is none.
    virtual QObject* GetReportView() = 0;
    virtual void SetReportFont(const QFont& font) = 0;
};

// The Workspace bar's contents.
class CWorkspaceBarInterface {
  public:
    virtual ~CWorkspaceBarInterface() = default;
    // The tree's font, when it has one of its own.
    virtual std::optional<QFont> GetTreeFont() = 0;
    virtual void SetTreeFont(const QFont& font) = 0;
};

struct CFrameHooks {
    // Tools/Options with no document open: the dialog of all stored configurations, modal.
    std::function<void(QWidget* parent)> runConfigurationDialog;
    // The Query Wizard, modal: the active map view (or null) and the initial query path (ANSI, may be
    // empty).
    std::function<void(QWidget* parent, CKorvoViewInterface* activeView, const std::string& queryPath)>
        runQueryWizard;
    // A query tool with no map window: the document the query last ran against (ANSI, document path
    // syntax); empty when none.
    std::function<std::string(const std::string& queryPath)> queryLastDocument;
};
