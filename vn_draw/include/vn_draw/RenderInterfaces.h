// What a view's render thread needs of a drawing document (render, stop, text search, the file-access
// check) and of the view's device (the drawing device and dropping its batches). The drawing document
// core and the GDI view implement them; the render thread's tests use small fakes.
#pragma once

#include <cstdint>
#include <memory>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_FindFlags.h"
#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

class CDrawDevice;
class CZEB_EventBase;
class CScanProgress;
class VN_DbFormat;

// One render of a document: made for one request, used by one render at a time, then destroyed (after
// Render has returned). It must not outlive the document that made it.
class CRenderJob {
  public:
    virtual ~CRenderJob() = default;

    // Draws every element of the document meeting `area` (world units) that `filter` accepts through
    // `device`. Runs on the calling (render) thread, which does not hold the device lock: the document
    // takes it for short runs of elements and around its clip steps. Success; Stopped (21) once Stop was
    // called (also before Render began); ReadFailed (15), MapFailed (16), Failed (22), OutOfMemory (23) or
    // another code on failure.
    virtual vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress& filter) = 0;

    // Makes the running (or the next) Render of this job return Stopped; final. Any thread, at any time
    // while the job lives. Success, or the code of a stop request that could not be made.
    virtual vn_ret Stop() = 0;
};

// A drawing document as the render thread sees it. The document must outlive every request made for
// it: before it goes, its view flushes the render thread (which drops its waiting renders and stops the
// running one) and lets any search for it end.
class CRenderDocument {
  public:
    // CheckFileAccess's answer for a graphics file that can be reached.
    static constexpr uint32_t kFileReachable = 1;

    virtual ~CRenderDocument() = default;

    // Whether the document's graphics file can still be reached: kFileReachable when it can (or the user
    // chose to ignore it), anything else when not. With `prompt` the user may be asked (abort, retry,
    // ignore). User-interface thread.
    virtual uint32_t CheckFileAccess(bool prompt) = 0;

    // A job for one render; null when none can be made (no memory for its cursor). Any thread.
    virtual std::unique_ptr<CRenderJob> CreateRenderJob() = 0;

    // The next occurrence of `text` from the document's kept find positions (the document's text-search
    // flags): FoundInGraphics (26) with the Gr# or FoundInRecords (27) with the Ngr# in `position`,
    // NothingFound (28) once the search has run out (both positions are then back at their starts),
    // Stopped (21). `scan` is the search's own progress and record filter; `format` decodes the records
    // (null: the document's default); `cancel` (may be null), once set, makes this search return
    // Stopped. Render thread.
    virtual vn_ret FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text,
                            CScanProgress& scan, const VN_DbFormat* format, const CZEB_EventBase* cancel) = 0;
};

// The device a view's renders draw into.
class CRenderDevice {
  public:
    virtual ~CRenderDevice() = default;

    // The drawing device: its Lock/Unlock guard everything below and everything the render draws.
    virtual CDrawDevice& GetDrawDevice() = 0;

    // Drops the polylines waiting in the device's batches without drawing them. The caller holds the
    // device lock.
    virtual void DiscardBatches() = 0;
};
