// VN_LayerHandler: on and used sets, names, themes and the n-th caches.
#include "VN_Doc/VN_LayerHandler.h"

#include <cctype>
#include <utility>

namespace {

// Keeps the on and used state of every 16-bit layer number, together with layer names and themes,
// in one data object owned by the handler. Names live in two maps, one by text and one by number,
// which have to change together. Themes are named sets of numbers that can be filled from the on
// set or combined into it. Lookups of the n-th on or off layer remember their last position, so a
// change to the on set, the used set or the names must be followed by ResetCaches.
constexpr int32_t kFirstNumber = -32768;
constexpr int32_t kLastNumber = 32767;
// One below the first number, so that a forward scan starting at the number after it covers the
// whole range.
constexpr int32_t kNoNumber = -32769;

// Popcount of the bits of a that are (also) set in b, or clear in b when inverted.
uint32_t CountBoth(const VN_LayerSet& a, bool aInverted, const VN_LayerSet& b) {
    uint32_t total = 0;
    for (uint32_t w = 0; w < VN_LayerSet::kWords; ++w) {
        // Only a is inverted. With a = 0011 and b = 0110 the plain count finds bit 1, the inverted
        // one bit 2.
        const uint64_t wa = aInverted ? ~a.GetWord(w) : a.GetWord(w);
        total += static_cast<uint32_t>(std::popcount(wa & b.GetWord(w)));
    }
    return total;
}

}  // namespace

// The map by number is left out because it mirrors names and would add nothing to the comparison.
bool VN_LayerData::operator==(const VN_LayerData& other) const {
    return on == other.on && used == other.used && names == other.names && themes == other.themes;
}

// Keeps names unique and gives a number at most one name. A text already in use is refused, even
// when this same number holds it. Renaming 5 from "A" to "B" frees "A", so 7 can take it
// afterwards.
bool VN_LayerNames::SetName(VN_LayerData& data, int16_t number, const CZEB_String& text) {
    if (data.names.count(text)) return false;
    const auto old = data.named.find(number);
    if (old != data.named.end()) {
        // The old text is the key into names, so this erase must come before the text is
        // overwritten.
        data.names.erase(old->second);
        old->second = text;
    } else {
        data.named.emplace(number, text);
    }
    data.names.emplace(text, number);
    return true;
}

// A new handler has every layer on and used, with no names or themes.
VN_LayerHandler::VN_LayerHandler() : m_data(std::make_unique<VN_LayerData>()) {
    m_data->on.SetAll();
    m_data->used.SetAll();
}

// Copies the whole data object, so the two handlers share nothing. The cached positions are not
// taken over.
VN_LayerHandler::VN_LayerHandler(const VN_LayerHandler& other)
    : m_data(std::make_unique<VN_LayerData>(*other.m_data)) {}

VN_LayerHandler& VN_LayerHandler::operator=(const VN_LayerHandler& other) {
    if (this != &other) {
        // The copy is complete before the old data is released, so a failed allocation leaves this
        // handler unchanged.
        auto copy = std::make_unique<VN_LayerData>(*other.m_data);
        m_data = std::move(copy);
    }
    ResetCaches();
    return *this;
}

VN_LayerHandler::~VN_LayerHandler() = default;

bool VN_LayerHandler::operator==(const VN_LayerHandler& other) const {
    return *m_data == *other.m_data;
}

// Forgets both cached positions along with their masks. Theme edits alone do not need this,
// because GetNth does not look at themes.
void VN_LayerHandler::ResetCaches() noexcept {
    m_onCache = NthCache{};
    m_offCache = NthCache{};
}

// Clears names and themes in any case, but turns the layers on only when all is exactly 1. The
// used set is kept.
void VN_LayerHandler::Reset(int all) {
    if (all == 1) m_data->on.SetAll();
    m_data->names.clear();
    m_data->named.clear();
    m_data->themes.clear();
    ResetCaches();
}

// Each mask bit adds a condition, so a mask of 0 lets every number pass, and asking for named and
// unnamed together lets none pass.
bool VN_LayerHandler::PassesMask(int16_t number, uint32_t mask) const {
    if ((mask & VN_MaskUsed) && !IsUsed(number)) return false;
    if (mask & (VN_MaskNamed | VN_MaskUnnamed)) {
        const bool named = HasName(number);
        if ((mask & VN_MaskNamed) && !named) return false;
        if ((mask & VN_MaskUnnamed) && named) return false;
    }
    return true;
}

