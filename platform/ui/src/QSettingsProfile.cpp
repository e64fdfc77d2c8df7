// QSettingsProfile: kernel::Profile over QSettings, with ANSI texts, escaped and case-blind names.
#include "ui/QSettingsProfile.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <charconv>
#include <mutex>

#include "ProfileFileRules.h"
#include "kernel/AnsiCase.h"
#include "ui/AnsiText.h"

namespace ui {

namespace {

// Stores a profile's sections and keys in an INI file through QSettings. A public read or change
// takes the mutex and then works through Impl, whose own methods expect it to be held. Names pass
// through EncodeName on their way into the file and DecodeName on their way out; a lookup tries
// the encoded spelling first and then compares decoded names ignoring case, so writes and deletes
// hit the entry that is already there. A change needs ReadyToWrite first and is handed to
// QSettings; Sync, which the destructor also calls, has it written to the file.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && kernel::_strnicmp(a.data(), b.data(), a.size()) == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A stored value as text: lists (a hand-written value with bare commas) joined by ",".
std::optional<std::string> ValueText(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    // QSettings splits an unquoted INI value at its commas: Path=a,b arrives as the list {a, b}
    // and leaves here as "a,b" again.
    if (value.typeId() == QMetaType::QStringList) return ToAnsi(value.toStringList().join(QLatin1Char(',')));
    return ToAnsi(value.toString());
}

std::optional<int32_t> WholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The number must fill the whole text and fit 32 bits: "12" gives 12, while "12px", "12 " and
    // "2147483648" give nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Its methods never lock: the mutex is not recursive, and the public method that calls them holds
// it. Reads need it too, because FindKey moves the shared QSettings object into a group for a
// moment.
struct QSettingsProfile::Impl {
    // Only the user's own file counts: no system-wide fallbacks.
    explicit Impl(std::unique_ptr<QSettings> s) : settings(std::move(s)) {
        settings->setFallbacksEnabled(false);
    }

    // The stored group of a section, matched ignoring case; empty when there is none.
    QString FindGroup(std::string_view section) const {
        const QString exact = FromAnsi(EncodeName(section));
        const QStringList groups = settings->childGroups();
        // An exact spelling wins, which matters when the file holds both "Maps" and "maps";
        // otherwise the first group that matches without case is taken.
        if (groups.contains(exact)) return exact;
        for (const QString& group : groups)
            if (SameName(DecodeName(ToAnsi(group)), section)) return group;
        return {};
    }

    // The stored key of a section's value, matched ignoring case; empty when there is none.
    QString FindKey(const QString& group, std::string_view key) const {
        const QString exact = FromAnsi(EncodeName(key));
        // childKeys lists the current group only, hence the step into it; without the matching
        // endGroup, later lookups would be resolved inside this group.
        settings->beginGroup(group);
        const QStringList keys = settings->childKeys();
        settings->endGroup();
        if (keys.contains(exact)) return exact;
        for (const QString& stored : keys)
            if (SameName(DecodeName(ToAnsi(stored)), key)) return stored;
        return {};
    }

    // The full QSettings key of a value that is to be written: the stored spellings where they exist.
    QString WriteKey(std::string_view section, std::string_view key) const {
        // With Path stored under [Maps], a write to "maps" and "PATH" yields Maps/Path and
        // replaces that value instead of adding a second one that differs in case.
        QString group = FindGroup(section);
        if (group.isEmpty()) group = FromAnsi(EncodeName(section));
        QString stored = FindKey(group, key);
        if (stored.isEmpty()) stored = FromAnsi(EncodeName(key));
        return group + QLatin1Char('/') + stored;
    }

    std::optional<std::string> Read(std::string_view section, std::string_view key) const {
        // An empty result from FindGroup or FindKey means not found, so an empty name could not be
        // told from a missing one.
        if (section.empty() || key.empty()) return std::nullopt;
        const QString group = FindGroup(section);
        if (group.isEmpty()) return std::nullopt;
        const QString stored = FindKey(group, key);
        if (stored.isEmpty()) return std::nullopt;
        return ValueText(settings->value(group + QLatin1Char('/') + stored));
    }

    // Whether a change may be made now. A file without write bits is read-only, also for root (whom
    // QSettings would let write it); a lock abandoned by a killed writer is cleared first, so that the
    // write that follows (here, at Sync or at QSettings' own sync) does not wait on it.
    bool ReadyToWrite() const {
        const QString file = settings->fileName();
        if (HasNoWriteBits(file) || !settings->isWritable()) return false;
        // False from this call also means that no lock was there, so it does not stop the write.
        // It may sleep up to 100 milliseconds while the caller holds the mutex.
        RemoveAbandonedLock(file + QStringLiteral(".lock"));
        return true;
    }

