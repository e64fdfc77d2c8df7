// Writes the query tests' drawing set with the sample writers and opens it.
#include "support/QuerySampleSet.h"

#include <stdexcept>

#include "AttributeWriter.h"
#include "GrfSampleWriter.h"
#include "IndexWriter.h"
#include "QuadtreeWriter.h"
#include "SampleFiles.h"
#include "SchemaWriter.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "kernel/MemoryProfile.h"
#include "kernel_testing/TempFolder.h"

namespace {

// Builds a small drawing on disk and opens it as a document for a test. The constructor writes the
// graphics first, derives the other files from them, then scans the graphics once to note the
// symbols and fences a test can aim at. The Add methods only collect records in memory; Open
// encodes them in one go, fills the numbers that Ngr() hands out and opens the document. Records
// must therefore be added before Open, and Doc() and Ngr() used after it. A step run through Check
// throws std::runtime_error with the step's name when it fails.
constexpr std::uint32_t kFormatId = 2828;
constexpr std::uint64_t kElements = 3000;  // a grid of 11 x 10 blocks: four districts
constexpr std::int16_t kLinkSymbol = 130;
constexpr std::uint8_t kOddType = 12;

void Check(vn_ret rc, const char* what) {
    if (rc != vn_ret::Success) throw std::runtime_error(std::string("query sample set: ") + what);
}

tolvan_sample::Schema TestSchema() {
    tolvan_sample::Schema schema;
    schema.formatId = kFormatId;
    // The entries stand in the order of QuerySampleSet::Field, which counts from 1: ROUTE is the
    // sixth entry and kRoute is 6. A field put in the middle shifts those after it, so table and
    // enum must change together.
    schema.tables.push_back({QuerySampleSet::kPole,
                             "POLE",
                             {{"POLE_TYPE", 1, 12, ""},
                              {"HEIGHT", 2, 4, ""},
                              {"DEPTH", 3, 8, ""},
                              {"TAGS", 4, 4, ""},
                              {"IDS", 5, 4, ""},
                              {"ROUTE", 6, 4, ""},
                              {"TREATED", 7, 1, ""},
                              {"YEAR", 8, 2, ""},
                              {"LOAD", 9, 4, ""},
                              {"ODD", kOddType, 4, ""}},
                             {{130, "Pole Symbol"}}});
    schema.tables.push_back(
        {QuerySampleSet::kCable, "CABLE", {{"KIND", 1, 4, ""}, {"HEIGHT", 2, 4, ""}}, {}});
    return schema;
}

}  // namespace

