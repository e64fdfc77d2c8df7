// The drawing devices of the tests, fuzz targets and benchmarks: one base that owns the lock's behaviour
// and what becomes of a primitive after the device has seen it, a device that records every call and
// one that only counts. Every fake device of the tree is one of these.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "vn_device/CDrawDevice.h"

namespace tolvan_testing {

// What a circle, arc, marker, symbol or text does once a test device has noted it. Polylines always stop
// at the device.
enum class Primitives {
    Replay,  // it goes on to the plain device too, which subdivides arcs and circles and replays the
             // definitions of markers, symbols and glyphs as polylines, seen in their turn
    Take,    // it stops there: the call is all the device sees
};

enum class Locking {
    Counted,  // Lock and Unlock only count: for a device used by one thread
    Mutex,    // behind a real recursive mutex, as the GDI device's lock: for tests with threads
};

// The choices of a test device, set with the chained calls: DeviceOptions().TakePrimitives().
struct DeviceOptions {
    Primitives primitives = Primitives::Replay;
    Locking locking = Locking::Counted;
    bool recordLocks = false;  // RecordingDevice: Lock and Unlock are calls of the record too
    bool checksum = false;     // CountingDevice: fold every coordinate and text byte into checksum

    DeviceOptions& TakePrimitives() {
        primitives = Primitives::Take;
        return *this;
    }
    DeviceOptions& MutexLock() {
        locking = Locking::Mutex;
        return *this;
    }
    DeviceOptions& RecordLocks() {
        recordLocks = true;
        return *this;
    }
    DeviceOptions& Checksum() {
        checksum = true;
        return *this;
    }
};

class TestDevice : public CDrawDevice {
  public:
    using Options = DeviceOptions;

    explicit TestDevice(Options options = Options()) : m_options(options) {}

    // Counts the call; refused (false, nothing taken) while failLocks is set; else takes the lock.
    bool Lock() override;
    bool Unlock() override;

    // Set before the device is shared with other threads.
    bool failLocks = false;

    // Lock() calls (the refused ones too), Unlock() calls, locks held now and the most held at once.
    // Under Locking::Mutex each reads under the lock, so another thread's pass may still be running.
    int LockCalls() const;
    int UnlockCalls() const;
    int LockDepth() const;
    int MaxLockDepth() const;
    // Locking::Mutex: the calling thread holds the lock. Counted: a lock is held.
    bool HeldByCaller() const;

    // The building blocks of arc subdivision, for tests of their bounds.
    using CDrawDevice::ArcSubdivision;
    using CDrawDevice::SubdivideArc;

  protected:
    bool Replays() const { return m_options.primitives == Primitives::Replay; }
    const Options& GetOptions() const { return m_options; }
    // Runs the action under the device's own guard (the mutex under Locking::Mutex), for records that
    // another thread reads.
    template <typename Action>
    auto Guarded(Action&& action) const {
        if (m_options.locking != Locking::Mutex) return action();
        const std::lock_guard<std::recursive_mutex> hold(m_mutex);
        return action();
    }

  private:
    bool LockMutex();
    bool UnlockMutex();

    const Options m_options;
    mutable std::recursive_mutex m_mutex;  // taken by Lock() under Locking::Mutex
    std::atomic<std::thread::id> m_owner{};
    int m_lockCalls = 0;  // guarded by m_mutex under Locking::Mutex, like the three below
    int m_refused = 0;    // Lock calls refused while failLocks was set
    int m_depth = 0;
    int m_maxDepth = 0;
};

// Writes down every primitive it is handed, in call order, with the element state of the moment.
// Single-threaded use reads Calls() and the views; under Locking::Mutex, Snapshot() and TakeCalls().
class RecordingDevice : public TestDevice {
  public:
    enum class Kind { Polyline, Circle, Arc, ArcReverse, Marker, Symbol, String, Lock, Unlock };
    struct Call {
        Kind kind = Kind::Polyline;
        std::uint32_t element = 0;  // GetElementNumber()
        std::uint8_t color = 0;     // GetDrawColor(): the highlight's index for a highlighted element
        // The font of a text, the symbol of a symbol, the marker of a marker; else 0.
        std::int64_t number = 0;
        // A polyline's vertices; a circle's centre and a point on it; an arc's first point, centre and
        // last point; the point of a marker, symbol or text. Empty for locks.
        std::vector<CPoint> points;
        std::optional<std::pair<double, double>> exactCentre;  // of an arc, when given
        std::string text;                                      // of a text, its bytes as handed in
    };

