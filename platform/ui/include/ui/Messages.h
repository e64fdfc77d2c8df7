// Window messages between the application's windows: the message target interface, the synchronous
// send, the queued post and the port through which another thread posts to a window safely.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

#include "ui/CMessageEvent.h"

namespace ui {

// A window that handles window messages. Each target decides what a number means: two targets may give
// the same number different meanings (0x409 starts a query in one window and a find in another).
class CMessageTarget {
  public:
    virtual ~CMessageTarget() = default;
    // The message's answer; 0 for a message the target does not handle.
    virtual intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

// Hands `event` to `receiver` when it is a CMessageEvent and the receiver is a CMessageTarget; the
// answer goes into the event. True when it was delivered. A target's event() override calls it first.
bool DeliverMessageEvent(QObject* receiver, QEvent* event);

// A Qt object or widget class that is also a message target: `CMessageReceiver<QDialog>`.
template <class QtBase>
class CMessageReceiver : public QtBase, public CMessageTarget {
  public:
    using QtBase::QtBase;

  protected:
    bool event(QEvent* event) override { return DeliverMessageEvent(this, event) || QtBase::event(event); }
};

// Sends a message: a direct, synchronous call of the target's handler (through a CMessageEvent and
// QCoreApplication::sendEvent, so it may nest inside another message's handling) that returns the
// handler's answer. Refused, with 0 and a warning, for a null target and off the target's thread.
intptr_t SendMessage(QObject* target, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

// Posts a message: queued for the target's thread, delivered after the messages posted before it.
// Callable from any thread while the target is alive; a message still queued when the target is
// destroyed is dropped. A thread that cannot know the target lives posts through a CMessagePort. A
// message whose parameter passes ownership of an object is sent, never posted, since a dropped post
// would leak it. False for a null target.
bool PostMessage(QObject* target, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

// The address of a target for another thread: a copyable handle that stays valid after the target is
// gone, when its posts are dropped. Make it on the target's thread; use it from any thread.
class CMessagePort {
  public:
    CMessagePort() = default;
    static CMessagePort Of(QObject* target);

    // Posts as PostMessage does; false, posting nothing, once the target is destroyed.
    bool Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    bool IsAlive() const;

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace ui
