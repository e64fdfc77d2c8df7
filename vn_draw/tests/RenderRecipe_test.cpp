// The render recipe: how one area's render ends (drawn, stopped by its watch, thrown out by the
// document), that the document renders with the lock free and every step leaves it free, and whole
// frames on a real GDI device (set-up, background, render, the batches drawn).
#include "vn_draw/RenderRecipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "TolvanCore/CScanProgress.h"
#include "config/CConfiguration.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw_testing/DevGdiFakes.h"
#include "vn_draw_testing/RenderThreadFakes.h"

namespace {

using tolvan_testing::FakeRenderDevice;
using tolvan_testing::RecordingDevice;

constexpr CBox kArea(100, 200, 300, 400);
constexpr CBox kWholeView(0, 0, 1000, 1000);

// A document whose one job draws a diagonal across its area in colour 2, or throws when asked to.
// It notes whether the render was entered with the device lock held by its caller.
class LineDocument : public CRenderDocument {
  public:
    class Job : public CRenderJob {
      public:
        explicit Job(LineDocument& document) : m_document(document) {}
        vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress&) override {
            const auto* fake = dynamic_cast<const RecordingDevice*>(&device);
            m_document.lockedOnEntry = fake != nullptr && fake->HeldByCaller();
            if (m_document.throws) throw std::runtime_error("a reader failed");
            const CDeviceLock lock(device);
            device.SetColor(2);
            const CPoint line[2] = {CPoint(area.x1, area.y1), CPoint(area.x2, area.y2)};
            device.Polyline(2, line);
            return m_document.result;
        }
        vn_ret Stop() override { return vn_ret::Success; }

      private:
        LineDocument& m_document;
    };

    uint32_t CheckFileAccess(bool) override { return kFileReachable; }
    std::unique_ptr<CRenderJob> CreateRenderJob() override {
        ++jobs;
        return noJob ? nullptr : std::make_unique<Job>(*this);
    }
    vn_ret FindText(uint32_t&, VN_FindFlags, const CZEB_String&, CScanProgress&, const VN_DbFormat*,
                    const CZEB_EventBase*) override {
        return vn_ret::NothingFound;
    }

    vn_ret result = vn_ret::Success;
    bool throws = false;
    bool noJob = false;
    int jobs = 0;
    bool lockedOnEntry = false;
};

// Records what it is told and lets the job run unless told otherwise.
class Watch : public CRenderJobWatch {
  public:
    bool Starting(CRenderJob& job) override {
        started = &job;
        return allow;
    }
    void Ended() override { ++ended; }
    bool allow = true;
    CRenderJob* started = nullptr;
    int ended = 0;
};

