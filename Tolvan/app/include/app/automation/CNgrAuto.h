// CNgrAuto: a client's snapshot of one non-graphic record on /Record/<k> (interface Tolvan.Record): its
// name, number and type, its typed fields, parents, children and linked elements, as read when made.
#pragma once

#include <QDBusVariant>

#include "VN_Doc/VN_NgrRecord.h"
#include "app/automation/CAutomationObject.h"

class CNgrAuto : public CAutomationObject {
    Q_OBJECT

  public:
    CNgrAuto(CAutomationServer& server, VN_NgrRecord record);
    ~CNgrAuto() override;

    // ---- Tolvan.Record (indexes from 1; outside the range -1, "" or an empty string's variant) -----
    QString RecordName();
    int RecordNumber();
    int FieldCt();
    int ParentCt();
    int ChildCt();
    int GraphicCt();
    int RecordType();
    QString FieldName(int index);
    // By type code: 2 a 32-bit integer, 3 and 9 a double (the bus has no 32-bit real), 8 a 16-bit
    // integer, 1 and 4 to 7 the text.
    QDBusVariant Field(int index);
    int Child(int index);
    int Parent(int index);
    int Graphic(int index);
    int FieldType(int index);

  private:
    VN_NgrRecord m_record;
};
