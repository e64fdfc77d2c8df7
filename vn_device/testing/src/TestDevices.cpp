// The drawing devices of the tests (see vn_device_testing/TestDevices.h).
#include "vn_device_testing/TestDevices.h"

#include <algorithm>
#include <sstream>

namespace tolvan_testing {

// ---- TestDevice ------------------------------------------------------------------------------------

// The counted paths stay leaf functions, so that a benchmark's device costs what the old inline
// counters did; the mutex paths are calls of their own.
bool TestDevice::Lock() {
    if (m_options.locking == Locking::Mutex) [[unlikely]]
        return LockMutex();
    // Counted before the refusal is decided, so a refused call shows in LockCalls() too; m_refused
    // lets UnlockCalls() subtract it again.
    ++m_lockCalls;
    if (failLocks) [[unlikely]] {
        ++m_refused;
        return false;
    }
    // The maximum only rises: locks that take the depth through 1, 2, 1, 2 leave it at 2.
    if (++m_depth > m_maxDepth) m_maxDepth = m_depth;
    return true;
}

// No count of unlocks is kept; lowering the depth is enough for UnlockCalls() to work it out. An
// Unlock without a matching Lock would push the depth below zero.
bool TestDevice::Unlock() {
    if (m_options.locking == Locking::Mutex) [[unlikely]]
        return UnlockMutex();
    --m_depth;
    return true;
}

// On success the mutex stays locked when this returns, and UnlockMutex() releases it. As it is
// recursive, the same thread may come in again and only the depth grows.
bool TestDevice::LockMutex() {
    // Taken even for a call that will be refused, because the counters below are shared between
    // threads and change only under it.
    m_mutex.lock();
    ++m_lockCalls;
    if (failLocks) {
        ++m_refused;
        // A refused caller holds nothing and owes no Unlock, so the mutex is given back here.
        m_mutex.unlock();
        return false;
    }
    if (++m_depth > m_maxDepth) m_maxDepth = m_depth;
    m_owner = std::this_thread::get_id();
    return true;
}

// The calling thread must hold the lock: the depth is changed before the mutex is released,
// relying on that hold.
bool TestDevice::UnlockMutex() {
    // The owner is cleared only by the outermost unlock, and before the mutex is released. Done
    // afterwards, it could wipe out the id of a thread that had taken the lock in between.
    if (--m_depth == 0) m_owner = std::thread::id();
    m_mutex.unlock();
    return true;
}

int TestDevice::LockCalls() const {
    return Guarded([&] { return m_lockCalls; });
}

// Derived rather than counted: 5 Lock calls, of which 1 was refused and 1 is still held, give 5 -
// 1 - 1 = 3.
int TestDevice::UnlockCalls() const {
    // Every lock taken was released but those still held.
    return Guarded([&] { return m_lockCalls - m_refused - m_depth; });
}

// Under Locking::Mutex the guard waits for another thread's locks to be released, so a caller sees
// its own depth, or 0 when it holds none.
int TestDevice::LockDepth() const {
    return Guarded([&] { return m_depth; });
}

int TestDevice::MaxLockDepth() const {
    return Guarded([&] { return m_maxDepth; });
}

bool TestDevice::HeldByCaller() const {
    // The counted path never sets m_owner, so the depth has to answer instead.
    if (m_options.locking != Locking::Mutex) return m_depth > 0;
    // Only the owner can see itself as the owner, so an unguarded read is exact for the question.
    return m_owner.load() == std::this_thread::get_id();
}

// ---- RecordingDevice -------------------------------------------------------------------------------

namespace {

// Leaves element and colour at their defaults, as Record() fills them in from the device.
RecordingDevice::Call MakeCall(RecordingDevice::Kind kind, std::vector<CPoint> points = {},
                               std::int64_t number = 0) {
    RecordingDevice::Call call;
    call.kind = kind;
    call.points = std::move(points);
    call.number = number;
    return call;
}

void SetExact(RecordingDevice::Call& call, const double* exactCentre) {
    // The two doubles are copied, so the record does not depend on the caller's array after the
    // call.
    if (exactCentre != nullptr) call.exactCentre = std::make_pair(exactCentre[0], exactCentre[1]);
}

}  // namespace

// Every recorded call passes through here, which keeps m_calls and the polyline indexes in step.
void RecordingDevice::Record(Call call) {
    call.element = GetElementNumber();
    // Entries for locks keep colour 0, and GetDrawColor() is not asked for them.
    if (call.kind != Kind::Lock && call.kind != Kind::Unlock) call.color = GetDrawColor();
    Guarded([&] {
        // The size before the append is the index the call is about to get: with 3 calls recorded,
        // the new polyline lies at 3. Both vectors change under one guard.
        if (call.kind == Kind::Polyline) m_polylines.push_back(m_calls.size());
        m_calls.push_back(std::move(call));
    });
}

void RecordingDevice::DrawCircle(const CPoint* points) {
    Record(MakeCall(Kind::Circle, {points[0], points[1]}));
    // Runs after the recording, so the circle comes before the polylines made from it. The
    // qualified name calls the base version; an unqualified call would come back here without end.
    if (Replays()) CDrawDevice::DrawCircle(points);
}

void RecordingDevice::DrawArcReverse(const CPoint* points, const double* exactCentre) {
    Call call = MakeCall(Kind::ArcReverse, {points[0], points[1], points[2]});
    SetExact(call, exactCentre);
    Record(std::move(call));
    if (Replays()) CDrawDevice::DrawArcReverse(points, exactCentre);
}

void RecordingDevice::DrawArc(const CPoint* points, const double* exactCentre) {
    Call call = MakeCall(Kind::Arc, {points[0], points[1], points[2]});
    SetExact(call, exactCentre);
    Record(std::move(call));
    if (Replays()) CDrawDevice::DrawArc(points, exactCentre);
}

void RecordingDevice::DrawMarker(const CPoint* point) {
    // A null point is recorded as a marker without points, and is still passed on as null when
    // replaying.
    Record(MakeCall(Kind::Marker, point != nullptr ? std::vector<CPoint>{*point} : std::vector<CPoint>{},
                    GetMarkerNumber()));
    if (Replays()) CDrawDevice::DrawMarker(point);
}

void RecordingDevice::DrawPolyline(int count, const CPoint* points) {
    // The vertices are copied; a count of 0 records a polyline without points, and a negative one
    // is not allowed.
    Record(MakeCall(Kind::Polyline, std::vector<CPoint>(points, points + count)));
}

void RecordingDevice::DrawSymbol(CPoint point) {
    Record(MakeCall(Kind::Symbol, {point}, GetSymbolNumber()));
    if (Replays()) CDrawDevice::DrawSymbol(point);
}

void RecordingDevice::DrawString(std::string_view text, CPoint point) {
    Call call = MakeCall(Kind::String, {point}, GetFont());
    // The view does not own its bytes, so they are copied into the record.
    call.text = std::string(text);
    Record(std::move(call));
    if (Replays()) CDrawDevice::DrawString(text, point);
}

bool RecordingDevice::Lock() {
    // The lock is taken before it is recorded, so a refused one leaves no entry and the entry is
    // written while the lock is held.
    if (!TestDevice::Lock()) return false;
    if (GetOptions().recordLocks) Record(MakeCall(Kind::Lock));
    return true;
}

bool RecordingDevice::Unlock() {
    // Recorded before the release: under the mutex, another thread's lock entry cannot slip in
    // ahead of this one.
    if (GetOptions().recordLocks) Record(MakeCall(Kind::Unlock));
    return TestDevice::Unlock();
}

std::vector<RecordingDevice::Call> RecordingDevice::Calls(Kind kind) const {
    std::vector<Call> out;
    for (const Call& call : m_calls)
        if (call.kind == kind) out.push_back(call);
    return out;
}

std::vector<std::vector<CPoint>> RecordingDevice::PolylinePoints() const {
    std::vector<std::vector<CPoint>> lines;
    for (const Call& call : Polylines())
        lines.push_back(call.points);
    return lines;
}

std::vector<CPoint> RecordingDevice::AllPoints() const {
    std::vector<CPoint> all;
    for (const Call& call : Polylines())
        all.insert(all.end(), call.points.begin(), call.points.end());
    return all;
}

std::vector<std::uint32_t> RecordingDevice::Elements(std::optional<Kind> kind) const {
    std::vector<std::uint32_t> elements;
    // Works on a guarded copy, so another thread may go on recording meanwhile.
    for (const Call& call : Snapshot()) {
        // Locks are passed over before the kind is compared, so asking for Kind::Lock or
        // Kind::Unlock gives an empty list.
        if (call.kind == Kind::Lock || call.kind == Kind::Unlock) continue;
        if (!kind || call.kind == *kind) elements.push_back(call.element);
    }
    return elements;
}

std::vector<std::string> RecordingDevice::Log() const {
    std::vector<std::string> lines;
    for (const Call& call : m_calls)
        lines.push_back(DescribeCall(call));
    return lines;
}

void RecordingDevice::Clear() {
    // Both go together, since an index left behind would point into an emptied record.
    Guarded([&] {
        m_calls.clear();
        m_polylines.clear();
    });
}

std::vector<RecordingDevice::Call> RecordingDevice::Snapshot() const {
    // The lambda returns by value, so the copy is complete before the guard is released.
    return Guarded([&] { return m_calls; });
}

std::vector<RecordingDevice::Call> RecordingDevice::TakeCalls(std::optional<Kind> kind) {
    // The calls are moved out and the indexes dropped under one guard, so no call recorded by
    // another thread is lost between the two.
    std::vector<Call> taken = Guarded([&] {
        m_polylines.clear();
        return std::exchange(m_calls, {});
    });
    // Filtering needs no guard, as the vector is now local. Calls of other kinds are discarded,
    // not put back.
    if (kind) std::erase_if(taken, [&](const Call& call) { return call.kind != *kind; });
    return taken;
}

namespace {

std::string Point(const CPoint& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string Points(const std::vector<CPoint>& points) {
    std::string out;
    for (const CPoint& p : points)
        out += Point(p);
    return out;
}

}  // namespace

std::string DescribeCall(const RecordingDevice::Call& call) {
    using Kind = RecordingDevice::Kind;
    const std::string element = " " + std::to_string(call.element) + " ";
    // A marker recorded from a null point has no first point, and its line then ends after the
    // number and a space.
    const std::string at = call.points.empty() ? "" : Point(call.points[0]);
    switch (call.kind) {
        case Kind::Polyline:
            return "line" + element + Points(call.points);
        case Kind::Circle:
            return "circle" + element + Points(call.points);
        case Kind::Arc:
        case Kind::ArcReverse: {
            std::string line = (call.kind == Kind::Arc ? "arc" : "arcrev") + element + Points(call.points);
            if (call.exactCentre) {
                std::ostringstream exact;
                // 17 significant digits tell any two different doubles apart; 0.1 is written as
                // 0.10000000000000001.
                exact.precision(17);
                exact << " exact=(" << call.exactCentre->first << "," << call.exactCentre->second << ")";
                line += exact.str();
            }
            return line;
        }
        case Kind::Marker:
            return "marker" + element + "#" + std::to_string(call.number) + " " + at;
        case Kind::Symbol:
            return "symbol" + element + "#" + std::to_string(call.number) + " " + at;
        case Kind::String:
            return "text" + element + "font=" + std::to_string(call.number) + " '" + call.text + "' " + at;
        case Kind::Lock:
            return "lock";
        case Kind::Unlock:
            return "unlock";
    }
    // Reached only by a value outside the enumeration, as each named kind returns above.
    return "?";
}

// ---- CountingDevice --------------------------------------------------------------------------------

void CountingDevice::Fold(const CPoint* points, int count) {
    // Unsigned arithmetic makes negative coordinates and overflow well defined: for (-1, 2) the
    // sum 4294967295 + 2 wraps to 1 before it is added to the 64-bit total.
    for (int i = 0; i < count; ++i)
        checksum += static_cast<std::uint32_t>(points[i].x) + static_cast<std::uint32_t>(points[i].y);
}

void CountingDevice::DrawCircle(const CPoint* points) {
    // The defining points are folded in either mode; under Replay the vertices of the resulting
    // polylines are folded as well, so the checksums of the two modes differ.
    if (GetOptions().checksum) Fold(points, 2);
    // When replaying, the count grows in DrawPolyline(); adding 2 here too would count the circle
    // twice.
    if (Replays())
        CDrawDevice::DrawCircle(points);
    else
        vertices += 2;
}

void CountingDevice::DrawArcReverse(const CPoint* points, const double* exactCentre) {
    if (GetOptions().checksum) Fold(points, 3);
    if (Replays())
        CDrawDevice::DrawArcReverse(points, exactCentre);
    else
        vertices += 3;
}

void CountingDevice::DrawArc(const CPoint* points, const double* exactCentre) {
    if (GetOptions().checksum) Fold(points, 3);
    if (Replays())
        CDrawDevice::DrawArc(points, exactCentre);
    else
        vertices += 3;
}

void CountingDevice::DrawMarker(const CPoint* point) {
    // A null point is left out of the checksum, yet under Primitives::Take the call still counts
    // 1.
    if (GetOptions().checksum && point != nullptr) Fold(point, 1);
    if (Replays())
        CDrawDevice::DrawMarker(point);
    else
        ++vertices;
}

void CountingDevice::DrawPolyline(int count, const CPoint* points) {
    if (GetOptions().checksum) Fold(points, count);
    // The count must not be negative, or the cast would add a huge number.
    vertices += static_cast<std::uint64_t>(count);
}

void CountingDevice::DrawSymbol(CPoint point) {
    if (GetOptions().checksum) Fold(&point, 1);
    if (Replays())
        CDrawDevice::DrawSymbol(point);
    else
        ++vertices;
}

void CountingDevice::DrawString(std::string_view text, CPoint point) {
    if (GetOptions().checksum) {
        Fold(&point, 1);
        // Through unsigned char, a byte such as 0xE9 adds 233 even where char is signed.
        for (const char c : text)
            checksum += static_cast<unsigned char>(c);
    }
    if (Replays())
        CDrawDevice::DrawString(text, point);
    else
        ++vertices;
}

}  // namespace tolvan_testing
