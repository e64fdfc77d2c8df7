// The pass timer: durations are kept as seconds plus milliseconds and computed in whole milliseconds.
#include "TolvanCore/CZEB_StopWatch.h"

#include <ctime>

namespace {

// Splits whole milliseconds back into seconds and 0-999 milliseconds, keeping the other fields of `like`.
CZEB_TimeStamp FromMilliseconds(int64_t ms, const CZEB_TimeStamp& like) {
    // Division truncates toward zero, so a negative input leaves a negative rest: -1500 gives -1
    // and -500, which the correction turns into -2 seconds and 500 ms, the same total.
    int64_t seconds = ms / 1000;
    int64_t rest = ms % 1000;
    if (rest < 0) {  // a negative duration still keeps its milliseconds in 0-999
        rest += 1000;
        --seconds;
    }
    CZEB_TimeStamp t = like;
    t.time = static_cast<int32_t>(seconds);
    t.millitm = static_cast<uint16_t>(rest);
    return t;
}

}  // namespace

CZEB_StopWatch::CZEB_StopWatch(Clock clock) : m_clock(clock) {}

// Zero starts a measurement by clearing the total and reading the clock; any other n adds the time
// since that start and counts n passes. Call it with 0 before the first count.
void CZEB_StopWatch::Mark(uint32_t n) {
    if (n == 0) {
        m_total = CZEB_TimeStamp{};
        m_start = m_clock();
        return;
    }
    m_total = Add(m_total, Subtract(m_clock(), m_start));
    m_count += n;
    m_average = Divide(m_total, m_count);
    // Computed in floating point to keep the fraction: 10 ms over 4 passes is 2.5 here, while
    // m_average holds 2 ms.
    m_averageMs = static_cast<double>(ToMilliseconds(m_total)) / static_cast<double>(m_count);
}

uint32_t CZEB_StopWatch::GetTotal(CZEB_TimeStamp* out) const {
    if (out) *out = m_total;
    return static_cast<uint32_t>(ToMilliseconds(m_total));
}

double CZEB_StopWatch::GetAverage(CZEB_TimeStamp* out) const {
    if (out) *out = m_average;
    return m_averageMs;
}

int64_t CZEB_StopWatch::ToMilliseconds(const CZEB_TimeStamp& t) {
    return static_cast<int64_t>(t.time) * 1000 + t.millitm;
}

// Working in whole milliseconds takes care of the borrow: 5 s 100 ms less 3 s 900 ms is 5100 -
// 3900 = 1200, so 1 s 200 ms.
CZEB_TimeStamp CZEB_StopWatch::Subtract(const CZEB_TimeStamp& a, const CZEB_TimeStamp& b) {
    return FromMilliseconds(ToMilliseconds(a) - ToMilliseconds(b), a);
}

CZEB_TimeStamp CZEB_StopWatch::Add(const CZEB_TimeStamp& a, const CZEB_TimeStamp& b) {
    return FromMilliseconds(ToMilliseconds(a) + ToMilliseconds(b), a);
}

// The count must not be zero. A fraction of a millisecond is dropped.
CZEB_TimeStamp CZEB_StopWatch::Divide(const CZEB_TimeStamp& a, uint32_t count) {
    return FromMilliseconds(ToMilliseconds(a) / static_cast<int64_t>(count), a);
}

CZEB_TimeStamp CZEB_StopWatch::SteadyNow() {
    timespec now{};
    // The monotonic clock is not moved by changes to the system time, so differences are reliable,
    // but its values are not calendar times.
    clock_gettime(CLOCK_MONOTONIC, &now);
    CZEB_TimeStamp t;
    t.time = static_cast<int32_t>(now.tv_sec);
    t.millitm = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return t;
}
