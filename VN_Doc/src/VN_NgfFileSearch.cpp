// The text and number search over the fields of a non-graphic record file, and its text match.
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_NgfFileBlocks.h"
#include "VN_OemCase.h"
#include "VN_TextScan.h"
#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"
#include "kernel/NumberText.h"

namespace L = VN_NgfLayout;
using VN_GrFormat::LoadF64;
using VN_GrFormat::LoadI16;
using VN_GrFormat::LoadI32;
using VN_GrFormat::LoadU32;

namespace {

bool IsSpace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The search text as a number: only a text of digits with at most one point and at least one digit
// converts fully.
bool ParseNumber(std::string_view text, double& value) {
    bool digit = false;
    int points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    if (!digit || points > 1) return false;
    value = kernel::atof(std::string(text).c_str());
    return true;
}

// The first occurrence of needle in haystack at or after from, or npos. Field texts are short, where a
// scan for the first byte beats memmem's set-up; long ones (string-list items) go to memmem.
std::size_t Find(std::span<const std::uint8_t> haystack, std::string_view needle, std::size_t from) {
    const std::uint8_t* const start = haystack.data();
    const std::size_t n = haystack.size();
    if (from + needle.size() > n) return std::string_view::npos;
    if (n - from > 256) {
        const void* hit = ::memmem(start + from, n - from, needle.data(), needle.size());
        return hit == nullptr ? std::string_view::npos
                              : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - start);
    }
    const std::size_t last = n - needle.size();  // the last position an occurrence can start at
    while (from <= last) {
        const void* first = std::memchr(start + from, needle[0], last - from + 1);
        if (first == nullptr) return std::string_view::npos;
        const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(first) - start);
        if (std::memcmp(start + at + 1, needle.data() + 1, needle.size() - 1) == 0) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Occurrences of needle in haystack (both already folded when the case does not matter).
bool Occurs(std::span<const std::uint8_t> haystack, std::string_view needle, bool wholeWord, bool matchCase) {
    if (needle.empty()) return false;
    const std::uint8_t* const start = haystack.data();
    const std::size_t n = haystack.size();
    const auto next = [&](std::size_t from) {
        return matchCase ? Find(haystack, needle, from) : VN_OemCase::FindFolded(start, n, needle, from);
    };
    for (std::size_t at = next(0); at != std::string_view::npos; at = next(at + 1)) {
        if (!wholeWord) return true;
        const std::size_t end = at + needle.size();
        if ((at == 0 || IsSpace(start[at - 1])) && (end == n || IsSpace(start[end]))) return true;
    }
    return false;
}

// A stored text up to its first NUL: a fixed-length field is never read past its own bytes.
std::span<const std::uint8_t> UpToNul(std::span<const std::uint8_t> bytes) {
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    return nul == nullptr
               ? bytes
               : bytes.first(static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - bytes.data()));
}

// The record after the record at `at`, whose block is `block`, as NextRecord steps from a record: over
// the blocks between (list and link blocks), each where the last ends; `block` becomes the next
// record's. False where NextRecord fails.
bool NextAfterRecord(std::span<const std::uint8_t> file, std::uint32_t& at, VN_NgfBlocks::Block& block) {
    std::uint64_t next = at;
    for (;;) {
        const std::uint64_t extent = VN_NgfBlocks::Extent(block);
        if (extent == 0) return false;
        next += extent;
        if (next >= file.size()) return false;
        if (!VN_NgfBlocks::ReadBlock(file, next, block) || block.offset != next) return false;
        if (block.kind == L::kKindRecord) break;
    }
    at = static_cast<std::uint32_t>(next);
    return true;
}

}  // namespace

// One search: the prepared text and number, the fields of each record type it met, a fold buffer.
class VN_NgfFile::TextSearch {
  public:
    TextSearch(const char* text, VN_SearchFlags flags)
        : m_flags(flags),
          m_text(Prepared(text, flags)),
          m_scan(m_text, VN_Has(flags, VN_SearchFlags::MatchCase)) {
        m_flag = kernel::AnsiToOem(text);
        std::string search = text;
        if (!VN_Has(flags, VN_SearchFlags::MatchCase)) kernel::AnsiMakeUpper(search);
        m_isNumber = ParseNumber(search, m_number);
    }

    bool Empty() const { return m_text.empty(); }

    // The fields of a record type, and whether one is a string list (whose items lie elsewhere).
    struct Slot {
        std::uint8_t type;
        std::uint32_t room;
    };
    struct Plan {
        std::vector<Slot> slots;
        bool hasLists = false;
    };

    // Whether any record of the file may match: a text that is no number and no flag letter matches
    // only a text or a string-list item, both bytes of the file as they stand.
    bool MayMatchAnywhere(std::span<const std::uint8_t> file, const CZEB_EventBase& stop) const {
        return !OnlyTexts() || m_scan.MayOccur(file, stop);
    }

