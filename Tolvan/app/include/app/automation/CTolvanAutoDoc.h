// CTolvanAutoDoc: a client's object for one open document on /Document/<k> (interface Tolvan.Document):
// its views, path, records and their extents, the walk over the record file by type, and the pick of
// an item through the Select prompt, answered by ItemSelected. A closed document detaches it; a
// detached object answers as the interface says of one (0, "", "/").
#pragma once

#include <QDBusObjectPath>

#include "app/automation/CAutomationObject.h"
#include "shell/CTolvanAutoDocInterface.h"

class CKorvoDoc;

class CTolvanAutoDoc : public CAutomationObject, public CTolvanAutoDocInterface {
    Q_OBJECT

  public:
    // Joins `document`'s automation objects.
    CTolvanAutoDoc(CAutomationServer& server, CKorvoDoc& document);
    // Leaves them while still attached.
    ~CTolvanAutoDoc() override;

    CKorvoDoc* GetDocument() const { return m_document; }

    // ---- CTolvanAutoDocInterface -------------------------------------------------------------------
    void DetachDocument() override { m_document = nullptr; }
    // Closes the prompt, then ItemSelected.
    void OnExternalSelection(int32_t recordNumber, int32_t elementNumber) override;

    // ---- Tolvan.Document ---------------------------------------------------------------------------
    int ViewCt();
    QString Path();
    void Close();
    int Select(const QString& prompt);
    QDBusObjectPath Record(int ngr);
    QDBusObjectPath View(int index);
    int RecordExtent(int ngr, int& x1, int& y1, int& x2, int& y2);
    int NextRecord(int ngr, int type, int& nextType);
    int PreviousRecord(int ngr, int type, int& previousType);

  signals:
    void ItemSelected(int ngr, int gr);

  private:
    CKorvoDoc* m_document;
};
