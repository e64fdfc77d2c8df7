// The slow render document of the overlay fakes.
#include "mapview_testing/OverlayFakes.h"

#include <chrono>
#include <thread>

#include "TolvanCore/CZEB_Event.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_draw/CVNRenderDocument.h"

namespace mapview_testing {
namespace {

// Stands in for a document's renderer with one whose jobs can be made endless. SlowRenderDocument
// wraps a CVNRenderDocument and passes file checks and text searches straight on; job creation
// alone looks at the flag, so a job made before the flag changes keeps its kind. An endless job
// draws one line over and over and returns Stopped once Stop, called from another thread, sets the
// event.
class SlowJob final : public CRenderJob {
  public:
    vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress& /*filter*/) override {
        while (!m_stop.IsSet()) {
            {
                // The lock ends with this inner block, so others can take the device between two
                // strokes; held across the sleep, it would keep them out until Stop.
                const CDeviceLock lock(device);  // one element's worth
                const CPoint line[2] = {CPoint(area.x1, area.y1), CPoint(area.x2, area.y2)};
                device.DrawPolyline(2, line);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return vn_ret::Stopped;
    }
    vn_ret Stop() override {
        m_stop.Set();
        return vn_ret::Success;
    }

  private:
    CZEB_Event m_stop;
};

}  // namespace

SlowRenderDocument::SlowRenderDocument(VN_Document& document, const std::atomic<bool>& slow)
    : m_real(std::make_unique<CVNRenderDocument>(document)), m_slow(slow) {}

SlowRenderDocument::~SlowRenderDocument() = default;

uint32_t SlowRenderDocument::CheckFileAccess(bool prompt) {
    return m_real->CheckFileAccess(prompt);
}

std::unique_ptr<CRenderJob> SlowRenderDocument::CreateRenderJob() {
    if (m_slow.load()) return std::make_unique<SlowJob>();
    return m_real->CreateRenderJob();
}

vn_ret SlowRenderDocument::FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text,
                                    CScanProgress& scan, const VN_DbFormat* format,
                                    const CZEB_EventBase* cancel) {
    return m_real->FindText(position, flags, text, scan, format, cancel);
}

}  // namespace mapview_testing
