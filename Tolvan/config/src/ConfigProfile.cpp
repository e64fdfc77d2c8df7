// CConfiguration's storage in the profile: one section per configuration, read by name or by database
// format id, written key by key in the stored order.
#include <algorithm>
#include <string>
#include <vector>

#include "config/CConfiguration.h"
#include "config/ConfigSupportData.h"
#include "kernel/NumberText.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"

namespace {

constexpr uint32_t kApplicationNameId = 128;
constexpr const char* kNamesKey = "Configuration Names";
constexpr const char* kProbeKey = "check_ini_write";
// The blink page offers 100 to 1000 ms; a hand-edited profile may hold anything.
constexpr int32_t kMinBlinkRate = 100;
constexpr int32_t kMaxBlinkRate = 1000;

// The section for keys that belong to no single configuration: the write probe and the list of
// configuration names. The fallback keeps the section name from being empty when the string
// resource is.
std::string ApplicationSection() {
    std::string name = kernel::LoadResString(kApplicationNameId);
    return name.empty() ? std::string("Tolvan") : name;
}

// An integer key of the section, read with the member's value as default and written from it.
struct IntKey {
    const char* key;
    // A pointer to member, applied with this->*, lets one table drive both ReadProfile and
    // WriteProfile; a new integer setting needs only its row here to be stored and restored.
    int32_t CConfigurationFields::*member;
};

// The integer keys of the section, in stored order. ColorSet and ConnectsDownstream are read apart.
const IntKey kIntKeys[] = {
    {"RenderHidebit", &CConfigurationFields::RenderHidebit},
    {"RenderIntelligence", &CConfigurationFields::RenderIntelligence},
    {"RenderPureGraphic", &CConfigurationFields::RenderPureGraphic},
    {"RenderLines", &CConfigurationFields::RenderLines},
    {"RenderMarkers", &CConfigurationFields::RenderMarkers},
    {"RenderSymbols", &CConfigurationFields::RenderSymbols},
    {"RenderText", &CConfigurationFields::RenderText},
    {"RenderVisibit", &CConfigurationFields::RenderVisibit},
    {"ApplyDataEdit", &CConfigurationFields::ApplyDataEdit},
    {"RenderStyle", &CConfigurationFields::RenderStyle},
    {"RenderWidelines", &CConfigurationFields::RenderWidelines},
    {"RenderDeleted", &CConfigurationFields::RenderDeleted},
    {"SaveIndex", &CConfigurationFields::SaveIndex},
    {"SavePolygon", &CConfigurationFields::SavePolygon},
    {"SaveZoom", &CConfigurationFields::SaveZoom},
    {"LevelSelect", &CConfigurationFields::LevelSelect},
    {"FcodeSelect", &CConfigurationFields::FcodeSelect},
    {"LevelNames", &CConfigurationFields::LevelNames},
    {"FcodeNames", &CConfigurationFields::FcodeNames},
    {"ColorSet", &CConfigurationFields::ColorSet},
    {"ColorSelect", &CConfigurationFields::ColorSelect},
    {"AttrColor", &CConfigurationFields::AttrColor},
    {"AttrFcode", &CConfigurationFields::AttrFcode},
    {"AttrFont", &CConfigurationFields::AttrFont},
    {"AttrLevel", &CConfigurationFields::AttrLevel},
    {"AttrStyle", &CConfigurationFields::AttrStyle},
    {"AttrSymbol", &CConfigurationFields::AttrSymbol},
    {"AttrSymbolSize", &CConfigurationFields::AttrSymbolSize},
    {"AttrTextHeight", &CConfigurationFields::AttrTextHeight},
    {"AttrTextWidth", &CConfigurationFields::AttrTextWidth},
    {"AttrTextWeightt", &CConfigurationFields::AttrTextWeightt},
    {"BlinkColor1", &CConfigurationFields::BlinkColor1},
    {"BlinkColor2", &CConfigurationFields::BlinkColor2},
    {"BlinkRate", &CConfigurationFields::BlinkRate},
    {"ConnectsUpstream", &CConfigurationFields::ConnectsUpstream},
    {"ConnectsDownStream", &CConfigurationFields::ConnectsDownstream},
    {"ConnectsColorSelect", &CConfigurationFields::ConnectsColorSelect},
    {"ConnectsColorUp", &CConfigurationFields::ConnectsColorUp},
    {"ConnectsColorDown", &CConfigurationFields::ConnectsColorDown},
    {"ConnectsDepthDown", &CConfigurationFields::ConnectsDepthDown},
    {"ConnectsDepthUp", &CConfigurationFields::ConnectsDepthUp},
    {"MonitorHeight", &CConfigurationFields::MonitorHeight},
    {"MonitorWidth", &CConfigurationFields::MonitorWidth},
    {"MonitorSize", &CConfigurationFields::MonitorSize},
    {"SelectPureGraphic", &CConfigurationFields::SelectPureGraphic},
    {"SelectIntelligence", &CConfigurationFields::SelectIntelligence},
    {"SelectRadius", &CConfigurationFields::SelectRadius},
    {"Unit", &CConfigurationFields::Unit},
};

// The string keys after "DatabaseFormatFile", in stored order.
struct StringKey {
    const char* key;
    CZEB_String CConfigurationFields::*member;
};
// DatabaseFormatFile stays out of this table because ReadProfile needs it earlier, before
// LoadDbFormat runs.
const StringKey kStringKeys[] = {
    {"DefaultDocDir", &CConfigurationFields::DefaultDocDir},
    {"FontFile", &CConfigurationFields::FontFile},
    {"LayerNamesFile", &CConfigurationFields::LayerNamesFile},
    {"LineStyleFile", &CConfigurationFields::LineStyleFile},
    {"QuickSymbolFile", &CConfigurationFields::QuickSymbolFile},
    {"RedlineDocDir", &CConfigurationFields::RedlineDocDir},
    {"QueryDocDir", &CConfigurationFields::QueryDocDir},
    {"SymbolFile", &CConfigurationFields::SymbolFile},
    {"ValidationTableFile", &CConfigurationFields::ValidationTableFile},
};

// Callers pass the member's present value as fallback, so a missing key leaves the setting as it
// was.
CZEB_String ReadText(const kernel::Profile& profile, const std::string& section, const char* key,
                     const CZEB_String& fallback) {
    return profile.GetProfileString(section, key, fallback.GetString()).c_str();
}

// A fixed-size list: entry i to slot i; slots without an entry keep their value.
template <typename T, size_t N, typename Convert>
void ReadSlots(const kernel::Profile& profile, const std::string& section, const char* key,
               std::array<T, N>& slots, Convert convert) {
    std::vector<std::string> entries;
    kernel::GetProfileList(profile, section, key, &entries);
    // Both bounds matter: with 8 slots, 3 entries set slots 0 to 2 and leave the other five alone,
    // and a tenth entry is ignored.
    for (size_t i = 0; i < entries.size() && i < N; ++i)
        slots[i] = convert(entries[i]);
}

void ReadStringList(const kernel::Profile& profile, const std::string& section, const char* key,
                    std::vector<CZEB_String>& list) {
    std::vector<std::string> entries;
    kernel::GetProfileList(profile, section, key, &entries);
    // Unlike ReadSlots, the old content goes first, so a section without entries leaves an empty
    // list and nothing carries over from the configuration held before.
    list.clear();
    for (const std::string& entry : entries)
        list.emplace_back(entry.c_str());
}

// Writes all N slots, default or not, because ReadSlots finds a slot by its position in the list.
template <typename T, size_t N, typename Convert>
bool WriteSlots(kernel::Profile& profile, const std::string& section, const char* key,
                const std::array<T, N>& slots, Convert convert) {
    std::vector<std::string> entries;
    for (const T& slot : slots)
        entries.push_back(convert(slot));
    return kernel::WriteProfileList(profile, section, key, entries);
}

bool WriteStringList(kernel::Profile& profile, const std::string& section, const char* key,
                     const std::vector<CZEB_String>& list) {
    std::vector<std::string> entries;
    for (const CZEB_String& entry : list)
        entries.emplace_back(entry.GetString());
    return kernel::WriteProfileList(profile, section, key, entries);
}

// Text without a number gives 0, so an unreadable entry sets its slot to 0 and does not keep the
// former value.
int32_t ListNumber(const std::string& entry) {
    return kernel::atol(entry.c_str());
}

std::string NumberText(int32_t value) {
    return kernel::_ltoa(value, 10);
}

}  // namespace

