// CTolvanAuto: the application object on /Application (interface Tolvan.Application): documents by
// number, the active document and view, the main window's state, and OpenDocument, which answers later
// because opening may show dialogs. ViewActivated follows the active map view.
#pragma once

#include <QDBusObjectPath>
#include <QMetaObject>

#include <string>

#include "app/automation/CAutomationObject.h"

class CKorvoDoc;
class QMdiSubWindow;

class CTolvanAuto : public CAutomationObject {
    Q_OBJECT

  public:
    explicit CTolvanAuto(CAutomationServer& server);
    ~CTolvanAuto() override;

    // Counting from 1 in the templates' order: the number of `document`, 0 when it is not open.
    int NumberOf(const CKorvoDoc* document) const;
    // Follows the MDI area of the main frame for ViewActivated (once the frame exists).
    void WatchFrame();

    // ---- Tolvan.Application ------------------------------------------------------------------------
    QDBusObjectPath ActiveDocument();
    QDBusObjectPath ActiveView();
    int DocumentCt();
    void Minimize();
    void Maximize();
    void Restore();
    // Replies when the open (its analysis, its dialogs) is over; a second open meanwhile is refused
    // with Tolvan.Error.Busy.
    int OpenDocument(const QString& path);
    QDBusObjectPath Document(int index);

  signals:
    void ViewActivated(const QDBusObjectPath& view);

  private:
    QDBusObjectPath NewDocumentObject(CKorvoDoc* document);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void FinishOpen(const std::string& pathName);

    QMetaObject::Connection m_activation;
};
