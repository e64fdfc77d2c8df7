// Golden images of the render pipeline: a small generated drawing (fixed seed) opened as a document,
// its support files (built-in stroke glyphs, line styles, symbols) defined into the device, rendered through
// the configuration's element filter into a 320 x 240 GDI device, and the image's pixel indices and colour
// table hashed against checked-in values. Any change to what a drawing looks like on screen (decoding,
// filtering, transform, clipping, batching, the pens, the background, the palette) shows up here and must be
// accepted deliberately by updating the constants.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "gdi/Dib8.h"
#include "gdi_qt/Dib8Image.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// FNV-1a, 64 bits.
class Fnv1a64 {
  public:
    void Add(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            m_hash ^= bytes[i];
            m_hash *= 0x100000001B3ull;
        }
    }
    void AddU32(uint32_t v) {
        const uint8_t le[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        Add(le, 4);
    }
    uint64_t Value() const { return m_hash; }

  private:
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

// Width, height, the pixel indices row by row from the top (row padding left out), then the 256 colour
// table entries as blue, green, red, reserved.
uint64_t HashImage(const gdi::Dib8& image) {
    Fnv1a64 h;
    h.AddU32(static_cast<uint32_t>(image.Width()));
    h.AddU32(static_cast<uint32_t>(image.Height()));
    for (int32_t y = 0; y < image.Height(); ++y)
        h.Add(image.Row(y), static_cast<size_t>(image.Width()));
    for (const gdi::Rgbq& c : image.Colors()) {
        const uint8_t entry[4] = {c.blue, c.green, c.red, c.reserved};
        h.Add(entry, 4);
    }
    return h.Value();
}

std::map<uint8_t, int> Histogram(const gdi::Dib8& image) {
    std::map<uint8_t, int> counts;
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x)
            ++counts[image.Row(y)[x]];
    }
    return counts;
}

std::string Describe(const std::map<uint8_t, int>& histogram) {
    std::string out;
    for (const auto& [index, count] : histogram)
        out += " " + std::to_string(index) + ":" + std::to_string(count);
    return out;
}

// The generated drawing set of 300 elements, seed 11, written once for the whole suite.
class GoldenImageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "goldenimage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_dir = pattern;
        std::string error;
        ASSERT_EQ(tolvan_sample::WriteSampleSet({s_dir.string(), 300, 11}, nullptr, &error), vn_ret::Success)
            << error;
        // Built-in glyphs, so that the picture does not depend on the fonts installed.
        tolvan_sample::SupportOptions support{s_dir.string(), (s_dir / "no-hershey-fonts").string()};
        ASSERT_EQ(tolvan_sample::WriteSupportFiles(support, &s_files, &error), vn_ret::Success) << error;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(s_dir, ignored);
    }

    void SetUp() override {
        ASSERT_EQ(m_doc.OpenFileSet((s_dir / "plan").string().c_str(), VN_Document::kOpenDrawing),
                  vn_ret::Success);
        ASSERT_EQ(m_doc.GetExtents(m_extent), vn_ret::Success);
    }

    // Renders `window` (world units) fitted into a kWidth x kHeight device with the default
    // configuration's palette, as a map view does: background, a render of the whole view, remaining
    // batches.
    std::unique_ptr<CDevGDI> Render(const CBox& window) {
        auto config = std::make_shared<CConfiguration>();
        CPaletteEx palette;
        config->BuildPalette(&palette);

        auto device = std::make_unique<CDevGDI>(5000);
        // The sample configuration's fonts, line styles and symbols, as a view applies them.
        std::string error;
        EXPECT_EQ(tolvan_sample::DefineSupportFiles(s_files, device.get(), &error), vn_ret::Success) << error;
        EXPECT_TRUE(SetUpFrame(*device, {&palette, m_extent, window, kWidth, kHeight}));
        CBox area;
        {
            const CDeviceLock lock(*device);
            area = DeviceRectToArea(*device, nullptr);
        }
        CConfigScan scan(config, CConfigScanSwitches::Render(5000));
        CVNRenderDocument document(m_doc);
        const CAreaOutcome outcome = RenderFrame(*device, document, area, scan);
        EXPECT_EQ(outcome.result, vn_ret::Success);
        EXPECT_TRUE(outcome.drawn);
        return device;
    }

    // The middle quarter of the drawing (half across, half down).
    CBox CentreQuarter() const {
        const int64_t w = (int64_t{m_extent.x2} - m_extent.x1) / 4;
        const int64_t h = (int64_t{m_extent.y2} - m_extent.y1) / 4;
        const int64_t cx = (int64_t{m_extent.x1} + m_extent.x2) / 2;
        const int64_t cy = (int64_t{m_extent.y1} + m_extent.y2) / 2;
        return CBox(static_cast<int32_t>(cx - w), static_cast<int32_t>(cy - h), static_cast<int32_t>(cx + w),
                    static_cast<int32_t>(cy + h));
    }

    static std::filesystem::path s_dir;
    static tolvan_sample::SupportFileSet s_files;
    VN_Document m_doc;
    CBox m_extent;
};

std::filesystem::path GoldenImageTest::s_dir;
tolvan_sample::SupportFileSet GoldenImageTest::s_files;

// GOLDEN VALUES. They change whenever the rendered picture changes. When a change to the pipeline is
// meant to change the picture, look at the new picture first (gdi_qt::CopyDib8 of the device's image
// saves as a PNG; bench_render_pipeline with TOLVAN_BENCH_SCREENSHOT shows a larger drawing), then
// replace the value with the one the failing test prints. Never update them just to make the test pass.
constexpr uint64_t kFullExtentHash = 0xF8913E35C3E91691ull;
constexpr uint64_t kCentreQuarterHash = 0xDB8946DC295AE4AFull;

TEST_F(GoldenImageTest, RenderedPicturesMatchTheGoldenHashes) {
    struct Case {
        const char* name;
        CBox window;
        uint64_t golden;
    };
    const Case cases[] = {
        {"full extent", m_extent, kFullExtentHash},
        {"centre quarter", CentreQuarter(), kCentreQuarterHash},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CDevGDI> device = Render(c.window);
        const gdi::Dib8& image = device->GetImage();
        ASSERT_EQ(image.Width(), kWidth);
        ASSERT_EQ(image.Height(), kHeight);
        const std::map<uint8_t, int> histogram = Histogram(image);
        // A picture of a network, not a blank page: paper and several drawing colours.
        EXPECT_GE(histogram.size(), 4u) << c.name << ":" << Describe(histogram);
        // To look at the pictures: TOLVAN_GOLDEN_DUMP=<folder> saves each one as a PNG.
        if (const char* dump = std::getenv("TOLVAN_GOLDEN_DUMP"); dump != nullptr)
            gdi_qt::CopyDib8(image, gdi::Rect{0, 0, kWidth, kHeight})
                .save(QString::fromStdString(std::string(dump) + "/" + c.name + ".png"));
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016" PRIX64 "ull", HashImage(image));
        EXPECT_EQ(HashImage(image), c.golden) << c.name << ": the picture changed; its hash is now " << hex
                                              << ", indices" << Describe(histogram);
    }
}

// A render leaves nothing behind in the document that changes the next one.
TEST_F(GoldenImageTest, RenderingAgainGivesTheSamePixels) {
    const uint64_t first = HashImage(Render(m_extent)->GetImage());
    Render(CentreQuarter());
    EXPECT_EQ(HashImage(Render(m_extent)->GetImage()), first);
}

}  // namespace
