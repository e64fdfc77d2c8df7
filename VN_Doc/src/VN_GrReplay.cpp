// The drawing of each element type, and the two replay passes of VN_GraphicsFile: the whole file in file
// order, and a list of Gr#.
#include "VN_GrReplay.h"

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_Event.h"
#include "VN_DeviceRun.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "vn_device/CDrawDevice.h"

namespace {

using namespace VN_GrFormat;

// Counts the running draw passes for IsDrawBusy.
class BusyPass {
  public:
    explicit BusyPass(std::atomic<int>& passes) : m_passes(passes) { m_passes.fetch_add(1); }
    ~BusyPass() { m_passes.fetch_sub(1); }
    BusyPass(const BusyPass&) = delete;
    BusyPass& operator=(const BusyPass&) = delete;

  private:
    std::atomic<int>& m_passes;
};

// Counts a pass's records down to its next checkpoint, at which it stores its progress (which the
// user-interface thread polls a few times a second; each pass ends with its final fraction) and the run
// looks at its length: one decrement and one branch a record.
class CheckpointCountdown {
  public:
    bool Step() {
        if (--m_left != 0) return false;
        m_left = VN_DeviceRun::kCheckEvery;
        return true;
    }

  private:
    std::uint32_t m_left = VN_DeviceRun::kCheckEvery;
};

// The pass's stop request, tested before every element: the flag of a plain event is read inline, any
// other event is asked through its call.
class StopRequest {
  public:
    explicit StopRequest(const CZEB_EventBase& stop)
        : m_any(stop), m_plain(dynamic_cast<const CZEB_Event*>(&stop)) {}
    bool IsSet() const { return m_plain != nullptr ? m_plain->IsSet() : m_any.IsSet(); }

  private:
    const CZEB_EventBase& m_any;
    const CZEB_Event* const m_plain;
};

}  // namespace

// ---- One element ----------------------------------------------------------------------------------------

vn_ret VN_GrElementPainter::Draw(CDrawDevice& device, VN_DeviceRun& run, CScanProgress& progress,
                                 const RecordBytes& record) {
    // The stored header is read in place: only the fields drawn are loaded.
    const std::uint8_t* header = record.bytes;
    if (!progress.AcceptsElement(header)) return vn_ret::Success;
    const std::span<const std::uint8_t> body = record.Body();
    // One branch on the type: each type's body is decoded whole before anything is set or drawn;
    // markers and symbols into locals of their own case, which stay in registers up to the device's call.
    switch (header[5]) {
        case kTypeLine: {
            // Most lines have neither a fence name nor arcs: decoded in one pass, and drawn whole unless
            // a repeated vertex lifts the pen.
            const bool fence = (header[0] & kFlagFence) != 0;
            CPoint* const v = m_line.vertices.data();
            bool repeats = false;
            if (const std::uint32_t n = fence ? 0 : DecodePlainLine(body, v, repeats); n != 0) {
                if (BeginElement(device, run, header)) {
                    if (repeats)
                        DrawPlainLine(device, v, n);
                    else
                        device.Polyline(static_cast<int>(n), v);
                }
                break;
            }
            if (DecodeLineBody(body, fence, m_line) != vn_ret::Success) return vn_ret::MapFailed;
            if (BeginElement(device, run, header)) DrawLine(device);
            break;
        }
        case kTypeText:
            if (DecodeTextBody(body, m_text) != vn_ret::Success) return vn_ret::MapFailed;
            if (BeginElement(device, run, header)) DrawText(device, m_text);
            break;
        case kTypeSymbol: {
            SymbolView symbol;
            if (DecodeSymbolBody(body, symbol) != vn_ret::Success) return vn_ret::MapFailed;
            if (BeginElement(device, run, header)) DrawSymbol(device, symbol);
            break;
        }
        case kTypeMarker: {
            GrfMarkerPart marker;
            if (DecodeMarkerBody(body, marker) != vn_ret::Success) return vn_ret::MapFailed;
            if (BeginElement(device, run, header)) DrawMarker(device, marker);
            break;
        }
        default:
            // A type without drawing still takes the lock and sets the element's state.
            (void)BeginElement(device, run, header);
            break;
    }
    return vn_ret::Success;
}

bool VN_GrElementPainter::BeginElement(CDrawDevice& device, VN_DeviceRun& run, const std::uint8_t* header) {
    // A device failing a draw by an exception (no memory for its batches) is left unlocked by the run.
    if (!run.Hold()) return false;
    device.SetElementNumber(LoadU32(header + kGrNumberOffset), m_owner);
    device.SetColor(header[2]);
    run.SetStyleAndWidth(header[3], header[4]);
    return true;
}

