// Recorded shapes and symbol definitions: sizes, names, transform caching, placement and deep copies.
#include <gtest/gtest.h>

#include <string>

#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::RecordingDevice;

// A polyline that counts how often it is re-transformed.
class CountingShape : public CShape_Polyline {
  public:
    // The counter belongs to the test and is only pointed to, so it must outlive the shape and
    // must not be null once Transform runs.
    CountingShape(uint32_t n, const CPoint* p, int* transforms)
        : CShape_Polyline(n, p), m_transforms(transforms) {}
    void Transform(const CMatrix3& m) override {
        // Counts first, then lets the polyline do its real work, so the points drawn later are
        // still correct.
        ++*m_transforms;
        CShape_Polyline::Transform(m);
    }
    // The inherited Clone cannot know this type, so a copy made through it would stop counting.
    // Clones share the counter, because only the pointer is copied.
    std::unique_ptr<CShape> Clone() const override { return std::make_unique<CountingShape>(*this); }

  private:
    int* m_transforms;
};

TEST(CSymbolDef, SizesAndNames) {
    struct Case {
        CDoubleRect range;
        double size;
    };
    // The size is cut to a whole number, 52.07 to 52 and 0.5 to 0, and a 30 by 7.9 range yields
    // 30. The range is not normalised, so reversed corners give a negative size of -10.
    const Case cases[] = {
        {{0, 0, 20000, 20000}, 20000.0},
        {{0, 0, 52.0661157, 52.0661157}, 52.0},
        {{-10000, -10000, 10000, 10000}, 20000.0},
        {{0, 0, 30, 7.9}, 30.0},
        {{0, 0, 0.5, 0.5}, 0.0},
        {{10, 10, 0, 0}, -10.0},
    };
    for (const Case& c : cases) {
        const CSymbolDef def(1, "X", {}, {}, c.range);
        EXPECT_EQ(def.Size(), c.size);
        EXPECT_EQ(def.GetSize(), static_cast<int32_t>(c.size));
    }
    const std::string longName(45, 'N');
    const CSymbolDef named(1, longName, {}, {}, {});
    // Names keep at most 39 characters; the rest is dropped without an error.
    EXPECT_EQ(std::string(named.GetName()), std::string(39, 'N'));

    const CSymbolDef def;
    EXPECT_EQ(def.Number(), 0);
    EXPECT_STREQ(def.GetName(), "Undefined");
    EXPECT_EQ(def.Size(), 1.0);
    EXPECT_EQ(def.AdvanceVector(), CPoint(1, 1));
    // The transformed advance is not derived from (1, 1) at construction. It stays zero, like the
    // cached matrix, until SetTransform runs.
    EXPECT_EQ(def.TransformedAdvance(), CPoint(0, 0));
    CMatrix3 zero;
    zero.Fill(0.0);
    EXPECT_TRUE(def.CachedMatrix() == zero);
}

TEST(CSymbolDef, ReplayingWithTheSameMatrixTransformsOnce) {
    int transforms = 0;
    CSymbolDef def(1, "S", {}, CPoint(10, 0), CDoubleRect(0, 0, 10, 10));
    const CPoint p[2] = {{0, 0}, {10, 0}};
    def.AddShape(std::make_unique<CountingShape>(2, p, &transforms));
    const CMatrix3 m = ScaleMatrix({2.0, 2.0});
    RecordingDevice device;
    device.SetViewRect(CBox(0, 0, 1000, 1000));
    def.SetTransform(m);
    def.Draw(device, CPoint(100, 100));
    // The matrix equals the cached one, so the shapes keep their transformed points; the new
    // replay point is added only in Draw and needs no new transform.
    def.SetTransform(m);
    def.Draw(device, CPoint(300, 100));
    EXPECT_EQ(transforms, 1);
    ASSERT_EQ(device.Polylines().size(), 2u);
    // The second point is 10 * 2 + 300 = 320: scaling applies to the definition, not to the replay
    // point.
    EXPECT_EQ(device.Polylines()[1].points, (std::vector<CPoint>{{300, 100}, {320, 100}}));
    EXPECT_EQ(def.TransformedAdvance(), CPoint(20, 0));
    EXPECT_EQ(def.ExactTransformedAdvance(), CDoublePoint(20.0, 0.0));
    def.SetTransform(ScaleMatrix({3.0, 3.0}));
    // The count rises without a Draw, so the work is done in SetTransform itself as soon as the
    // matrix differs.
    EXPECT_EQ(transforms, 2);
}