bool CConfiguration::ReadProfile(const char* name, int unused) {
    return ReadProfile(*kernel::ApplicationProfile(), name, unused);
}

bool CConfiguration::ReadProfileByDBFID(uint32_t id) {
    return ReadProfileByDBFID(*kernel::ApplicationProfile(), id);
}

bool CConfiguration::WriteProfile() {
    return WriteProfile(*kernel::ApplicationProfile());
}

// Reads over whatever the object holds: most missing keys keep the member's present value, so the
// result can depend on the configuration loaded before. A false return comes before any member is
// changed. A format or layer file that fails to load does not make the result false.
bool CConfiguration::ReadProfile(kernel::Profile& profile, const char* name, int /*unused*/) {
    const std::string application = ApplicationSection();
    // The probe writes back the value it has just read, so it changes no setting. It runs when the
    // key is 1 or missing; any other stored number skips it. A failed write only shows the
    // message, and reading goes on.
    if (profile.GetProfileInt(application, kProbeKey, 1) == 1 && !profile.WriteInt(application, kProbeKey, 1))
        ShowConfigMessage(CConfigMessage::ProfileReadOnly);

    // The null test must come first, as name is used as a section name right after it. A section
    // counts as present when its ConfigurationName is not empty; that text is not compared with
    // name.
    if (name == nullptr || profile.GetProfileString(name, "ConfigurationName").empty()) return false;
    const std::string section = name;
    ConfigurationName = name;

    // The path has to be read before LoadDbFormat, which compares it with the format already
    // loaded. DBFID then comes from the loaded format, not from the section's DBFID key, and stays
    // unchanged when the format is the same or its load fails.
    DatabaseFormatFile = ReadText(profile, section, "DatabaseFormatFile", DatabaseFormatFile);
    LoadDbFormat();

    ReadSlots(profile, section, "Visibility Lock", VisibilityLock, ListNumber);
    ReadSlots(profile, section, "Visibility Range", VisibilityRange, ListNumber);
    const auto text = [](const std::string& entry) { return CZEB_String(entry.c_str()); };
    ReadSlots(profile, section, "Color Name", ColorName, text);
    ReadSlots(profile, section, "Color Value", ColorValue,
              [](const std::string& entry) { return static_cast<COLORREF>(ListNumber(entry)); });
    ReadSlots(profile, section, "Visibility Name", VisibilityName, text);

    ReadStringList(profile, section, "SelRecords", SelRecords);
    ReadStringList(profile, section, "SelLevelDefs", SelLevelDefs);
    ReadStringList(profile, section, "SelFcodeDefs", SelFcodeDefs);

    ColorSet = 0;  // read with 0 as default, whatever the member held
    // The ConnectsDownStream row fills ConnectsDownstream first, and that value is the default for
    // the separate read after the loop. So the second spelling wins when both are stored, and the
    // first still counts when it stands alone.
    for (const IntKey& key : kIntKeys)
        this->*key.member = profile.GetProfileInt(section, key.key, this->*key.member);
    // The reader's spelling, should a store tell the two apart.
    ConnectsDownstream = profile.GetProfileInt(section, "ConnectsDownstream", ConnectsDownstream);
    // Stored colour indices pick palette entries and the blink rate arms a timer: keep both usable.
    for (int32_t* index :
         {&BlinkColor1, &BlinkColor2, &ConnectsColorUp, &ConnectsColorDown, &ConnectsColorSelect})
        *index = ClampColorIndex(*index);
    // Must follow the loop, which stores the raw number: 20 becomes 100 and 5000 becomes 1000.
    BlinkRate = std::clamp(BlinkRate, kMinBlinkRate, kMaxBlinkRate);

    FontFile = "";  // read with "" as default, whatever the member held
    for (const StringKey& key : kStringKeys)
        this->*key.member = ReadText(profile, section, key.key, this->*key.member);

    // LoadLayerFile opens LayerNamesFile, so it has to wait for the string keys above. It resets
    // both layer sets before it looks for the file, and may empty LayerNamesFile when the content
    // is invalid.
    BuildPalette();
    LoadLayerFile();

    // These three fall back to fixed numbers, not to the member: without the key, a PolyBufferSize
    // of 8000 from an earlier configuration becomes 5000.
    PolyBufferSize = profile.GetProfileInt(section, "PolyBufferSize", 5000);
    MaxQudMemory = profile.GetProfileInt(section, "MaxQudMemory", 0);
    QudTimeout = profile.GetProfileInt(section, "QudTimeout", 0);
    return true;
}