TEST(RenderRecipe, AnAreaRenderEndsAsItsJobDid) {
    struct Case {
        const char* name;
        CBox area;
        vn_ret result;  // of the job
        bool throws;
        bool noJob;
        bool allow;  // the watch lets the job run
        vn_ret outcome;
        bool drawn;
        bool discarded;
        int jobs;
    };
    const Case cases[] = {
        {"drawn", kArea, vn_ret::Success, false, false, true, vn_ret::Success, true, false, 1},
        {"stopped", kArea, vn_ret::Stopped, false, false, true, vn_ret::Stopped, false, true, 1},
        {"read failure", kArea, vn_ret::ReadFailed, false, false, true, vn_ret::ReadFailed, false, true, 1},
        {"the document throws", kArea, vn_ret::Success, true, false, true, vn_ret::Failed, false, true, 1},
        {"skipped by its watch", kArea, vn_ret::Success, false, false, false, vn_ret::Stopped, false, true,
         1},
        {"no job", kArea, vn_ret::Success, false, true, true, vn_ret::OutOfMemory, false, false, 1},
        {"outside the view", CBox(2000, 2000, 2100, 2100), vn_ret::Success, false, false, true,
         vn_ret::Success, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRenderDevice device;
        LineDocument document;
        document.result = c.result;
        document.throws = c.throws;
        document.noJob = c.noJob;
        Watch watch;
        watch.allow = c.allow;
        CScanProgress filter;

        const CAreaOutcome outcome = CAreaRender(device, document, filter).Run(c.area, &watch);
        EXPECT_EQ(outcome.result, c.outcome);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(document.jobs, c.jobs);
        const bool ran = c.jobs == 1 && !c.noJob;
        EXPECT_EQ(watch.started != nullptr, ran);
        EXPECT_EQ(watch.ended, ran ? 1 : 0);
        EXPECT_EQ(device.discards.load(), c.discarded ? 1 : 0);
        EXPECT_EQ(device.discardsWithoutLock.load(), 0);
        // A failed or stopped render leaves the clip box at its area; every other end resets it.
        EXPECT_EQ(device.ClipBox(), c.discarded ? c.area : kWholeView);
        if (ran && c.allow) {
            EXPECT_FALSE(document.lockedOnEntry);
        }
        EXPECT_EQ(device.draw.LockDepth(), 0);
    }
}

TEST(RenderRecipe, TheRenderThreadsStepsLeaveTheClipToTheCallersLock) {
    FakeRenderDevice device;
    LineDocument document;
    CScanProgress filter;
    CAreaRender render(device, document, filter);
    {
        const CDeviceLock lock(device.draw);
        EXPECT_TRUE(render.SetArea(kArea));
        CBox clip;
        device.draw.GetClipRect(&clip);
        EXPECT_EQ(clip, kArea);
    }
    const CAreaOutcome outcome = render.Draw();
    EXPECT_EQ(outcome.result, vn_ret::Success);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_FALSE(document.lockedOnEntry);
    EXPECT_EQ(device.draw.LockDepth(), 0);
}

TEST(RenderRecipe, DeviceRectanglesBecomeWorldAreas) {
    FakeRenderDevice device;  // world y = 1000 - device y
    const CDeviceLock lock(device.draw);
    const CRect rect(10, 20, 30, 40);
    EXPECT_EQ(DeviceRectToArea(device.draw, &rect), CBox(10, 960, 30, 980));
    EXPECT_EQ(DeviceRectToArea(device.draw, nullptr), kWholeView);
}

TEST(RenderRecipe, AFrameIsTheBackgroundTheRenderAndTheBatches) {
    const CPaletteEx palette = tolvan_testing::TestPalette();
    CDevGDI device(5000);
    // A 100 x 80 device fitted to a 1000 x 800 world window inside a larger drawing: paper everywhere.
    const CFrameSetup setup{&palette, CBox(-5000, -5000, 5000, 5000), CBox(0, 0, 1000, 800), 100, 80};
    ASSERT_TRUE(SetUpFrame(device, setup));
    EXPECT_EQ(device.GetTargetMode(), TargetMode::Image);
    EXPECT_EQ(device.GetImage().Width(), 100);
    EXPECT_EQ(device.GetImage().Height(), 80);
    EXPECT_EQ(device.GetColorCount(), 10u);

    LineDocument document;
    CScanProgress filter;
    CBox area;
    {
        const CDeviceLock lock(device);
        area = DeviceRectToArea(device, nullptr);
    }
    const CAreaOutcome outcome = RenderFrame(device, document, area, filter);
    EXPECT_EQ(outcome.result, vn_ret::Success);
    EXPECT_TRUE(outcome.drawn);
    // The diagonal is drawn into the image (no batch left waiting) over white paper.
    const gdi::Dib8& image = device.GetImage();
    int lineDots = 0, paperDots = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            lineDots += image.Pixel(x, y) == 2;
            paperDots += image.Pixel(x, y) == 0;
        }
    }
    EXPECT_GE(lineDots, 79);
    EXPECT_EQ(lineDots + paperDots, 100 * 80);
    EXPECT_TRUE(device.GetCountBatch(2).empty());

    // A window too small for a valid view keeps the transform; the frame still renders as before.
    CFrameSetup tiny = setup;
    tiny.window = CBox(0, 0, 50, 50);
    EXPECT_FALSE(SetUpFrame(device, tiny));
    {
        const CDeviceLock lock(device);
        EXPECT_EQ(DeviceRectToArea(device, nullptr), area);
    }
}

TEST(RenderRecipe, TheFrameScaleIsTheViewOnAScreenOfItsOwnSize) {
    FakeRenderDevice device;
    const CConfiguration configuration;
    const CDeviceLock lock(device.draw);
    const double expected = device.draw.GetDisplayScale(
        configuration.MonitorWidth, configuration.MonitorHeight, 1000, 1000, configuration.Unit);
    EXPECT_GT(expected, 0.0);
    EXPECT_EQ(FrameDisplayScale(device.draw, configuration), static_cast<int32_t>(expected));
}

}  // namespace
