// Fuzz target of the B-tree index file reader and writer: opens the bytes as an index file (padded to
// whole blocks, so the fuzzer reaches the trees), finds the indexes its first directory block names,
// searches them with every operator, inserts into them, and creates, fills and deletes an index. Block
// 0 is never read by the index file, so its first byte chooses which of these a run does.
// Beyond not crashing or hanging: every search of a tree that a whole walk could read succeeds.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_IndexFormat.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

constexpr uint32_t kOpenRW = CZEB_MappedFile::kCreate | CZEB_MappedFile::kOpenAlways |
                             CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;

const std::string& ScratchPath() {
    static const std::string path = tolvan_testing::ProcessTempFolder("fuzz_index_file").Path("input.idx");
    return path;
}

std::unique_ptr<VN_KeyValue> ValueOfKind(uint32_t kind, uint32_t seed) {
    std::unique_ptr<VN_KeyValue> v = VN_MakeKeyValue(kind);
    if (!v) v = VN_MakeKeyValue(VN_KeyLong);
    const uint8_t bytes[8] = {
        static_cast<uint8_t>(seed), static_cast<uint8_t>(seed >> 8), 'a', 0, 0, 0, 0, 0};
    v->SetData(bytes, sizeof bytes);
    return v;
}

void SearchEveryWay(VN_IndexFile& f, uint32_t root, uint32_t kind, int16_t offset) {
    VN_IndexCriterion all;
    const bool readable = f.Search(root, all) == vn_ret::Success;
    for (uint32_t op = 0; op <= 10; ++op) {
        auto v = ValueOfKind(kind, op * 7919u);
        v->SetOperator(op);
        v->SetFieldOffset(offset);
        VN_ValueList values;
        values.Add(*v);
        VN_IndexCriterion c;
        c.SetValues(values);
        c.SetDistinct(op & 1);
        const vn_ret rc = f.Search(root, c);
        // A tree that a whole walk reads cleanly gives every narrower search without error.
        if (readable && rc != vn_ret::Success) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((bytes.size() + 511) / 512 * 512, 0);
    const std::string& path = ScratchPath();
    tolvan_testing::WriteFileBytes(path, bytes);

    {
        VN_IndexFile f;
        if (f.Open(path.c_str(), kOpenRW, 4096) != vn_ret::Success) return 0;
        using namespace VN_IndexLayout;
        const uint8_t mode = bytes.empty() ? 0 : bytes[0];
        const bool slots = (mode & 3) == 0 || (mode & 3) == 3;
        const bool blocks = (mode & 3) == 1 || (mode & 3) == 3;
        const bool build = (mode & 3) >= 2;
        // The indexes of the first directory block's slots, as their first descriptors name them.
        for (uint32_t slot = 0; slots && slot < 4; ++slot) {
            const uint8_t* dir = f.GetBlock(kFirstDirectory);
            if (!dir) break;
            const uint16_t type = Get16(dir + kDirFirstSlot + slot * kSlotSize);
            const uint16_t kind = Get16(dir + kDirFirstSlot + slot * kSlotSize + kSlotKind);
            const uint8_t* desc =
                f.GetBlock(Get32(dir + kDirFirstSlot + slot * kSlotSize + kSlotDescriptors));
            const auto offset = desc ? static_cast<int16_t>(Get16(desc + kDescParts)) : int16_t{4};
            const uint32_t keyKind = desc ? Get16(desc + kDescParts + 4) : uint32_t{VN_KeyLong};
            uint32_t root = 0;
            VN_ValueList key;
            auto v = ValueOfKind(keyKind, slot);
            v->SetFieldOffset(offset);
            v->SetFieldNumber(1);
            key.Add(*v);
            const vn_ret found =
                kind == kNameIndexKind ? f.FindNameIndex(&root) : f.FindIndex(type, key, &root);
            if (found != vn_ret::Success) continue;
            SearchEveryWay(f, root, keyKind, offset);
            for (uint32_t i = 0; i < 40; ++i) {
                VN_ValueList k;
                k.Add(*ValueOfKind(keyKind, i * 2654435761u));
                if (f.InsertKey(root, 25 + i, k) != vn_ret::Success) break;
            }
            SearchEveryWay(f, root, keyKind, offset);
        }
        // Any block taken as a root.
        for (uint32_t block = 0; blocks && block < 8; ++block)
            SearchEveryWay(f, block * 512, (mode >> 2) % 5, 0);

        // A new index, filled, searched and deleted, in whatever directory the file has.
        VN_ValueList key;
        VN_StringValue text;
        text.SetFieldOffset(6);
        text.SetFieldLength(20);
        key.Add(text);
        VN_IndexBuild builder(f);
        if (build && builder.Begin(0x7777, key) == vn_ret::Success) {
            for (uint32_t i = 0; i < 120; ++i) {
                VN_ValueList k;
                const std::string s = "k" + std::to_string((i * 37) % 50);
                k.Add(VN_StringValue(s.c_str()));
                if (builder.Insert(1000 + i, k) != vn_ret::Success) break;
            }
            const uint32_t root = builder.GetRoot();
            if (builder.Finish() == vn_ret::Success) {
                SearchEveryWay(f, root, VN_KeyString, 6);
                (void)f.DeleteIndex(0x7777, key);
            }
        }
        (void)f.CreateNameIndex();
        (void)f.DeleteNameIndex();
    }
    std::remove(path.c_str());
    return 0;
}
