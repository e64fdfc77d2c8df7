// Golden images of the render pipeline: a small generated drawing (fixed seed) opened as a document,
// its support files (built-in stroke glyphs, line styles, symbols) defined into the device, rendered through
// the render recipe and the configuration's element filter into a 320 x 240 GDI device, and the image's
// pixel indices and colour table compared with the checked-in pictures in data/. Any change to what a
// drawing looks like on screen (decoding, filtering, transform, clipping, batching, the pens, the
// background, the palette) shows up here and must be accepted deliberately by replacing the picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "gdi/Dib8.h"
#include "gdi_qt/Dib8Image.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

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

// The rendered image as a PNG keeps it: indices as they are, the colour table as the palette.
QImage PictureOf(const gdi::Dib8& image) {
    return gdi_qt::CopyDib8(image, image.Bounds());
}

// A new folder of its own under $TMPDIR (else /tmp) that outlives the test, for what a failure leaves
// to look at; empty when none could be made.
std::filesystem::path FailureFolder() {
    try {
        return tolvan_testing::TempFolder("tolvan-golden").Keep();
    } catch (const std::runtime_error&) {
        return {};
    }
}

// Where a picture differs from its golden picture, and a diff picture of the same size (equal pixels
// pale, differing ones red); "" when every index and every entry of the colour table is the same.
std::string Differences(const QImage& picture, const QImage& golden, QImage& diff) {
    if (golden.isNull()) return "there is no golden picture";
    if (golden.format() != QImage::Format_Indexed8) return "the golden picture is not 8-bit indexed";
    if (golden.size() != picture.size()) return "the size differs";
    std::string words;
    for (int i = 0; i < 256; ++i) {
        const QRgb ours = picture.color(i), theirs = i < golden.colorCount() ? golden.color(i) : 0;
        if (qRed(ours) != qRed(theirs) || qGreen(ours) != qGreen(theirs) || qBlue(ours) != qBlue(theirs)) {
            words = "colour table entry " + std::to_string(i) + " differs";
            break;
        }
    }
    diff = QImage(picture.size(), QImage::Format_RGB32);
    int64_t differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool same = picture.pixelIndex(x, y) == golden.pixelIndex(x, y);
            differing += same ? 0 : 1;
            diff.setPixel(x, y, same ? QColor(picture.pixel(x, y)).lighter(170).rgb() : qRgb(255, 0, 0));
        }
    }
    if (differing > 0) words += (words.empty() ? "" : "; ") + std::to_string(differing) + " pixels differ";
    return words;
}

// The differences of a picture from its golden picture, in words ("" when there are none). On a
// difference the picture, and the diff picture when the sizes agree, go into a private folder that
// outlives the test; the words name their paths.
std::string CompareWithGolden(const QImage& picture, const QImage& golden, const std::string& name) {
    QImage diff;
    const std::string words = Differences(picture, golden, diff);
    if (words.empty()) return words;
    const std::filesystem::path folder = FailureFolder();
    if (folder.empty()) return words + " (no folder for the pictures)";
    const std::string rendered = (folder / (name + ".png")).string();
    picture.save(QString::fromStdString(rendered), "PNG");
    std::string out = words + "; the picture is now " + rendered;
    if (!diff.isNull()) {
        const std::string differences = (folder / (name + "-diff.png")).string();
        diff.save(QString::fromStdString(differences), "PNG");
        out += ", its differences " + differences;
    }
    return out;
}

// The generated drawing set of 300 elements, seed 11, written once for the whole suite.
class GoldenImageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_folder = std::make_unique<tolvan_testing::TempFolder>("goldenimage");
        s_dir = s_folder->Path();
        std::string error;
        ASSERT_EQ(tolvan_sample::WriteSampleSet({s_dir.string(), 300, 11}, nullptr, &error), vn_ret::Success)
            << error;
        // Built-in glyphs, so that the picture does not depend on the fonts installed.
        tolvan_sample::SupportOptions support{s_dir.string(), (s_dir / "no-hershey-fonts").string()};
        ASSERT_EQ(tolvan_sample::WriteSupportFiles(support, &s_files, &error), vn_ret::Success) << error;
    }
    static void TearDownTestSuite() { s_folder.reset(); }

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

    static std::unique_ptr<tolvan_testing::TempFolder> s_folder;
    static std::filesystem::path s_dir;
    static tolvan_sample::SupportFileSet s_files;
    VN_Document m_doc;
    CBox m_extent;
};