    // Whether the record whose fields are file[start, start + length) may match, asked of records in
    // file order: only when the text occurs in its fields or in the items of one of its string lists.
    // The next occurrence in the file is kept, so the file is searched once over all records.
    bool MayMatchForward(std::span<const std::uint8_t> file, std::uint32_t start, std::uint32_t length,
                         const Plan& plan) {
        if (!OnlyTexts()) return true;
        if (m_nextOccurrence < start) {
            const std::size_t at = m_scan.Find(file.data(), file.size(), start);
            m_nextOccurrence = at == std::string_view::npos ? UINT64_MAX : at;
        }
        if (m_nextOccurrence < std::uint64_t{start} + length) return true;
        return plan.hasLists && ListsMayMatch(file, file.subspan(start, length), plan);
    }

    // The fields of the record type, or null when the format lacks it.
    const Plan* PlanOf(const VN_DbFormat& format, std::uint32_t recordType) {
        // A few record types alternate through a file: the last plan of each is kept at hand, so a
        // record costs no look-up in the format or the map.
        Recent& recent = m_recent[recordType % m_recent.size()];
        if (!recent.known || recent.type != recordType)
            recent = {recordType, true, FindPlan(format, recordType)};
        return recent.plan;
    }

    const Plan* FindPlan(const VN_DbFormat& format, std::uint32_t recordType) {
        if (recordType > 0xFFFF || !format.HasTable(static_cast<std::uint16_t>(recordType))) return nullptr;
        auto found = m_plans.find(recordType);
        if (found == m_plans.end()) {
            const VN_DbTable& table = format.GetTable(static_cast<std::uint16_t>(recordType));
            Plan plan;
            for (std::uint32_t n = 1; n <= table.GetFieldCount(); ++n) {
                const VN_FieldDef& def = table.GetField(n);
                plan.slots.push_back({def.GetType(), def.RecordRoom()});
                plan.hasLists |= def.GetType() == static_cast<std::uint8_t>(VN_FieldKind::StringList);
            }
            found = m_plans.emplace(recordType, std::move(plan)).first;
        }
        return &found->second;
    }

    bool Matches(std::span<const std::uint8_t> file, std::span<const std::uint8_t> area, const Plan& plan) {
        std::uint64_t at = 0;
        for (const Slot& slot : plan.slots) {
            const std::uint64_t here = at;
            at += slot.room;
            if (here + slot.room > area.size()) continue;
            if (MatchesField(file, slot.type, area.subspan(static_cast<std::size_t>(here), slot.room)))
                return true;
        }
        return false;
    }

  private:
    // Whether an item of one of the record's string lists may hold the text (the slots read as Matches
    // reads them).
    bool ListsMayMatch(std::span<const std::uint8_t> file, std::span<const std::uint8_t> area,
                       const Plan& plan) const {
        std::uint64_t at = 0;
        for (const Slot& slot : plan.slots) {
            const std::uint64_t here = at;
            at += slot.room;
            if (slot.type != static_cast<std::uint8_t>(VN_FieldKind::StringList) ||
                here + slot.room > area.size())
                continue;
            if (slot.room < 4) return true;  // not a whole list offset: left to the full match
            const std::uint32_t listOffset = LoadU32(area.data() + here);
            std::uint32_t count = 0;
            std::span<const std::uint8_t> items;
            if (listOffset == 0 || !VN_NgfBlocks::List(file, listOffset, count, items)) continue;
            if (m_scan.Find(items.data(), items.size(), 0) != std::string_view::npos) return true;
        }
        return false;
    }

    static std::string Prepared(const char* text, VN_SearchFlags flags) {
        std::string search = text;
        if (!VN_Has(flags, VN_SearchFlags::MatchCase)) kernel::AnsiMakeUpper(search);
        return kernel::AnsiToOem(search);
    }

    bool OnlyTexts() const { return !m_isNumber && m_flag.size() != 1; }

    bool MatchesText(std::span<const std::uint8_t> stored) const {
        return Occurs(UpToNul(stored), m_text, VN_Has(m_flags, VN_SearchFlags::WholeWord),
                      VN_Has(m_flags, VN_SearchFlags::MatchCase));
    }

    bool EqualsLong(std::int32_t value) const {
        return m_isNumber && m_number <= INT32_MAX &&
               value == static_cast<std::int32_t>(std::trunc(m_number));
    }

