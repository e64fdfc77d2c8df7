// A small timer that accumulates the time of repeated passes (whole-file replays of the graphics file)
// and averages it over the items they handled. Time stamps keep the seconds-and-milliseconds record of
// the runtime's time-of-day call so durations split and carry exactly as stored.
#pragma once

#include <cstdint>

// Seconds and milliseconds (0-999); as a duration, the zone and daylight fields carry no meaning and are
// copied from the first operand of each arithmetic step.
struct CZEB_TimeStamp {
    int32_t time = 0;
    uint16_t millitm = 0;
    int16_t timezone = 0;
    int16_t dstflag = 0;
};

// One thread at a time uses a stopwatch. A pass is `Mark(0)` followed by `Mark(n)`.
class CZEB_StopWatch {
  public:
    // The clock a stopwatch reads; the default one is steady (it never steps with the wall clock).
    using Clock = CZEB_TimeStamp (*)();

    explicit CZEB_StopWatch(Clock clock = &SteadyNow);

    // n = 0 clears the total and starts a pass; n > 0 adds the time since the start to the total and n
    // to the item count, and recomputes the averages. The item count runs over every pass.
    void Mark(uint32_t n);
    // Copies the total into `out` when given; returns it in milliseconds.
    uint32_t GetTotal(CZEB_TimeStamp* out = nullptr) const;
    // Copies the average duration per item into `out` when given; returns the average in milliseconds
    // (0.0 until the first pass ends).
    double GetAverage(CZEB_TimeStamp* out = nullptr) const;

    // Duration arithmetic in whole milliseconds, as the stopwatch does it.
    static CZEB_TimeStamp Subtract(const CZEB_TimeStamp& a, const CZEB_TimeStamp& b);
    static CZEB_TimeStamp Add(const CZEB_TimeStamp& a, const CZEB_TimeStamp& b);
    // The duration in milliseconds divided by `count` (integer division); `count` must not be 0.
    static CZEB_TimeStamp Divide(const CZEB_TimeStamp& a, uint32_t count);
    // Seconds x 1000 + milliseconds.
    static int64_t ToMilliseconds(const CZEB_TimeStamp& t);

    static CZEB_TimeStamp SteadyNow();

  private:
    const Clock m_clock;
    uint32_t m_count = 0;
    CZEB_TimeStamp m_start;
    CZEB_TimeStamp m_total;
    CZEB_TimeStamp m_average;
    double m_averageMs = 0.0;
};