// ---- counts ----

uint32_t VN_LayerHandler::CountOn(int scope) const {
    const VN_LayerData& d = *m_data;
    switch (scope) {
        case VN_ScopeAll:
            return d.on.GetCount();
        case VN_ScopeUsed:
            return CountBoth(d.on, false, d.used);
        case VN_ScopeNamed:
        case VN_ScopeNamedUsed: {
            uint32_t n = 0;
            // Walks just the named numbers, which avoids testing the whole number range.
            for (const auto& [number, name] : d.named)
                if (IsOn(number) && (scope == VN_ScopeNamed || IsUsed(number))) ++n;
            return n;
        }
        default:
            return 0;
    }
}

// The counterpart of CountOn: for a given scope the two results add up to the size of that scope.
// An unknown scope gives 0 in both.
uint32_t VN_LayerHandler::CountOff(int scope) const {
    const VN_LayerData& d = *m_data;
    switch (scope) {
        case VN_ScopeAll:
            return VN_LayerSet::kNumbers - d.on.GetCount();
        case VN_ScopeUsed:
            return CountBoth(d.on, true, d.used);
        case VN_ScopeNamed:
        case VN_ScopeNamedUsed: {
            uint32_t n = 0;
            for (const auto& [number, name] : d.named)
                if (!IsOn(number) && (scope == VN_ScopeNamed || IsUsed(number))) ++n;
            return n;
        }
        default:
            return 0;
    }
}

// ---- the n-th caches ----

bool VN_LayerHandler::GetNthOn(uint32_t n, int16_t& number, uint32_t mask) {
    return GetNth(true, n, number, mask);
}

bool VN_LayerHandler::GetNthOff(uint32_t n, int16_t& number, uint32_t mask) {
    return GetNth(false, n, number, mask);
}

// Finds the n-th matching layer in one of two orders. With VN_MaskNamed the order is that of the
// names map and nothing is cached; otherwise it is ascending by number and the search continues
// from the cached position. On false, number is left untouched.
bool VN_LayerHandler::GetNth(bool on, uint32_t n, int16_t& number, uint32_t mask) {
    // Positions are 1-based: the cache's starting state (0, none) is not an answer.
    if (n == 0) return false;
    const auto passes = [&](int16_t k) { return on ? IsOnEx(k, mask) : IsOffEx(k, mask); };

    if (mask & VN_MaskNamed) {
        // Numbers taken from the names map are named already, so that condition need not be tested
        // again.
        const uint32_t rest = mask & ~uint32_t{VN_MaskNamed};
        uint32_t seen = 0;
        for (const auto& [name, k] : m_data->names) {
            if (on ? IsOnEx(k, rest) : IsOffEx(k, rest)) {
                if (++seen == n) {
                    number = k;
                    return true;
                }
            }
        }
        return false;
    }

    NthCache& cache = on ? m_onCache : m_offCache;
    // A position counted under another mask says nothing about this one, so the count starts
    // afresh.
    if (mask != cache.mask) {
        ResetCaches();
        cache.mask = mask;
    }
    uint32_t c = cache.count;
    int32_t k = cache.number;
    if (n == c && k != kNoNumber) {
        number = static_cast<int16_t>(k);
        return true;
    }
    // Scans downward, counting back. With position 5 at number 100 and n = 3, the first match
    // below 100 is position 4 and the next is the answer.
    if (n < c) {
        for (int32_t j = k - 1; j >= kFirstNumber; --j) {
            if (passes(static_cast<int16_t>(j)) && --c == n) {
                k = j;
                break;
            }
        }
    } else {
        // The int32_t counter can step past 32767 and end the loop, which an int16_t could not.
        for (int32_t j = k + 1; j <= kLastNumber; ++j) {
            if (passes(static_cast<int16_t>(j)) && ++c == n) {
                k = j;
                break;
            }
        }
    }
    // The range ran out before position n. The cache keeps its former position, which is still
    // valid for the next call.
    if (c != n || k == cache.number) return false;
    cache.count = c;
    cache.number = k;
    number = static_cast<int16_t>(k);
    return true;
}

// ---- names ----

const char* VN_LayerHandler::GetName(int16_t number) const {
    // The text belongs to the handler's map, so the pointer must not be kept across a rename, a
    // removal or a load.
    const auto it = m_data->named.find(number);
    return it == m_data->named.end() ? nullptr : it->second.GetString();
}

