// Shared by the render benchmarks: a generated drawing set opened as a document, the default
// configuration with its palette, a GDI device set up on the set as a map view sets it up, and one frame
// drawn the way a view draws it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SampleBundle.h"
#include "SampleSet.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace tolvan_bench {

inline constexpr int32_t kWidth = 1920;
inline constexpr int32_t kHeight = 1080;
inline constexpr uint32_t kBatchLimit = 5000;  // the configuration's default points per batch

// A generated drawing set in a temporary folder, opened as a document.
class DrawingSet {
  public:
    explicit DrawingSet(uint64_t elements) {
        const auto start = std::chrono::steady_clock::now();
        tolvan_sample::SampleSetReport report;
        std::string error;
        const std::string base = (m_dir / "plan").string();
        if (tolvan_sample::WriteSampleSet({m_dir.string(), elements, 1}, &report, &error) !=
                vn_ret::Success ||
            tolvan_sample::WriteSupportFiles({m_dir.string()}, &m_files, &error) != vn_ret::Success ||
            m_doc.OpenFileSet(base.c_str(), VN_Document::kOpenDrawing) != vn_ret::Success ||
            m_doc.GetExtents(m_extent) != vn_ret::Success) {
            std::fprintf(stderr, "cannot generate or open the drawing set in %s: %s\n", m_dir.c_str(),
                         error.c_str());
            std::exit(1);
        }
        std::printf("drawing: %llu elements, %u bytes, generated in %.2f s\n",
                    static_cast<unsigned long long>(report.graphics.elements), report.graphics.fileSize,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    DrawingSet(const DrawingSet&) = delete;
    DrawingSet& operator=(const DrawingSet&) = delete;

    VN_Document& Doc() { return m_doc; }
    CBox Extent() const { return m_extent; }
    // The set's base path (without extension), to open it as another document.
    std::string Base() const { return (m_dir / "plan").string(); }
    // The sample configuration's fonts, line styles and symbols beside the drawing.
    const tolvan_sample::SupportFileSet& Files() const { return m_files; }

  private:
    const tolvan_testing::TempFolder m_folder{"tolvan-pipeline"};
    const std::filesystem::path m_dir = m_folder.Path();
    tolvan_sample::SupportFileSet m_files;
    VN_Document m_doc;
    CBox m_extent;
};

// The default configuration with its palette built, and the display scale of a full-extent view.
struct Display {
    std::shared_ptr<CConfiguration> config = std::make_shared<CConfiguration>();
    std::shared_ptr<CConfiguration> linesOnly;  // the same without texts, symbols and markers
    CPaletteEx palette;
    Display() {
        config->BuildPalette(&palette);
        linesOnly = std::make_shared<CConfiguration>(*config);
        linesOnly->RenderText = 0;
        linesOnly->RenderSymbols = 0;
        linesOnly->RenderMarkers = 0;
    }
    int32_t ScaleOf(const CDrawDevice& device) const { return FrameDisplayScale(device, *config); }
};

// A GDI device drawing into a kWidth x kHeight image, showing the whole drawing on its background, with
// the set's support files defined into it as a view applies its configuration. `Device` is CDevGDI or
// a class derived from it that watches what is drawn.
template <class Device = CDevGDI>
std::unique_ptr<Device> MakeDevice(const Display& display, const DrawingSet& set) {
    const CBox extent = set.Extent();
    auto device = std::make_unique<Device>(kBatchLimit);
    std::string error;
    if (tolvan_sample::DefineSupportFiles(set.Files(), device.get(), &error) != vn_ret::Success) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    // The view's switches after its support files, as the configuration gives them: defining the line
    // styles leaves the last one current, which only switching the styles on or off puts back.
    device->EnableLineStyles(display.config->RenderStyle != 0);
    device->EnableLineWidths(display.config->RenderWidelines != 0);
    if (!SetUpFrame(*device, {&display.palette, extent, extent, kWidth, kHeight})) {
        std::fprintf(stderr, "the drawing's extent gives no valid view\n");
        std::exit(1);
    }
    BeginFrame(*device);
    return device;
}

// The world area of the device's whole view, as a map view requests it.
inline CBox WholeView(CDevGDI& device) {
    const CDeviceLock lock(device);
    return DeviceRectToArea(device, nullptr);
}

// One frame: background, the document's render of `area`, the remaining batches.
inline void DrawFrame(VN_Document& doc, const CBox& area, CDevGDI& device, const Display& display,
                      bool linesOnly = false) {
    CConfigScan scan(linesOnly ? display.linesOnly : display.config,
                     CConfigScanSwitches::Render(display.ScaleOf(device)));
    CVNRenderDocument document(doc);
    if (const vn_ret rc = RenderFrame(device, document, area, scan).result; rc != vn_ret::Success) {
        std::fprintf(stderr, "the render failed (%d)\n", static_cast<int>(rc));
        std::exit(1);
    }
}

}  // namespace tolvan_bench
