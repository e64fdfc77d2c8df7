// Window messages: delivery to message targets, send, post and the thread-safe port.
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <mutex>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace ui {

namespace {

// A post from another thread reaches the target's thread through Qt's event queue, whose locks order
// the post before the delivery. ThreadSanitizer cannot see those locks (Qt is not instrumented), so
// the poster releases the event and the receiving side acquires it before touching it.
void PostedFrom(const void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(event));
#else
    (void)event;
#endif
}
void DeliveredTo(const void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(event));
#else
    (void)event;
#endif
}

}  // namespace

CMessageEvent::~CMessageEvent() {
    DeliveredTo(this);  // a queued post is also destroyed unseen, when its target goes first
}

QEvent::Type CMessageEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool DeliverMessageEvent(QObject* receiver, QEvent* event) {
    DeliveredTo(event);
    if (event->type() != CMessageEvent::EventType()) return false;
    auto* target = dynamic_cast<CMessageTarget*>(receiver);
    if (target == nullptr) return false;
    auto* message = static_cast<CMessageEvent*>(event);
    message->SetResult(target->OnMessage(message->Message(), message->WParam(), message->LParam()));
    return true;
}

intptr_t SendMessage(QObject* target, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (target == nullptr) return 0;
    // Qt drops every event sent before an application object exists; say so rather than answer 0
    // as if the target had.
    if (QCoreApplication::instance() == nullptr) {
        qWarning("ui::SendMessage: message 0x%x dropped: no application object", message);
        return 0;
    }
    if (QThread::currentThread() != target->thread()) {
        qWarning("ui::SendMessage: message 0x%x refused off its target's thread", message);
        return 0;
    }
    CMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.Result();
}

bool PostMessage(QObject* target, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (target == nullptr) return false;
    auto* event = new CMessageEvent(message, wParam, lParam);
    PostedFrom(event);
    QCoreApplication::postEvent(target, event);
    return true;
}

// The target, until its destruction clears it. The lock is held across a post, so the target cannot
// finish being destroyed between the check and the post; Qt then drops what was queued.
struct CMessagePort::State {
    std::mutex lock;
    QObject* target = nullptr;  // guarded by lock
};

CMessagePort CMessagePort::Of(QObject* target) {
    CMessagePort port;
    if (target == nullptr) return port;
    port.m_state = std::make_shared<State>();
    port.m_state->target = target;
    // Emitted on the destroying thread, before Qt removes the target's queued events.
    QObject::connect(target, &QObject::destroyed, [state = port.m_state] {
        const std::lock_guard guard(state->lock);
        state->target = nullptr;
    });
    return port;
}

bool CMessagePort::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
    if (!m_state) return false;
    const std::lock_guard guard(m_state->lock);
    return PostMessage(m_state->target, message, wParam, lParam);
}

bool CMessagePort::IsAlive() const {
    if (!m_state) return false;
    const std::lock_guard guard(m_state->lock);
    return m_state->target != nullptr;
}

}  // namespace ui