bool VN_LayerHandler::GetNumberByName(const char* text, int16_t& number) const {
    if (!text) return false;
    // Names go before numbers: if layer 5 is named "12", the text "12" gives 5 and not 12.
    const auto it = m_data->names.find(CZEB_String(text));
    if (it != m_data->names.end()) {
        number = it->second;
        return true;
    }
    // "%ld": white space, an optional sign, then at least one digit; the rest is ignored.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 100000) break;  // far past the range: no need to read on
    }
    if (negative) value = -value;
    // "-32768" and "12abc" are accepted, the latter as 12, while "32768" is refused and number
    // stays as it was.
    if (value < kFirstNumber || value > kLastNumber) return false;
    number = static_cast<int16_t>(value);
    return true;
}

bool VN_LayerHandler::IsNameUsed(const char* text) const {
    return text && m_data->names.count(CZEB_String(text)) != 0;
}

// Returns 1 even when the name is refused; TrySetName is the variant that reports it.
int VN_LayerHandler::SetName(int16_t number, const char* text) {
    if (VN_LayerNames::SetName(*m_data, number, CZEB_String(text ? text : ""))) ResetCaches();
    return 1;
}

// Sets refused on a refusal but does not clear it, so a caller can set it to 0 once and pass it
// through a series of names.
void VN_LayerHandler::TrySetName(int16_t number, const char* text, int& refused) {
    if (VN_LayerNames::SetName(*m_data, number, CZEB_String(text ? text : ""))) {
        ResetCaches();
    } else {
        refused = 1;
    }
}

bool VN_LayerHandler::RemoveName(int16_t number) {
    const auto it = m_data->named.find(number);
    if (it == m_data->named.end()) return false;
    // The text has to be used as a key before the entry that holds it is erased.
    m_data->names.erase(it->second);
    m_data->named.erase(it);
    ResetCaches();
    return true;
}

// ---- on and used sets ----

void VN_LayerHandler::SetOn(int16_t number) {
    // Switching one layer shifts the position of every match after it, so cached positions cannot
    // survive.
    m_data->on.Set(number, true);
    ResetCaches();
}

void VN_LayerHandler::SetOff(int16_t number) {
    m_data->on.Set(number, false);
    ResetCaches();
}

void VN_LayerHandler::ToggleOn(int16_t number) {
    m_data->on.Flip(number);
    ResetCaches();
}

void VN_LayerHandler::SetAllOn() {
    m_data->on.SetAll();
    ResetCaches();
}

void VN_LayerHandler::SetAllOff() {
    m_data->on.ClearAll();
    ResetCaches();
}

// The caches depend on this set too, because a mask with VN_MaskUsed filters by it.
void VN_LayerHandler::SetUsed(int16_t number) {
    m_data->used.Set(number, true);
    ResetCaches();
}

void VN_LayerHandler::SetUnused(int16_t number) {
    m_data->used.Set(number, false);
    ResetCaches();
}

void VN_LayerHandler::SetAllUsed() {
    m_data->used.SetAll();
    ResetCaches();
}

void VN_LayerHandler::SetAllUnused() {
    m_data->used.ClearAll();
    ResetCaches();
}

// Takes over the used set alone; on state, names and themes stay as they are.
void VN_LayerHandler::CopyUsed(const VN_LayerHandler& other) {
    m_data->used = other.m_data->used;
    ResetCaches();
}

// ---- themes ----

VN_LayerTheme* VN_LayerHandler::FindTheme(const char* name) {
    if (!name) return nullptr;
    const auto it = m_data->themes.find(CZEB_String(name));
    return it == m_data->themes.end() ? nullptr : &it->second;
}

const VN_LayerTheme* VN_LayerHandler::FindTheme(const char* name) const {
    if (!name) return nullptr;
    const auto it = m_data->themes.find(CZEB_String(name));
    return it == m_data->themes.end() ? nullptr : &it->second;
}

// An existing theme keeps its members and default flag, and the result is then false.
bool VN_LayerHandler::AddTheme(const char* name) {
    if (!name) return false;
    return m_data->themes.try_emplace(CZEB_String(name)).second;
}

bool VN_LayerHandler::RemoveTheme(const char* name) {
    return name && m_data->themes.erase(CZEB_String(name)) != 0;
}

bool VN_LayerHandler::HasTheme(const char* name) const {
    return FindTheme(name) != nullptr;
}

// Positions start at 1 and follow the order of the themes map, so adding or removing a theme can
// shift them.
const char* VN_LayerHandler::GetThemeName(uint32_t n) const {
    if (n == 0 || n > m_data->themes.size()) return nullptr;
    auto it = m_data->themes.begin();
    std::advance(it, n - 1);
    return it->first.GetString();
}

