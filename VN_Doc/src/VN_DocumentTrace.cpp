// VN_Document's connectivity display: highlights through the device's highlight map, driven by the
// depth-first trace over the parents and children of non-graphic records (VN_ConnectTrace).
#include <new>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_Exception.h"
#include "VN_DeviceScope.h"
#include "VN_Doc/VN_Document.h"
#include "vn_device/CDrawDevice.h"

namespace {

// HighlightNgr needs only the element numbers, so it reads just these parts; SetCurrentRecord
// reads the complete record instead.
constexpr std::uint32_t kLinkParts = VN_NgfFile::kPartBlockLinks | VN_NgfFile::kPartLinks;

}  // namespace

vn_ret VN_Document::SetConnectSettings(const VN_ConnectSettings& settings) {
    // The settings are copied and nothing is redrawn: depths and colours are used when
    // ShowConnects runs.
    m_connect = settings;
    return vn_ret::Success;
}

// ---- Highlights ------------------------------------------------------------------------------------------

vn_ret VN_Document::HighlightElements(std::vector<std::uint32_t> elements, CDrawDevice& device, bool remove,
                                      std::uint8_t paletteIndex, bool removeAll, CScanProgress* progress) {
    CScanProgress acceptAll;
    CScanProgress& scan = progress != nullptr ? *progress : acceptAll;
    // The map changes and the redraw happen under one hold of the lock, so a render never draws an
    // element between the two, and with the whole view as clip.
    const VN_DeviceScope locked(device);
    if (!locked.Locked()) return vn_ret::Failed;
    // Highlights are keyed by element and owner, so entries that other owners have on the same
    // device are left alone.
    const std::uint32_t owner = GetElementOwner();
    if (removeAll) {
        // The list passed in is dropped and refilled from the map. This must happen before
        // ClearHighlight, since the map is the only record of which elements need a redraw to lose
        // their highlight.
        elements.clear();
        for (const auto& [key, entry] : device.GetHighlights())
            if (key.owner == owner) elements.push_back(key.element);
        device.ClearHighlight(kAllElements, owner);
    } else {
        for (const std::uint32_t gr : elements) {
            if (remove)
                device.ClearHighlight(gr, owner);
            else
                device.SetHighlight(gr, paletteIndex, owner);
        }
    }
    vn_ret rc = vn_ret::Success;
    // With no elements the call succeeds without drawing.
    if (!elements.empty()) {
        const CZEB_Event never;  // a highlight redraw is short and never stopped
        rc = m_graphics.DrawElementList(&device, &scan, elements.data(),
                                        static_cast<std::uint32_t>(elements.size()), &never);
    }
    scan.SetPhaseFraction(0.0);
    return rc;
}

