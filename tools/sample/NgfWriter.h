// The sample set's non-graphic record file (".ngf"): records of a schema's tables with their list
// blocks, element links and parent/child id blocks, encoded as VN_NgfFile reads them, and the sample
// network's records (transformers feeding poles feeding customers, and the cables) linked to the
// drawing's elements. The system itself writes nothing but the file's header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgrRecord.h"
#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

// One field value; the kind must be the field's type in the schema.
struct NgfValue {
    std::uint8_t kind = 0;     // VN_FieldKind: 1 string ... 9 float
    std::string text;          // string (ANSI; stored in OEM, padded with blanks), or 'Y' / 'N' for a flag
    std::int32_t integer = 0;  // long, short
    double real = 0.0;         // double, float
    std::vector<std::string> texts;      // string list (ANSI)
    std::vector<std::int32_t> integers;  // long list, or x, y, x, y ... for a point list

    static NgfValue String(std::string v) { return {1, std::move(v), 0, 0.0, {}, {}}; }
    static NgfValue Long(std::int32_t v) { return {2, {}, v, 0.0, {}, {}}; }
    static NgfValue Double(double v) { return {3, {}, 0, v, {}, {}}; }
    static NgfValue Strings(std::vector<std::string> v) { return {4, {}, 0, 0.0, std::move(v), {}}; }
    static NgfValue Longs(std::vector<std::int32_t> v) { return {5, {}, 0, 0.0, {}, std::move(v)}; }
    static NgfValue Points(std::vector<std::int32_t> xy) { return {6, {}, 0, 0.0, {}, std::move(xy)}; }
    static NgfValue Flag(bool yes) { return {7, yes ? "Y" : "N", 0, 0.0, {}, {}}; }
    static NgfValue Short(std::int16_t v) { return {8, {}, v, 0.0, {}, {}}; }
    static NgfValue Float(float v) { return {9, {}, 0, v, {}, {}}; }
};

struct NgfRecordInput {
    std::uint16_t type = 0;               // a table of the schema
    std::vector<NgfValue> values;         // fields 1, 2, ... (missing ones are stored empty)
    std::vector<std::uint32_t> parents;   // indices of other records of the same encoder
    std::vector<std::uint32_t> children;  // indices
    std::vector<VN_NgrLink> links;        // {graphic type (128 line, 129 text, 130 symbol, 131 marker), Gr#}
    std::uint8_t shownNumber = 0;         // flag bits 8 to 11
    bool extraBlock = false;              // adds the 18-byte block (zeros)
};

// Collects records, then lays them out: each record block is followed by its list blocks, its link
// block, its parent and its child block, so a record's Ngr# depends only on what comes before it.
class NgfEncoder {
  public:
    // format: the loaded schema the values are stored by (kept by reference; must outlive this).
    NgfEncoder(const VN_DbFormat& format, std::uint32_t formatId);

    // Returns the record's index; Refused by Encode when its type or a value's kind does not fit.
    std::uint32_t Add(NgfRecordInput input);
    std::size_t Count() const { return m_records.size(); }

    // The Ngr# of every record, in the order added.
    std::vector<std::uint32_t> Layout() const;
    // The file's bytes. Success; Refused for a record of a type the schema lacks, a value of another kind
    // than its field, a parent or child index out of range, or a file past 4 GiB.
    vn_ret Encode(std::vector<std::uint8_t>& out) const;

  private:
    std::uint64_t RecordExtent(const NgfRecordInput& input) const;

    const VN_DbFormat& m_format;
    const std::uint32_t m_formatId;
    std::vector<NgfRecordInput> m_records;
};

struct NgfSampleOptions {
    std::uint64_t seed = 1;
    // Also stores each record's Ngr# in its elements (rewritten in place through VN_GraphicsFile).
    bool linkElements = true;
};

struct NgfSampleReport {
    std::uint32_t transformers = 0;
    std::uint32_t poles = 0;
    std::uint32_t customers = 0;
    std::uint32_t cables = 0;
    std::uint32_t linkedElements = 0;
    std::uint32_t fileSize = 0;
};

// Writes the sample records for the graphics file's network: one record per transformer (with its
// label), pole, customer and cable, in blocks of the street grid; each transformer is the parent of the
// poles of its block, each pole of the customers nearer to it than to the other pole, and each
// transformer of its block's cables. The file carries kSampleFormatId; the schema is SampleSchema(),
// written to <schemaBase>.idx and .fmt. Deterministic for a seed. Success, the graphics file's code,
// Refused, or WriteFailed.
vn_ret WriteSampleRecords(const std::string& grfPath, const std::string& ngfPath,
                          const std::string& schemaBase, const NgfSampleOptions& options = {},
                          NgfSampleReport* report = nullptr);

}  // namespace tolvan_sample
