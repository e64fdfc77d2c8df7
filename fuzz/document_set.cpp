// Fuzz target of the drawing document over a whole file set: the input splits into a graphics file, a
// quadtree and an attribute header, which are opened as one set (as the application's drawing or as a
// redline overlay) and rendered by both ways, scanned and counted. Nothing may crash, hang or read
// outside a file, whatever the companions say about one another.
//
// Input: u16 graphics length, u16 quadtree length, a flag byte, the graphics bytes, the quadtree bytes,
// then the attribute header (the rest; none when empty).
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/TestDevices.h"

namespace {

// Stops its render after a number of elements, as a user would mid-way.
class StoppingProgress : public CScanProgress {
  public:
    StoppingProgress(VN_Document& doc, VN_RenderCursor* cursor, std::uint32_t after)
        : m_doc(doc), m_cursor(cursor), m_after(after) {}
    bool FilterElement(const std::uint8_t* header) override {
        if (++m_seen == m_after) (void)m_doc.StopRender(m_cursor);
        return (header[0] & 1) == 0;
    }

  private:
    VN_Document& m_doc;
    VN_RenderCursor* const m_cursor;
    const std::uint32_t m_after;
    std::uint32_t m_seen = 0;
};

std::int32_t Word(const uint8_t* data, size_t size, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < size; ++i)
        value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

void Exercise(VN_Document& doc, const uint8_t* data, size_t size) {
    CBox extent;
    (void)doc.GetExtents(extent);
    tolvan_testing::CountingDevice device(tolvan_testing::DeviceOptions().TakePrimitives());
    device.SetViewRect(CBox(0, 0, 500, 500));
    device.ZoomToRect(extent);  // refused for an unusable extent: the view then stays as it was

    // An eighth of the extent across and down, from its lower left corner (in 64 bits: any extent).
    const auto eighth = [](std::int32_t low, std::int32_t high) {
        return static_cast<std::int32_t>(low + (std::int64_t{high} - low) / 8);
    };
    const CBox windows[4] = {
        extent, CBox(Word(data, size, 5), Word(data, size, 9), Word(data, size, 13), Word(data, size, 17)),
        CBox(extent.x1, extent.y1, eighth(extent.x1, extent.x2), eighth(extent.y1, extent.y2)),
        CBox(Word(data, size, 21), Word(data, size, 25), Word(data, size, 29), Word(data, size, 33))};
    for (const CBox& window : windows) {
        VN_RenderCursor* cursor = doc.CreateRenderCursor();
        if (cursor == nullptr) return;
        CScanProgress progress;
        (void)doc.RenderArea(cursor, window, device, progress);
        (void)doc.DeleteRenderCursor(cursor);
    }
    VN_RenderCursor* cursor = doc.CreateRenderCursor();
    if (cursor != nullptr) {
        StoppingProgress stopping(doc, cursor, 1 + static_cast<std::uint32_t>(size % 7));
        (void)doc.RenderArea(cursor, windows[2], device, stopping);
        (void)doc.DeleteRenderCursor(cursor);
    }
    CScanProgress progress;
    (void)doc.ScanGraphics(progress);
    std::uint32_t total = 0;
    (void)doc.CountQudBuckets(&total);
    doc.GetDecimals();
    doc.CheckFileAccess(false);
    std::uint32_t offset = 0;
    for (int steps = 0; steps < 16 && doc.NextGr(offset) == vn_ret::Success; ++steps) {
    }
    if (doc.IsOverlay()) {
        doc.SetModified(true);
        (void)doc.Save(nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const size_t graphicsSize = std::min<size_t>(size - 5, data[0] | (size_t{data[1]} << 8));
    const size_t quadtreeSize = std::min<size_t>(size - 5 - graphicsSize, data[2] | (size_t{data[3]} << 8));
    const uint8_t flags = data[4];
    const uint8_t* graphics = data + 5;
    const uint8_t* quadtree = graphics + graphicsSize;
    const uint8_t* attribute = quadtree + quadtreeSize;
    const size_t attributeSize = size - 5 - graphicsSize - quadtreeSize;

    const std::string base = tolvan_testing::ProcessTempFolder("fuzz_document_set").Path("plan");
    // A valid, empty record file: the records are another target's business.
    static const uint8_t kRecords[25] = {0, 0, 0, 0, 10, 0, 0, 0, 0,    0,    0, 0, 9,
                                         0, 0, 0, 0, 0,  0, 0, 0, 0x40, 0x40, 0, 0};
    tolvan_testing::WriteFileBytes(base + ".grf", std::span(graphics, graphicsSize));
    tolvan_testing::WriteFileBytes(base + ".ngf", kRecords);
    std::remove((base + ".qud").c_str());
    std::remove((base + ".atb").c_str());
    if (quadtreeSize > 0) tolvan_testing::WriteFileBytes(base + ".qud", std::span(quadtree, quadtreeSize));
    if (attributeSize > 0) tolvan_testing::WriteFileBytes(base + ".atb", std::span(attribute, attributeSize));
    {
        VN_Document doc;
        const std::uint32_t mode = (flags & 1) != 0 ? VN_Document::kOpenOverlay : VN_Document::kOpenDrawing;
        if (doc.OpenFileSet(base.c_str(), mode) == vn_ret::Success || doc.GetGraphicsFile().IsOpen())
            Exercise(doc, data, size);
    }
    theErrorStack.ClearErrors();
    return 0;
}
