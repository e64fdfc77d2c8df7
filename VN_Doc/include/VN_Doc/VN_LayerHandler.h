// VN_LayerHandler: the state of all 65536 level (or fcode) numbers: on and used sets, one name per
// number, named themes; the layer archives "ZEBLYR" and "ZEBLYR_USED" and the XML layer data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_LayerSet.h"

class CArchive;
namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

// The layer data one handler owns. A name belongs to at most one number and a number has at most one
// name: names (name -> number) and named (number -> name) always hold the same pairs. Maps are ordered
// byte-wise by name.
struct VN_LayerData {
    VN_LayerSet on;
    VN_LayerSet used;
    std::map<CZEB_String, int16_t> names;
    std::map<int16_t, CZEB_String> named;
    std::map<CZEB_String, VN_LayerTheme> themes;

    bool operator==(const VN_LayerData& other) const;
};

// Scopes of CountOn / CountOff / AllOn / NoneOff.
enum VN_LayerScope : int { VN_ScopeAll = 0, VN_ScopeUsed = 1, VN_ScopeNamed = 2, VN_ScopeNamedUsed = 3 };
// Mask bits of IsOnEx / IsOffEx / GetNthOn / GetNthOff: the number must be used, named, unnamed.
enum VN_LayerMask : uint32_t { VN_MaskUsed = 1, VN_MaskNamed = 2, VN_MaskUnnamed = 4 };

// Not thread-safe. The render thread's element filter may call the const bit tests (IsOn, IsUsed, ...)
// of a handler nobody changes meanwhile; GetNthOn/GetNthOff change the n-th caches and belong to the
// user-interface thread. Texts returned by GetName / GetThemeName stay valid until the next change of
// the names or themes.
class VN_LayerHandler {
  public:
    // Schema of the handler's serialised form.
    static constexpr uint32_t kSchema = 1;

    VN_LayerHandler();  // every number on and used, no names, no themes
    VN_LayerHandler(const VN_LayerHandler& other);
    VN_LayerHandler& operator=(const VN_LayerHandler& other);
    ~VN_LayerHandler();

    // Equal when the on sets, used sets, names and themes are.
    bool operator==(const VN_LayerHandler& other) const;
    bool operator!=(const VN_LayerHandler& other) const { return !(*this == other); }

    // Clears names and themes; with all = 1 turns every number on first. The used set stays.
    void Reset(int all);

    // ---- bit tests (render filter hot path) ----
    bool IsOn(int16_t number) const noexcept { return m_data->on.Test(number); }
    bool IsOff(int16_t number) const noexcept { return !IsOn(number); }
    bool IsUsed(int16_t number) const noexcept { return m_data->used.Test(number); }
    bool IsUnused(int16_t number) const noexcept { return !IsUsed(number); }
    bool IsOnEx(int16_t number, uint32_t mask) const { return IsOn(number) && PassesMask(number, mask); }
    bool IsOffEx(int16_t number, uint32_t mask) const { return !IsOn(number) && PassesMask(number, mask); }
    bool HasName(int16_t number) const { return m_data->named.count(number) != 0; }

    // ---- counts ----
    uint32_t CountOn(int scope) const;
    uint32_t CountOff(int scope) const;
    uint32_t CountUsed() const noexcept { return m_data->used.GetCount(); }
    uint32_t CountUnused() const noexcept { return VN_LayerSet::kNumbers - CountUsed(); }
    uint32_t CountNames() const noexcept { return static_cast<uint32_t>(m_data->names.size()); }
    uint32_t CountUnnamed() const noexcept { return VN_LayerSet::kNumbers - CountNames(); }
    bool AllOn(int scope) const { return CountOn(scope) == VN_LayerSet::kNumbers; }
    bool NoneOff(int scope) const { return CountOff(scope) == 0; }
    bool AllUsed() const noexcept { return CountUsed() == VN_LayerSet::kNumbers; }
    bool NoneUsed() const noexcept { return CountUsed() == 0; }

    // The n-th (1-based) number that passes IsOnEx / IsOffEx with the mask; false when there is none
    // (also for n = 0). Successive n reuse a cache, so rows 1, 2, 3, ... walk the range once.
    bool GetNthOn(uint32_t n, int16_t& number, uint32_t mask);
    bool GetNthOff(uint32_t n, int16_t& number, uint32_t mask);

