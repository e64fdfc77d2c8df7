// CFindModel: the rules of the Find dialog (CDlgFind) without its widgets: the options kept in the
// profile section "Find Settings", the history of searched texts as the combo box lists it, the
// new-search flag, the state the 10 ms timer keeps, the request sent to the active map view, and the
// record-type map the Filter Records dialog edits.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mapview/findgoto/CFindGotoView.h"
#include "mapview/findgoto/CFindStores.h"
#include "vn_draw/CFindRequest.h"

namespace kernel {
class Profile;
}

// The options as integers 0 or 1, as the profile keeps them.
struct CFindOptions {
    int32_t matchCase = 0;
    int32_t regExpr = 0;  // no control shows it; passed on and written back unchanged
    int32_t searchDatabase = 0;
    int32_t searchGraphics = 1;
    int32_t wholeWord = 0;
    int32_t applyFilter = 0;
};

// What a timer tick asks of the dialog's widgets.
struct CFindTick {
    enum class Change { None, Disabled, Enabled };
    Change change = Change::None;     // Enabled: enable every control, update buttons, focus the combo box
    std::optional<int32_t> progress;  // the progress bar's position; nothing: hidden
};

// `host` and `stores` must outlive the model. User-interface thread.
class CFindModel {
  public:
    static constexpr const char* kSection = "Find Settings";

    CFindModel(CFindGotoHost& host, CFindStores& stores);

    // The six options from the profile (the defaults where a value is missing), and back.
    void LoadOptions(const kernel::Profile& profile);
    void SaveOptions(kernel::Profile& profile) const;
    CFindOptions& Options() { return m_options; }
    const CFindOptions& Options() const { return m_options; }

    // The combo box's list, newest first: each text of the history store inserted at the top.
    void LoadHistory();
    const std::vector<std::string>& Entries() const { return m_entries; }

    // The find text as typed (ANSI). Any change of it, or of an option, makes the next search start over.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    void MarkNewSearch() { m_newSearch = true; }
    bool IsNewSearch() const { return m_newSearch; }
    // Whether "Find Next" and "Previous" are enabled: the text without leading and trailing blanks is
    // not empty.
    bool CanSearch() const;

    // "Find Next" (forwards), "Previous" (backwards) and Enter: stops the active view's search and its
    // highlight, adds the text to the history and sends the request. The request it built.
    CFindRequest Search(bool backward);
    // The request Search sends, without sending it.
    CFindRequest BuildRequest(bool backward) const;

    // One tick of the 10 ms timer.
    CFindTick Tick();
    bool IsEnabled() const { return m_enabled; }
    // Esc: the active view's Esc command; nothing without an active view.
    void Escape();

    // "Filter...": the record-type map of the active view's records format (id to table name), rebuilt
    // when the view has a format; the previous map otherwise. False without an active view.
    bool RebuildRecordTypes();
    const std::map<int32_t, std::string>& RecordTypes() const { return m_recordTypes; }
    CFindStores& Stores() { return m_stores; }

  private:
    void AddToHistory(const std::string& text);

    CFindGotoHost& m_host;
    CFindStores& m_stores;
    CFindOptions m_options;
    std::vector<std::string> m_entries;  // the combo box's list, newest first
    std::string m_text;
    bool m_newSearch = true;
    bool m_enabled = true;  // whether an active map view existed at the last tick
    std::map<int32_t, std::string> m_recordTypes;
};
