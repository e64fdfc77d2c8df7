// A client's record object on /Record/<k>.
#include "app/automation/CNgrAuto.h"

#include "app/automation/CAutomationServer.h"
#include "tolvan_record_adaptor.h"
#include "ui/AnsiText.h"

namespace {

// A stored number as the interface gives it: -1 for none (0) or one beyond 32 bits.
int NumberOrNone(uint32_t number) {
    // The range test comes before the cast: 3000000000 would turn into a negative int, while
    // 2147483647 still passes unchanged.
    return number == 0 || number > static_cast<uint32_t>(INT32_MAX) ? -1 : static_cast<int>(number);
}

// Unlike a record number, a count too large for int is capped: 3000000000 gives 2147483647, so a
// client's loop bound is not negative.
int Count(uint32_t count) {
    return count > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
}

}  // namespace

CNgrAuto::CNgrAuto(CAutomationServer& server, VN_NgrRecord record)
    : CAutomationObject(server, server.NewRecordPath(), Lifetime::EndsWhenUnheld),
      m_record(std::move(record)) {
    // QtDBus looks for the adaptor among this object's children, and as a child it is deleted with
    // the object.
    new RecordAdaptor(this);
}

CNgrAuto::~CNgrAuto() = default;

QString CNgrAuto::RecordName() {
    return TextOf(m_record.GetName().GetString());
}

int CNgrAuto::RecordNumber() {
    return NumberOrNone(m_record.GetNgrNumber());
}

int CNgrAuto::FieldCt() {
    return Count(m_record.GetFieldCount());
}

int CNgrAuto::ParentCt() {
    return Count(m_record.GetParentCount());
}

int CNgrAuto::ChildCt() {
    return Count(m_record.GetChildCount());
}

int CNgrAuto::GraphicCt() {
    return Count(m_record.GetGraphicCount());
}

int CNgrAuto::RecordType() {
    return static_cast<int>(m_record.GetRecordType());
}

QString CNgrAuto::FieldName(int index) {
    VN_Field field;
    // GetField takes the index as the client gives it, counted from 1. The sign is tested first
    // because the cast would turn -1 into 4294967295.
    if (index < 1 || m_record.GetField(static_cast<uint32_t>(index), field) != vn_ret::Success) return {};
    return TextOf(field.GetLabel(false).GetString());
}

QDBusVariant CNgrAuto::Field(int index) {
    VN_Field field;
    // Outside the fields: a variant of an empty string (the bus has no empty variant).
    if (index < 1 || m_record.GetField(static_cast<uint32_t>(index), field) != vn_ret::Success)
        return QDBusVariant(QString());
    // The field's code picks the type inside the variant, so a client gets a number as a number
    // and not as text.
    switch (field.GetCode()) {
        case 2: {
            int32_t value = 0;
            (void)field.GetLong(value);  // a field without a value reads as 0
            return QDBusVariant(static_cast<int>(value));
        }
        case 3: {
            double value = 0;
            (void)field.GetDouble(value);
            return QDBusVariant(value);
        }
        case 8: {
            int16_t value = 0;
            (void)field.GetShort(value);
            // The explicit short keeps the value 16 bits wide on the bus; passed plainly it would
            // be promoted to int.
            return QDBusVariant(QVariant::fromValue<short>(value));
        }
        case 9: {
            float value = 0;
            (void)field.GetFloat(value);
            // D-Bus has no single-precision type, so the float is widened.
            return QDBusVariant(static_cast<double>(value));
        }
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
            return QDBusVariant(TextOf(field.GetText().GetString()));
        // An unlisted code ends like a missing field, in empty text; FieldType() tells the two
        // apart, with -1 for the missing one.
        default:
            return QDBusVariant(QString());
    }
}

// Children count from 1 here but from 0 in the record: of three children, index 1 reads
// GetChild(0), 3 reads GetChild(2) and 4 gives -1. A stored number of 0 gives -1 too.
int CNgrAuto::Child(int index) {
    if (index < 1 || static_cast<uint32_t>(index) > m_record.GetChildCount()) return -1;
    return NumberOrNone(m_record.GetChild(static_cast<uint32_t>(index) - 1));
}

int CNgrAuto::Parent(int index) {
    if (index < 1 || static_cast<uint32_t>(index) > m_record.GetParentCount()) return -1;
    return NumberOrNone(m_record.GetParent(static_cast<uint32_t>(index) - 1));
}

int CNgrAuto::Graphic(int index) {
    if (index < 1 || static_cast<uint32_t>(index) > m_record.GetGraphicCount()) return -1;
    return NumberOrNone(m_record.GetGraphic(static_cast<uint32_t>(index) - 1));
}

int CNgrAuto::FieldType(int index) {
    VN_Field field;
    if (index < 1 || m_record.GetField(static_cast<uint32_t>(index), field) != vn_ret::Success) return -1;
    return static_cast<int>(field.GetCode());
}