bool VN_LayerHandler::ThemeHasLayer(const char* name, int16_t number) const {
    const VN_LayerTheme* theme = FindTheme(name);
    return theme && theme->members.count(number) != 0;
}

// The result tells whether the theme exists, not whether the layer was new to it.
bool VN_LayerHandler::AddThemeLayer(const char* name, int16_t number) {
    VN_LayerTheme* theme = FindTheme(name);
    if (!theme) return false;
    theme->members.insert(number);
    return true;
}

bool VN_LayerHandler::RemoveThemeLayer(const char* name, int16_t number) {
    VN_LayerTheme* theme = FindTheme(name);
    if (!theme) return false;
    theme->members.erase(number);
    return true;
}

bool VN_LayerHandler::IsDefaultTheme(const char* name) const {
    const VN_LayerTheme* theme = FindTheme(name);
    return theme && theme->isDefault != 0;
}

bool VN_LayerHandler::SetDefaultTheme(const char* name, int32_t flag) {
    VN_LayerTheme* theme = FindTheme(name);
    if (!theme) return false;
    // Any non-zero flag is stored as 1.
    theme->isDefault = flag ? 1 : 0;
    return true;
}

// Rebuilds the members from the on set: mode 0 takes layers both on and used, 1 those on and
// already members, 2 those on or members, 3 those that are exactly one of the two. Other modes
// change nothing, yet return true for a known theme.
bool VN_LayerHandler::StoreTheme(const char* name, int mode) {
    VN_LayerTheme* theme = FindTheme(name);
    if (!theme) return false;
    if (mode < 0 || mode > 3) return true;
    // Collected separately because the loop still reads the old members.
    std::set<int16_t> members;
    for (int32_t k = kFirstNumber; k <= kLastNumber; ++k) {
        const auto number = static_cast<int16_t>(k);
        const bool on = IsOn(number);
        const bool member = theme->members.count(number) != 0;
        bool keep = false;
        switch (mode) {
            case 0:
                keep = on && IsUsed(number);
                break;
            case 1:
                keep = on && member;
                break;
            case 2:
                keep = on || member;
                break;
            default:
                keep = on != member;
                break;
        }
        // Numbers arrive in ascending order, so the end is the right hint and spares a search per
        // insert.
        if (keep) members.insert(members.end(), number);
    }
    theme->members = std::move(members);
    return true;
}

// Combines the theme into the on set: mode 0 replaces it, 1 keeps only layers that are members, 2
// adds the members, 3 toggles them. The used set plays no part.
bool VN_LayerHandler::ApplyTheme(const char* name, int mode) {
    const VN_LayerTheme* theme = FindTheme(name);
    if (!theme) return false;
    VN_LayerSet& on = m_data->on;
    switch (mode) {
        case 0:
            on.ClearAll();
            for (int16_t k : theme->members)
                on.Set(k, true);
            break;
        case 1: {
            // Gathered in a second set, since clearing the on set first would lose the bits still
            // to be tested.
            VN_LayerSet kept;
            for (int16_t k : theme->members)
                if (on.Test(k)) kept.Set(k, true);
            on = kept;
            break;
        }
        case 2:
            for (int16_t k : theme->members)
                on.Set(k, true);
            break;
        case 3:
            // Applying the same theme twice in this mode restores the former state.
            for (int16_t k : theme->members)
                on.Flip(k);
            break;
        default:
            return true;
    }
    ResetCaches();
    return true;
}

void VN_LayerHandler::ApplyDefaultThemes() {
    bool cleared = false;
    for (const auto& [name, theme] : m_data->themes) {
        if (!theme.isDefault) continue;
        // The on set is cleared once, at the first default theme, so several default themes add
        // up. Without any, the on state stays untouched.
        if (!cleared) {
            m_data->on.ClearAll();
            cleared = true;
        }
        for (int16_t k : theme.members)
            m_data->on.Set(k, true);
    }
    if (cleared) ResetCaches();
}

// Swaps both name maps together so that they stay in step. The former contents end up in from and
// go away with it; the on and used sets are not touched.
void VN_LayerHandler::TakeNamesAndThemes(VN_LayerData& from) noexcept {
    m_data->names.swap(from.names);
    m_data->named.swap(from.named);
    m_data->themes.swap(from.themes);
    ResetCaches();
}
