// tolvan-render: draws a world window of a drawing file set through the GDI device (the default
// configuration's filter and palette) and writes the 8-bit image as a PNG; with --repeat it times the
// render. With --thread the render runs on a view's render thread instead of the calling thread; with
// --all every element is drawn, whatever the configuration's filter says. --support DIR loads the fonts,
// line styles, quick symbols and symbols that the sample generator writes into DIR, as a map view does
// when it applies a configuration. With --profile INI --config NAME the stored configuration NAME is read
// and applied to the device by the map view's own code, so the picture is what a view of that window, size
// and scale (--scale N, else the frame's own) shows. A developer tool; the command line is in
// RenderOptions.h.
//   tolvan-render DRAWING --out FILE.png [--size WxH] [--window X1,Y1,X2,Y2] [--repeat N] [--thread]
//                 [--all] [--support DIR] [--profile INI --config NAME] [--scale N]
#include <QImage>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RenderOptions.h"
#include "SampleBundle.h"
#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "gdi_qt/Dib8Image.h"
#include "kernel/CodePage.h"
#include "mapview/ConfigurationChoice.h"
#include "mapview/ConfigurationDevice.h"
#include "ui/QSettingsProfile.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/CView_RenderThread.h"
#include "vn_draw/RenderRecipe.h"

namespace {

constexpr uint32_t kBatchLimit = 5000;

// The map view as far as a headless render needs one: its device, and the end of each render.
class HeadlessView final : public CKorvoViewInterface {
  public:
    HeadlessView() : m_device(kBatchLimit) {}

    void PostViewMessage(uint32_t, uintptr_t, intptr_t) override {}
    void InvalidateDeviceRect(const CRect*) override {}
    CRenderDevice& GetRenderDevice() override { return m_device; }
    QWidget* GetViewWidget() override { return nullptr; }
    std::string GetDocumentTitle() const override { return {}; }
    void ApplyConfiguration(const CConfiguration&) override {}
    const CConfiguration& GetConfiguration() const override { return m_configuration; }

    CDevGDI& Device() { return m_device; }

  private:
    CDevGDI m_device;
    CConfiguration m_configuration;  // the dialog's view of it; renders take their own snapshot
};

// The document's renders, reporting each one's result when it has returned.
class ReportingDocument final : public CRenderDocument {
  public:
    explicit ReportingDocument(CRenderDocument& inner) : m_inner(inner) {}

    uint32_t CheckFileAccess(bool prompt) override { return m_inner.CheckFileAccess(prompt); }
    std::unique_ptr<CRenderJob> CreateRenderJob() override {
        std::unique_ptr<CRenderJob> job = m_inner.CreateRenderJob();
        if (!job) Report(vn_ret::OutOfMemory);
        return job ? std::make_unique<Job>(*this, std::move(job)) : nullptr;
    }
    vn_ret FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text, CScanProgress& scan,
                    const VN_DbFormat* format, const CZEB_EventBase* cancel) override {
        return m_inner.FindText(position, flags, text, scan, format, cancel);
    }

    // Waits for the next render's result.
    vn_ret Wait() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_done.wait(guard, [&] { return m_result.has_value(); });
        const vn_ret result = *m_result;
        m_result.reset();
        return result;
    }

  private:
    class Job final : public CRenderJob {
      public:
        Job(ReportingDocument& owner, std::unique_ptr<CRenderJob> inner)
            : m_owner(owner), m_inner(std::move(inner)) {}
        vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress& filter) override {
            const vn_ret result = m_inner->Render(area, device, filter);
            m_owner.Report(result);
            return result;
        }
        vn_ret Stop() override { return m_inner->Stop(); }

      private:
        ReportingDocument& m_owner;
        const std::unique_ptr<CRenderJob> m_inner;
    };

    void Report(vn_ret result) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_result = result;
        }
        m_done.notify_all();
    }

    CRenderDocument& m_inner;
    std::mutex m_lock;
    std::condition_variable m_done;
    std::optional<vn_ret> m_result;
};

int Fail(const char* what, vn_ret rc) {
    std::fprintf(stderr, "tolvan-render: %s: %s\n", what, VN_ResultName(rc));
    return 1;
}