void VN_GrElementPainter::DrawLine(CDrawDevice& device) {
    const std::uint32_t n = m_line.count;
    // The decoded vertices are the device's own points: drawn from the buffer as they stand.
    const CPoint* v = m_line.vertices.data();

    // Most lines have no arcs (a circle's list A holds its arc): they are told first, with one test that
    // does not depend on the vertex count.
    if (m_line.listA.empty() && m_line.listB.empty()) {
        // Without a repeated vertex the pen never lifts: one piece (the decoder noted any repeat).
        if (m_line.repeatsVertex)
            DrawPlainLine(device, v, n);
        else
            device.Polyline(static_cast<int>(n), v);
        return;
    }
    if (m_line.IsCircle()) {
        device.Circle(v + 1);  // centre vertex 1, through vertex 2
        return;
    }
    // The arc lists are consumed in order: an entry passed over is not matched later.
    std::span<const std::uint8_t> listA = m_line.listA;
    std::span<const std::uint8_t> listB = m_line.listB;
    std::size_t a = 0;
    std::size_t b = 0;
    const auto entry = [](std::span<const std::uint8_t> list, std::size_t at) -> std::uint32_t {
        return at < list.size() ? list[at] : 0;
    };
    std::uint32_t start = 0;
    int length = 1;
    for (std::uint32_t i = 1; i < n; ++i) {
        const std::uint32_t end = i + 1;  // an arc that ends here runs from vertex i - 1 about vertex i
        const bool arcA = entry(listA, a) == end;
        const bool arcB = !arcA && entry(listB, b) == end;
        if (arcA || arcB) {
            std::span<const std::uint8_t>& own = arcA ? listA : listB;
            std::size_t& ownAt = arcA ? a : b;
            std::span<const std::uint8_t>& other = arcA ? listB : listA;
            std::size_t& otherAt = arcA ? b : a;
            if (entry(other, otherAt) == end + 1) ++otherAt;
            ownAt += entry(own, ownAt + 1) == end + 1 ? 2 : 1;
            device.Polyline(length, v + start);
            double centre[2];
            const double* exact = m_line.ExactCentre(i - 1, centre[0], centre[1]) ? centre : nullptr;
            if (arcA)
                device.Arc(v + i - 1, exact);
            else
                device.ArcReverse(v + i - 1, exact);
            ++i;
            start = i;
            length = 1;
        } else if (v[i] == v[i - 1]) {
            // A repeated vertex lifts the pen: nothing joins it to the next one.
            device.Polyline(length, v + start);
            ++i;
            start = i;
            length = 1;
        } else {
            ++length;
        }
    }
    // A pen lift at the last vertex leaves no piece behind it.
    if (start < n) device.Polyline(length, v + start);
}

// A line without arcs (most lines): pieces split only where a repeated vertex lifts the pen.
void VN_GrElementPainter::DrawPlainLine(CDrawDevice& device, const CPoint* v, std::uint32_t n) {
    std::uint32_t start = 0;
    int length = 1;
    for (std::uint32_t i = 1; i < n; ++i) {
        if (v[i] == v[i - 1]) {
            device.Polyline(length, v + start);
            ++i;
            start = i;
            length = 1;
        } else {
            ++length;
        }
    }
    if (start < n) device.Polyline(length, v + start);
}

void VN_GrElementPainter::DrawText(CDrawDevice& device, const TextView& text) {
    const std::uint8_t flags = text.part.textFlags;
    const double angle = (flags & kTextAngle) ? AngleFromStored(text.angle) : 0.0;
    device.SetFont((flags & kTextFont) ? text.font : 0u);
    device.SetTextSize(
        CDoublePoint(static_cast<double>(text.part.secondSize), static_cast<double>(text.part.firstSize)));
    device.SetTextAngle(angle);
    device.String(text.text, CPoint(text.part.x, text.part.y));
}

void VN_GrElementPainter::DrawSymbol(CDrawDevice& device, const SymbolView& symbol) {
    const double size = symbol.part.size;
    device.SetSymbolScale(CDoublePoint(size, size));
    device.SetSymbolAngle((symbol.part.symbolFlags & kSymbolAngle) ? AngleFromStored(symbol.angle) : 0.0);
    device.SetSymbolNumber(symbol.part.number);
    device.Symbol(CPoint(symbol.part.x, symbol.part.y));
}

void VN_GrElementPainter::DrawMarker(CDrawDevice& device, const GrfMarkerPart& marker) {
    device.SetMarkerNumber(static_cast<std::uint32_t>(static_cast<std::int32_t>(marker.number)));
    const CPoint point(marker.x, marker.y);
    device.Marker(&point);
}