    // ---- names ----
    const char* GetName(int16_t number) const;  // null when the number has no name
    // The number carrying the text; else the text read as a decimal integer within -32768..32767.
    bool GetNumberByName(const char* text, int16_t& number) const;
    bool IsNameUsed(const char* text) const;
    // A name already carried (by any number, this one too) changes nothing; returns 1 either way.
    int SetName(int16_t number, const char* text);
    // As SetName; a refused name sets refused to 1.
    void TrySetName(int16_t number, const char* text, int& refused);
    bool RemoveName(int16_t number);

    // ---- on and used sets ----
    void SetOn(int16_t number);
    void SetOff(int16_t number);
    void ToggleOn(int16_t number);
    void SetAllOn();
    void SetAllOff();
    void SetUsed(int16_t number);
    void SetUnused(int16_t number);
    void SetAllUsed();
    void SetAllUnused();
    void CopyUsed(const VN_LayerHandler& other);

    // ---- themes (a theme that does not exist: false, ThemeLacksLayer true, nothing changes) ----
    bool AddTheme(const char* name);
    bool RemoveTheme(const char* name);
    bool HasTheme(const char* name) const;
    uint32_t CountThemes() const noexcept { return static_cast<uint32_t>(m_data->themes.size()); }
    const char* GetThemeName(uint32_t n) const;  // 1-based, in name order; null past the end
    bool ThemeHasLayer(const char* name, int16_t number) const;
    bool ThemeLacksLayer(const char* name, int16_t number) const { return !ThemeHasLayer(name, number); }
    bool AddThemeLayer(const char* name, int16_t number);
    bool RemoveThemeLayer(const char* name, int16_t number);
    bool IsDefaultTheme(const char* name) const;
    bool SetDefaultTheme(const char* name, int32_t flag);
    // Modes: 0 on-and-used, 1 on AND members, 2 on OR members, 3 on XOR members; others keep the members.
    bool StoreTheme(const char* name, int mode);
    // Modes: 0 on := members, 1 on AND members, 2 on OR members, 3 on XOR members; others change nothing.
    bool ApplyTheme(const char* name, int mode);
    void ApplyDefaultThemes();

    // ---- archives ----
    // The full archive "ZEBLYR" (names, themes, default themes). Loading builds the result aside and takes
    // it only when the whole archive read; a bad magic throws CArchiveException(badIndex), a short archive
    // endOfFile, and either leaves the handler unchanged. The on and used sets are not in this archive.
    void Serialize(CArchive& ar);
    // The used-set archive "ZEBLYR_USED"; same failure rules.
    void SerializeUsed(CArchive& ar);

    // ---- XML layer data (root "layer_info"; texts are UTF-8 in the document, ANSI in the handler) ----
    // Appends "level_names"/"level_themes" (level) or "fcode_names"/"fcode_themes" under parent.
    bool ExportXml(pugi::xml_document& doc, pugi::xml_node parent, bool level) const;
    // Replaces the names and themes by the document's. False, with the handler unchanged, when the root is
    // not "layer_info" or an attribute is missing or malformed.
    bool ImportXml(const pugi::xml_document& doc, bool level);

    // Read access for serialisers and tests.
    const VN_LayerData& GetData() const noexcept { return *m_data; }

  private:
    bool PassesMask(int16_t number, uint32_t mask) const;
    void ResetCaches() noexcept;
    // Shared by GetNthOn/GetNthOff: on selects the set and cache.
    bool GetNth(bool on, uint32_t n, int16_t& number, uint32_t mask);
    VN_LayerTheme* FindTheme(const char* name);
    const VN_LayerTheme* FindTheme(const char* name) const;
    void TakeNamesAndThemes(VN_LayerData& from) noexcept;

    struct NthCache {
        uint32_t count = 0;
        int32_t number = -32769;  // none
        uint32_t mask = 0;
    };

    std::unique_ptr<VN_LayerData> m_data;
    NthCache m_onCache;
    NthCache m_offCache;
};

// Name and theme edits shared by the handler and by loaders that build a result aside.
namespace VN_LayerNames {
// Gives number the text unless some number carries it; returns false when refused.
bool SetName(VN_LayerData& data, int16_t number, const CZEB_String& text);
}  // namespace VN_LayerNames
