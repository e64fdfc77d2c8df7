// The Find dialog's rules: options, history, the request and the timer's state.
#include "mapview/findgoto/CFindModel.h"

#include <algorithm>

#include "VN_Doc/VN_DbFormat.h"
#include "kernel/AnsiCase.h"
#include "kernel/Profile.h"
#include "shell/ShellMessages.h"

namespace {

// Holds the state of a text search and turns it into requests for the active view. Options come
// from the profile and the history from the shared stores; a search records the text, builds a
// request from both and sends it to the view. One flag decides whether the next request restarts
// or continues: a changed text, a changed option or a returning view sets it, and a search clears
// it. The view is asked for anew in each operation, as it can disappear at any time.
struct OptionKey {
    const char* key;
    int32_t CFindOptions::*value;
};

// The keys in stored order.
constexpr OptionKey kOptionKeys[] = {
    {"Match Case", &CFindOptions::matchCase},           {"Reg Expr", &CFindOptions::regExpr},
    {"Search Database", &CFindOptions::searchDatabase}, {"Search Graphics", &CFindOptions::searchGraphics},
    {"Whole Word", &CFindOptions::wholeWord},           {"Apply Filter", &CFindOptions::applyFilter},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

CFindModel::CFindModel(CFindGotoHost& host, CFindStores& stores) : m_host(host), m_stores(stores) {}

// A key missing from the profile takes its value from a default-constructed CFindOptions.
void CFindModel::LoadOptions(const kernel::Profile& profile) {
    const CFindOptions defaults;
    for (const OptionKey& option : kOptionKeys)
        m_options.*option.value = profile.ReadInt(kSection, option.key).value_or(defaults.*option.value);
}

void CFindModel::SaveOptions(kernel::Profile& profile) const {
    for (const OptionKey& option : kOptionKeys)
        (void)profile.WriteInt(kSection, option.key, m_options.*option.value);  // the next run's defaults
}

// The store appends, so its newest text is last; the entries are shown newest first. A stored a,
// b, c becomes c, b, a.
void CFindModel::LoadHistory() {
    m_entries.assign(m_stores.history.rbegin(), m_stores.history.rend());
}

// Setting the same text again leaves the flag alone, so repeated presses continue the search.
void CFindModel::SetText(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    m_newSearch = true;
}

// An empty text counts as blank too, because all_of is true for an empty range.
bool CFindModel::CanSearch() const {
    return !std::all_of(m_text.begin(), m_text.end(), IsBlank);
}

// With entries Oak, Elm the text Elm gives Elm, Oak, while elm gives elm, Oak, Elm.
void CFindModel::AddToHistory(const std::string& text) {
    if (text.empty()) return;
    // The combo box's own look-up: the first entry equal ignoring case. Only an entry equal in every
    // character moves to the top; one that differs in case stays, and the text is a new entry.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const std::string& entry) {
        return kernel::_stricmp(entry.c_str(), text.c_str()) == 0;
    });
    if (found != m_entries.end() && *found == text) m_entries.erase(found);
    m_entries.insert(m_entries.begin(), text);
    m_stores.history.push_back(text);
}

CFindRequest CFindModel::BuildRequest(bool backward) const {
    CFindRequest request;
    request.flags = CFindRequest::kTextSearch;
    request.text = CZEB_String(m_text.c_str());
    if (m_options.searchGraphics != 0) request.flags |= VN_FindFlags::Graphics;
    if (m_options.searchDatabase != 0) request.flags |= VN_FindFlags::Records;
    if (m_options.regExpr != 0) request.flags |= CFindRequest::kRegExpr;
    if (m_options.matchCase != 0) request.flags |= VN_FindFlags::MatchCase;
    if (m_options.wholeWord != 0) request.flags |= VN_FindFlags::WholeWord;
    if (m_newSearch) request.flags |= VN_FindFlags::Restart;
    if (backward) request.flags |= VN_FindFlags::Backward;
    // The request carries the ignored types, not the searched ones. With the filter off the list
    // keeps its initial value.
    if (m_options.applyFilter != 0) request.recordTypes = m_stores.ignoredTypes;
    return request;
}

CFindRequest CFindModel::Search(bool backward) {
    if (CFindGotoView* view = m_host.GetActiveView()) {
        view->SendViewMessage(WM_FIND_RESET, 0, 0);
        view->SendViewMessage(WM_HIGHLIGHT_GR, static_cast<uintptr_t>(-1), 0);
    }
    AddToHistory(m_text);
    // Built before the flag is cleared below, so the first request for a new text carries Restart.
    // The view gets the address of this local, which is valid only until Search returns.
    CFindRequest request = BuildRequest(backward);
    // The view may have gone with the messages above (a message box ran the event loop): ask again.
    if (CFindGotoView* view = m_host.GetActiveView())
        view->SendViewMessage(WM_FIND_REQUEST, reinterpret_cast<uintptr_t>(&request), 0);
    m_newSearch = false;
    return request;
}

// Reports a change only on the tick where the view appears or disappears; later ticks in the same
// state carry none, so the dialog does not take the focus again and again.
CFindTick CFindModel::Tick() {
    CFindTick tick;
    CFindGotoView* view = m_host.GetActiveView();
    if (view == nullptr && m_enabled) {
        m_enabled = false;
        tick.change = CFindTick::Change::Disabled;
    } else if (view != nullptr && !m_enabled) {
        m_enabled = true;
        // A search cannot continue from a position in a view that has gone, so it starts over.
        m_newSearch = true;
        tick.change = CFindTick::Change::Enabled;
    }
    if (view != nullptr) {
        const auto progress = static_cast<int32_t>(view->SendViewMessage(WM_GET_PROGRESS, 0, 0));
        // 0 and 100 both mean there is nothing to show and leave the value empty, which hides the
        // bar; 40 would be passed on.
        if (progress != 0 && progress != 100) tick.progress = progress;
    }
    return tick;
}

void CFindModel::Escape() {
    if (CFindGotoView* view = m_host.GetActiveView()) view->OnUndoPoint();
}

// False only without a view. A view that has no format still gives true, and the types read
// earlier stay in place.
bool CFindModel::RebuildRecordTypes() {
    CFindGotoView* view = m_host.GetActiveView();
    if (view == nullptr) return false;
    if (const VN_DbFormat* format = view->GetDbFormat()) {
        m_recordTypes.clear();
        for (const auto& [id, table] : *format)
            m_recordTypes.emplace(id, table.GetName());
    }
    return true;
}