    bool MatchesField(std::span<const std::uint8_t> file, std::uint8_t type,
                      std::span<const std::uint8_t> bytes) {
        const std::uint8_t* p = bytes.data();
        switch (static_cast<VN_FieldKind>(type)) {
            case VN_FieldKind::String:
                return MatchesText(bytes);
            case VN_FieldKind::Long:
                return EqualsLong(LoadI32(p));
            case VN_FieldKind::Double:
                return m_isNumber && LoadF64(p) == m_number;
            case VN_FieldKind::Short:
                return m_isNumber && m_number <= INT16_MAX &&
                       LoadI16(p) == static_cast<std::int16_t>(std::trunc(m_number));
            case VN_FieldKind::Float:
                return m_isNumber && m_number <= FLT_MAX &&
                       std::bit_cast<float>(LoadU32(p)) == static_cast<float>(m_number);
            case VN_FieldKind::Flag:
                return m_flag.size() == 1 && !bytes.empty() &&
                       bytes[0] == static_cast<std::uint8_t>(m_flag[0]);
            case VN_FieldKind::StringList:
            case VN_FieldKind::LongList:
                break;
            default:
                return false;  // point lists and unknown types are not searched
        }
        const std::uint32_t listOffset = LoadU32(p);
        std::uint32_t count = 0;
        std::span<const std::uint8_t> items;
        if (listOffset == 0 || !VN_NgfBlocks::List(file, listOffset, count, items)) return false;
        if (type == static_cast<std::uint8_t>(VN_FieldKind::LongList)) {
            if (!m_isNumber) return false;
            const std::size_t n = std::min<std::size_t>(count, items.size() / 4);
            for (std::size_t i = 0; i < n; ++i)
                if (EqualsLong(LoadI32(items.data() + 4 * i))) return true;
            return false;
        }
        VN_NgfBlocks::TextItems walk(items, count);
        for (std::span<const std::uint8_t> text; walk.Next(text);)
            if (MatchesText(text)) return true;
        return false;
    }

    const VN_SearchFlags m_flags;
    const std::string m_text;  // OEM, upper-cased without match case
    const VN_TextScan::Scanner m_scan;
    std::uint64_t m_nextOccurrence = 0;  // of m_text at or after the last record asked, UINT64_MAX: none
    std::string m_flag;                  // OEM, as typed: the Y/N comparison
    bool m_isNumber = false;
    double m_number = 0.0;
    std::unordered_map<std::uint32_t, Plan> m_plans;  // its nodes never move
    struct Recent {
        std::uint32_t type = 0;
        bool known = false;
        const Plan* plan = nullptr;
    };
    std::array<Recent, 16> m_recent{};
};

vn_ret VN_NgfFile::Search(CScanProgress& progress, const VN_DbFormat* format, std::uint32_t& position,
                          const char* text, VN_SearchFlags flags, const CZEB_EventBase* cancel) {
    if (!m_loaded || m_bytes.empty()) return vn_ret::NotOpen;
    if (format == nullptr || text == nullptr) return vn_ret::Refused;
    if (cancel == nullptr) {
        m_cancelSearch.Reset();
        cancel = &m_cancelSearch;
    }
    const bool forward = VN_Has(flags, VN_SearchFlags::Forward);
    if (!forward && !VN_Has(flags, VN_SearchFlags::Backward)) return vn_ret::Failed;
    TextSearch search(text, flags);
    if (search.Empty()) return vn_ret::Failed;
    // A text that is nowhere in the file is in no record, whatever its type: the records are not
    // walked and the record filter, whose answer could change nothing, is not asked. The progress
    // stands at the end of the file, as after a walk.
    if (!search.MayMatchAnywhere(m_bytes, *cancel)) {
        progress.SetPhaseFraction(1.0);
        return cancel->IsSet() ? vn_ret::Stopped : vn_ret::Failed;
    }

    const double size = static_cast<double>(m_bytes.size());
    std::uint32_t at = position;
    bool onRecord = false;  // `at` is a record NextRecord found, `record` its block
    VN_NgfBlocks::Block record;
    for (;;) {
        if (cancel->IsSet()) return vn_ret::Stopped;
        std::uint32_t type = 0;
        if (forward) {
            if (at > m_bytes.size()) break;
            // From a record found here the next is found without looking for the record again.
            if (onRecord) {
                if (!NextAfterRecord(m_bytes, at, record)) break;
            } else if (NextRecord(at, &type) != vn_ret::Success ||
                       !VN_NgfBlocks::ReadBlock(m_bytes, at, record)) {
                break;
            }
            onRecord = true;
            type = record.recordType;
            progress.SetPhaseFraction(at / size);
        } else {
            if (at == 0 || PreviousRecord(at, &type) != vn_ret::Success) break;
            progress.SetPhaseFraction(1.0 - at / size);
        }
        if (!progress.FilterRecord(type)) continue;
        const TextSearch::Plan* plan = search.PlanOf(*format, type);
        if (plan == nullptr) continue;
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        if (!FieldArea(at, start, length)) continue;
        if (forward && !search.MayMatchForward(m_bytes, start, length, *plan)) continue;
        if (search.Matches(m_bytes, m_bytes.subspan(start, length), *plan)) {
            position = at;
            return vn_ret::FoundInRecords;
        }
    }
    return vn_ret::Failed;
}

int VN_NgfFile::MatchText(const char* searchText, const char* fieldText, VN_SearchFlags flags) {
    if (searchText == nullptr || fieldText == nullptr) return 0;
    std::span<const std::uint8_t> field(reinterpret_cast<const std::uint8_t*>(fieldText),
                                        std::strlen(fieldText));
    return Occurs(field, searchText, VN_Has(flags, VN_SearchFlags::WholeWord),
                  VN_Has(flags, VN_SearchFlags::MatchCase))
               ? 1
               : 0;
}
