// A client's document object on /Document/<k>.
#include "app/automation/CTolvanAutoDoc.h"

#include "VN_Doc/VN_NgfFile.h"
#include "app/automation/CAutomationServer.h"
#include "app/automation/CNgrAuto.h"
#include "mapview/CKorvoView.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CSelectExternalDialog.h"
#include "tolvan_document_adaptor.h"
#include "ui/AnsiText.h"

namespace {

// The first record of a record file lies past its header.
constexpr uint32_t kFirstRecord = 25;

// One step of the walk from `ngr` (forwards or back) to the next record of type `type`, any type when
// negative; -1 at the end or on a damaged record. `type` receives the found record's type.
int Step(const VN_NgfFile& records, uint32_t ngr, int& type, bool forwards) {
    // Each call moves `ngr` on to the record it found, which is what ends the loop. With type 7
    // wanted and records of types 3, 3 and 7 ahead, two are passed over and the third's number is
    // returned.
    for (;;) {
        uint32_t found = 0;
        const vn_ret result =
            forwards ? records.NextRecord(ngr, &found) : records.PreviousRecord(ngr, &found);
        // A number beyond int also ends the walk, since cast it would turn negative and could pass
        // for -1. `type` keeps the caller's value here.
        if (result != vn_ret::Success || ngr > static_cast<uint32_t>(INT32_MAX)) return -1;
        if (type < 0) {
            type = static_cast<int>(found);
            return static_cast<int>(ngr);
        }
        if (found == static_cast<uint32_t>(type)) return static_cast<int>(ngr);
    }
}

}  // namespace

CTolvanAutoDoc::CTolvanAutoDoc(CAutomationServer& server, CKorvoDoc& document)
    : CAutomationObject(server, server.NewDocumentPath(), Lifetime::EndsWhenUnheld), m_document(&document) {
    new DocumentAdaptor(this);
    // The document keeps a list of its objects to pass selections on and to detach them when it
    // closes; the pointer held here does not own it.
    document.AddAutoDoc(this);
}

CTolvanAutoDoc::~CTolvanAutoDoc() {
    // Null after a detach, when the document no longer lists this object and may be gone.
    if (m_document != nullptr) m_document->RemoveAutoDoc(this);
}

void CTolvanAutoDoc::OnExternalSelection(int32_t recordNumber, int32_t elementNumber) {
    // The pick reaches each object of the document: the first closes the prompt, the others find
    // none open.
    CSelectExternalDialog::CloseCurrent();
    emit ItemSelected(recordNumber, elementNumber);
}

int CTolvanAutoDoc::ViewCt() {
    return m_document != nullptr ? m_document->GetViewCount() : 0;
}

QString CTolvanAutoDoc::Path() {
    return m_document != nullptr ? TextOf(m_document->GetPathName().c_str()) : QString();
}

void CTolvanAutoDoc::Close() {
    if (m_document == nullptr) return;
    CSelectExternalDialog::CloseCurrent();
    // m_document must not be used after this line.
    m_document->Close();  // detaches this object, among the others
    if (Server() != nullptr) Server()->QuitWhenUnused();
}

// Returns 1 once the prompt is open, not once something is picked; the pick or the cancel arrives
// later through ItemSelected. An older prompt is closed first, without a signal, even if the
// missing frame then makes this return 0.
int CTolvanAutoDoc::Select(const QString& prompt) {
    if (m_document == nullptr) return 0;
    CSelectExternalDialog::CloseCurrent();
    CMainFrame* frame = Server() != nullptr ? Server()->GetHost().frame() : nullptr;
    if (frame == nullptr) return 0;
    CSelectExternalDialog::Open(*m_document, prompt, frame);
    frame->SetMode(InteractionMode::ExternalSelect);
    return 1;
}

QDBusObjectPath CTolvanAutoDoc::Record(int ngr) {
    if (m_document == nullptr || ngr <= 0 || Server() == nullptr) return CAutomationServer::NullPath();
    VN_NgrRecord record;
    if (m_document->GetCoreDocument().ReadNgr(static_cast<uint32_t>(ngr), record, nullptr) != vn_ret::Success)
        return CAutomationServer::NullPath();
    // The record moves into the new object, which the caller then holds. Each call makes another
    // object, also for the same number.
    auto* object = new CNgrAuto(*Server(), std::move(record));
    if (!object->Export()) {
        delete object;
        return CAutomationServer::NullPath();
    }
    Server()->Hold(*object, Caller());
    return object->ObjectPath();
}

QDBusObjectPath CTolvanAutoDoc::View(int index) {
    if (m_document == nullptr || Server() == nullptr || index < 1 || index > m_document->GetViewCount())
        return CAutomationServer::NullPath();
    ui::CView* view = nullptr;
    // EnumViews answers with the index itself when it reached that view; another result means
    // there is none.
    if (m_document->EnumViews(index, &view) != index) return CAutomationServer::NullPath();
    return Server()->HandOutView(dynamic_cast<CKorvoView*>(view), Caller());
}

int CTolvanAutoDoc::RecordExtent(int ngr, int& x1, int& y1, int& x2, int& y2) {
    if (m_document == nullptr || ngr <= 0) return 0;
    CBox extent;
    if (m_document->GetCoreDocument().GetNgrExtents(static_cast<uint32_t>(ngr), extent) != vn_ret::Success)
        return 0;
    // The upper left and the lower right corners, y up.
    x1 = std::min(extent.x1, extent.x2);
    x2 = std::max(extent.x1, extent.x2);
    // The y axis points up, so the upper corner has the larger y: corners (10, 20) and (0, 50)
    // give x1 0, y1 50, x2 10, y2 20.
    y1 = std::max(extent.y1, extent.y2);
    y2 = std::min(extent.y1, extent.y2);
    return 1;
}

// A client walks the file by passing each result back in until it gets -1; 0 means the document is
// gone. On -1 from the walk, `nextType` still holds the type asked for.
int CTolvanAutoDoc::NextRecord(int ngr, int type, int& nextType) {
    nextType = type;
    if (m_document == nullptr) return 0;
    const VN_NgfFile& records = m_document->GetCoreDocument().GetNgfFile();
    uint32_t from = ngr < 0 ? 0 : static_cast<uint32_t>(ngr);
    // Step() only finds records after its start, so the first one must be read and compared here.
    // From 0 with any type the answer is 25; if the first record has another type, the walk goes
    // on from 25.
    if (from < kFirstRecord) {
        VN_NgrRecord first;
        if (m_document->GetCoreDocument().ReadNgr(kFirstRecord, first, nullptr) != vn_ret::Success) return -1;
        const int firstType = static_cast<int>(first.GetRecordType());
        if (type < 0 || type == firstType) {
            nextType = firstType;
            return static_cast<int>(kFirstRecord);
        }
        from = kFirstRecord;
    }
    return Step(records, from, nextType, true);
}

int CTolvanAutoDoc::PreviousRecord(int ngr, int type, int& previousType) {
    previousType = type;
    if (m_document == nullptr) return 0;
    // Nothing lies before the first record. The comparison is signed so that a negative number
    // stops here too, instead of becoming a huge unsigned one.
    if (ngr <= static_cast<int>(kFirstRecord)) return -1;
    return Step(m_document->GetCoreDocument().GetNgfFile(), static_cast<uint32_t>(ngr), previousType, false);
}
