// The workspace bar harness of the widget tests.
#include "WorkspaceBarHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "WorkspaceLayout.h"
#include "query/workspace/BrowserFileLocation.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/CWorkspaceTree.h"
#include "ui/AnsiText.h"

// Puts a real workspace bar on screen for a test and replaces its surroundings: profile, host and
// prompts. WriteLayout saves a browser file and names it in the profile, and Open then builds the
// bar over it, so the two are called in that order. The other helpers work on the open bar's tree,
// finding items by their text and sending mouse events to its viewport. What the prompts are asked
// gathers in the harness, where the test also sets the answers.
WorkspaceBarHarness::WorkspaceBarHarness()
    : browserFile(folder / "work.brs"), m_previous(kernel::ApplicationProfile()) {
    kernel::SetApplicationProfile(profile);
}

WorkspaceBarHarness::~WorkspaceBarHarness() {
    // The bar goes while its profile is still installed, and before the host and the prompt
    // lambdas' harness that it refers to.
    m_bar.reset();
    kernel::SetApplicationProfile(m_previous);
}

void WorkspaceBarHarness::WriteLayout() {
    CWorkspaceRoot root;
    BuildWorkspaceLayout(root);
    root.AddChild(std::make_unique<CWorkspaceFolder>("empty"));
    // A failed ASSERT leaves only this method, before the profile names the file; the calling test
    // runs on.
    ASSERT_TRUE(root.Save(browserFile));
    profile->WriteString(BrowserFileLocation::kSection, BrowserFileLocation::kPathKey, browserFile);
}

CWorkspaceBar& WorkspaceBarHarness::Open() {
    CWorkspaceBar::Options options;
    options.host = &host;
    options.dataFolder = folder / "data";
    options.prompts.showError = [this](QWidget*, const std::string& text) {
        asked.push_back("error " + text);
    };
    options.prompts.askOkCancel = [this](QWidget*, const std::string& text) {
        asked.push_back("ask " + text);
        return answerOk;
    };
    options.prompts.chooseFromMenu = [this](QMenu& menu, const QPoint&) {
        std::string entries;
        for (const QAction* action : menu.actions())
            entries +=
                (entries.empty() ? "" : "|") + (action->isSeparator() ? "-" : ui::ToAnsi(action->text()));
        // Separators are noted as "-": the actions Open, a separator and Delete give "menu
        // Open|-|Delete".
        asked.push_back("menu " + entries);
        // The answer is handed out once. The next popup counts as dismissed unless the test sets
        // menuAnswer again.
        return std::exchange(menuAnswer, std::nullopt);
    };
    m_bar = std::make_unique<CWorkspaceBar>(nullptr, std::move(options));
    m_bar->resize(300, 400);
    m_bar->show();
    // Items inside a collapsed branch have no visible rectangle, which CentreOf and the drags
    // need.
    m_bar->GetTree().expandAll();
    return *m_bar;
}

namespace {

void DumpItem(const QTreeWidgetItem* item, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(2 * depth), ' ') + ui::ToAnsi(item->text(0)) + "\n";
    for (int i = 0; i < item->childCount(); ++i)
        DumpItem(item->child(i), depth + 1, out);
}

// Searches depth first, an item before its children, so the first of several equal texts wins.
QTreeWidgetItem* FindItem(QTreeWidgetItem* item, const QString& text) {
    if (item->text(0) == text) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = FindItem(item->child(i), text)) return found;
    return nullptr;
}

}  // namespace

std::string WorkspaceBarHarness::Dump() const {
    std::string out;
    const CWorkspaceTree& tree = m_bar->GetTree();
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        DumpItem(tree.topLevelItem(i), 0, out);
    return out;
}

WorkspaceTreeItem WorkspaceBarHarness::Item(const std::string& text) const {
    CWorkspaceTree& tree = m_bar->GetTree();
    QTreeWidgetItem* found = nullptr;
    if (text == "root")
        found = tree.topLevelItem(0);
    else if (tree.topLevelItemCount() > 0)
        found = FindItem(tree.topLevelItem(0), ui::FromAnsi(text));
    // ASSERT cannot be used in a function that returns a value, so the test is marked failed and
    // the null item is still returned.
    EXPECT_NE(found, nullptr) << text;
    return found;
}

void WorkspaceBarHarness::Select(const std::string& text) {
    m_bar->GetTree().Select(Item(text));
}

QPoint WorkspaceBarHarness::CentreOf(const std::string& text) const {
    return m_bar->GetTree().visualItemRect(CWorkspaceTree::ItemOf(Item(text))).center();
}

void WorkspaceBarHarness::Mouse(int type, int button, int buttons, const QPoint& point) {
    QWidget* viewport = m_bar->GetTree().viewport();
    QMouseEvent event(static_cast<QEvent::Type>(type), point, viewport->mapToGlobal(point),
                      static_cast<Qt::MouseButton>(button), Qt::MouseButtons(buttons), Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects show on return.
    QApplication::sendEvent(viewport, &event);
}

void WorkspaceBarHarness::Drag(const std::string& from, const QPoint& to, int button) {
    const QPoint start = CentreOf(from);
    Mouse(QEvent::MouseButtonPress, button, button, start);
    // A move carries no button of its own, only the held one in buttons. With a drag distance of
    // 10 this first step is 12 pixels, enough for the press to count as a drag before the pointer
    // heads for the target.
    Mouse(QEvent::MouseMove, Qt::NoButton, button, start + QPoint(0, QApplication::startDragDistance() + 2));
    Mouse(QEvent::MouseMove, Qt::NoButton, button, to);
    Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}
