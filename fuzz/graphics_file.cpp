// Fuzz target of the graphics element file: arbitrary bytes are opened as a graphics file, walked, read
// into records (extents, fields, fence tests), written back in place, replayed whole and by Gr# list,
// and searched. Nothing may crash, hang or read outside the file.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/TestDevices.h"

namespace {

// The input file, in the run's own folder.
const std::string& InputPath() {
    static const std::string path = tolvan_testing::ProcessTempFolder("fuzz_graphics_file").Path("input.grf");
    return path;
}

std::uint32_t Word(const uint8_t* data, size_t size, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < size; ++i)
        value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    return value;
}

void Exercise(VN_GraphicsFile& file, const uint8_t* data, size_t size) {
    // Reads every coordinate and text byte handed to it, so that ASan sees each one.
    tolvan_testing::CountingDevice device(tolvan_testing::DeviceOptions().TakePrimitives().Checksum());
    CScanProgress progress;
    (void)file.DrawAllElements(&device, &progress);

    // Records one by one: read, describe, test against the first fence, write back in place.
    VN_GrRecord fence;
    bool haveFence = false;
    std::vector<std::uint32_t> list;
    std::uint32_t offset = 0;
    for (int steps = 0; steps < 64; ++steps) {
        list.push_back(offset);
        std::uint32_t at = offset;
        VN_GrRecord record;
        if (file.ReadElement(at, record, VN_GraphicsFile::kPartAll) == vn_ret::Success) {
            CBox box;
            (void)record.GetExtents(box);
            std::vector<VN_Field> fields;
            (void)record.GetFields(fields, &device);
            for (VN_Field& field : fields)
                field.GetText();
            record.IsCircle();
            if (haveFence) fence.FenceContains(record);
            if (!haveFence && record.IsFence()) {
                fence = record;
                haveFence = true;
            }
            if (steps % 8 == 3) (void)file.WriteElement(offset, record);
        }
        std::int16_t fcode = 0;
        std::uint32_t next = offset;
        (void)file.GetFcodeAndNext(next, fcode);
        if (file.NextElement(offset) != vn_ret::Success) break;
    }
    // Gr# taken from the bytes themselves, as a damaged quadtree might hand them over.
    for (size_t at = 0; at + 4 <= size && list.size() < 96; at += 7)
        list.push_back(Word(data, size, at));
    (void)file.DrawElementList(&device, &progress, list.data(), static_cast<std::uint32_t>(list.size()));

    // Searches with a pattern from the input, both ways, with each flag.
    char pattern[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 3 && i < size; ++i)
        pattern[i] = static_cast<char>(data[size - 1 - i] | 0x20);
    using F = VN_SearchFlags;
    for (const VN_SearchFlags flags :
         {F::Forward, F::Backward, F::Forward | F::WholeWord, F::Forward | F::MatchCase,
          F::Backward | F::WholeWord | F::MatchCase}) {
        std::uint32_t position = VN_Has(flags, F::Backward) ? 0xFFFFFFFF : 0;
        for (int hits = 0; hits < 16; ++hits)
            if (file.FindText(&progress, position, pattern, flags) != vn_ret::FoundInGraphics) break;
    }
    double scale = 0;
    CBox range;
    (void)file.GetScale(&scale);
    (void)file.GetRange(&range);
    std::uint32_t back = 0xFFFFFFFF;
    for (int steps = 0; steps < 16 && file.PreviousElement(back) == vn_ret::Success; ++steps) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tolvan_testing::WriteFileBytes(InputPath(), std::span(data, size));
    const bool writable = size > 0 && (data[0] & 1) != 0;
    VN_GraphicsFile file;
    file.SetAnsiTexts(size > 1 && (data[1] & 1) != 0);
    const std::uint32_t mode =
        CZEB_File_w32::kModeOpenExisting | (writable ? CZEB_File_w32::kModeWrite : CZEB_File_w32::kModeRead);
    if (file.Open(InputPath().c_str(), mode) == vn_ret::Success) Exercise(file, data, size);
    file.Close();
    theErrorStack.ClearErrors();
    return 0;
}
