// Tests of one graphics file used by several threads at once: replays beside each other and beside a
// writer whose writes make the file map anew. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::CountingDevice;
using tolvan_testing::DeviceOptions;
using tolvan_testing::GrLine;
using tolvan_testing::GrMarker;
using tolvan_testing::GrRecordFile;
using tolvan_testing::GrSymbol;
using tolvan_testing::GrText;
using tolvan_testing::TempFolder;

using namespace VN_GrFormat;

constexpr std::uint32_t kWrite = CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting;

// A few thousand elements of every kind: lines with arcs and pen lifts, circles, texts, symbols, markers.
std::string WriteNetwork(const TempFolder& dir, int blocks, std::vector<std::uint32_t>* texts = nullptr) {
    GrRecordFile builder;
    for (int b = 0; b < blocks; ++b) {
        const std::int32_t x = b * 1000;
        builder.Add(GrLine({{x, 0}, {x + 500, 0}, {x + 500, 200}, {x + 700, 200}, {x + 700, 900}}, {}, {3}));
        builder.Add(GrLine({{x, 10}, {x + 100, 10}, {x + 100, 10}, {x + 300, 10}}));
        builder.Add(GrLine({{x + 60, 50}, {x + 50, 50}, {x + 60, 50}}, {2}));
        const std::uint32_t gr = builder.Add(GrText(x, 300, ("Street " + std::to_string(b)).c_str()));
        if (texts != nullptr) texts->push_back(gr);
        builder.Add(GrSymbol(x + 10, 400, 1, 150));
        builder.Add(GrMarker(x + 20, 500));
    }
    const std::string path = dir.Path("network.grf");
    builder.WriteTo(path);
    return path;
}

std::uint64_t CountVertices(VN_GraphicsFile& file) {
    CountingDevice device(DeviceOptions().TakePrimitives());
    CScanProgress progress;
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
    return device.vertices;
}

TEST(GrConcurrency, ThreadsReplayTheSameFileAtOnce) {
    TempFolder dir;
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(WriteNetwork(dir, 400).c_str(), kWrite), vn_ret::Success);
    const std::uint64_t expected = CountVertices(file);
    ASSERT_GT(expected, 0u);

    constexpr int kThreads = 6;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                CountingDevice device(DeviceOptions().TakePrimitives());
                CScanProgress progress;
                vn_ret rc;
                if ((t + round) % 2 == 0) {
                    rc = file.DrawAllElements(&device, &progress);
                } else {
                    // A list of every element, in file order.
                    std::vector<std::uint32_t> list;
                    for (std::uint32_t offset = 0;;) {
                        list.push_back(offset);
                        if (file.NextElement(offset) != vn_ret::Success) break;
                    }
                    rc = file.DrawElementList(&device, &progress, list.data(),
                                              static_cast<std::uint32_t>(list.size()));
                }
                if (rc != vn_ret::Success || device.vertices != expected) ++mismatches;
                CScanProgress search;
                std::uint32_t offset = 0;
                if (file.FindText(&search, offset, "Street 399", VN_SearchFlags::Forward) !=
                    vn_ret::FoundInGraphics)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_FALSE(file.IsDrawBusy());
}

TEST(GrConcurrency, ReplaysGoOnWhileAWriterRelocatesAndAppends) {
    TempFolder dir;
    std::vector<std::uint32_t> texts;
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(WriteNetwork(dir, 200, &texts).c_str(), kWrite), vn_ret::Success);
    const std::uint64_t before = CountVertices(file);

    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    std::thread writer([&] {
        for (size_t i = 0; i < texts.size(); i += 4) {
            std::uint32_t offset = texts[i];
            VN_GrRecord text;
            if (file.ReadElement(offset, text, VN_GraphicsFile::kPartAll) != vn_ret::Success) ++failures;
            text.SetText("renamed street");
            if (file.WriteElement(texts[i], text) != vn_ret::Success) ++failures;
            VN_GrRecord marker = GrMarker(7, 7);
            if (file.WriteElement(VN_GraphicsFile::kAppend, marker) != vn_ret::Success) ++failures;
        }
        writing = false;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            do {
                CountingDevice device(DeviceOptions().TakePrimitives());
                CScanProgress progress;
                if (file.DrawAllElements(&device, &progress) != vn_ret::Success) ++failures;
                // Each pass sees the file as it was when it started: nothing is lost but the texts
                // whose old record was marked while the pass ran, which then come back in the next.
                if (device.vertices + texts.size() < before) ++failures;
            } while (writing);
        });
    }
    writer.join();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(failures.load(), 0);
    const std::uint64_t appended = (texts.size() + 3) / 4;
    EXPECT_EQ(CountVertices(file), before + appended);
}

// A device that writes to the file while a pass draws into it: the pass keeps the mapping it started on,
// even though every write makes the file map anew.
class WritingDevice : public CountingDevice {
  public:
    explicit WritingDevice(VN_GraphicsFile& file)
        : CountingDevice(DeviceOptions().TakePrimitives()), m_file(file) {}
    void DrawPolyline(int count, const CPoint* points) override {
        CountingDevice::DrawPolyline(count, points);
        VN_GrRecord marker = GrMarker(1, 1);
        if (m_file.WriteElement(VN_GraphicsFile::kAppend, marker) != vn_ret::Success) ++failures;
        if (m_file.Remap(true) != vn_ret::Success) ++failures;
    }
    int failures = 0;

  private:
    VN_GraphicsFile& m_file;
};

TEST(GrConcurrency, APassFinishesOnTheMappingItStartedOn) {
    TempFolder dir;
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(WriteNetwork(dir, 50).c_str(), kWrite), vn_ret::Success);
    const std::uint64_t expected = CountVertices(file);
    WritingDevice device(file);
    CScanProgress progress;
    ASSERT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
    EXPECT_EQ(device.failures, 0);
    EXPECT_EQ(device.vertices, expected);  // the markers appended meanwhile lie past its snapshot
}

}  // namespace
