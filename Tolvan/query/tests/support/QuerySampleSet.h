// A drawing set for the query tests, written with the sample writers: the sample network's graphics
// (its poles as symbols, its districts as named fences with their name index) and a records file of the
// tests' own pole table, whose records link to the network's pole symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NgfWriter.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/Profile.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CBox.h"

class QuerySampleSet {
  public:
    static constexpr std::uint16_t kPole = 10;
    static constexpr std::uint16_t kCable = 20;
    // The pole table's fields, one of every kind, and one of a type no key is made for.
    enum Field : std::int32_t {
        kPoleType = 1,  // string of 12
        kHeight,        // long
        kDepth,         // double
        kTags,          // string list
        kIds,           // long list
        kRoute,         // point list
        kTreated,       // Y/N flag
        kYear,          // short
        kLoad,          // float
        kOdd,           // type 12
    };

    struct Symbol {
        std::uint32_t gr = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    // A named fence (a district) and its normalised extent.
    struct Fence {
        std::uint32_t gr = 0;
        CBox box;
    };

    // Writes the graphics, attribute header, quadtree and index into the folder and notes the network's
    // live symbols and named fences in file order. Without `polygons` the index names no fence.
    explicit QuerySampleSet(const tolvan_testing::TempFolder& folder, bool polygons = true);
    ~QuerySampleSet();

    // A pole record with fields 1, 2, ... in order (missing ones stay empty), linked to the symbol.
    // Returns its index in Ngr().
    std::size_t AddPole(std::vector<tolvan_sample::NgfValue> values, const Symbol* symbol = nullptr);
    std::size_t AddCable(std::vector<tolvan_sample::NgfValue> values);
    // Any record (parents and children are indices in Ngr()); its index in Ngr().
    std::size_t Add(tolvan_sample::NgfRecordInput input);
    // Writes the records and opens the set with "ANSIFonts" as given.
    void Open(bool ansiFonts = false);

    VN_Document& Doc() { return *m_doc; }
    // The drawing's graphics file, for another document to open the set.
    std::string GraphicsPath() const { return m_base + ".grf"; }
    const VN_DbFormat& Format() const { return m_format; }
    std::uint32_t Ngr(std::size_t index) const { return m_ngr.at(index); }
    const std::vector<Symbol>& Symbols() const { return m_symbols; }
    const std::vector<Fence>& Fences() const { return m_fences; }

  private:
    std::string m_base;
    VN_DbFormat m_format;
    std::vector<tolvan_sample::NgfRecordInput> m_records;
    std::vector<std::uint32_t> m_ngr;
    std::vector<Symbol> m_symbols;
    std::vector<Fence> m_fences;
    std::shared_ptr<kernel::Profile> m_previousProfile;
    std::unique_ptr<VN_Document> m_doc;
};

// Shorthands for record values.
namespace sample_values {
using tolvan_sample::NgfValue;
inline NgfValue Text(std::string v) {
    return NgfValue::String(std::move(v));
}
inline NgfValue Long(std::int32_t v) {
    return NgfValue::Long(v);
}
inline NgfValue Double(double v) {
    return NgfValue::Double(v);
}
inline NgfValue Short(std::int16_t v) {
    return NgfValue::Short(v);
}
inline NgfValue Float(float v) {
    return NgfValue::Float(v);
}
inline NgfValue Flag(bool v) {
    return NgfValue::Flag(v);
}
}  // namespace sample_values
