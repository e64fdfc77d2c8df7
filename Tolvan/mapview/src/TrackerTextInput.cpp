// Text input of the digitising tool: the caret that follows the pointer, the insertion point, typing
// with backspace and carriage return, and the text's commit. Scratch 0 is the text origin, scratch 1
// the caret base and scratch 2 the caret top; the tool's placement points at them and at the text.
#include <cmath>
#include <cstring>

#include "mapview/CTracker.h"
#include "vn_device/NumericRules.h"

namespace {

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kCarriageReturn = 13;
constexpr double kLineDown = 4.71238898;  // across the text direction, downward

bool IsPrintable(uint32_t character) {
    return character >= 0x20 && character < 0x7f;
}

}  // namespace

void CTracker::PlaceCaretTop() {
    // The caret stands across the text direction, 0.9 of the text size high.
    const double height = 0.9 * m_settings.textSize[0];
    const double up = m_settings.textAngle + kAngleHalfPi;
    m_scratch[2].x = Trunc(m_scratch[1].x + height * std::cos(up));
    m_scratch[2].y = Trunc(m_scratch[1].y + height * std::sin(up));
}

void CTracker::ShowTextAndCaret() {
    DrawText(m_placement);
    MeasureText(m_placement);
    // The caret goes to the end of the text as measured.
    const double width = static_cast<uint32_t>(m_settings.textWidth);
    const double angle = m_settings.textAngle;
    m_scratch[1].x = Trunc(m_scratch[0].x + width * std::cos(angle));
    m_scratch[1].y = Trunc(m_scratch[0].y + width * std::sin(angle));
    PlaceCaretTop();
    ShowCaret(m_placement);
    m_caretShown = true;
}

void CTracker::HideTextAndCaret() {
    if (m_phase == 2) EraseText(m_placement);
    if (m_caretShown) {
        m_caretShown = false;
        HideCaret(m_placement);
    }
}

void CTracker::OnTextMove(int32_t x, int32_t y) {
    if (m_phase != 0) return;
    // Until an insertion point is set, the caret follows the pointer.
    if (m_caretShown)
        HideCaret(m_placement);
    else
        m_caretShown = true;
    m_scratch[1].x = x;
    m_scratch[1].y = y;
    PlaceCaretTop();
    ShowCaret(m_placement);
}

void CTracker::OnTextPress(int32_t x, int32_t y) {
    // A press elsewhere finishes the text typed so far and starts a new one there.
    if (m_phase == 2) Commit();
    Suspend();
    m_scratch[0].x = m_scratch[1].x = x;
    m_scratch[0].y = m_scratch[1].y = y;
    PlaceCaretTop();
    Resume();
    m_phase = 1;
}

void CTracker::OnTextChar(uint32_t character) {
    // Nothing is typed before an insertion point is set: there is no origin to type at.
    if (m_phase == 0) return;
    if (character == kCarriageReturn) {
        // The next line starts one and a half text sizes below this one's origin.
        const double spacing = 1.5 * m_settings.textSize[0];
        const double down = m_settings.textAngle + kLineDown;
        OnTextPress(Trunc(m_scratch[0].x + spacing * std::cos(down)),
                    Trunc(m_scratch[0].y + spacing * std::sin(down)));
        return;
    }
    if (character != kBackspace && !IsPrintable(character)) return;
    const size_t length = std::strlen(m_text.data());
    if (character != kBackspace && length + 1 >= kTextCapacity) return;  // the buffer is full
    Suspend();
    if (character == kBackspace) {
        if (length > 0) m_text[length - 1] = 0;
    } else {
        m_text[length] = static_cast<char>(character);
        m_text[length + 1] = 0;
        m_phase = 2;
    }
    Resume();
}

void CTracker::UndoText() {
    if (m_phase == 2) {
        Suspend();
        m_text = {};
        Start();
        m_phase = 0;
        Prompt(12);
    } else if (m_phase == 1) {
        m_caretShown = false;
        HideCaret(m_placement);
        m_phase = 0;
        Prompt(12);
    } else {
        Reset();
    }
}
