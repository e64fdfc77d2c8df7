// A workspace bar for the widget tests, over a browser file in a private folder that names it as the
// profile's "Browser Path": the tree the tests work on, a fake application host, prompts that answer
// what the test set and record what was asked, and mouse helpers for the tree's viewport.
#pragma once

#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MemoryProfile.h"
#include "kernel_testing/TempFolder.h"
#include "query/workspace/CWorkspaceBar.h"
#include "query_testing/FakeWorkspaceWindows.h"

class QWidget;

class WorkspaceBarHarness {
  public:
    // Installs a fresh application profile (the previous one comes back with the harness's end).
    WorkspaceBarHarness();
    ~WorkspaceBarHarness();

    // Writes BuildWorkspaceLayout's tree and a folder "empty" below the root as the browser file, and
    // names it in the profile.
    void WriteLayout();
    // The bar over the profile's browser file, shown, every item expanded.
    CWorkspaceBar& Open();
    void Close() { m_bar.reset(); }
    CWorkspaceBar& Bar() { return *m_bar; }

    // The tree as text: one line an item, two blanks a level.
    std::string Dump() const;
    // The tree item showing text ("root": the top item); fails the test when none.
    WorkspaceTreeItem Item(const std::string& text) const;
    void Select(const std::string& text);
    QPoint CentreOf(const std::string& text) const;

    // Mouse events on the tree's viewport; a drag presses on `from`, moves past the drag distance, then
    // to `to` and releases there.
    void Mouse(int type, int button, int buttons, const QPoint& point);
    void Drag(const std::string& from, const QPoint& to, int button);
    void Drag(const std::string& from, const std::string& to, int button) {
        Drag(from, CentreOf(to), button);
    }

    tolvan_testing::TempFolder folder;
    std::shared_ptr<kernel::MemoryProfile> profile = std::make_shared<kernel::MemoryProfile>();
    query_testing::FakeWorkspaceHost host;
    std::string browserFile;
    // What the prompts were asked, in order: "error <text>", "ask <text>", "menu <entries joined by |>".
    std::vector<std::string> asked;
    bool answerOk = true;
    // The next popup's answer: a command id, or nothing (dismissed).
    std::optional<uint32_t> menuAnswer;

  private:
    std::shared_ptr<kernel::Profile> m_previous;
    std::unique_ptr<CWorkspaceBar> m_bar;
};
