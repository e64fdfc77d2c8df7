// A map view's object on /View/<n>.
#include "app/automation/CViewAuto.h"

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
constexpr uint32_t kPolygonBarText = 35486;   // "The Find / Goto bar ..."
constexpr int kHighestHighlightColour = 23;   // the palette has 24 entries
constexpr uint32_t kNoElement = 1;            // Gr# 1 and Ngr# 0 name nothing
constexpr const char* kNamePrefix = "CKorvoView ";

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

CBox Normalised(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return CBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

QString CViewAuto::PathOf(const CKorvoView& view) {
    const std::string name = view.GetViewName();
    const std::string number = name.rfind(kNamePrefix, 0) == 0 ? name.substr(std::strlen(kNamePrefix)) : name;
    return QStringLiteral("/View/%1").arg(QString::fromStdString(number));
}

CViewAuto* CViewAuto::Of(CAutomationServer& server, CKorvoView& view) {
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

bool CViewAuto::ZoomDeviceTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    bool zoomed = false;
    {
        const CDeviceLock lock(*m_view);
        if (lock) zoomed = m_view->ZoomToRect(Normalised(x1, y1, x2, y2));
    }
    if (zoomed) m_view->Refresh(true);
    m_view->FireExtentsChanged();
    return zoomed;
}

int CViewAuto::ZoomToGr(int gr) {
    VN_Document* drawing = m_view ? m_view->GetDrawing() : nullptr;
    CBox extent;
    if (drawing == nullptr || gr <= 0 ||
        drawing->GetGrExtents(static_cast<uint32_t>(gr), extent) != vn_ret::Success)
        return Refuse(CAutomationServer::kInvalidNumberError, Text(kInvalidGrText));
    const WorldRect visible = Visible();
    const CBox element = Normalised(extent.x1, extent.y1, extent.x2, extent.y2);
    const bool fits = int64_t{element.x2} - element.x1 <= int64_t{visible.x2} - visible.x1 &&
                      int64_t{element.y2} - element.y1 <= int64_t{visible.y2} - visible.y1;
    if (!fits) {
        ZoomDeviceTo(element.x1, element.y1, element.x2, element.y2);
        return 1;
    }
    // It fits: the view is centred on it at the current scale.
    return ZoomToPoint(static_cast<int>((int64_t{element.x1} + element.x2) / 2),
                       static_cast<int>((int64_t{element.y1} + element.y2) / 2));
}

int CViewAuto::ZoomToNgr(int ngr) {
    VN_Document* drawing = m_view ? m_view->GetDrawing() : nullptr;
    CBox extent;
    if (drawing == nullptr || ngr <= 0 ||
        drawing->GetNgrExtents(static_cast<uint32_t>(ngr), extent) != vn_ret::Success)
        return Refuse(CAutomationServer::kInvalidNumberError, Text(kInvalidNgrText));
    return ZoomToPoint(static_cast<int>((int64_t{extent.x1} + extent.x2) / 2),
                       static_cast<int>((int64_t{extent.y1} + extent.y2) / 2));
}

int CViewAuto::ZoomToPoint(int x, int y) {
    if (!m_view) return 0;
    bool zoomed = false;
    {
        const CDeviceLock lock(*m_view);
        if (lock) zoomed = m_view->ZoomAt(1, CPoint(x, y));
    }
    if (zoomed) m_view->Refresh(true);
    m_view->FireExtentsChanged();
    return 1;
}

int CViewAuto::ZoomToRect(int left, int top, int right, int bottom) {
    if (!m_view) return 0;
    // A rectangle the device refuses (too small) leaves the view where it was.
    ZoomDeviceTo(left, bottom, right, top);
    return 1;
}

int CViewAuto::ZoomFit() {
    if (!m_view) return 0;
    CRect extent;
    {
        const CDeviceLock lock(*m_view);
        if (!lock) return 0;
        m_view->GetDrawingExtent(&extent);
    }
    if (extent.left == extent.right || extent.top == extent.bottom) return 0;
    ZoomDeviceTo(extent.left, extent.top, extent.right, extent.bottom);
    return 1;
}

int CViewAuto::ZoomToPolygon(const QString& name) {
    if (!m_view) return 0;
    if (name.isEmpty()) return Refuse("org.freedesktop.DBus.Error.NotSupported", Text(kPolygonBarText));
    VN_Document* drawing = m_view->GetDrawing();
    std::vector<VN_Field> polygons;
    if (drawing == nullptr || drawing->GetPolygons(polygons) != vn_ret::Success) return 0;
    bool exact = false;
    const std::string wanted = ui::ToAnsi(name, &exact);
    if (!exact) return 0;
    for (VN_Field& polygon : polygons) {
        const char* text = polygon.GetText().GetString();
        if (text == nullptr || wanted != text) continue;
        CBox extent;
        if (drawing->GetGrExtents(polygon.GetIndex(), extent) != vn_ret::Success) return 0;
        ZoomDeviceTo(extent.x1, extent.y1, extent.x2, extent.y2);
        return 1;
    }
    return 0;
}

int CViewAuto::HighlightGr(int gr, int colour) {
    if (!m_view) return 0;
    if (colour > kHighestHighlightColour)
        return Refuse(CAutomationServer::kInvalidArgumentError, Text(kColourRangeText));
    VN_Document* drawing = m_view->GetDrawing();  // the view's own drawing, whose Gr# the client names
    if (drawing == nullptr || gr <= 0 || static_cast<uint32_t>(gr) == kNoElement) return 1;
    const bool remove = colour < 0;
    (void)drawing->HighlightGr(
        static_cast<uint32_t>(gr), *m_view, remove ? 1 : 0,
        static_cast<uint8_t>(remove ? 0 : colour));  // a failed read highlights nothing
    m_view->FlushDevice();
    return 1;
}

int CViewAuto::HighlightNgr(int ngr, int colour) {
    if (!m_view) return 0;
    if (colour > kHighestHighlightColour)
        return Refuse(CAutomationServer::kInvalidArgumentError, Text(kColourRangeText));
    VN_Document* drawing = m_view->GetDrawing();
    if (drawing == nullptr || ngr <= 0) return 1;
    const bool remove = colour < 0;
    (void)drawing->HighlightNgr(
        static_cast<uint32_t>(ngr), *m_view, remove ? 1 : 0,
        static_cast<uint8_t>(remove ? 0 : colour));  // a failed read highlights nothing
    m_view->FlushDevice();
    return 1;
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
