// The configuration dialog's fakes: scripted answers and their log.
#include "shell_testing/ConfigDialogFakes.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "shell/ShellMessages.h"
#include "shell/configdlg/CConfigPage.h"

namespace shell_testing {

namespace {

// Every prompt appends a line to one log and, where it needs an answer, takes it from the front of
// a queue the test filled beforehand, so the log keeps the order of the questions. An exhausted
// queue answers as a cancelled or declined prompt. The open, save and folder choosers share one
// queue of paths, so their answers must be queued in the order of the calls. The page host lends
// its prompts to the page it holds and counts the change messages that reach it.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    // A queued nullopt and an empty queue look alike to the caller, so a cancel can be scripted
    // between two real answers.
    if (queue.empty()) return std::nullopt;
    std::optional<T> answer = queue.front();
    queue.pop_front();
    return answer;
}

bool Next(std::deque<bool>& queue) {
    if (queue.empty()) return false;
    const bool answer = queue.front();
    queue.pop_front();
    return answer;
}

}  // namespace

bool FakeConfigPrompts::AskValue(const CValueQuestion& question, std::string& value) {
    log.push_back("value: " + question.prompt);
    const std::optional<std::string> answer = Next(values);
    // On a cancel the caller's string keeps what it held.
    if (!answer) return false;
    value = *answer;
    return true;
}

bool FakeConfigPrompts::Confirm(const std::string& text, const std::string& /*caption*/) {
    log.push_back("confirm: " + text);
    return Next(confirms);
}

void FakeConfigPrompts::Inform(const std::string& text, Icon icon) {
    log.push_back("inform: " + text);
    informIcons.push_back(icon);
}

bool FakeConfigPrompts::ShowErrorStack() {
    log.push_back("errors: ");
    return Next(errorStacks);
}

bool FakeConfigPrompts::ChooseOpenFile(const CFileQuestion& question, std::string& path) {
    log.push_back("open: " + question.title);
    fileQuestions.push_back(question);
    const std::optional<std::string> answer = Next(paths);
    if (!answer) return false;
    path = *answer;
    return true;
}

bool FakeConfigPrompts::ChooseSaveFile(const CFileQuestion& question, std::string& path) {
    log.push_back("save: " + question.title);
    fileQuestions.push_back(question);
    const std::optional<std::string> answer = Next(paths);
    if (!answer) return false;
    path = *answer;
    return true;
}

bool FakeConfigPrompts::ChooseFolder(const std::string& title, const std::string& start,
                                     std::string& folder) {
    log.push_back("folder: " + title);
    // A folder question carries just its title and start, and takes its place among the file
    // questions in call order.
    fileQuestions.push_back({title, {}, start, {}, {}});
    const std::optional<std::string> answer = Next(paths);
    if (!answer) return false;
    folder = *answer;
    return true;
}

bool FakeConfigPrompts::ChooseColor(COLORREF /*initial*/, const std::array<COLORREF, 16>& custom,
                                    COLORREF& chosen) {
    log.push_back("color: ");
    lastCustomColors = custom;
    const std::optional<COLORREF> answer = Next(colors);
    if (!answer) return false;
    chosen = *answer;
    return true;
}

size_t FakeConfigPrompts::Count(const std::string& prefix) const {
    // An entry shorter than the prefix compares unequal and is not counted; an empty prefix counts
    // the whole log.
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&prefix](const std::string& entry) {
        return entry.compare(0, prefix.size(), prefix) == 0;
    }));
}

CRenderDevice& FakeConfigView::GetRenderDevice() {
    std::abort();
}

ConfigPageHost::ConfigPageHost(CConfigPage* hosted) : page(hosted) {
    // Adding the page to the layout makes this host its parent widget, so Qt deletes the page with
    // the host.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    page->SetPrompts(&prompts);
}

intptr_t ConfigPageHost::OnMessage(uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CONFIG_CHANGED) ++changes;
    return 0;
}

}  // namespace shell_testing