// The records a configuration's application left on the error stack: a map view shows them and draws on.
void ReportErrors() {
    for (const CZEB_ErrorRecord& record : theErrorStack.Snapshot()) {
        if (record.GetId() != CZEB_ErrorId::None)
            std::fprintf(stderr, "tolvan-render: error %u: %s\n", ToNumber(record.GetId()),
                         kernel::AnsiToUtf8(record.GetData()).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const RenderCommandLine commandLine = ParseRenderCommandLine(Utf8Arguments(argc, argv));
    if (!commandLine.options) {
        std::fputs(commandLine.text.c_str(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    const RenderOptions& options = *commandLine.options;

    VN_Document document;
    if (const vn_ret rc = document.OpenFileSet(options.drawing.c_str(), VN_Document::kOpenDrawing);
        rc != vn_ret::Success) {
        return Fail("cannot open the drawing", rc);
    }
    CBox extent;
    if (const vn_ret rc = document.GetExtents(extent); rc != vn_ret::Success) {
        return Fail("the drawing has no extent", rc);
    }
    const CBox window = options.window.value_or(extent);

    auto configuration = std::make_shared<CConfiguration>();
    bool ansiFonts = false;
    if (!options.configuration.empty()) {
        ui::QSettingsProfile profile(options.profile.toUtf8().toStdString());
        if (!configuration->ReadProfile(profile, options.configuration.c_str())) {
            std::fprintf(stderr, "tolvan-render: %s holds no configuration \"%s\"\n",
                         options.profile.toUtf8().constData(),
                         kernel::AnsiToUtf8(options.configuration).c_str());
            return 1;
        }
        PrepareViewConfiguration(*configuration);
        ansiFonts = profile.GetProfileInt("Tolvan", "ANSIFonts", 0) == 1;
    }
    CPaletteEx palette;
    configuration->BuildPalette(&palette);

    HeadlessView view;
    CDevGDI& device = view.Device();
    if (!SetUpFrame(device, {&palette, extent, window, options.width, options.height})) {
        std::fprintf(stderr, "tolvan-render: the window gives no valid view\n");
        return 1;
    }
    int32_t scale = 0;
    CBox area;  // the whole view, as a map view requests it
    {
        const CDeviceLock lock(device);
        if (!options.configuration.empty()) {
            ClearErrors();
            ApplyConfigurationToDevice(device, *configuration, ConfigGroup::kEverything, ansiFonts);
            ReportErrors();
        }
        scale = options.scale.value_or(FrameDisplayScale(device, *configuration));
        area = DeviceRectToArea(device, nullptr);
    }
    if (!options.support.empty()) {
        const std::string dir = options.support + "/";
        const tolvan_sample::SupportFileSet files{dir + "fonts.idx", dir + "styles.stl", dir + "quick.qsy",
                                                  dir + "symbols.grf", dir + "network.lyr"};
        std::string error;
        if (const vn_ret rc = tolvan_sample::DefineSupportFiles(files, &device, &error);
            rc != vn_ret::Success)
            return Fail(("the support files cannot be loaded: " + error).c_str(), rc);
    }
    std::shared_ptr<CScanProgress> filter =
        options.all ? std::make_shared<CScanProgress>()
                    : std::make_shared<CConfigScan>(configuration, CConfigScanSwitches::Render(scale));

    CVNRenderDocument renderDocument(document);
    ReportingDocument reporting(renderDocument);
    CView_RenderThread thread(view);
    if (options.thread && !thread.Start()) {
        std::fprintf(stderr, "tolvan-render: cannot start the render thread\n");
        return 1;
    }

    std::vector<double> times;
    for (int run = 0; run < options.repeat; ++run) {
        const auto start = std::chrono::steady_clock::now();
        vn_ret rc = vn_ret::Success;
        if (options.thread) {
            // The frame of the direct route, with its render on the view's thread.
            BeginFrame(device);
            if (!thread.RequestRender(view, &reporting, filter, nullptr, false, 0)) {
                std::fprintf(stderr, "tolvan-render: the drawing's files cannot be reached\n");
                return 1;
            }
            rc = reporting.Wait();
            EndFrame(device);
        } else {
            rc = RenderFrame(device, renderDocument, area, *filter).result;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (rc != vn_ret::Success) return Fail("the render failed", rc);
    }
    thread.Quit();

    const QImage picture = gdi_qt::CopyDib8(device.GetImage(), device.GetImage().Bounds());
    if (picture.isNull() || !picture.save(options.out, "PNG")) {
        std::fprintf(stderr, "tolvan-render: cannot write %s\n", options.out.toUtf8().constData());
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %dx%d, window (%d, %d, %d, %d), %s: best %.2f ms, median %.2f ms of %zu\n",
                kernel::AnsiToUtf8(options.drawing).c_str(), options.width, options.height, window.x1,
                window.y1, window.x2, window.y2, options.thread ? "render thread" : "direct", times.front(),
                times[times.size() / 2], times.size());
    return 0;
}
