// Command handlers by id and range, the route through the targets, and the command update.
#include "ui/CCmdTarget.h"

#include <QAction>
#include <QMetaObject>

#include <algorithm>

namespace ui {

void CCmdUI::Enable(bool on) {
    m_enableChanged = true;
    m_enabled = on;
    if (m_action != nullptr && m_action->isEnabled() != on) m_action->setEnabled(on);
}

void CCmdUI::SetCheck(int state) {
    m_check = state;
    if (m_action == nullptr) return;
    if (!m_action->isCheckable()) m_action->setCheckable(true);
    if (m_action->isChecked() != (state != 0)) m_action->setChecked(state != 0);
}

void CCmdUI::SetText(const QString& text) {
    if (m_action != nullptr && m_action->text() != text) m_action->setText(text);
}

void CCmdTarget::OnCommand(uint32_t id, Handler handler) {
    m_handlers[id] = std::move(handler);
}

void CCmdTarget::OnCommandRange(uint32_t first, uint32_t last, Handler handler) {
    m_handlerRanges.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdate(uint32_t id, UpdateHandler handler) {
    m_updates[id] = std::move(handler);
}

void CCmdTarget::OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler) {
    m_updateRanges.push_back({first, last, std::move(handler)});
}

namespace {

template <class Map, class Ranges>
auto Find(const Map& single, const Ranges& ranges, uint32_t id) -> const typename Map::mapped_type* {
    if (const auto it = single.find(id); it != single.end()) return &it->second;
    // The latest range that holds the id wins, as a later single registration does.
    const auto it = std::find_if(ranges.rbegin(), ranges.rend(),
                                 [id](const auto& range) { return range.first <= id && id <= range.last; });
    return it != ranges.rend() ? &it->function : nullptr;
}

}  // namespace

const CCmdTarget::Handler* CCmdTarget::FindHandler(uint32_t id) const {
    return Find(m_handlers, m_handlerRanges, id);
}

const CCmdTarget::UpdateHandler* CCmdTarget::FindUpdateHandler(uint32_t id) const {
    return Find(m_updates, m_updateRanges, id);
}

void CCmdTarget::AppendRoute(std::vector<CCmdTarget*>& route) {
    route.push_back(this);
}

bool CCommandRoute::Execute(uint32_t id) const {
    for (CCmdTarget* target : m_targets) {
        if (const CCmdTarget::Handler* handler = target->FindHandler(id)) {
            // A copy: the handler may replace itself or close the window that holds it.
            const CCmdTarget::Handler run = *handler;
            run(id);
            return true;
        }
    }
    return false;
}

void CCommandRoute::Update(CCmdUI& cmdUI) const {
    const uint32_t id = cmdUI.GetId();
    for (CCmdTarget* target : m_targets) {
        if (const CCmdTarget::UpdateHandler* update = target->FindUpdateHandler(id)) {
            (*update)(cmdUI);
            if (cmdUI.EnableChanged()) return;
            break;  // it set only a check or a text: enabled by whether a handler exists
        }
    }
    const bool handled = std::any_of(m_targets.begin(), m_targets.end(),
                                     [id](const CCmdTarget* target) { return target->FindHandler(id); });
    cmdUI.Enable(handled);
}

bool SendCommand(CCmdTarget& target, uint32_t id) {
    return CCommandRoute(target).Execute(id);
}

bool PostCommand(QObject* window, uint32_t id) {
    if (dynamic_cast<CCmdTarget*>(window) == nullptr) return false;
    // Queued on the window: Qt drops the call when the window is destroyed before it runs.
    return QMetaObject::invokeMethod(
        window, [window, id] { SendCommand(*dynamic_cast<CCmdTarget*>(window), id); }, Qt::QueuedConnection);
}

}  // namespace ui
