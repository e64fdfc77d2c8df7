// Tests of the file layer under threads: readers finish on the view they took while the owner writes and
// remaps, temporary names stay unique across threads, and the fault file system and error pushes are
// safe to use from several threads.
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using F = CZEB_File_w32;

// The owner appends blocks and remaps after each; readers take the current view under the owner's lock
// (as the graphics file hands out its view) and check it without the lock, while the owner goes on.
TEST(CZEB_FileThreads, ReadersFinishOnTheViewTheyTookWhileTheOwnerRemaps) {
    TempFolder folder{TempFolder::Tmpdir::Inside};
    const std::string path = folder / "plan.grf";
    constexpr size_t kBlock = 4096;
    constexpr int kBlocks = 64;

    F file;
    ASSERT_TRUE(file.Open(path.c_str(), F::kModeWrite | F::kModeCreateAlways));
    std::mutex lock;
    std::shared_ptr<const CZEB_Mapping> current;
    std::atomic<bool> done{false};

    std::vector<std::thread> readers;
    std::atomic<int> checked{0};
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                std::shared_ptr<const CZEB_Mapping> view;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    view = current;
                }
                if (view == nullptr) continue;
                // Block i is filled with the byte 'a' + i % 26, and blocks never change once written.
                for (uint64_t at = 0; at + kBlock <= view->Size(); at += kBlock) {
                    const uint8_t expected = static_cast<uint8_t>('a' + (at / kBlock) % 26);
                    const uint8_t* const block = view->Slice(at, kBlock);
                    ASSERT_NE(block, nullptr);
                    ASSERT_EQ(block[0], expected);
                    ASSERT_EQ(block[kBlock - 1], expected);
                }
                checked.fetch_add(1);
            }
        });
    }

    std::vector<char> block(kBlock);
    for (int i = 0; i < kBlocks; ++i) {
        std::memset(block.data(), 'a' + i % 26, kBlock);
        ASSERT_EQ(file.Write(kBlock, block.data()), kBlock);
        ASSERT_NE(file.Map(F::kMapReadOnly), nullptr);
        std::lock_guard<std::mutex> guard(lock);
        current = file.GetMapping();
    }
    file.Close();  // readers may still hold views; they stay valid
    while (checked.load() < 8)
        std::this_thread::yield();
    done.store(true);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(current->Size(), kBlock * kBlocks);
}

TEST(CZEB_FileThreads, TemporaryNamesStayUniqueAcrossThreads) {
    TempFolder folder{TempFolder::Tmpdir::Inside};
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::vector<std::vector<std::string>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&names, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string name;
                if (CZEB_MakeTempFile(CZEB_FileSystem::Current(), name) == 0) names[t].push_back(name);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> unique;
    for (const auto& list : names)
        unique.insert(list.begin(), list.end());
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kEach));
    // Every file, and one lock of this process's session in the folder.
    EXPECT_EQ(folder.List("tmp").size(), static_cast<size_t>(kThreads * kEach) + 1);
}

// Several threads save their own working copies through one fault file system that fails some
// renames; each save is whole or absent, and the failed ones push nothing.
TEST(CZEB_FileThreads, ConcurrentCommitsThroughOneFaultFileSystem) {
    TempFolder folder{TempFolder::Tmpdir::Inside};
    CZEB_FaultFileSystem fs;
    fs.Fail(CZEB_FileOp::Rename, EIO, folder.Path() + "/.ZEB", 0, 4);  // commits, not working copies
    ClearErrors();
    constexpr int kThreads = 8;
    std::atomic<int> saved{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string path = folder / ("file" + std::to_string(t));
            WriteFileBytes(path, "old");
            F file(&fs);
            if (!file.Open(path.c_str(), F::kModeWrite | F::kModeOpenExisting | F::kModeTempCopy)) return;
            const std::string text = "new content " + std::to_string(t);
            file.SeekToBegin();
            file.Write(static_cast<uint32_t>(text.size()), text.data());
            if (file.Commit()) saved.fetch_add(1);
            // A closed file's read pushes from this thread too.
            file.Close();
            char byte;
            file.Read(1, &byte);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(saved.load(), kThreads - 4);
    EXPECT_EQ(fs.CountFailures(), 4u);
    EXPECT_EQ(GetErrorCount(), static_cast<size_t>(kThreads));  // the reads of closed files only
    for (int t = 0; t < kThreads; ++t) {
        const std::string content = ReadFileText(folder / ("file" + std::to_string(t)));
        EXPECT_TRUE(content == "old" || content == "new content " + std::to_string(t)) << content;
    }
    ClearErrors();
}

}  // namespace