// Searches only the sections listed under the names key, and the first match wins. A section
// without a DBFID counts as 0, so id 0 finds the first such name.
bool CConfiguration::ReadProfileByDBFID(kernel::Profile& profile, uint32_t id) {
    std::vector<std::string> names;
    kernel::GetProfileList(profile, ApplicationSection(), kNamesKey, &names);
    for (const std::string& name : names) {
        // The stored number is signed, and the cast brings ids above 2147483647 back to their
        // unsigned value. The search ends at the match even if ReadProfile then returns false.
        if (static_cast<uint32_t>(profile.GetProfileInt(name, "DBFID", 0)) == id)
            return ReadProfile(profile, name.c_str(), 0);
    }
    return false;
}

// Writes the section named by ConfigurationName. It does not touch the list of configuration
// names, which ReadProfileByDBFID depends on to find a section.
bool CConfiguration::WriteProfile(kernel::Profile& profile) {
    if (ConfigurationName.IsEmpty()) return false;
    const std::string section = ConfigurationName.GetString();
    // ReadProfile takes a section without this key for a missing one. From here on, &= evaluates
    // its right side even after a failure, so one failed key does not stop the others from being
    // written.
    bool ok = profile.WriteString(section, "ConfigurationName", section);
    const auto text = [](const CZEB_String& s) { return std::string(s.GetString()); };
    ok &= WriteSlots(profile, section, "Visibility Lock", VisibilityLock, NumberText);
    ok &= WriteSlots(profile, section, "Visibility Range", VisibilityRange, NumberText);
    ok &= WriteSlots(profile, section, "Visibility Name", VisibilityName, text);
    ok &= WriteSlots(profile, section, "Color Name", ColorName, text);
    // Colours are stored as signed decimals: 0x00FF00 becomes 65280, and 0xFFFFFFFF becomes -1,
    // which the cast in ReadProfile turns back.
    ok &= WriteSlots(profile, section, "Color Value", ColorValue,
                     [](COLORREF value) { return NumberText(static_cast<int32_t>(value)); });
    ok &= WriteStringList(profile, section, "SelRecords", SelRecords);
    ok &= WriteStringList(profile, section, "SelLevelDefs", SelLevelDefs);
    ok &= WriteStringList(profile, section, "SelFcodeDefs", SelFcodeDefs);
    for (const IntKey& key : kIntKeys)
        ok &= profile.WriteInt(section, key.key, this->*key.member);
    ok &= profile.WriteString(section, "DatabaseFormatFile", DatabaseFormatFile.GetString());
    for (const StringKey& key : kStringKeys)
        ok &= profile.WriteString(section, key.key, (this->*key.member).GetString());
    // Stored as signed: id 3000000000 is written as -1294967296, and ReadProfileByDBFID casts it
    // back before comparing.
    ok &= profile.WriteInt(section, "DBFID", static_cast<int32_t>(DBFID));
    // Skipped unless a layer file has been loaded or saved by this object. The outcome does not
    // enter ok; SaveLayerFile shows its own message when the file cannot be written.
    if (LayerFileLoaded == 1) SaveLayerFile();
    ok &= profile.WriteInt(section, "PolyBufferSize", PolyBufferSize);
    ok &= profile.WriteInt(section, "MaxQudMemory", MaxQudMemory);
    ok &= profile.WriteInt(section, "QudTimeout", QudTimeout);
    // A store that holds its values in memory reports a failed write only when it flushes.
    ok = profile.Flush() && ok;
    // False when any key or the flush failed. Flush stands left of && so that it runs even after a
    // failed key.
    return ok;
}
