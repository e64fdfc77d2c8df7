// The render recipe: one area of a document into a device, and whole frames for callers without a
// window.
#include "vn_draw/RenderRecipe.h"

#include <memory>

#include "TolvanCore/CScanProgress.h"
#include "config/CConfiguration.h"
#include "gdi/Rgb32Surface.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_draw/CDevGDI.h"

namespace {

// A failure of the document's code (an exception from its readers) ends the render as failed.
vn_ret RunJob(CRenderJob& job, const CBox& area, CDrawDevice& device, CScanProgress& filter) {
    try {
        return job.Render(area, device, filter);
    } catch (...) {
        return vn_ret::Failed;
    }
}

}  // namespace

// ---- One area ------------------------------------------------------------------------------------------

bool CAreaRender::SetArea(const CBox& area) {
    // The area is stored even when the device refuses the clip box, since Draw goes by m_visible
    // and not by this function's return value.
    m_area = area;
    m_visible = m_device.GetDrawDevice().SetClipRect(area);
    return m_visible;
}

// Needs SetArea first. The job runs without a lock taken here, so a long render doesn't shut other
// threads out of the device; the lock is taken only for the clean-up, after the job is destroyed.
CAreaOutcome CAreaRender::Draw(CRenderJobWatch* watch) {
    CDrawDevice& device = m_device.GetDrawDevice();
    CAreaOutcome outcome;
    bool rendered = false;  // a job ran (or was skipped): its end decides what the batches hold
    if (m_visible) {
        if (std::unique_ptr<CRenderJob> job = m_document.CreateRenderJob()) {
            rendered = true;
            // Without a watch the job always starts. A watch that answers false skips the render,
            // which then counts as Stopped and takes the same clean-up as a render stopped midway.
            const bool start = watch == nullptr || watch->Starting(*job);
            outcome.result = start ? RunJob(*job, m_area, device, m_filter) : vn_ret::Stopped;
            // Reached after a skipped or throwing render too, as RunJob turns exceptions into a
            // result. The job still exists here, so the watch can let go of it before it is
            // deleted.
            if (watch != nullptr) watch->Ended();
            outcome.drawn = outcome.result == vn_ret::Success;
        } else {
            outcome.result = vn_ret::OutOfMemory;
        }
    }
    const CDeviceLock lock(device);
    if (!lock) return outcome;
    if (rendered && !outcome.drawn) {
        m_device.DiscardBatches();  // the clip box stays at the area of the failed or stopped render
    } else {
        // Also taken when the area was not visible or no job could be created: nothing was drawn,
        // so there is nothing to discard.
        device.ResetClipRect();
    }
    return outcome;
}

// The lock's scope ends before Draw, which takes the lock itself once the job is done.
CAreaOutcome CAreaRender::Run(const CBox& area, CRenderJobWatch* watch) {
    {
        const CDeviceLock lock(m_device.GetDrawDevice());
        if (!lock) return {vn_ret::Failed, false};
        SetArea(area);
    }
    return Draw(watch);
}

// ---- Conversions ---------------------------------------------------------------------------------------

CBox DeviceRectToArea(const CDrawDevice& device, const CRect* deviceRect) {
    CRect rect;
    if (deviceRect != nullptr) {
        rect = *deviceRect;
    } else {
        CBox whole;
        device.GetDeviceRect(&whole);
        rect = CRect(whole.x1, whole.y1, whole.x2, whole.y2);
    }
    // Device y runs down and world y up, so the bottom edge gives the lower y. At scale 1, offset
    // 0 and height 100, the rectangle (10, 20, 30, 40) becomes the box (10, 60, 30, 80).
    CPoint lowerLeft(rect.left, rect.bottom), upperRight(rect.right, rect.top);
    device.DeviceToWorld(lowerLeft);
    device.DeviceToWorld(upperRight);
    return CBox(lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y);
}

int32_t FrameDisplayScale(const CDrawDevice& device, const CConfiguration& configuration) {
    CBox screen;
    device.GetDeviceRect(&screen);
    return static_cast<int32_t>(device.GetDisplayScale(
        configuration.MonitorWidth, configuration.MonitorHeight, static_cast<int32_t>(screen.Width()),
        static_cast<int32_t>(screen.Height()), configuration.Unit));
}

// ---- Frames --------------------------------------------------------------------------------------------

bool SetUpFrame(CDevGDI& device, const CFrameSetup& setup) {
    uint32_t pixel = 0;  // Resize only asks whether there is a window surface
    const gdi::Rgb32Surface surface{&pixel, 1, 1, 1};
    const CDeviceLock lock(device);
    if (!lock) return false;
    device.SetTargetMode(TargetMode::Image);
    device.SetPalette(setup.palette);
    device.SetDrawingExtent(setup.extent);
    device.Resize(&surface, CRect(0, 0, setup.width, setup.height));
    // Kept until the end so that the clip box is reset even if the zoom fails.
    const bool zoomed = device.ZoomToRect(setup.window);
    device.ResetClipRect();
    return zoomed;
}

void BeginFrame(CDevGDI& device) {
    const CDeviceLock lock(device);
    if (lock) device.PaintBackground(nullptr, nullptr);
}

void EndFrame(CDevGDI& device) {
    const CDeviceLock lock(device);
    // With no context, Flush draws the waiting batches into the image and returns before any Blit.
    if (lock) device.Flush(nullptr, false, false);
}

// EndFrame runs whatever the outcome; after a failure the image can still hold batches that filled
// up and were drawn during the render.
CAreaOutcome RenderFrame(CDevGDI& device, CRenderDocument& document, const CBox& area,
                         CScanProgress& filter) {
    BeginFrame(device);
    const CAreaOutcome outcome = CAreaRender(device, document, filter).Run(area);
    EndFrame(device);
    return outcome;
}
