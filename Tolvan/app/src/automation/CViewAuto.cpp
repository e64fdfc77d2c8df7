// A map view's object on /View/<n>.
#include "app/automation/CViewAuto.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMdiArea>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_Field.h"
#include "app/automation/CAutomationServer.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "tolvan_view_adaptor.h"
#include "ui/AnsiText.h"
#include "ui/CMDIChildWnd.h"
#include "vn_device/CDeviceLock.h"

namespace {

constexpr uint32_t kInvalidGrText = 35482;    // "Invalid Gr#"
constexpr uint32_t kInvalidNgrText = 35483;   // "Invalid Ngr#"
constexpr uint32_t kLayerRangeText = 35484;   // "A layer number lies within -32768..32767."
constexpr uint32_t kColourRangeText = 35485;  // "A highlight colour lies within 0..23, ..."
constexpr int kHighestHighlightColour = 23;   // the palette has 24 entries
constexpr const char* kNamePrefix = "CKorvoView ";
constexpr const char* kSizedProperty = "tolvanAutomationSize";  // the size its last resize announced

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// A view whose main window never showed (an automation start) got no size from a window system: its
// frame is given the MDI area's client size and the view its resize, or it would stay a few pixels
// across and refuse every zoom.
void SizeUnshownView(CKorvoView& view) {
    ui::CMDIChildWnd* frame = view.GetParentFrame();
    QMdiArea* area = frame != nullptr ? frame->mdiArea() : nullptr;
    if (area == nullptr || area->window()->isVisible()) return;
    if (QLayout* layout = area->window()->layout()) layout->activate();
    frame->resize(area->viewport()->size());
    for (QWidget* widget = view.parentWidget(); widget != nullptr && widget != area;
         widget = widget->parentWidget())
        if (QLayout* layout = widget->layout()) layout->activate();
    if (view.size() == view.property(kSizedProperty).toSize()) return;
    view.setProperty(kSizedProperty, view.size());
    QResizeEvent sized(view.size(), QSize());
    QCoreApplication::sendEvent(&view, &sized);
}

}  // namespace

QString CViewAuto::PathOf(const CKorvoView& view) {
    const std::string name = view.GetViewName();
    const std::string number = name.rfind(kNamePrefix, 0) == 0 ? name.substr(std::strlen(kNamePrefix)) : name;
    return QStringLiteral("/View/%1").arg(QString::fromStdString(number));
}

CViewAuto* CViewAuto::Of(CAutomationServer& server, CKorvoView& view) {
    SizeUnshownView(view);
    if (auto* object = view.findChild<CViewAuto*>(QString(), Qt::FindDirectChildrenOnly)) return object;
    auto* object = new CViewAuto(server, view);
    if (!object->Export()) {
        delete object;
        return nullptr;
    }
    return object;
}

CViewAuto::CViewAuto(CAutomationServer& server, CKorvoView& view)
    : CAutomationObject(server, PathOf(view), Lifetime::Kept, &view), m_view(&view) {
    new ViewAdaptor(this);
    connect(&view, &CKorvoView::ExtentsChanged, this, &CViewAuto::ExtentsChanged);
}

CViewAuto::~CViewAuto() = default;

int CViewAuto::Refuse(const char* name, const QString& text) {
    if (calledFromDBus()) sendErrorReply(QString::fromLatin1(name), text);
    return 0;
}

void CViewAuto::Minimize() {
    if (ui::CMDIChildWnd* frame = m_view ? m_view->GetParentFrame() : nullptr) frame->showMinimized();
}

void CViewAuto::Maximize() {
    if (ui::CMDIChildWnd* frame = m_view ? m_view->GetParentFrame() : nullptr) frame->showMaximized();
}

void CViewAuto::Restore() {
    if (ui::CMDIChildWnd* frame = m_view ? m_view->GetParentFrame() : nullptr) frame->showNormal();
}

int CViewAuto::ZoomToGr(int gr) {
    VN_Document* drawing = m_view ? m_view->GetDrawing() : nullptr;
    CBox extent;
    // Checked first: the view's own check answers with a message box, a bus call with an error.
    if (drawing == nullptr || gr <= 0 ||
        drawing->GetGrExtents(static_cast<uint32_t>(gr), extent) != vn_ret::Success)
        return Refuse(CAutomationServer::kInvalidNumberError, Text(kInvalidGrText));
    return m_view->DoZoomToGr(static_cast<uint32_t>(gr), false, drawing) ? 1 : 0;
}

