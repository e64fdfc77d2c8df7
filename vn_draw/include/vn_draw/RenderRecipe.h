// The one recipe by which a frame of a drawing reaches a GDI device (vn_draw, no Qt). The view's render
// thread draws each requested area with CAreaRender; the callers without a window (the render tool,
// the golden-image test, the render benchmark) set a device up as a map view would (SetUpFrame) and
// draw whole frames (RenderFrame), through the same CAreaRender.
//
// Ownership: nothing here owns the device, the document, its jobs' documents or the filter; each must
// outlive the call (for CAreaRender, the object). A job is made, run and destroyed inside Draw.
//
// Threads and the device lock: every function takes the device lock itself, only around its own short
// steps (a clip, a background, a flush, the end of a render), and never holds it while the document
// renders (the document takes it for short runs of elements). So the caller must not hold it from another
// thread, and a caller on the render thread may call with no lock held. Where a step needs the caller to hold
// the lock already, its comment says so.
#pragma once

#include <cstdint>

#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"
#include "vn_device/CRect.h"
#include "vn_draw/RenderInterfaces.h"

class CConfiguration;
class CDevGDI;
class CDrawDevice;
class CPaletteEx;
class CScanProgress;

// What the render thread learns of a job while it runs: it publishes the job so that a flush or a quit
// on the user-interface thread can stop it, and skips a job a flush has already made useless.
class CRenderJobWatch {
  public:
    virtual ~CRenderJobWatch() = default;
    // The job is made and about to render (rendering thread, no lock held). False: it is not rendered,
    // and the render ends as Stopped.
    virtual bool Starting(CRenderJob& job) = 0;
    // The job's render returned (or was skipped); the job is destroyed right after.
    virtual void Ended() = 0;
};

// How one render of an area ended.
struct CAreaOutcome {
    // Success: drawn, or nothing of the area was visible; OutOfMemory: no job could be made; else the
    // render's code (Stopped, ReadFailed, MapFailed, Failed for an exception from the document, ...).
    vn_ret result = vn_ret::Success;
    // True when a job drew the area to its end: what it drew is in the image and may be shown.
    bool drawn = false;
};

// One render of a world area of a document into a device: the clip box set to the area, the document's
// job drawing everything of it that the filter accepts, then either the clip box reset (success, also
// when nothing was visible or no job could be made) or the colour batches discarded (a failed or
// stopped render: what it left there is half of something; the clip box then stays at the area).
class CAreaRender {
  public:
    CAreaRender(CRenderDevice& device, CRenderDocument& document, CScanProgress& filter)
        : m_device(device), m_document(document), m_filter(filter) {}
    CAreaRender(const CAreaRender&) = delete;
    CAreaRender& operator=(const CAreaRender&) = delete;

    // Step 1. The caller holds the device lock. Clip box := `area` (world units, normalised) within the
    // view; false when nothing of it is visible, and Draw then draws nothing.
    bool SetArea(const CBox& area);
    // Step 2. The caller does not hold the lock (render thread or the device's only thread). Makes a job,
    // lets `watch` (may be null) see it, renders the area given to SetArea and ends as described above.
    CAreaOutcome Draw(CRenderJobWatch* watch = nullptr);
    // Steps 1 and 2, taking the lock for step 1.
    CAreaOutcome Run(const CBox& area, CRenderJobWatch* watch = nullptr);

  private:
    CRenderDevice& m_device;
    CRenderDocument& m_document;
    CScanProgress& m_filter;
    CBox m_area;
    bool m_visible = false;
};

// The world area of a rectangle of device pixels (null: the whole device rectangle): its corners
// (left, bottom) and (right, top) converted to world units, so left, bottom, right, top. The caller holds
// the device lock.
CBox DeviceRectToArea(const CDrawDevice& device, const CRect* deviceRect);

// The display scale at which a configuration filters a render of `device`'s view, the view filling a
// screen of its own size (monitor size and unit from the configuration). The caller holds the lock.
int32_t FrameDisplayScale(const CDrawDevice& device, const CConfiguration& configuration);

// ---- Frames for callers without a window -----------------------------------------------------------------

// The view state a map view builds from its configuration, its window's size and its zoom.
struct CFrameSetup {
    const CPaletteEx* palette = nullptr;  // the drawing palette; copied into the device's colour table
    CBox extent;                          // the drawing's extent: paper inside, the grey desk outside
    CBox window;                          // world rectangle fitted into the device
    int32_t width = 0;                    // device pixels, 1..gdi::Dib8::kMaxSide
    int32_t height = 0;
};

// Under the device lock: target mode Image, the palette, the drawing extent, a new width x height image
// painted with the background, the window fitted into it and the clip box reset. False when the window
// gives no valid view (the transform then stays as it was; everything else is set).
bool SetUpFrame(CDevGDI& device, const CFrameSetup& setup);

// Under the device lock: the background of the whole device, as a view paints it before it requests a
// render of everything it shows.
void BeginFrame(CDevGDI& device);
// Under the device lock: the polylines waiting in the colour batches drawn into the image, as the view's
// next paint draws them.
void EndFrame(CDevGDI& device);
// One whole frame: BeginFrame, the render of `area` (CAreaRender::Run), EndFrame. The image then holds
// what a map view would show after that render. Same thread rules as CAreaRender::Run.
CAreaOutcome RenderFrame(CDevGDI& device, CRenderDocument& document, const CBox& area, CScanProgress& filter);