    // True means that QSettings took the value, not that it reached the disk; Sync reports that.
    bool Write(std::string_view section, std::string_view key, const QVariant& value) {
        if (section.empty() || key.empty() || !ReadyToWrite()) return false;
        settings->setValue(WriteKey(section, key), value);
        return true;
    }

    mutable std::mutex mutex;
    const std::unique_ptr<QSettings> settings;
};

QSettingsProfile::QSettingsProfile()
    : m_impl(std::make_unique<Impl>(std::make_unique<QSettings>(
          QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZEB"), QStringLiteral("Tolvan")))) {}

QSettingsProfile::QSettingsProfile(const std::string& iniPath)
    : m_impl(std::make_unique<Impl>(std::make_unique<QSettings>(
          QString::fromUtf8(iniPath.data(), static_cast<qsizetype>(iniPath.size())), QSettings::IniFormat))) {
}

QSettingsProfile::~QSettingsProfile() {
    Sync();
}

std::optional<std::string> QSettingsProfile::ReadString(std::string_view section,
                                                        std::string_view key) const {
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->Read(section, key);
}

std::optional<int32_t> QSettingsProfile::ReadInt(std::string_view section, std::string_view key) const {
    const std::lock_guard lock(m_impl->mutex);
    const std::optional<std::string> text = m_impl->Read(section, key);
    if (!text) return std::nullopt;
    return WholeNumber(*text);
}

bool QSettingsProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->Write(section, key, FromAnsi(value));
}

bool QSettingsProfile::WriteInt(std::string_view section, std::string_view key, int32_t value) {
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->Write(section, key, QVariant(static_cast<int>(value)));
}

bool QSettingsProfile::DeleteValue(std::string_view section, std::string_view key) {
    const std::lock_guard lock(m_impl->mutex);
    if (!m_impl->ReadyToWrite()) return false;
    const QString group = m_impl->FindGroup(section);
    if (group.isEmpty() || key.empty()) return true;
    const QString stored = m_impl->FindKey(group, key);
    // Without this check the path would end in the slash, which QSettings strips, and remove would
    // take the whole section.
    if (!stored.isEmpty()) m_impl->settings->remove(group + QLatin1Char('/') + stored);
    return true;
}

bool QSettingsProfile::DeleteSection(std::string_view section) {
    const std::lock_guard lock(m_impl->mutex);
    if (!m_impl->ReadyToWrite()) return false;
    const QString group = m_impl->FindGroup(section);
    // remove with an empty name clears everything in the current group, here the whole file, so a
    // section that was not found must not get that far.
    if (!group.isEmpty()) m_impl->settings->remove(group);
    return true;
}

std::vector<std::string> QSettingsProfile::Sections() const {
    const std::lock_guard lock(m_impl->mutex);
    std::vector<std::string> out;
    for (const QString& group : m_impl->settings->childGroups())
        out.push_back(DecodeName(ToAnsi(group)));
    return out;
}

std::vector<std::string> QSettingsProfile::Keys(std::string_view section) const {
    const std::lock_guard lock(m_impl->mutex);
    std::vector<std::string> out;
    const QString group = m_impl->FindGroup(section);
    if (group.isEmpty()) return out;
    m_impl->settings->beginGroup(group);
    for (const QString& key : m_impl->settings->childKeys())
        out.push_back(DecodeName(ToAnsi(key)));
    m_impl->settings->endGroup();
    return out;
}

bool QSettingsProfile::Sync() {
    const std::lock_guard lock(m_impl->mutex);
    RemoveAbandonedLock(m_impl->settings->fileName() + QStringLiteral(".lock"));
    m_impl->settings->sync();
    return m_impl->settings->status() == QSettings::NoError;
}

std::string QSettingsProfile::FileName() const {
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->settings->fileName().toStdString();
}

// The percent sign is escaped as well, which keeps decoding unambiguous: "North/East" is stored as
// "North%2FEast", and a name that really is "North%2FEast" as "North%252FEast".
std::string QSettingsProfile::EncodeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        if (c == '%') {
            out += "%25";
        } else if (c == '/') {
            out += "%2F";
        } else if (c == '\\') {
            out += "%5C";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string QSettingsProfile::DecodeName(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // Needs two characters after the percent sign, so "50%" and "%2" stay as they are.
        if (stored[i] == '%' && i + 2 < stored.size() && HexValue(stored[i + 1]) >= 0 &&
            HexValue(stored[i + 2]) >= 0) {
            const int value = HexValue(stored[i + 1]) * 16 + HexValue(stored[i + 2]);
            if (value == '%' || value == '/' || value == '\\') {
                out.push_back(static_cast<char>(value));
                // Skips the two digits; the decoded character is not looked at again, so "%252F"
                // becomes "%2F" and not a slash.
                i += 2;
                continue;
            }
        }
        out.push_back(stored[i]);
    }
    return out;
}

}  // namespace ui