QuerySampleSet::QuerySampleSet(const tolvan_testing::TempFolder& folder, bool polygons)
    : m_base(folder.Path("plan")) {
    tolvan_sample::GrfSampleReport graphics;
    Check(tolvan_sample::WriteSampleGraphics(m_base + ".grf", kElements, 4, &graphics), "graphics");
    // The attribute header gets the extent the graphics writer reported, so both files describe
    // the same area.
    const CBox extent(graphics.extent.minX, graphics.extent.minY, graphics.extent.maxX, graphics.extent.maxY);
    Check(tolvan_sample::WriteSampleAttributes(m_base + ".atb", extent), "attribute header");
    // The quadtree, like the index below, takes the .grf as its source, so the graphics must be
    // written before either.
    Check(tolvan_sample::WriteSampleQuadtree(m_base + ".grf", m_base + ".qud"), "quadtree");
    if (polygons) {
        Check(tolvan_sample::WriteSampleIndex(m_base + ".grf", m_base + ".idx"), "index");
    } else {
        // The index of an empty network, which has no district.
        const std::string lone = folder.Path("lone.grf");
        Check(tolvan_sample::WriteSampleGraphics(lone, 0, 4, nullptr), "lone graphics");
        // Only the index comes from lone.grf. plan.grf keeps its fences, so m_fences is filled in
        // the same way with or without polygons.
        Check(tolvan_sample::WriteSampleIndex(lone, m_base + ".idx"), "index");
    }
    Check(tolvan_sample::WriteSchema(folder.Path("schema"), TestSchema()), "schema");
    Check(m_format.Load(folder.Path("schema.fmt").c_str()), "schema load");

    VN_GraphicsFile file;
    Check(file.Open((m_base + ".grf").c_str(), CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting),
          "graphics open");
    std::uint32_t offset = 0;
    do {
        // The read gets a copy: whatever it does to its argument, offset still marks this
        // element's start for the notes below and for NextElement.
        std::uint32_t at = offset;
        VN_GrRecord record;
        // Unreadable and deleted elements are passed over. In a do-while, continue goes to the
        // loop condition, so NextElement still moves on.
        if (file.ReadElement(at, record, VN_GraphicsFile::kPartAll) != vn_ret::Success ||
            (record.GetElement().header.flags & VN_GrFormat::kFlagDelete) != 0)
            continue;
        VN_GrfPoint origin;
        CZEB_String name;
        if (record.GetType() == tolvan_sample::kSampleSymbol && record.GetOrigin(origin))
            m_symbols.push_back({offset, origin.x, origin.y});
        CBox box;
        if (record.IsFence() && record.GetText(name) > 0 && record.GetExtents(box) == vn_ret::Success)
            m_fences.push_back({offset, box});
    } while (file.NextElement(offset) == vn_ret::Success && offset != 0);
}

QuerySampleSet::~QuerySampleSet() {
    // The document goes first, while the profile it was opened under is still installed.
    m_doc.reset();
    if (m_previousProfile) kernel::SetApplicationProfile(m_previousProfile);
}

std::size_t QuerySampleSet::AddPole(std::vector<tolvan_sample::NgfValue> values, const Symbol* symbol) {
    tolvan_sample::NgfRecordInput input;
    input.type = kPole;
    input.values = std::move(values);
    // kLinkSymbol, 130, repeats the number TestSchema lists for POLE as "Pole Symbol"; the two
    // change together.
    if (symbol != nullptr) input.links.push_back({kLinkSymbol, symbol->gr});
    return Add(std::move(input));
}

std::size_t QuerySampleSet::Add(tolvan_sample::NgfRecordInput input) {
    m_records.push_back(std::move(input));
    // The position is the record's index for Ngr(): the first record added gets 0.
    return m_records.size() - 1;
}

std::size_t QuerySampleSet::AddCable(std::vector<tolvan_sample::NgfValue> values) {
    tolvan_sample::NgfRecordInput input;
    input.type = kCable;
    input.values = std::move(values);
    return Add(std::move(input));
}

void QuerySampleSet::Open(bool ansiFonts) {
    tolvan_sample::NgfEncoder encoder(m_format, kFormatId);
    for (const tolvan_sample::NgfRecordInput& input : m_records)
        encoder.Add(input);
    std::vector<std::uint8_t> bytes;
    Check(encoder.Encode(bytes), "records");
    if (!tolvan_sample::WriteWholeFile(m_base + ".ngf", bytes)) throw std::runtime_error("records file");
    // Until this assignment m_ngr is empty, and Ngr() throws std::out_of_range for any index.
    m_ngr = encoder.Layout();

    auto profile = std::make_shared<kernel::MemoryProfile>();
    profile->WriteInt("Tolvan", "ANSIFonts", ansiFonts ? 1 : 0);
    // Only the first Open saves the profile. A second one would find the memory profile of the
    // first here, and the destructor would then restore that instead of the original.
    if (!m_previousProfile) m_previousProfile = kernel::ApplicationProfile();
    kernel::SetApplicationProfile(profile);
    m_doc = std::make_unique<VN_Document>();
    Check(m_doc->OpenFileSet((m_base + ".grf").c_str(), VN_Document::kOpenDrawing), "open");
    m_doc->SetDbFormat(&m_format);
}
