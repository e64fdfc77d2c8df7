// The synthetic utility network: block layout of streets, plant and customers.
#include "SampleNetwork.h"

#include <algorithm>
#include <cmath>

namespace tolvan_sample {
namespace {

// Generates the features of a synthetic network one at a time from a seed, holding only one block
// in memory. Next hands out the planned features and calls PlanBlock when they run out; PlanBlock
// lays out the next block of a square grid, column by column and then row by row. The methods that
// add features share one random generator, so their order and their number of draws are part of
// the result: one extra draw changes everything after it. Extent reflects the blocks planned so
// far and is complete only after the last Next.
constexpr double kHalfPi = 1.5707963267948966;
constexpr int32_t B = SampleNetwork::kBlockSize;

// Street names in the ANSI code page; a few carry accented letters so that the OEM round trip of the
// writers is exercised by every sample.
const char* const kRowNames[] = {
    "Birch Street",
    "Cedar Road",
    "Rue de l'\xC9glise",
    "Maple Avenue",
    "M\xFChlenweg",
    "Harbour Lane",
    "Station Road",
    "Rue des \xC9"
    "coles",
    "Mill Street",
    "\xC5sgatan",
    "Willow Way",
    "Church Street",
    "Chemin du Lac",
    "Oak Street",
    "Bergstra\xDF"
    "e",
    "Victoria Road",
};
const char* const kColumnNames[] = {
    "First Avenue", "Second Avenue",  "Third Avenue", "Fourth Avenue", "Fifth Avenue", "Sixth Avenue",
    "Park Avenue",  "Boulevard Nord", "Avenue Sud",   "King Street",   "Queen Street", "Bridge Road",
};

// N is deduced from the array, so the lists can grow freely. Past the end the names repeat with a
// number: of the 12 column names, index 12 gives "First Avenue 2" and index 24 "First Avenue 3".
template <size_t N>
std::string NameFor(const char* const (&names)[N], uint32_t index) {
    std::string name = names[index % N];
    if (index >= N) name += " " + std::to_string(index / N + 1);
    return name;
}

}  // namespace

// Resets a slot that is used again; clearing the vectors keeps their capacity. The level and fcode
// are not reset here, so a method that adds a feature must set both, or it inherits those of an
// earlier one.
void SampleFeature::Clear() {
    vertices.clear();
    arcsA.clear();
    arcsB.clear();
    text.clear();
    origin = {};
    hasAngle = hasFont = hasSlant = hasSpace = false;
    angle = 0.0;
    size = width = 0;
    number = 0;
    font = slant = space = 0;
    style = weight = 0;
    colour = 1;
    visibility = 0;  // visible in every scale range
    groupSize = 1;
}

// The side is the smallest square grid for the estimated number of blocks plus one: 24 blocks give
// 5 and 25 give 6. The + 1 also keeps the side at 1 or more for a count of zero, which matters
// because PlanBlock divides by it.
SampleNetwork::SampleNetwork(uint64_t seed, uint64_t elementCount)
    : m_random(seed),
      m_total(elementCount),
      m_side(static_cast<uint32_t>(
          std::ceil(std::sqrt(static_cast<double>(elementCount / kFeaturesPerBlock + 1))))) {}

SampleExtent SampleNetwork::Extent() const {
    // Rounds up to whole rows: 7 planned blocks on a side of 5 make 2 rows. Before the first block
    // it counts as one row.
    const uint64_t rows = m_block == 0 ? 1 : (m_block + m_side - 1) / m_side;
    SampleExtent extent;
    extent.minX = -B / 10;
    extent.minY = -B / 10;
    extent.maxX = static_cast<int32_t>(m_side) * B + B / 10;
    extent.maxY = std::max(static_cast<int32_t>(rows) * B + B / 10, m_districtTop);
    return extent;
}

bool SampleNetwork::Next(SampleFeature& out) {
    if (m_produced >= m_total) return false;
    // A new block may be planned only when the pending features are used up, because PlanBlock
    // starts again at the first slot.
    while (m_nextPending >= m_pendingCount)
        PlanBlock();
    SampleFeature& next = m_pending[m_nextPending++];
    // A group is never cut by the end of the count: its head then stands alone.
    if (next.groupSize > m_total - m_produced) next.groupSize = 1;
    // The swap avoids copying the vectors and the text. The caller's old contents land in the used
    // slot, where Add clears them before the slot serves again.
    std::swap(out, next);
    ++m_produced;
    return true;
}

// Takes the next slot and grows the pool only when none is left, so its size settles at that of
// the fullest block planned.
SampleFeature& SampleNetwork::Add(SampleKind kind, uint8_t graphicType) {
    if (m_pendingCount == m_pending.size()) m_pending.emplace_back();
    SampleFeature& feature = m_pending[m_pendingCount++];
    feature.Clear();
    feature.kind = kind;
    feature.graphicType = graphicType;
    return feature;
}

void SampleNetwork::PlanBlock() {
    m_pendingCount = 0;
    m_nextPending = 0;
    // Block 7 on a side of 5 is row 1, column 2. The block is counted right after this, which is
    // how Extent knows of its row.
    const uint32_t row = static_cast<uint32_t>(m_block / m_side);
    const uint32_t column = static_cast<uint32_t>(m_block % m_side);
    ++m_block;
    const int32_t x0 = static_cast<int32_t>(column) * B;
    const int32_t y0 = static_cast<int32_t>(row) * B;

    // The test picks the lower left block of each 8 by 8 group, whose district outline covers the
    // whole group.
    if (row % 8 == 0 && column % 8 == 0) AddDistrict(row, column, x0, y0);
    AddStreets(x0, y0);
    AddStreetNames(row, column, x0, y0);
    if ((row + column) % 2 == 0) AddManhole(x0, y0);
    AddCables(x0, y0);
    AddPoles(x0, y0);
    AddTransformer(row, column, x0, y0);
    AddCustomers(x0, y0);
}

// Draws only the south and west sides of the block, since the neighbours to the north and east
// draw the other two. The ends lie exactly on the block corners so that the streets join up; just
// the middle vertex is shifted at random.
void SampleNetwork::AddStreets(int32_t x0, int32_t y0) {
    SampleFeature& bottom = Add(SampleKind::Street, kSampleLine);
    bottom.level = 1;
    bottom.fcode = 100;
    bottom.colour = 8;
    bottom.weight = 2;
    bottom.vertices = {{x0, y0}, {x0 + B / 2, y0 + m_random.Between(-40, 40)}, {x0 + B, y0}};

    SampleFeature& left = Add(SampleKind::Street, kSampleLine);
    left.level = 1;
    left.fcode = 100;
    left.colour = 8;
    left.weight = 2;
    left.vertices = {{x0, y0}, {x0 + m_random.Between(-40, 40), y0 + B / 2}, {x0, y0 + B}};
}

void SampleNetwork::AddStreetNames(uint32_t row, uint32_t column, int32_t x0, int32_t y0) {
    // Names stand at every second block along a street, which is why the row's name depends on the
    // column and the column's name on the row.
    if (column % 2 == 0) {
        SampleFeature& name = Add(SampleKind::StreetName, kSampleText);
        name.level = 2;
        name.fcode = 110;
        name.colour = 7;
        name.visibility = 0xE0;  // shown below 1:9600
        name.text = NameFor(kRowNames, row);
        name.origin = {x0 + B / 4, y0 + 80};
        name.size = 250;
        name.width = 180;
        name.hasFont = true;
        name.font = 1;
    }
    if (row % 2 == 0) {
        SampleFeature& name = Add(SampleKind::StreetName, kSampleText);
        name.level = 2;
        name.fcode = 110;
        name.colour = 7;
        name.visibility = 0xE0;  // shown below 1:9600
        name.text = NameFor(kColumnNames, column);
        name.origin = {x0 - 80, y0 + B / 4};
        name.size = 250;
        name.width = 180;
        name.hasAngle = true;
        // Angles are in radians; the quarter turn sets the name along the street that runs north.
        name.angle = kHalfPi;
        name.hasFont = true;
        name.font = 1;
    }
}

void SampleNetwork::AddManhole(int32_t x0, int32_t y0) {
    // A full circle: the point on the circle, the centre, the same point again, arc list A = {2}.
    SampleFeature& manhole = Add(SampleKind::Manhole, kSampleLine);
    manhole.level = 20;
    manhole.fcode = 300;
    manhole.colour = 4;
    // The centre is at (250, 250) in the block and the rim point at (310, 250), so the radius is
    // 60.
    const SamplePoint centre{x0 + 250, y0 + 250};
    const SamplePoint rim{centre.x + 60, centre.y};
    manhole.vertices = {rim, centre, rim};
    manhole.arcsA = {2};
}

void SampleNetwork::AddCables(int32_t x0, int32_t y0) {
    const int32_t x1 = x0 + B;
    const int32_t y1 = y0 + B;

    // East along the block's south side, then a counter-clockwise quarter turn north (list B: the arc
    // from vertex 1 about the centre at vertex 2 to vertex 3).
    SampleFeature& low = Add(SampleKind::LowVoltageCable, kSampleLine);
    low.level = 10;
    low.fcode = 200;
    low.colour = 1;
    low.weight = 1;
    // The bend starts at (x1 - 700, y0 + 300) and ends at (x1 - 300, y0 + 700). Both lie 400 from
    // the centre between them; a change to one of the three points must keep these distances
    // equal.
    low.vertices = {{x0 + 400, y0 + 300},
                    {x1 - 700, y0 + 300},
                    {x1 - 700, y0 + 700},
                    {x1 - 300, y0 + 700},
                    {x1 - 300, y1 - 400}};
    // The list holds the centre's place counted from 1, so 3 means the vertex at index 2, just as
    // the manhole's 2 means index 1.
    low.arcsB = {3};

    // North along the west side, then a clockwise quarter turn east (list A).
    SampleFeature& medium = Add(SampleKind::MediumVoltageCable, kSampleLine);
    medium.level = 11;
    medium.fcode = 210;
    medium.colour = 2;
    medium.weight = 2;
    // The same bend of radius 400, here about the centre (x0 + 700, y1 - 700). The centre is the
    // third vertex again, and list A instead of B makes the turn clockwise.
    medium.vertices = {{x0 + 300, y0 + 800},
                       {x0 + 300, y1 - 700},
                       {x0 + 700, y1 - 700},
                       {x0 + 700, y1 - 300},
                       {x1 - 800, y1 - 300}};
    medium.arcsA = {3};

    // A duct interrupted under a crossing: the repeated vertex lifts the pen.
    SampleFeature& duct = Add(SampleKind::Duct, kSampleLine);
    duct.level = 12;
    duct.fcode = 220;
    duct.colour = 3;
    duct.style = 2;
    // This is half the width of the break: a draw of 200 leaves 400 units open around the middle
    // of the block.
    const int32_t gap = m_random.Between(150, 300);
    duct.vertices = {{x0 + 600, y0 + 500},
                     {x0 + B / 2 - gap, y0 + 500},
                     {x0 + B / 2 - gap, y0 + 500},
                     {x0 + B / 2 + gap, y0 + 500},
                     {x1 - 900, y0 + 500}};
}

void SampleNetwork::AddPoles(int32_t x0, int32_t y0) {
    for (int32_t i = 1; i <= 2; ++i) {
        SampleFeature& pole = Add(SampleKind::Pole, kSampleSymbol);
        pole.level = 30;
        pole.fcode = 400;
        pole.colour = 9;
        pole.number = 1;
        pole.size = 150;
        // The poles stand at one and two thirds of the block, so the spacing of B / 3 has a gap at
        // the block corner. Multiplying before dividing loses less to rounding.
        pole.origin = {x0 + i * B / 3, y0 + 150};
    }
}

void SampleNetwork::AddTransformer(uint32_t row, uint32_t column, int32_t x0, int32_t y0) {
    SampleFeature& transformer = Add(SampleKind::Transformer, kSampleSymbol);
    transformer.level = 31;
    transformer.fcode = 410;
    transformer.colour = 5;
    transformer.number = 2;
    transformer.size = 400;
    transformer.origin = {x0 + B / 2 + m_random.Between(-500, 500), y0 + B / 2 - 1000};
    transformer.hasAngle = true;
    transformer.angle = kHalfPi * m_random.Below(4);
    // Marks the head of a group of two, so the label must be the very next feature added. If only
    // one feature is left in the count, Next lowers this to 1.
    transformer.groupSize = 2;

    SampleFeature& label = Add(SampleKind::TransformerLabel, kSampleText);
    label.level = 32;
    label.fcode = 411;
    label.colour = 5;
    // The number is the block's index plus one and so is unique in the grid: row 1, column 2 on a
    // side of 5 gives T-8.
    label.text = "T-" + std::to_string(row * m_side + column + 1);
    label.origin = {transformer.origin.x + 300, transformer.origin.y};
    label.size = 200;
    label.width = 150;
}

void SampleNetwork::AddCustomers(int32_t x0, int32_t y0) {
    const int32_t count = m_random.Between(4, 8);
    for (int32_t i = 0; i < count; ++i) {
        // The customers are spread evenly from x0 + 1000 to 1000 short of the block's east side,
        // whatever their count. The division needs a count of at least 2, which the lower bound of
        // 4 ensures.
        const int32_t x = x0 + 1000 + i * (B - 2000) / (count - 1);
        const int32_t y = y0 + 1500 + m_random.Between(-200, 200);

        SampleFeature& drop = Add(SampleKind::ServiceDrop, kSampleLine);
        drop.level = 13;
        drop.fcode = 510;
        drop.colour = 1;
        // The drop starts at the height of the low voltage cable's straight run, y0 + 300, and
        // ends 100 below the customer's marker. That run spans x0 + 400 to x1 - 700, so it reaches
        // all the customers.
        drop.vertices = {{x, y0 + 300}, {x, y - 100}};

        SampleFeature& customer = Add(SampleKind::Customer, kSampleMarker);
        customer.level = 40;
        customer.fcode = 500;
        customer.colour = 10;
        customer.number = static_cast<int16_t>(m_random.Chance(15) ? 2 : 1);
        customer.origin = {x, y};

        SampleFeature& number = Add(SampleKind::HouseNumber, kSampleText);
        number.level = 41;
        number.fcode = 501;
        number.colour = 7;
        number.visibility = 0xF8;  // shown below 1:2400
        // An odd number plus an even one keeps the house numbers odd: i = 2 with a draw of 1 gives
        // 5 + 2 = 7. Neighbours can share a number, as i = 0 with a draw of 1 and i = 1 with a
        // draw of 0 both give 3.
        number.text = std::to_string(2 * i + 1 + m_random.Below(3) * 2);
        number.origin = {x - 100, y + 200};
        number.size = 150;
        number.width = 100;
        number.hasFont = true;
        number.font = 2;
        if (m_random.Chance(10)) {
            number.hasSlant = true;
            number.slant = 15;
        }
        if (m_random.Chance(10)) {
            number.hasSpace = true;
            number.space = 20;
        }
    }
}

void SampleNetwork::AddDistrict(uint32_t row, uint32_t column, int32_t x0, int32_t y0) {
    // A closed square over 8 x 8 blocks; its name makes it a fence (a named polygon).
    SampleFeature& district = Add(SampleKind::District, kSampleLine);
    district.level = 50;
    district.fcode = 900;
    district.colour = 6;
    // Districts of the last column and row stop at the grid's edge. The rows are what the element count
    // is expected to fill; when the count runs out earlier the extent still takes the district in.
    const uint64_t expectedRows = (m_total / kFeaturesPerBlock + m_side) / m_side;
    // The values are unsigned, so the test prevents a wrap when more rows are planned than
    // expected. Such a district is one row high.
    const uint64_t rowsLeft = expectedRows > row ? expectedRows - row : 1;
    // With 3 columns left the right edge is at 3 * B - 50. The inset of 50 on all sides keeps
    // neighbouring districts 100 apart.
    const int32_t right = static_cast<int32_t>(std::min<uint32_t>(8, m_side - column)) * B - 50;
    const int32_t top = static_cast<int32_t>(std::min<uint64_t>(8, rowsLeft)) * B - 50;
    district.vertices = {{x0 + 50, y0 + 50},
                         {x0 + right, y0 + 50},
                         {x0 + right, y0 + top},
                         {x0 + 50, y0 + top},
                         {x0 + 50, y0 + 50}};
    m_districtTop = std::max(m_districtTop, y0 + top);
    // Counts the districts row by row, with the number per row rounded up. A side of 20 has 3 per
    // row, so row 8, column 16 gives 1 * 3 + 2 + 1 = 6.
    district.text = "District " + std::to_string((row / 8) * ((m_side + 7) / 8) + column / 8 + 1);
}

}  // namespace tolvan_sample