TEST(CSymbolDef, OriginLandsOnTheReplayPoint) {
    CSymbolDef def(1, "S", CPoint(10, 5), {}, CDoubleRect(0, 0, 20, 20));
    const CPoint at(10, 5);
    def.AddShape(std::make_unique<CShape_Polyline>(1, &at));
    def.AddShape(nullptr);  // ignored
    ASSERT_EQ(def.Shapes().size(), 1u);
    def.SetTransform(ScaleMatrix({1.0, 1.0}));
    RecordingDevice device;
    def.Draw(device, CPoint(300, 400));
    ASSERT_EQ(device.Polylines().size(), 1u);
    // The shape's only point is the origin, so (10, 5) - (10, 5) + (300, 400) leaves exactly the
    // replay point.
    EXPECT_EQ(device.Polylines()[0].points, (std::vector<CPoint>{{300, 400}}));

    // Both vectors start with an entry of their own, which shows that Collect appends. Each shape
    // adds its points to one vector and its point count to the other.
    std::vector<CPoint> points{{1, 1}};
    std::vector<int32_t> counts{1};
    def.Collect(points, counts, CPoint(-7, 8));
    EXPECT_EQ(points, (std::vector<CPoint>{{1, 1}, {-7, 8}}));
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 1}));
}

TEST(CSymbolDef, CopiesOwnTheirShapes) {
    auto original =
        std::make_unique<CSymbolDef>(3, "S", CPoint(0, 0), CPoint(0, 0), CDoubleRect(0, 0, 10, 10));
    const CPoint line[2] = {{0, 0}, {4, 0}};
    const CPoint circle[2] = {{0, 0}, {4, 0}};
    const CPoint arc[3] = {{4, 0}, {0, 0}, {0, 4}};
    original->AddShape(std::make_unique<CShape_Polyline>(2, line));
    original->AddShape(std::make_unique<CShape_Circle>(circle));
    original->AddShape(std::make_unique<CShape_Arc>(arc));
    original->AddShape(std::make_unique<CShape_ArcReverse>(arc));

    // Copy construction and assignment are separate paths, and each has to clone the shapes on its
    // own.
    CSymbolDef copy(*original);
    CSymbolDef assigned;
    assigned = *original;
    original->SetTransform(ScaleMatrix({5.0, 5.0}));
    const auto* copied = dynamic_cast<const CShape_Polyline*>(copy.Shapes()[0].get());
    ASSERT_NE(copied, nullptr);
    // Had the copy shared its shapes, this point would now read (20, 0).
    EXPECT_EQ(copied->Transformed()[1], CPoint(4, 0));  // untouched by the original's transform
    original.reset();                                   // a shared shape would now dangle
    ASSERT_EQ(copy.Shapes().size(), 4u);
    ASSERT_EQ(assigned.Shapes().size(), 4u);
    // The casts show that each clone keeps its concrete class; a slip to a base or sibling type
    // would change how the shape is drawn.
    EXPECT_NE(dynamic_cast<const CShape_Circle*>(copy.Shapes()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CShape_Arc*>(copy.Shapes()[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CShape_ArcReverse*>(assigned.Shapes()[3].get()), nullptr);
    // The reference makes both sides the same object. An assignment that cleared its target before
    // copying would lose all four shapes here.
    const CSymbolDef& same = assigned;
    assigned = same;  // self-assignment keeps the shapes
    EXPECT_EQ(assigned.Shapes().size(), 4u);
}

TEST(CShape, KindsReplayThroughTheirFrontEnds) {
    RecordingDevice device;
    device.SetViewRect(CBox(0, 0, 1000, 1000));
    const CPoint circle[2] = {{0, 0}, {0, 100}};
    // The first point is the centre and the second lies on the rim, which gives a radius of 100.
    CShape_Circle c(circle);
    c.Transform(ScaleMatrix({1.0, 1.0}));
    c.Draw(device, CPoint(500, 500));
    ASSERT_EQ(device.Polylines().size(), 1u);
    // The device receives the circle as a closed polyline of many short lines, not as its two
    // defining points.
    EXPECT_GT(device.Polylines()[0].points.size(), 4u);
    EXPECT_EQ(device.Polylines()[0].points.front(), CPoint(500, 600));  // the top of the circle
    EXPECT_EQ(device.Polylines()[0].points.front(), device.Polylines()[0].points.back());

    std::vector<CPoint> points;
    std::vector<int32_t> counts;
    c.Collect(points, counts, CPoint(1, 1));  // a circle collects its defining points
    EXPECT_EQ(points, (std::vector<CPoint>{{1, 1}, {1, 101}}));
    EXPECT_EQ(counts, (std::vector<int32_t>{2}));

    // A null pointer is accepted together with a count of zero, giving a shape without points.
    const CShape_Polyline empty(0, nullptr);
    EXPECT_EQ(empty.Count(), 0u);
}

}  // namespace