std::unique_ptr<tolvan_testing::TempFolder> GoldenImageTest::s_folder;
std::filesystem::path GoldenImageTest::s_dir;
tolvan_sample::SupportFileSet GoldenImageTest::s_files;

// THE GOLDEN PICTURES (data/golden-*.png). When a change to the pipeline is meant to change a picture,
// look at the new picture and its differences (the failure names both; bench_render_pipeline with
// TOLVAN_BENCH_SCREENSHOT shows a larger drawing), then copy the new picture over the golden one. Never
// replace one just to make the test pass.
std::string GoldenPath(const std::string& name) {
    return std::string(TOLVAN_GOLDEN_DIR) + "/golden-" + name + ".png";
}

TEST_F(GoldenImageTest, RenderedPicturesMatchTheGoldenPictures) {
    struct Case {
        const char* name;
        CBox window;
    };
    const Case cases[] = {
        {"full-extent", m_extent},
        {"centre-quarter", CentreQuarter()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CDevGDI> device = Render(c.window);
        const gdi::Dib8& image = device->GetImage();
        ASSERT_EQ(image.Width(), kWidth);
        ASSERT_EQ(image.Height(), kHeight);
        const std::map<uint8_t, int> histogram = Histogram(image);
        // A picture of a network, not a blank page: paper and several drawing colours.
        EXPECT_GE(histogram.size(), 4u) << Describe(histogram);
        // A PNG palette has no fourth byte: the device keeps it 0, as GDI colour tables do.
        for (const gdi::Rgbq& entry : image.Colors())
            ASSERT_EQ(entry.reserved, 0);
        const QImage golden(QString::fromStdString(GoldenPath(c.name)));
        EXPECT_EQ(CompareWithGolden(PictureOf(image), golden, c.name), "")
            << "golden " << GoldenPath(c.name) << "; indices" << Describe(histogram);
    }
}

// The comparison itself sees one changed pixel and one changed colour, and leaves both pictures to look at.
TEST(GoldenPictureCompare, OnePixelOrOneColourIsADifference) {
    const QImage golden(QString::fromStdString(GoldenPath("centre-quarter")));
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(CompareWithGolden(golden, golden, "same"), "");

    QImage pixel = golden;
    pixel.setPixel(17, 31, (golden.pixelIndex(17, 31) + 1) % 256);
    const std::string onePixel = CompareWithGolden(pixel, golden, "one-pixel");
    EXPECT_NE(onePixel.find("1 pixels differ"), std::string::npos) << onePixel;
    const std::string::size_type at = onePixel.find("its differences ");
    ASSERT_NE(at, std::string::npos) << onePixel;
    const std::filesystem::path diff = onePixel.substr(at + 16);
    EXPECT_TRUE(std::filesystem::is_regular_file(diff)) << diff;
    const QImage shown(QString::fromStdString(diff.string()));
    EXPECT_EQ(shown.pixel(17, 31), qRgb(255, 0, 0));
    EXPECT_NE(shown.pixel(18, 31), qRgb(255, 0, 0));
    std::error_code ignored;
    std::filesystem::remove_all(diff.parent_path(), ignored);

    QImage colour = golden;
    colour.setColor(3, qRgb(1, 2, 3));
    const std::string oneColour = CompareWithGolden(colour, golden, "one-colour");
    EXPECT_EQ(oneColour.rfind("colour table entry 3 differs; the picture is now ", 0), 0u) << oneColour;
    const std::string::size_type picturePath = oneColour.find("now ");
    std::filesystem::remove_all(std::filesystem::path(oneColour.substr(picturePath + 4)).parent_path(),
                                ignored);
}

bool SamePixels(const gdi::Dib8& a, const gdi::Dib8& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (a.Row(y)[x] != b.Row(y)[x]) return false;
        }
    }
    return true;
}

// A render leaves nothing behind in the document that changes the next one.
TEST_F(GoldenImageTest, RenderingAgainGivesTheSamePixels) {
    const std::unique_ptr<CDevGDI> first = Render(m_extent);
    Render(CentreQuarter());
    EXPECT_TRUE(SamePixels(Render(m_extent)->GetImage(), first->GetImage()));
}

}  // namespace
