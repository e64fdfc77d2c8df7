// CMessageEvent: a window message as a Qt event. It is the one event class by which every window of the
// application receives its private messages (ui::SendMessage, ui::PostMessage in ui/Messages.h).
#pragma once

#include <QEvent>

#include <cstdint>

namespace ui {

// The message number and its two parameters, as the message's definition gives them, and the answer of
// the window that handled it: a sent message hands that answer back to its sender, a posted one drops it.
class CMessageEvent final : public QEvent {
  public:
    CMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    ~CMessageEvent() override;

    // The event type, registered once per process.
    static QEvent::Type EventType();

    uint32_t Message() const { return m_message; }
    uintptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }

    intptr_t Result() const { return m_result; }
    void SetResult(intptr_t result) { m_result = result; }

  private:
    const uint32_t m_message;
    const uintptr_t m_wParam;
    const intptr_t m_lParam;
    intptr_t m_result = 0;
};

}  // namespace ui
