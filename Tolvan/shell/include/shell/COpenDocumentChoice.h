// COpenDocumentChoice: the rules of the open dialog without its window: the configuration list with
// the entry it starts on, what choosing an entry does (the configuration it names, the default folder
// to move into, the index remembered), the filter the dialog starts with and the result string.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kernel {
class Profile;
}

class COpenDocumentChoice {
  public:
    // Filters in order: "Vintrel Files(*.grf)", "Orvane Files(*.dbg)", all files.
    static constexpr int kFilterCount = 3;

    // `profile` keeps "Configuration Names", "Default Configuration" and "Default Filter Index" (section
    // "Tolvan") and each configuration's "DefaultDocDir"; it must outlive this object.
    explicit COpenDocumentChoice(kernel::Profile& profile);

    // "<Auto>", then the stored configuration names in stored order.
    const std::vector<std::string>& GetConfigurationList() const { return m_list; }
    // The entry to select first: "Default Configuration", or -1 (nothing selected) past the end.
    int GetInitialSelection() const;

    // A selection of entry `index` (-1: none) with the text `text`: the configuration becomes the text.
    // Unless the text is empty or Ctrl is held, a "DefaultDocDir" of that configuration that names an
    // existing folder is returned (the dialog moves there) and the index is remembered.
    std::optional<std::string> OnSelect(int index, const std::string& text, bool ctrlHeld);
    // The configuration of the last selection; "<Auto>" before any.
    const std::string& GetConfiguration() const { return m_configuration; }

    // The filter to start with (1-based, "Default Filter Index", default 1, brought into range).
    int GetInitialFilterIndex() const;
    // Written whatever the dialog's outcome.
    void StoreFilterIndex(int index);

    // "file, configuration".
    std::string Result(const std::string& file) const;

  private:
    kernel::Profile& m_profile;
    const std::string m_section;
    std::vector<std::string> m_list;
    std::string m_configuration;
};
