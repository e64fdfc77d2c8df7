// CSymbolFile: reads a symbol library's index and records its graphics file into the symbols it names.
#include "vn_support/CSymbolFile.h"

#include <algorithm>
#include <vector>

#include "SupportFiles.h"
#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "kernel/AnsiCase.h"
#include "kernel/LittleEndian.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

namespace {

// The module of the symbol library's error records.
constexpr const char* kModule = "vn_support\\Vn_sym";

constexpr size_t kNumberOffset = 4;
constexpr size_t kOriginOffset = 28;
constexpr size_t kRangeOffset = 36;
// The index is read this many entries at a time, so a huge file never needs one huge buffer.
constexpr size_t kReadEntries = 4096;

using kernel::LoadI32;

// A name ends at a blank, a control character or a byte the ANSI page leaves unprintable.
bool IsNameCharacter(uint8_t c) {
    if (c <= 0x20 || c == 0x7F || c == 0xA0) return false;
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

// The default argument is evaluated where PushError is called, so the record carries the caller's
// line.
void PushError(CZEB_ErrorId id, const char* data, uint32_t line = __builtin_LINE()) {
    theErrorStack.Push(id, data, 0, 0, 0, line, kModule);
}

}  // namespace

// A negative number wraps to a large unsigned key and sorts behind the positive ones;
// RecordSymbols casts it back to the signed value.
uint32_t SymbolIndexEntry::Number() const {
    return static_cast<uint32_t>(LoadI32(bytes.data() + kNumberOffset));
}

CPoint SymbolIndexEntry::Origin() const {
    return CPoint(LoadI32(bytes.data() + kOriginOffset), LoadI32(bytes.data() + kOriginOffset + 4));
}

CDoubleRect SymbolIndexEntry::Range() const {
    const uint8_t* p = bytes.data() + kRangeOffset;
    return CDoubleRect(LoadI32(p), LoadI32(p + 4), LoadI32(p + 8), LoadI32(p + 12));
}

std::string SymbolIndexEntry::Name() const {
    std::string name;
    // The length limit is tested first, since a name that fills all 20 bytes has no terminator.
    for (size_t i = 0; i < kNameSize && IsNameCharacter(bytes[kNameOffset + i]); ++i)
        name.push_back(static_cast<char>(bytes[kNameOffset + i]));
    return name;
}

// Keeps blanks, unlike Name. For "BOLT (DELETED)" Name gives "BOLT", while this gives "bolt
// (deleted)", where the mark can still be found.
std::string SymbolIndexEntry::LowerNameField() const {
    std::string name;
    for (size_t i = 0; i < kNameSize && bytes[kNameOffset + i] != 0; ++i)
        name.push_back(static_cast<char>(bytes[kNameOffset + i]));
    kernel::AnsiMakeLower(name);
    return name;
}

// Both index readers pass their entries through here, so the same filter applies to files and to
// memory. The caller must supply 80 readable bytes.
void CSymbolFile::TakeEntry(const uint8_t* bytes) {
    SymbolIndexEntry entry;
    std::copy(bytes, bytes + SymbolIndexEntry::kSize, entry.bytes.begin());
    if (entry.Origin().x == 0) return;
    if (entry.LowerNameField().find("(deleted)") != std::string::npos) return;
    m_table[entry.Number()] = entry;
}

vn_ret CSymbolFile::LoadIndex(std::span<const uint8_t> bytes) {
    m_table.clear();
    if (bytes.size() % SymbolIndexEntry::kSize != 0) return vn_ret::SupportFileSize;
    try {
        for (size_t at = 0; at < bytes.size(); at += SymbolIndexEntry::kSize)
            TakeEntry(bytes.data() + at);
    } catch (const std::bad_alloc&) {
        // Drops the entries taken so far, so a partly read index is never left in the table.
        m_table.clear();
        return vn_ret::OutOfMemory;
    }
    return vn_ret::Success;
}

vn_ret CSymbolFile::Open(const char* path) {
    if (path == nullptr) return vn_ret::Refused;
    try {
        m_path = path;
        // Emptied before the file is opened: if the file is missing or has a bad size, Define
        // answers NotOpen instead of using the symbols of an earlier library.
        m_table.clear();
        m_path = CZEB_SetExtension(m_path, "idx");
    } catch (const std::bad_alloc&) {
        PushError(VN_ErrorId::OutOfMemory, "");
        return vn_ret::OutOfMemory;
    }
    CZEB_File_w32 file;
    if (!file.Open(m_path.c_str(), CZEB_File_w32::kModeShareRead | CZEB_File_w32::kModeRead))
        return vn_ret::OpenFailed;
    const uint32_t size = file.GetSize();
    if (size == CZEB_File_w32::kInvalidSize) return vn_ret::ReadFailed;
    if (size % SymbolIndexEntry::kSize != 0) {
        PushError(VN_ErrorId::InvalidSymbolFile, m_path.c_str());
        return vn_ret::SupportFileSize;
    }
    std::vector<uint8_t> block;
    try {
        // At most 4096 * 80 = 327680 bytes. Block and file size are both multiples of 80, so no
        // entry is split between two reads. An empty file skips the loop and gives Success with an
        // empty table.
        block.resize(std::min<size_t>(size, kReadEntries * SymbolIndexEntry::kSize));
        if (!file.SeekToBegin()) return vn_ret::ReadFailed;
        for (uint32_t done = 0; done < size;) {
            const uint32_t want = std::min<uint32_t>(size - done, static_cast<uint32_t>(block.size()));
            if (file.Read(want, block.data()) != want) {
                // Entries from earlier blocks are dropped too when a later block comes up short.
                m_table.clear();
                return vn_ret::ReadFailed;
            }
            for (uint32_t at = 0; at < want; at += SymbolIndexEntry::kSize)
                TakeEntry(block.data() + at);
            done += want;
        }
    } catch (const std::bad_alloc&) {
        m_table.clear();
        PushError(VN_ErrorId::OutOfMemory, "");
        return vn_ret::OutOfMemory;
    }
    file.Close();
    return vn_ret::Success;
}

// Opens the graphics file before it takes the lock or touches the device, so a library without one
// adds no symbols. Open must have filled the table and set the path from which the "grf" name is
// made.
vn_ret CSymbolFile::Define(CDrawDevice* device) {
    if (device == nullptr) return vn_ret::Refused;
    if (m_table.empty()) return vn_ret::NotOpen;
    VN_GraphicsFile graphics;
    if (graphics.Open(CZEB_SetExtension(m_path, "grf").c_str(),
                      CZEB_File_w32::kModeShareRead | CZEB_File_w32::kModeRead) != vn_ret::Success)
        return vn_ret::OpenFailed;

    try {
        // The lock ends with the try block, so it is released before the graphics file is closed,
        // also when memory runs out. Symbols already handed to the device are not taken back then.
        const CDeviceLock lock(*device);
        RecordSymbols(*device, graphics);
    } catch (const std::bad_alloc&) {
        graphics.Close();
        return vn_ret::OutOfMemory;
    }
    graphics.Close();
    return vn_ret::Success;
}

// Works in two passes: first it adds every symbol of the table, then it walks the graphics file
// and collects the offsets of elements that share an fcode. Only offsets are kept during the walk;
// the elements of a run are drawn when the fcode changes or the file ends.
void CSymbolFile::RecordSymbols(CDrawDevice& device, VN_GraphicsFile& graphics) const {
    for (const auto& [number, entry] : m_table) {
        device.AddSymbol(CSymbolDef(static_cast<int32_t>(number), entry.Name(), entry.Origin(), CPoint(0, 0),
                                    entry.Range()));
    }

    CScanProgress acceptAll;
    std::vector<uint32_t> group;
    int32_t current = -1;  // the symbol of the pending group; -1 while there is none
    // Draws the pending run into its symbol. It reads current and group as they stand, so it must
    // be called before either is changed for the next run.
    const auto record = [&] {
        device.BeginSymbol(current);
        // A damaged element leaves the symbol with the strokes drawn before it.
        (void)graphics.DrawElementList(&device, &acceptAll, group.data(),
                                       static_cast<uint32_t>(group.size()));
        device.EndSymbol();
    };
    VN_GrRecord element;
    uint32_t offset = 0;
    while (true) {
        // ReadElement moves offset on to the next element, so the start of this one is kept for
        // the group.
        const uint32_t at = offset;
        if (graphics.ReadElement(offset, element, VN_GraphicsFile::kPartHeader) != vn_ret::Success) {
            // An obsolete (relocated) record is stepped over: its new version comes later in the file.
            offset = at;
            // Continues only if the offset has grown; otherwise the same record would be read
            // forever.
            if (graphics.NextElement(offset) == vn_ret::Success && offset > at) continue;
            break;
        }
        // Guards the loop in the same way against a successful read that does not advance.
        if (offset <= at) break;
        const GrfElementHeader& header = element.GetElement().header;
        // Tested before the fcode, so a deleted element between two of symbol 5 does not end that
        // run.
        if (header.flags & VN_GrFormat::kFlagDelete) continue;
        // While current is -1 the next live element sets it, and the group is kept. The fcodes 5,
        // 5, -1, 7 thus record two elements into symbol 5, then the last two into symbol 7.
        if (current == -1) current = header.fcode;
        // Only neighbours are grouped: the fcodes 5, 7, 5 open symbol 5 twice, once for each run.
        if (header.fcode != current) {
            record();
            group.clear();
            current = header.fcode;
        }
        group.push_back(at);
    }
    // No later fcode closes the last run, so it is recorded here. The group is empty if the file
    // held no live element.
    if (!group.empty()) record();
}
