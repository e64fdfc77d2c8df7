// Test builders of the document's record, index, hit-test, text-search and connectivity tests: a drawing
// set of chosen elements and records (links, parents and children), an optional one-split quadtree and a
// schema; and the view of the device they draw into.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/NgfTestFiles.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device_testing/TestDevices.h"

namespace tolvan_testing {

class HitTraceTestSet {
  public:
    // The schema of every set: table 12 "Pole" {1 Name string 10, 2 Height long, 3 Weight double, 4 Tags
    // string list, 5 Year short, 6 Load float, 7 Treated Y/N 1, 8 Ids long list, 9 Shape point list} and
    // table 20 "Cable" {1 Kind string 6}, 30 "Customer" {1 Name string 12}. Format id 77.
    static constexpr std::uint16_t kPole = 12;
    static constexpr std::uint16_t kCable = 20;
    static constexpr std::uint16_t kCustomer = 30;
    static constexpr std::uint32_t kPoleArea = 41;  // bytes of a pole's field area

    struct Files {
        bool quadtree = false;  // a root split at (split, split) into four buckets
        std::int32_t split = 100;
        bool index = true;
        // Fills the drawing's own index before the set is opened (a prebuilt index).
        std::function<void(VN_IndexFile&)> fillIndex;
    };

    explicit HitTraceTestSet(std::string base = "net");

    // Elements, in file order; the first lies at Gr# 0.
    std::uint32_t AddElement(const VN_GrRecord& element);
    // Records, back to back from Ngr# 25, all before the blocks Write adds; fields as the area's bytes.
    std::uint32_t AddRecord(std::uint16_t type, const std::vector<std::uint8_t>& fields = {});
    // A pole with the given name, height and year (other fields zero, lists empty).
    std::uint32_t AddPole(const std::string& name, std::int32_t height = 0, std::int16_t year = 0);
    // The record links the element; the element names the record.
    void Link(std::uint32_t ngr, std::uint32_t gr, std::int16_t graphicType = 128);
    // The element names ngr (which need not hold a record); no record lists the element.
    void SetElementNgr(std::uint32_t gr, std::uint32_t ngr);
    // Only the record's side of a link (a Gr# that holds no element, an element naming another record).
    void AddLinkEntry(std::uint32_t ngr, std::uint32_t gr, std::int16_t graphicType = 128) {
        m_links[ngr].push_back({graphicType, gr});
    }
    // parent lists child among its children and child lists parent among its parents.
    void Connect(std::uint32_t parent, std::uint32_t child);
    // One-sided entries (a child that does not list its parent, cycles of any shape).
    void AddChildEntry(std::uint32_t ngr, std::uint32_t child) { m_children[ngr].push_back(child); }
    void AddParentEntry(std::uint32_t ngr, std::uint32_t parent) { m_parents[ngr].push_back(parent); }

    // Appends the link and id blocks (once); the records file can then be patched through Records().
    void Finish();
    NgfTestFile& Records() { return m_records; }
    GrRecordFile& Graphics() { return m_graphics; }

    // Writes the set (Finish first); returns the graphics file's path.
    std::string Write(const Files& files);
    std::string Write() { return Write(Files{}); }
    std::string PathOf(const char* extension) const { return m_folder.Path(m_base + "." + extension); }
    std::string Folder() const { return m_folder.Path() + "/"; }

    // The schema above, loaded.
    static VN_DbFormat Format();

  private:
    TempFolder m_folder;
    const std::string m_base;
    GrRecordFile m_graphics;
    std::vector<VN_GrRecord> m_elements;  // as added, for the quadtree's buckets
    std::vector<std::uint32_t> m_grNumbers;
    NgfTestFile m_records{77};
    std::map<std::uint32_t, std::vector<VN_NgrLink>> m_links;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_children;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_parents;
    std::vector<std::uint32_t> m_recordOrder;
    bool m_finished = false;
};

// A pole's field area: Name (10, padded), Height, Weight, Tags (list offset), Year, Load, Treated, Ids,
// Shape.
std::vector<std::uint8_t> PoleFields(const std::string& name, std::int32_t height = 0, double weight = 0.0,
                                     std::int16_t year = 0, float load = 0.0f, char treated = 'N',
                                     std::uint32_t tagsList = 0);

// Readies the device of the hit, trace and highlight tests (a RecordingDevice with
// DeviceOptions().MutexLock(), whose lock is a real recursive mutex as the GDI device's is): defines the
// built-in markers and shows the world box (0, 0) .. (side, side) on a side x side pixel view, one world unit
// per pixel.
void ShowHitTraceView(CDrawDevice& device, std::int32_t side = 400);

// A scan object of one call whose filters run hooks.
class HookedScan : public CScanProgress {
  public:
    std::function<bool(const std::uint8_t* header)> element;
    std::function<bool(std::uint32_t type)> record;
    bool FilterElement(const std::uint8_t* header) override {
        return element ? element(header) : CScanProgress::FilterElement(header);
    }
    bool FilterRecord(std::uint32_t type) override {
        return record ? record(type) : CScanProgress::FilterRecord(type);
    }
};

}  // namespace tolvan_testing
