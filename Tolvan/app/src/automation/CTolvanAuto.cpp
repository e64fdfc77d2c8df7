// The application object on /Application.
#include "app/automation/CTolvanAuto.h"

#include <QDBusConnection>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/automation/CAutomationServer.h"
#include "app/automation/CTolvanAutoDoc.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "tolvan_application_adaptor.h"
#include "ui/AnsiText.h"
#include "ui/CMDIChildWnd.h"

namespace {

constexpr uint32_t kUnmappableText = 35487;  // the path has no ANSI form

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

CTolvanAuto::CTolvanAuto(CAutomationServer& server)
    : CAutomationObject(server, QString::fromLatin1(CAutomationServer::kApplicationPath), Lifetime::Kept) {
    new ApplicationAdaptor(this);
}

CTolvanAuto::~CTolvanAuto() {
    // Cut here, while the object is still whole: QObject's own destructor would drop the
    // connection only after this class's members are gone. Without a connection this does nothing.
    disconnect(m_activation);
}

// Can be called again at any time: it does nothing while there is no frame, and nothing more once
// the connection stands. A second connection would send ViewActivated twice for one activation.
void CTolvanAuto::WatchFrame() {
    CMainFrame* frame = Server()->GetHost().frame ? Server()->GetHost().frame() : nullptr;
    if (frame == nullptr || m_activation) return;
    m_activation = connect(frame->GetMdiArea(), &QMdiArea::subWindowActivated, this,
                           [this](QMdiSubWindow* window) { OnSubWindowActivated(window); });
}

void CTolvanAuto::OnSubWindowActivated(QMdiSubWindow* window) {
    // Qt passes null when no window is active any more; the casts carry the null through to the
    // test below.
    auto* child = dynamic_cast<ui::CMDIChildWnd*>(window);
    auto* view = child != nullptr ? dynamic_cast<CKorvoView*>(child->GetActiveView()) : nullptr;
    if (view == nullptr) return;  // no event without a map view to name
    emit ViewActivated(Server()->ViewPath(view));
}

// The position in the current list counted from 1, as Document() takes it: the second document
// gives 2. Null or a document not in the list gives 0.
int CTolvanAuto::NumberOf(const CKorvoDoc* document) const {
    const std::vector<CKorvoDoc*> documents = Server()->GetHost().documents();
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i] == document) return static_cast<int>(i + 1);
    return 0;
}

// Makes a new object at each call, even for a document that already has one. It is exported before
// it is held, so a failed export can simply be deleted: no client knows its path yet.
QDBusObjectPath CTolvanAuto::NewDocumentObject(CKorvoDoc* document) {
    if (document == nullptr) return CAutomationServer::NullPath();
    auto* object = new CTolvanAutoDoc(*Server(), *document);
    if (!object->Export()) {
        delete object;
        return CAutomationServer::NullPath();
    }
    Server()->Hold(*object, Caller());
    return object->ObjectPath();
}

QDBusObjectPath CTolvanAuto::ActiveDocument() {
    HeldByCaller();
    return NewDocumentObject(CKorvoDoc::GetActiveDocument());
}

QDBusObjectPath CTolvanAuto::ActiveView() {
    HeldByCaller();
    CMainFrame* frame = Server()->GetHost().frame();
    auto* view = frame != nullptr ? dynamic_cast<CKorvoView*>(frame->GetActiveView()) : nullptr;
    return Server()->HandOutView(view, Caller());
}

int CTolvanAuto::DocumentCt() {
    HeldByCaller();
    return static_cast<int>(Server()->GetHost().documents().size());
}

void CTolvanAuto::Minimize() {
    HeldByCaller();
    // Control passes to the user before the window changes, and also when there is no frame to
    // change.
    Server()->GiveUserControl();
    if (CMainFrame* frame = Server()->GetHost().frame()) frame->showMinimized();
}

void CTolvanAuto::Maximize() {
    HeldByCaller();
    Server()->GiveUserControl();
    if (CMainFrame* frame = Server()->GetHost().frame()) frame->showMaximized();
}

void CTolvanAuto::Restore() {
    HeldByCaller();
    Server()->GiveUserControl();
    if (CMainFrame* frame = Server()->GetHost().frame()) frame->showNormal();
}

int CTolvanAuto::OpenDocument(const QString& path) {
    HeldByCaller();
    // Called in-process there is no bus message to answer later, so the open runs here and its
    // number is returned directly.
    if (!calledFromDBus()) {
        CKorvoDoc* document = Server()->GetHost().open(ui::ToAnsi(path));
        return NumberOf(document);
    }
    bool exact = false;
    const std::string ansi = ui::ToAnsi(path, &exact);
    // A lossy conversion could name a different file, so the path is refused before anything is
    // opened.
    if (!exact) {
        sendErrorReply(QString::fromLatin1(CAutomationServer::kInvalidArgumentError), Text(kUnmappableText));
        return 0;
    }
    // The open may show dialogs (the analysis, "Select Configuration", errors): the reply waits for
    // it, and the bus serves other calls meanwhile.
    setDelayedReply(true);
    if (!Server()->BeginDialogCall(message())) return 0;
    // The open runs from the event loop after this call has returned. The text is captured by
    // value because `path` ends with the call, and `this` as context drops the timer if the object
    // goes first. With the reply delayed, the 0 returned below is not sent.
    QTimer::singleShot(0, this, [this, ansi] { FinishOpen(ansi); });
    return 0;
}

void CTolvanAuto::FinishOpen(const std::string& pathName) {
    CKorvoDoc* document = Server()->GetHost().open(pathName);
    // The document opened or activated, found by its number now (0 when nothing opened).
    Server()->FinishDialogCall(NumberOf(document));
}

QDBusObjectPath CTolvanAuto::Document(int index) {
    HeldByCaller();
    const std::vector<CKorvoDoc*> documents = Server()->GetHost().documents();
    // The sign is tested before the cast, and the same copy of the list serves the check and the
    // access.
    if (index < 1 || static_cast<size_t>(index) > documents.size()) return CAutomationServer::NullPath();
    return NewDocumentObject(documents[static_cast<size_t>(index) - 1]);
}