    // The calls of one kind, read in place: valid until the next call is recorded or the record is
    // cleared or taken (the Call it hands out stays valid as long).
    class CallList {
      public:
        class Iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Call;
            using difference_type = std::ptrdiff_t;
            using pointer = const Call*;
            using reference = const Call&;
            Iterator(const std::vector<Call>* calls, std::vector<std::size_t>::const_iterator at)
                : m_calls(calls), m_at(at) {}
            reference operator*() const { return (*m_calls)[*m_at]; }
            pointer operator->() const { return &(*m_calls)[*m_at]; }
            Iterator& operator++() {
                ++m_at;
                return *this;
            }
            bool operator==(const Iterator& other) const { return m_at == other.m_at; }

          private:
            const std::vector<Call>* m_calls;
            std::vector<std::size_t>::const_iterator m_at;
        };

        CallList(const std::vector<Call>& calls, const std::vector<std::size_t>& indexes)
            : m_calls(&calls), m_indexes(&indexes) {}
        const Call& operator[](std::size_t i) const { return (*m_calls)[(*m_indexes)[i]]; }
        std::size_t size() const { return m_indexes->size(); }
        bool empty() const { return m_indexes->empty(); }
        Iterator begin() const { return Iterator(m_calls, m_indexes->begin()); }
        Iterator end() const { return Iterator(m_calls, m_indexes->end()); }

      private:
        const std::vector<Call>* m_calls;
        const std::vector<std::size_t>* m_indexes;
    };

    explicit RecordingDevice(Options options = Options()) : TestDevice(options) {}

    void DrawCircle(const CPoint* points) override;
    void DrawArcReverse(const CPoint* points, const double* exactCentre) override;
    void DrawArc(const CPoint* points, const double* exactCentre) override;
    void DrawMarker(const CPoint* point) override;
    void DrawPolyline(int count, const CPoint* points) override;
    void DrawSymbol(CPoint point) override;
    void DrawString(std::string_view text, CPoint point) override;
    bool Lock() override;
    bool Unlock() override;

    // Every call, and the polylines alone; both stay valid until the next call is recorded or the record
    // is cleared or taken.
    const std::vector<Call>& Calls() const { return m_calls; }
    CallList Polylines() const { return CallList(m_calls, m_polylines); }
    // A copy of the calls of one kind.
    std::vector<Call> Calls(Kind kind) const;
    // The vertices of the polylines, each polyline's apart or all in one run, in order.
    std::vector<std::vector<CPoint>> PolylinePoints() const;
    std::vector<CPoint> AllPoints() const;
    // The element of every call of the kind (of every primitive when none is given), in call order.
    std::vector<std::uint32_t> Elements(std::optional<Kind> kind = std::nullopt) const;
    // One line of text per call, as DescribeCall writes it.
    std::vector<std::string> Log() const;
    void Clear();

    // Under the device's guard: a copy of the record, or the record handed over and forgotten (all of
    // it, though only the calls of the kind are handed over when one is given).
    std::vector<Call> Snapshot() const;
    std::vector<Call> TakeCalls(std::optional<Kind> kind = std::nullopt);

  private:
    void Record(Call call);

    std::vector<Call> m_calls;
    std::vector<std::size_t> m_polylines;  // where the polylines lie in m_calls
};

// "line <element> (x,y)(x,y)...", "circle <element> (c)(p)", "arc <element> (f)(c)(l)[ exact=(x,y)]"
// (clockwise), "arcrev ..." (counter-clockwise), "text <element> font=<f> '<bytes>' (x,y)",
// "symbol <element> #<n> (x,y)", "marker <element> #<n> (x,y)", "lock", "unlock".
std::string DescribeCall(const RecordingDevice::Call& call);

// Counts what it is handed, keeping nothing, so it can stand in for a real device in benchmarks and
// fuzz runs. A polyline counts its vertices. Under Primitives::Take a circle counts 2, an arc 3 and a
// marker, symbol or text 1; under Replay only the polylines the plain device makes of them count.
class CountingDevice : public TestDevice {
  public:
    explicit CountingDevice(Options options = Options()) : TestDevice(options) {}

    void DrawCircle(const CPoint* points) override;
    void DrawArcReverse(const CPoint* points, const double* exactCentre) override;
    void DrawArc(const CPoint* points, const double* exactCentre) override;
    void DrawMarker(const CPoint* point) override;
    void DrawPolyline(int count, const CPoint* points) override;
    void DrawSymbol(CPoint point) override;
    void DrawString(std::string_view text, CPoint point) override;

    std::uint64_t vertices = 0;
    // With DeviceOptions::checksum: the sum of the coordinates and text bytes handed in, so that a fuzz run
    // reads every one of them.
    std::uint64_t checksum = 0;

  private:
    void Fold(const CPoint* points, int count);
};

}  // namespace tolvan_testing
