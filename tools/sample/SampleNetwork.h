// The synthetic utility network of the sample data: a street grid with cables, ducts, poles,
// transformers, customers, labels and named district polygons, produced block by block as neutral
// features. Writers of the file kinds (graphics elements first) turn the features into records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleRandom.h"

namespace tolvan_sample {

struct SamplePoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct SampleExtent {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

enum class SampleKind : uint8_t {
    Street,              // street centreline (line)
    StreetName,          // text along a street
    Manhole,             // full circle (line of three vertices)
    LowVoltageCable,     // polyline with a counter-clockwise corner arc
    MediumVoltageCable,  // polyline with a clockwise corner arc
    Duct,                // polyline with a lifted pen (a repeated vertex)
    ServiceDrop,         // two-vertex line from the cable to a customer
    Pole,                // symbol
    Transformer,         // rotated symbol, grouped with its label
    TransformerLabel,    // text
    Customer,            // marker
    HouseNumber,         // text with optional font, slant and space
    District,            // named fence polygon
};

// Graphic types as stored.
inline constexpr uint8_t kSampleLine = 1;
inline constexpr uint8_t kSampleText = 2;
inline constexpr uint8_t kSampleSymbol = 3;
inline constexpr uint8_t kSampleMarker = 4;

// One element of the network. Features are reused from call to call: vectors keep their capacity.
struct SampleFeature {
    SampleKind kind = SampleKind::Street;
    uint8_t graphicType = kSampleLine;
    int16_t level = 0;
    int16_t fcode = 0;
    uint8_t colour = 1;
    uint8_t style = 0;
    uint8_t weight = 0;
    uint8_t visibility = 0;
    // Lines: the vertices and the arc lists (vertex numbers, without their terminating 0).
    std::vector<SamplePoint> vertices;
    std::vector<uint8_t> arcsA;
    std::vector<uint8_t> arcsB;
    // A text's string or a district's fence name, in the ANSI code page.
    std::string text;
    // Texts, symbols, markers.
    SamplePoint origin;
    bool hasAngle = false;
    double angle = 0.0;  // radians
    int32_t size = 0;    // a symbol's side, or a text's character height
    int32_t width = 0;   // a text's character width
    int16_t number = 0;  // symbol or marker number
    bool hasFont = false;
    uint8_t font = 0;
    bool hasSlant = false;
    uint8_t slant = 0;
    bool hasSpace = false;
    uint8_t space = 0;
    // > 1 on the first feature of a group: it and the next groupSize - 1 features form one group.
    uint8_t groupSize = 1;

    void Clear();
};

// Produces exactly `elementCount` features for a seed, the same ones on every run. The grid has as
// many blocks of kBlockSize world units as the count needs (about 28 features per block).
class SampleNetwork {
  public:
    static constexpr int32_t kBlockSize = 10000;  // 100 m at the drawing scale of 100 units per metre
    static constexpr uint32_t kFeaturesPerBlock = 28;

    SampleNetwork(uint64_t seed, uint64_t elementCount);

    // The next feature into `out`; false once every feature was produced.
    bool Next(SampleFeature& out);

    uint32_t GridSide() const { return m_side; }
    // The world rectangle that holds every feature.
    SampleExtent Extent() const;
    uint64_t Produced() const { return m_produced; }

  private:
    void PlanBlock();
    SampleFeature& Add(SampleKind kind, uint8_t graphicType);
    void AddStreets(int32_t x0, int32_t y0);
    void AddStreetNames(uint32_t row, uint32_t column, int32_t x0, int32_t y0);
    void AddManhole(int32_t x0, int32_t y0);
    void AddCables(int32_t x0, int32_t y0);
    void AddPoles(int32_t x0, int32_t y0);
    void AddTransformer(uint32_t row, uint32_t column, int32_t x0, int32_t y0);
    void AddCustomers(int32_t x0, int32_t y0);
    void AddDistrict(uint32_t row, uint32_t column, int32_t x0, int32_t y0);

    SampleRandom m_random;
    const uint64_t m_total;
    const uint32_t m_side;  // blocks per row and per column
    uint64_t m_produced = 0;
    uint64_t m_block = 0;       // next block to plan, row-major
    int32_t m_districtTop = 0;  // highest y of any district fence so far
    std::vector<SampleFeature> m_pending;
    size_t m_pendingCount = 0;
    size_t m_nextPending = 0;
};

}  // namespace tolvan_sample
