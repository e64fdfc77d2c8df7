// The in-memory keeper of drawing analyses.
#include "shell_testing/MemoryDrawingInfo.h"

namespace shell_testing {

// Messages go through the shared answering function with this object as the receiver, and both
// directions meet in one map keyed by the exact path text. Mask bits choose the fields copied
// either way; the others keep their values.
intptr_t MemoryDrawingInfo::OnMessage(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    intptr_t result = 0;
    AnswerDrawingInfoMessage(*this, message, wParam, result);
    return result;
}

intptr_t MemoryDrawingInfo::GetDrawingInfo(DrawingInfo& info) {
    ++gets;
    const auto it = m_entries.find(info.path);
    // An unknown path is still counted as a get, and info is left untouched.
    if (it == m_entries.end()) return 0;
    const Entry& entry = it->second;
    if (info.mask & DrawingInfo::kConfiguration) info.configuration = entry.configuration;
    if (info.mask & DrawingInfo::kValue) info.value = entry.value;
    if (info.mask & DrawingInfo::kTime) info.time = entry.time;
    if (info.mask & DrawingInfo::kBlob) info.blob = entry.blob;
    return 1;
}

intptr_t MemoryDrawingInfo::SetDrawingInfo(const DrawingInfo& info) {
    ++sets;
    lastSetMask = info.mask;
    // Refused only after counting, so sets and lastSetMask also cover a call without a path.
    if (info.path.empty()) return 0;
    // A new path starts from the defaults: setting only the value leaves its configuration at
    // "<Auto>".
    Entry& entry = m_entries[info.path];
    if (info.mask & DrawingInfo::kConfiguration) entry.configuration = info.configuration;
    if (info.mask & DrawingInfo::kValue) entry.value = info.value;
    if (info.mask & DrawingInfo::kTime) entry.time = info.time;
    if (info.mask & DrawingInfo::kBlob) entry.blob.assign(info.blob.begin(), info.blob.end());
    return 1;
}

}  // namespace shell_testing
