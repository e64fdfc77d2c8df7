// A Profile kept in memory: for tests and for runs without a settings store. Can be made read-only to
// exercise the callers' handling of a profile that refuses writes.
#pragma once

#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "kernel/Profile.h"

namespace kernel {

class MemoryProfile final : public Profile {
  public:
    MemoryProfile() = default;

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const override;
    std::optional<int32_t> ReadInt(std::string_view section, std::string_view key) const override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    bool WriteInt(std::string_view section, std::string_view key, int32_t value) override;
    bool DeleteValue(std::string_view section, std::string_view key) override;
    bool DeleteSection(std::string_view section) override;
    std::vector<std::string> Sections() const override;
    std::vector<std::string> Keys(std::string_view section) const override;

    // While read-only every write and delete returns false and changes nothing.
    void SetReadOnly(bool readOnly);

  private:
    using Value = std::variant<std::string, int32_t>;
    struct Entry {
        std::string key;
        Value value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    const Value* FindValue(std::string_view section, std::string_view key) const;
    bool Store(std::string_view section, std::string_view key, Value value);

    mutable std::mutex m_mutex;
    std::vector<Section> m_sections;
    bool m_readOnly = false;
};

}  // namespace kernel
