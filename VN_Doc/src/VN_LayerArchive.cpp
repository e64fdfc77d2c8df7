// The two binary archives of VN_LayerHandler: "ZEBLYR" (names, themes, default themes) and
// "ZEBLYR_USED" (the used set as the shorter of its used or unused lists).
#include <bit>
#include <string>
#include <vector>

#include "VN_Doc/VN_LayerHandler.h"
#include "archive/Archive.h"

namespace {

// Reads and writes a handler's layer data in two archive forms, each opened by its own magic text.
// The full form carries names, themes and the names of the default themes; the other carries just
// the used set. One method serves both directions, so its write and read halves must keep the same
// order of fields. Loading fills a local object first and hands it to the handler at the end, so
// an exception on the way leaves the handler as it was.
constexpr const char* kFullMagic = "ZEBLYR";
constexpr const char* kUsedMagic = "ZEBLYR_USED";
constexpr uint32_t kListsUsed = 1;
constexpr uint32_t kListsUnused = 2;

// Archive texts may hold NUL bytes; a name is the text up to the first, as the handler's names are.
CZEB_String ToName(const std::string& text) {
    return CZEB_String(text.c_str());
}

void ExpectMagic(CArchive& ar, const char* magic) {
    if (ar.ReadString() != magic) throw CArchiveException(CArchiveException::badIndex);
}

// Numbers are written sign-extended to 32 bits and cut back here: -5 is stored as 0xFFFFFFFB, and
// its low word 0xFFFB gives -5 again.
int16_t LowWord(uint32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

}  // namespace

void VN_LayerHandler::Serialize(CArchive& ar) {
    const VN_LayerData& d = *m_data;
    if (ar.IsStoring()) {
        ar.WriteString(kFullMagic);
        ar << static_cast<uint32_t>(d.names.size());
        for (const auto& [name, number] : d.names) {
            ar.WriteString(name.GetString());
            ar << static_cast<int32_t>(number);
        }
        ar << static_cast<uint32_t>(d.themes.size());
        // Counted during the theme pass because the count has to precede the list of default
        // names.
        uint32_t defaults = 0;
        for (const auto& [name, theme] : d.themes) {
            ar << static_cast<uint32_t>(theme.members.size());
            ar.WriteString(name.GetString());
            for (int16_t k : theme.members)
                ar << static_cast<int32_t>(k);
            if (theme.isDefault) ++defaults;
        }
        ar << defaults;
        for (const auto& [name, theme] : d.themes)
            if (theme.isDefault) ar.WriteString(name.GetString());
        return;
    }

    // Loading: each count is bounded by the bytes it consumes, so a huge count ends at the archive's end.
    ExpectMagic(ar, kFullMagic);
    VN_LayerData loaded;
    uint32_t nameCount = 0;
    ar >> nameCount;
    for (uint32_t i = 0; i < nameCount; ++i) {
        const CZEB_String name = ToName(ar.ReadString());
        uint32_t number = 0;
        ar >> number;
        // SetName refuses a taken name, so a name met twice stays with its first number.
        VN_LayerNames::SetName(loaded, LowWord(number), name);
    }
    uint32_t themeCount = 0;
    ar >> themeCount;
    for (uint32_t i = 0; i < themeCount; ++i) {
        uint32_t memberCount = 0;
        ar >> memberCount;
        VN_LayerTheme& theme = loaded.themes[ToName(ar.ReadString())];  // a name met twice adds members
        for (uint32_t j = 0; j < memberCount; ++j) {
            uint32_t member = 0;
            ar >> member;
            theme.members.insert(LowWord(member));
        }
    }
    uint32_t defaultCount = 0;
    ar >> defaultCount;
    for (uint32_t i = 0; i < defaultCount; ++i) {
        const auto it = loaded.themes.find(ToName(ar.ReadString()));
        if (it != loaded.themes.end()) it->second.isDefault = 1;
    }
    TakeNamesAndThemes(loaded);
}

void VN_LayerHandler::SerializeUsed(CArchive& ar) {
    VN_LayerSet& used = m_data->used;
    if (ar.IsStoring()) {
        // Lists whichever side is shorter, the used one on a tie, so at most half of the numbers
        // are written.
        const bool listUsed = used.GetCount() <= VN_LayerSet::kNumbers - used.GetCount();
        ar.WriteString(kUsedMagic);
        ar << (listUsed ? kListsUsed : kListsUnused);
        ar << (listUsed ? used.GetCount() : VN_LayerSet::kNumbers - used.GetCount());
        for (uint32_t w = 0; w < VN_LayerSet::kWords; ++w) {
            // Each round takes the lowest set bit and then clears it; bit 5 of word 2 is written
            // as index 2 * 64 + 5 = 133.
            for (uint64_t bits = listUsed ? used.GetWord(w) : ~used.GetWord(w); bits != 0; bits &= bits - 1)
                ar << static_cast<uint16_t>(w * 64 + static_cast<uint32_t>(std::countr_zero(bits)));
        }
        return;
    }

    ExpectMagic(ar, kUsedMagic);
    uint32_t mode = 0;
    uint32_t count = 0;
    ar >> mode >> count;
    VN_LayerSet loaded;
    // Starts from the opposite state, so that marking the listed indices completes the set.
    if (mode == kListsUsed) {
        loaded.ClearAll();
    } else {
        loaded.SetAll();
    }
    const bool mark = mode == kListsUsed;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        ar >> index;
        loaded.SetIndex(index, mark);
    }
    used = loaded;
    ResetCaches();
}
