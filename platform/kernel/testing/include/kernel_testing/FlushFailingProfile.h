// A profile for tests of what callers do when the settings cannot be made durable: it keeps every write in
// memory, as MemoryProfile does, and fails Flush while failFlush is set, as a full disk does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MemoryProfile.h"
#include "kernel/Profile.h"

namespace tolvan_testing {

class FlushFailingProfile final : public kernel::Profile {
  public:
    std::optional<std::string> ReadString(std::string_view s, std::string_view k) const override {
        return inner.ReadString(s, k);
    }
    std::optional<int32_t> ReadInt(std::string_view s, std::string_view k) const override {
        return inner.ReadInt(s, k);
    }
    bool WriteString(std::string_view s, std::string_view k, std::string_view v) override {
        return inner.WriteString(s, k, v);
    }
    bool WriteInt(std::string_view s, std::string_view k, int32_t v) override {
        return inner.WriteInt(s, k, v);
    }
    bool DeleteValue(std::string_view s, std::string_view k) override { return inner.DeleteValue(s, k); }
    bool DeleteSection(std::string_view s) override { return inner.DeleteSection(s); }
    std::vector<std::string> Sections() const override { return inner.Sections(); }
    std::vector<std::string> Keys(std::string_view s) const override { return inner.Keys(s); }
    bool Flush() override { return !failFlush; }

    kernel::MemoryProfile inner;  // its SetReadOnly refuses the writes themselves
    bool failFlush = false;
};

}  // namespace tolvan_testing
