// Arcs and circles whose chords all fall on one pixel skip the subdivision on the GDI device: a table of
// radii around one pixel at several zooms must give the batches and pixels the subdivision gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/RenderRecipe.h"
#include "vn_draw_testing/DevGdiFakes.h"

namespace {

// The GDI device as it was: every arc and circle subdivided.
class SubdividingDevGdi final : public CDevGDI {
  public:
    using CDevGDI::CDevGDI;
    // The one override of the reference. Everything else is shared code, so a difference between
    // the two devices comes from what depends on this answer.
    bool DrawsPixels() const override { return false; }
};

struct Zoom {
    const char* name;
    CBox world;  // fitted into the 1600 x 1200 view
};

TEST(DevGdiArcs, ArcsAndCirclesAroundOnePixelDrawWhatTheSubdivisionDraws) {
    const CPaletteEx palette = tolvan_testing::TestPalette();
    // Each world box has the 4:3 shape of the view, so both axes give the same scale: for the
    // street, 20800 / 1600 and 15600 / 1200 are both 13.
    const Zoom zooms[] = {
        {"a district, 1 px = 1000 units", CBox(-800000, -600000, 800000, 600000)},
        {"a street, 1 px = 13 units", CBox(3000, 5000, 23800, 20600)},
        {"close, 1 px = 0.25 units", CBox(-200, -150, 200, 150)},
        {"off the origin, 1 px = 97 units", CBox(100000000, -40000000, 100155200, -39883600)},
    };
    const double radiiInPixels[] = {0.02, 0.1, 0.2, 0.3, 0.45, 0.5, 0.55, 0.7, 0.9, 1.0, 1.1, 1.5, 2.5};
    for (const Zoom& z : zooms) {
        SCOPED_TRACE(z.name);
        SubdividingDevGdi reference(5000);
        CDevGDI fast(5000);
        for (CDevGDI* d : {static_cast<CDevGDI*>(&reference), &fast}) {
            ASSERT_TRUE(SetUpFrame(
                *d, {&palette, CBox(-2000000000, -2000000000, 2000000000, 2000000000), z.world, 1600, 1200}));
            BeginFrame(*d);
        }
        // The scale is in pixels per world unit, so dividing by it turns a radius in pixels into
        // units: at 13 units to a pixel, 0.5 pixels are 6.5 units.
        const double sx = fast.GetScale().x;
        CBox clip;
        fast.GetClipRect(&clip);
        // The fixed seed starts again for each zoom, so a failure can be repeated.
        std::mt19937 rng(7);
        // Centres up to a hundredth of the clip box outside it.
        const double marginX = 0.01 * static_cast<double>(clip.Width());
        const double marginY = 0.01 * static_cast<double>(clip.Height());
        std::uniform_real_distribution<double> fx(clip.x1 - marginX, clip.x2 + marginX);
        std::uniform_real_distribution<double> fy(clip.y1 - marginY, clip.y2 + marginY);
        std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
        int shapes = 0;
        for (const double pixels : radiiInPixels) {
            const double r = pixels / sx;
            for (int k = 0; k < 300; ++k) {
                const CPoint m(static_cast<int32_t>(fx(rng)), static_cast<int32_t>(fy(rng)));
                const double a0 = angle(rng), a2 = angle(rng);
                // World points are whole numbers, so small radii can vanish. In the close zoom,
                // 0.02 pixels are 0.005 units, which rounds to 0 and puts this point on the
                // centre.
                const CPoint f(m.x + static_cast<int32_t>(std::lround(r * std::cos(a0))),
                               m.y + static_cast<int32_t>(std::lround(r * std::sin(a0))));
                const CPoint e(m.x + static_cast<int32_t>(std::lround(r * std::cos(a2))),
                               m.y + static_cast<int32_t>(std::lround(r * std::sin(a2))));
                // The centre stands between the start and the end. Those two are rounded
                // separately, so their distances from the centre may differ a little.
                const CPoint arc[3] = {f, m, e};
                const CPoint circle[2] = {m, f};
                // The random values are drawn before this loop, so both devices get exactly the
                // same shapes in the same order.
                for (CDevGDI* d : {static_cast<CDevGDI*>(&reference), &fast}) {
                    const CDeviceLock lock(*d);
                    d->SetElementNumber(static_cast<uint32_t>(k));
                    d->SetColor(1 + k % 3);
                    d->Arc(arc);
                    d->ArcReverse(arc);
                    d->Circle(circle);
                }
                shapes += 3;
            }
        }
        // Batches are compared as well as pixels, because different points can still colour the
        // same pixels.
        for (size_t color = 0; color < fast.GetBatchCount(); ++color) {
            EXPECT_EQ(fast.GetPointBatch(color), reference.GetPointBatch(color)) << "colour " << color;
            EXPECT_EQ(fast.GetCountBatch(color), reference.GetCountBatch(color)) << "colour " << color;
        }
        EndFrame(fast);
        EndFrame(reference);
        const gdi::Dib8& a = fast.GetImage();
        const gdi::Dib8& b = reference.GetImage();
        ASSERT_EQ(a.Height(), b.Height());
        // Counts all differing pixels, so a failure gives one number for each zoom, next to its 13
        // x 300 x 3 = 11700 shapes.
        int64_t differing = 0;
        for (int32_t y = 0; y < a.Height(); ++y)
            for (int32_t x = 0; x < a.Width(); ++x)
                differing += a.Row(y)[x] != b.Row(y)[x];
        EXPECT_EQ(differing, 0) << shapes << " shapes";
    }
}

}  // namespace