vn_ret VN_Document::HighlightGr(std::uint32_t gr, CDrawDevice& device, std::uint32_t remove,
                                std::uint8_t paletteIndex, CScanProgress* progress) {
    try {
        // kAllElements always means removal, whatever `remove` says; there is no way to highlight
        // everything through this call.
        if (gr == kAllElements) return HighlightElements({}, device, true, paletteIndex, true, progress);
        return HighlightElements({gr}, device, remove != 0, paletteIndex, false, progress);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret VN_Document::HighlightNgr(std::uint32_t ngr, CDrawDevice& device, std::uint32_t remove,
                                 std::uint8_t paletteIndex, CScanProgress* progress) {
    if (m_standalone) return vn_ret::NotForStandalone;
    // Tested before the read, because kAllElements is not a record number here.
    if (ngr == kAllElements) return HighlightGr(kAllElements, device, remove, paletteIndex, progress);
    try {
        VN_NgrRecord record;
        if (const vn_ret rc = m_records.ReadRecord(ngr, record, nullptr, kLinkParts); rc != vn_ret::Success) {
            // HighlightElements resets the progress after its redraw; a failed read never gets
            // there, so it is reset here.
            if (progress != nullptr) progress->SetPhaseFraction(0.0);
            return rc;
        }
        std::vector<std::uint32_t> elements;
        record.GetGraphicIds(elements);
        // A link to the number that means "all elements" names no element.
        std::erase(elements, kAllElements);
        return HighlightElements(std::move(elements), device, remove != 0, paletteIndex, false, progress);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

// ---- The trace -------------------------------------------------------------------------------------------

std::int32_t VN_Document::TraceStep(std::uint32_t command) {
    // The step works on m_current: after an answer of 1, TraceDirection takes the number of the
    // record found from there.
    return m_trace.Step(command, m_current);
}

// Loads a record's fields into m_current, where the trace and the highlighting pick up its number
// and linked elements. A failed read or field conversion becomes Refused; only lack of memory
// keeps its own code.
vn_ret VN_Document::SetCurrentRecord(std::uint32_t ngr) {
    try {
        VN_NgrRecord record;
        if (m_records.ReadRecord(ngr, record, nullptr, VN_NgfFile::kPartAll) != vn_ret::Success)
            return vn_ret::Refused;
        std::vector<VN_Field> fields;
        if (record.GetFields(fields, nullptr) != vn_ret::Success) return vn_ret::Refused;
        SetCurrentFromFields(fields);
        return vn_ret::Success;
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

// Walks from the current record to its children or parents and highlights the elements of each
// record found. The caller must have loaded the start record with SetCurrentRecord, and m_current
// is overwritten on the way.
vn_ret VN_Document::TraceDirection(bool children, std::uint32_t depth, std::uint8_t colour,
                                   CDrawDevice& device, CScanProgress* progress) {
    if (TraceStep(VN_TraceCommand::kClear) != 1 || TraceStep(VN_TraceCommand::kStart) != 1)
        return vn_ret::Failed;
    // At depth 0 the trace has been cleared and started, but no relative is visited.
    if (depth == 0) return vn_ret::Success;
    const std::uint32_t step = children ? VN_TraceCommand::kNextChild : VN_TraceCommand::kNextParent;
    for (;;) {
        const std::int32_t r = TraceStep(step);
        if (r == 1) {
            // The record found has to be loaded before highlighting, since linkedGr is filled from
            // its fields.
            if (SetCurrentRecord(m_current.ngrNumber) != vn_ret::Success) return vn_ret::Failed;
            // Only Failed ends the trace; other results of the redraw are passed over and the walk
            // goes on.
            if (HighlightElements(m_current.linkedGr, device, false, colour, false, progress) ==
                vn_ret::Failed)
                return vn_ret::Failed;
            // Deeper while the limit allows, else on with the next sibling.
            if (static_cast<std::int64_t>(GetTraceDepth()) < static_cast<std::int64_t>(depth)) continue;
            // With a limit of 2, a record at trace depth 1 passes the test above and the next step
            // starts from it; at depth 2 it does not, and the walk goes back. An answer of 2 from
            // kBack ends the loop.
            if (TraceStep(VN_TraceCommand::kBack) == 2) break;
        } else if (r == 2 || r == 3) {
            // Both answers send the walk back one level, so the next step tries what remains
            // there.
            if (TraceStep(VN_TraceCommand::kBack) == 2) break;
        } else {
            return vn_ret::Failed;
        }
    }
    return vn_ret::Success;
}

// Highlights the record itself, then its children, then its parents, each group in its own colour
// and with its own depth limit. It leaves m_current on whatever record the last trace loaded.
vn_ret VN_Document::ShowConnects(std::uint32_t ngr, CDrawDevice& device, CScanProgress* progress) {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NotForStandalone;
    try {
        if (SetCurrentRecord(ngr) != vn_ret::Success) return vn_ret::Failed;
        if (HighlightElements(m_current.linkedGr, device, false, m_connect.selfColour, false, progress) ==
            vn_ret::Failed)
            return vn_ret::Failed;
        if (TraceDirection(true, m_connect.downDepth, m_connect.downColour, device, progress) !=
            vn_ret::Success)
            return vn_ret::Failed;
        // The visited records are forgotten between the directions: a record that is both a child and a
        // parent shows in the parents' colour, drawn last.
        if (SetCurrentRecord(ngr) != vn_ret::Success) return vn_ret::Failed;
        // The second SetCurrentRecord is needed because the children's trace has moved m_current
        // away from the start record.
        return TraceDirection(false, m_connect.upDepth, m_connect.upColour, device, progress);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}