// ---- The passes -----------------------------------------------------------------------------------------

void VN_GraphicsFile::MarkPass(std::uint32_t count) {
    std::lock_guard<std::mutex> guard(m_stopWatchMutex);
    m_stopWatch.Mark(count);
}

vn_ret VN_GraphicsFile::DrawAllElements(CDrawDevice* device, CScanProgress* progress,
                                        const CZEB_EventBase* cancel) {
    BusyPass busy(m_drawPasses);
    if (device == nullptr || progress == nullptr) return vn_ret::Refused;
    if (!IsOpen()) return vn_ret::NotOpen;
    const auto snapshot = Snapshot();
    if (!snapshot || snapshot->bytes.empty()) return vn_ret::NotOpen;
    const StopRequest stop(cancel != nullptr ? *cancel : m_cancelDraw);
    const std::span<const std::uint8_t> bytes = snapshot->bytes;
    const std::uint32_t last = snapshot->lastElement;

    MarkPass(0);
    const double step = 1.0 / static_cast<double>(bytes.size());
    VN_GrElementPainter painter(m_elementOwner);
    VN_DeviceRun run(*device);
    RecordBytes record;
    CheckpointCountdown countdown;
    std::uint64_t p = 0;
    std::uint32_t visited = 0;
    while (p <= last) {
        if (stop.IsSet()) {
            run.End();
            MarkPass(visited);
            return vn_ret::Stopped;
        }
        const vn_ret rc = LocateRecord(bytes, static_cast<std::uint32_t>(p), record);
        if (rc == vn_ret::Success) {
            // Stepped over first: the record's length is not kept across the drawing's calls.
            p += record.length;
            if (painter.Draw(*device, run, *progress, record) != vn_ret::Success) return vn_ret::MapFailed;
            if (countdown.Step()) {
                progress->SetPhaseFraction(static_cast<double>(p) * step);
                run.Checkpoint();
            }
        } else if (rc == vn_ret::MapFailed) {
            return vn_ret::MapFailed;  // a live record whose counts run past the end
        } else {
            ++p;  // obsolete or damaged bytes are stepped over
        }
        ++visited;
    }
    run.End();
    progress->SetPhaseFraction(static_cast<double>(p) * step);
    MarkPass(visited);
    return vn_ret::Success;
}

vn_ret VN_GraphicsFile::DrawElementList(CDrawDevice* device, CScanProgress* progress,
                                        std::uint32_t* grNumbers, std::uint32_t count,
                                        const CZEB_EventBase* cancel) {
    BusyPass busy(m_drawPasses);
    if (device == nullptr || progress == nullptr || (grNumbers == nullptr && count > 0))
        return vn_ret::Refused;
    if (!IsOpen()) return vn_ret::NotOpen;
    const auto snapshot = Snapshot();
    if (!snapshot) return vn_ret::NotOpen;
    const StopRequest stop(cancel != nullptr ? *cancel : m_cancelDraw);
    const std::span<const std::uint8_t> bytes = snapshot->bytes;
    const std::uint32_t last = snapshot->lastElement;

    MarkPass(0);
    const double step = count > 0 ? 1.0 / count : 0.0;
    VN_GrElementPainter painter(m_elementOwner);
    VN_DeviceRun run(*device);
    RecordBytes record;
    CheckpointCountdown countdown;
    std::uint32_t i = 0;
    bool followed = false;  // entry i already holds the Gr# an obsolete record led to
    while (i < count) {
        if (stop.IsSet()) {
            run.End();
            MarkPass(i);
            return vn_ret::Stopped;
        }
        const std::uint32_t g = grNumbers[i];
        const vn_ret rc = g <= last ? LocateRecord(bytes, g, record) : vn_ret::InvalidElement;
        if (rc == vn_ret::Success) {
            if (painter.Draw(*device, run, *progress, record) != vn_ret::Success) return vn_ret::MapFailed;
            ++i;
            followed = false;
            if (countdown.Step()) {
                progress->SetPhaseFraction(i * step);
                run.Checkpoint();
            }
            continue;
        }
        if (rc == vn_ret::MapFailed) return vn_ret::MapFailed;
        const std::uint64_t headerEnd = std::uint64_t{g} + kHeaderSize;
        if (g <= last && headerEnd <= bytes.size() && (bytes[g] & kFlagAltered) && !followed) {
            grNumbers[i] = LoadU32(bytes.data() + g + kGrNumberOffset);
            followed = true;
            continue;
        }
        ++i;
        followed = false;
    }
    run.End();
    progress->SetPhaseFraction(i * step);
    MarkPass(i);
    return vn_ret::Success;
}
