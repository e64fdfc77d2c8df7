// Writes the sample index file through VN_IndexFile (see IndexWriter.h).
#include "IndexWriter.h"

#include <cstdio>

#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_MappedFile.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc/VN_ValueList.h"

namespace tolvan_sample {

vn_ret WriteSampleIndex(const std::string& grfPath, const std::string& idxPath, std::uint32_t* names) {
    VN_GraphicsFile graphics;
    if (const vn_ret rc =
            graphics.Open(grfPath.c_str(), CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting);
        rc != vn_ret::Success)
        return rc;
    std::remove(idxPath.c_str());
    VN_IndexFile index;  // a new, empty file opened for writing receives the blocks of an empty index
    constexpr std::uint32_t kFlags =
        CZEB_MappedFile::kCreate | CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;
    if (const vn_ret rc = index.Open(idxPath.c_str(), kFlags, 64 * VN_IndexFile::kBlockSize);
        rc != vn_ret::Success)
        return rc;
    std::uint32_t count = 0;
    vn_ret rc = vn_ret::Success;
    {
        VN_IndexBuild build(index);
        rc = build.BeginNameIndex();
        // Every live element in file order; the fences with a name go into the name index.
        for (std::uint32_t offset = 0; rc == vn_ret::Success;) {
            std::uint32_t at = offset;
            VN_GrRecord record;
            CZEB_String name;
            if (graphics.ReadElement(at, record, VN_GraphicsFile::kPartAll) == vn_ret::Success &&
                record.IsFence() && record.GetText(name) > 0) {
                VN_ValueList key;
                key.Add(VN_StringValue(name.GetString()));
                rc = build.Insert(offset, key);
                ++count;
            }
            if (graphics.NextElement(offset) != vn_ret::Success) break;
        }
        if (rc == vn_ret::Success) rc = build.Finish();
    }
    index.Close();
    if (rc == vn_ret::Success && names != nullptr) *names = count;
    return rc;
}

}  // namespace tolvan_sample