int CViewAuto::ZoomToNgr(int ngr) {
    VN_Document* drawing = m_view ? m_view->GetDrawing() : nullptr;
    CBox extent;
    if (drawing == nullptr || ngr <= 0 ||
        drawing->GetNgrExtents(static_cast<uint32_t>(ngr), extent) != vn_ret::Success)
        return Refuse(CAutomationServer::kInvalidNumberError, Text(kInvalidNgrText));
    return m_view->DoZoomToNgr(static_cast<uint32_t>(ngr), drawing) ? 1 : 0;
}

int CViewAuto::ZoomToPoint(int x, int y) {
    if (!m_view) return 0;
    return m_view->ZoomToPoint(x, y) ? 1 : 0;
}

int CViewAuto::ZoomToRect(int left, int top, int right, int bottom) {
    if (!m_view) return 0;
    // A rectangle the device refuses (too small) leaves the view where it was; still 1.
    m_view->ZoomToExtent(CFrameRect{left, top, right, bottom});
    return 1;
}

int CViewAuto::ZoomFit() {
    if (!m_view) return 0;
    return m_view->ZoomFit() ? 1 : 0;
}

int CViewAuto::ZoomToPolygon(const QString& name) {
    if (!m_view) return 0;
    if (name.isEmpty()) return ChoosePolygon();
    bool exact = false;
    const std::string wanted = ui::ToAnsi(name, &exact);
    if (!exact) return 0;
    // The view's own zoom: a name matches as the Goto bar lists it.
    return m_view->ZoomToPolygon(wanted);
}

int CViewAuto::ChoosePolygon() {
    if (!calledFromDBus()) return m_view->ZoomToPolygon(std::string());
    // The view's own choice may ask first (no polygon index: build one?): the reply waits for that
    // answer, and the bus serves other calls meanwhile.
    setDelayedReply(true);
    if (!Server()->BeginDialogCall(message())) return 0;
    // The server outlives the view, whose window may close before the event loop gets here.
    QTimer::singleShot(0, Server(), [server = Server(), view = m_view] {
        server->FinishDialogCall(view ? view->ZoomToPolygon(std::string()) : 0);
    });
    return 0;
}

int CViewAuto::Highlight(int number, int colour, HighlightOn on, HighlightOff off) {
    if (!m_view) return 0;
    if (colour > kHighestHighlightColour)
        return Refuse(CAutomationServer::kInvalidArgumentError, Text(kColourRangeText));
    // The view's own drawing, whose numbers the client names (not the document at the overlay cursor).
    VN_Document* drawing = m_view->GetDrawing();
    if (drawing == nullptr || number <= 0) return 1;
    if (colour >= 0)
        (m_view->*on)(static_cast<uint32_t>(number), colour, drawing);
    else
        (m_view->*off)(static_cast<uint32_t>(number), drawing);
    return 1;
}

int CViewAuto::HighlightGr(int gr, int colour) {
    return Highlight(gr, colour, &CKorvoView::HighlightGrOn, &CKorvoView::HighlightGrOff);
}

int CViewAuto::HighlightNgr(int ngr, int colour) {
    return Highlight(ngr, colour, &CKorvoView::HighlightNgrOn, &CKorvoView::HighlightNgrOff);
}

int CViewAuto::SetLayer(int number, bool level, bool visible, bool refresh) {
    if (!m_view) return 0;
    if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
        return Refuse(CAutomationServer::kInvalidArgumentError, Text(kLayerRangeText));
    // The view adopts the changed copy under its device lock.
    CConfiguration changed = m_view->GetConfiguration();
    VN_LayerHandler& layers = level ? changed.LevelLayers : changed.FcodeLayers;
    if (visible)
        layers.SetOn(static_cast<int16_t>(number));
    else
        layers.SetOff(static_cast<int16_t>(number));
    m_view->ApplyConfiguration(refresh ? CHANGE_LAYERS | CHANGE_REDRAW : CHANGE_LAYERS, &changed);
    return 1;
}

CViewAuto::WorldRect CViewAuto::Visible() const {
    WorldRect visible;
    if (!m_view) return visible;
    const CDeviceLock lock(*m_view);
    if (!lock) return visible;
    CRect rect;
    m_view->GetViewRect(&rect, true);
    visible.x1 = std::min(rect.left, rect.right);
    visible.x2 = std::max(rect.left, rect.right);
    visible.y1 = std::min(rect.top, rect.bottom);
    visible.y2 = std::max(rect.top, rect.bottom);
    return visible;
}

int CViewAuto::Left() {
    return Visible().x1;
}

int CViewAuto::Top() {
    return Visible().y2;  // the larger y
}

int CViewAuto::Right() {
    return Visible().x2;
}

int CViewAuto::Bottom() {
    return Visible().y1;
}
