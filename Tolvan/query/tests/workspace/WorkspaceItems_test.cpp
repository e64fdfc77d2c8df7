// Tests of the workspace items in the tree: insertion, images, menus, pages, equality, and the item
// commands over fake windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_testing/TempFolder.h"
#include "query/CQueryFile.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/WorkspaceCommands.h"
#include "query_testing/FakeWorkspaceTree.h"
#include "query_testing/FakeWorkspaceWindows.h"

namespace {

using query_testing::FakeWorkspaceHost;
using query_testing::FakeWorkspaceImages;
using query_testing::FakeWorkspaceMenu;
using query_testing::FakeWorkspaceSheet;
using query_testing::FakeWorkspaceTree;
namespace Cmd = WorkspaceCommand;

// Root
//   beta (folder, expanded, holding the query "q" and an empty folder "empty", itself marked expanded)
//   Alpha (drawing), a hidden drawing, and the program "prog"
class WorkspaceItems : public ::testing::Test {
  protected:
    // The children are stored in the order added, so root.GetChild(0) is beta, 1 the drawing
    // Alpha, 2 the hidden drawing and 3 prog. The tree sorts by title instead, which is why tests
    // index the root and search the tree by different positions. The query's pointer is taken
    // before std::move empties the unique_ptr; the others come from the reference that AddChild
    // returns.
    void SetUp() override {
        auto beta = std::make_unique<CWorkspaceFolder>("beta");
        beta->SetExpanded(true);
        auto q = CWorkspaceQuery::ForFile("/q/q.qry");
        query = q.get();
        beta->AddChild(std::move(q));
        // Marked expanded although it has no children, so that TreeShowsTheShownItemsSorted can
        // see the insertion clear the flag.
        auto empty = std::make_unique<CWorkspaceFolder>("empty");
        empty->SetExpanded(true);
        emptyFolder = &beta->AddChild(std::move(empty));
        root.AddChild(std::move(beta));
        drawing = &root.AddChild(CWorkspaceDrawing::ForFile("/maps/Alpha.grf"));
        auto hidden = CWorkspaceDrawing::ForFile("/maps/hidden.grf");
        hidden->SetShown(false);
        root.AddChild(std::move(hidden));
        auto prog = CWorkspaceProgram::ForFile("/usr/bin/prog");
        prog->SetArguments("-v \"a b\"");
        program = &root.AddChild(std::move(prog));
        // Inserted last, once every child is in place, because the tests compare the tree with
        // this finished set of items.
        root.InsertIntoTree(tree, nullptr, false);
    }
    CWorkspaceCommandContext Context(WorkspaceTreeItem dragItem = nullptr) {
        return {tree, host, root, dragItem};
    }
    // Runs a command as the browser would on the item's line. The line is looked up anew on each
    // call, since earlier commands in a test add and remove lines. The result tells whether the
    // item handled the command, not whether anything changed: a cancelled dialog and a refused
    // delete both give true.
    bool Command(CWorkspaceObject& item, uint32_t command, WorkspaceTreeItem dragItem = nullptr) {
        CWorkspaceCommandContext context = Context(dragItem);
        return item.OnCommand(command, context, CWorkspaceObject::FindInTree(tree, nullptr, item, false));
    }

    // Declared before the tree and the host, so it is destroyed after them and the items outlive
    // the lines that show them.
    CWorkspaceRoot root;
    FakeWorkspaceTree tree;
    FakeWorkspaceHost host;
    // These four point at items owned by the root or its folders. After a Delete command the
    // pointer to that item must not be used again.
    CWorkspaceQuery* query = nullptr;
    CWorkspaceObject* emptyFolder = nullptr;
    CWorkspaceObject* drawing = nullptr;
    CWorkspaceObject* program = nullptr;
};

// Each level indents the dump by two spaces and "+" marks an expanded line. Alpha comes before
// beta although beta was added first, and the hidden drawing has no line.
TEST_F(WorkspaceItems, TreeShowsTheShownItemsSorted) {
    EXPECT_EQ(tree.Dump(),
              "Tolvan Browser\n"
              "  Alpha\n"
              "  beta+\n"
              "    empty\n"
              "    q\n"
              "  prog\n");
    EXPECT_FALSE(emptyFolder->AsFolder()->IsExpanded()) << "a folder without children is collapsed";

    // Insertion with update refreshes the texts of the items already there.
    drawing->SetTitle("Zeta");
    // The root's own line, which is the parent for the insertions below.
    WorkspaceTreeItem top = tree.GetFirstChild(nullptr);
    EXPECT_NE(drawing->InsertIntoTree(tree, top, true), nullptr);
    // Alpha was the first child; as Zeta it no longer sorts first, so beta leads.
    EXPECT_EQ(tree.GetItemText(tree.GetFirstChild(top)), "beta");
    EXPECT_NE(tree.FindText("Zeta"), nullptr);
    // With update set, an item that has no line in the tree gives null.
    CWorkspaceFolder stranger("x");
    EXPECT_EQ(stranger.InsertIntoTree(tree, top, true), nullptr);
}

TEST_F(WorkspaceItems, ImagesByClass) {
    FakeWorkspaceImages images;
    EXPECT_EQ(root.GetImage(images), 0);
    // Child 0 is beta, which holds children and therefore kept its expanded flag; the empty folder
    // lost its own and shows the closed image 1.
    EXPECT_EQ(root.GetChild(0).GetImage(images), 2) << "expanded";
    EXPECT_EQ(emptyFolder->GetImage(images), 1);
    EXPECT_EQ(query->GetImage(images), 4);
    EXPECT_EQ(drawing->GetImage(images), 5);
    EXPECT_EQ(program->GetImage(images), 6) << "its icon, appended after the six";
    EXPECT_EQ(program->GetImage(images), 6) << "and kept";
    // One entry after two calls shows that the second call used the kept index and did not add the
    // icon again.
    EXPECT_EQ(images.icons, std::vector<std::string>{"/usr/bin/prog"});
    const std::unique_ptr<CWorkspaceObject> copy = program->Clone();
    EXPECT_EQ(copy->GetImage(images), 6) << "a clone shares the list's icon";
    FakeWorkspaceImages otherList;
    // The new list holds only the six standard images, 0 to 5, so the cloned index 6 lies past its
    // end. The icon is appended there and happens to get 6 again, so the icon count in the next
    // check is what proves the lookup.
    EXPECT_EQ(copy->GetImage(otherList), 6) << "an index past another list is looked up again";
    EXPECT_EQ(otherList.icons.size(), 1u);
}

TEST_F(WorkspaceItems, MenusAndPagesByClass) {
    // A fresh menu for each item keeps the entries of one class out of the next comparison.
    const auto menu = [](const CWorkspaceObject& item) {
        FakeWorkspaceMenu m;
        item.AppendContextMenu(m);
        return m.entries;
    };
    // Each entry is the command id and its text, with "-" for a separator. The root and a plain
    // folder must give exactly the same menu.
    const std::vector<std::string> folderMenu = {"32955 Add Drawing To Folder...",
                                                 "32956 Add Query To Folder...",
                                                 "32957 Add User Program To Folder...",
                                                 "-",
                                                 "32958 New Folder...",
                                                 "-",
                                                 "32954 Properties..."};
    EXPECT_EQ(menu(root), folderMenu);
    EXPECT_EQ(menu(*emptyFolder), folderMenu);
    EXPECT_EQ(menu(*query), (std::vector<std::string>{"32960 Run Query", "32961 Query Wizard...", "-",
                                                      "32954 Properties..."}));
    EXPECT_EQ(menu(*drawing), (std::vector<std::string>{"32962 Open Drawing", "-", "32954 Properties..."}));
    EXPECT_EQ(menu(*program), (std::vector<std::string>{"32963 Run Program", "-", "32954 Properties..."}));

    // One sheet collects the pages of all five items, so the list below checks both that each
    // class adds a single page and that it is its own.
    FakeWorkspaceSheet sheet;
    for (CWorkspaceObject* item : std::vector<CWorkspaceObject*>{&root, emptyFolder, query, drawing, program})
        item->AddPropertyPages(sheet);
    EXPECT_EQ(sheet.pages, (std::vector<std::string>{"root", "folder", "query", "drawing", "program"}));
}

TEST_F(WorkspaceItems, EqualityIsKindAndTitleWithCase) {
    // Both titles are "q", taken from the file name, while the folders differ.
    auto other = CWorkspaceQuery::ForFile("/elsewhere/q.qry");
    EXPECT_TRUE(query->IsEqual(*other)) << "the paths take no part";
    other->SetTitle("Q");
    EXPECT_FALSE(query->IsEqual(*other));
    // Same title as the query, so only the kind can make them unequal.
    CWorkspaceFolder folder("q");
    EXPECT_FALSE(query->IsEqual(folder));
}

TEST_F(WorkspaceItems, AddCommandsAskTheHostAndCancelChangesNothing) {
    // The host has no file or folder name to give yet, so each of the four commands below ends as
    // a cancelled dialog.
    const std::string before = tree.Dump();
    for (const uint32_t command : {Cmd::kAddDrawing, Cmd::kAddQuery, Cmd::kAddProgram, Cmd::kNewFolder})
        EXPECT_TRUE(Command(*emptyFolder, command)) << command;
    EXPECT_EQ(tree.Dump(), before);
    EXPECT_EQ(emptyFolder->GetChildCount(), 0u);
    // Each command asks the host once, so calls 0 to 3 follow the order of the loop above. The
    // folder's title is part of the dialog's caption.
    EXPECT_EQ(host.calls[0],
              "choose Add drawing to folder titled 'empty'|Vintrel Files (*.grf)|*.grf|Orvane Files "
              "(*.dbg)|*.dbg|All Files (*.*)|*.*|||.grf|0");
    EXPECT_EQ(host.calls[1],
              "choose Add query to folder titled 'empty'|Query Files (*.qry)|*.qry|All Files "
              "(*.*)|*.*|||.QRY|0");
    EXPECT_EQ(host.calls[2],
              "choose Add program to folder titled 'empty'|Program Files (*.exe)|*.exe|All "
              "Files (*.*)|*.*||||1");
    EXPECT_EQ(host.calls[3], "folder");

    host.nextFile = "/maps/New.grf";
    EXPECT_TRUE(Command(*emptyFolder, Cmd::kAddDrawing));
    host.nextFile = "/tools/run.sh";
    EXPECT_TRUE(Command(*emptyFolder, Cmd::kAddProgram));
    // The blanks around the name are trimmed: the dump below shows "Sub".
    host.nextFolderName = "  Sub  ";
    EXPECT_TRUE(Command(*emptyFolder, Cmd::kNewFolder));
    // A query whose file does not exist is still added, titled by its file name.
    host.nextFile = "/q/missing.qry";
    EXPECT_TRUE(Command(root, Cmd::kAddQuery));
    // The order New, run, Sub shows that sorting ignores case; by character code "Sub" would come
    // before "run". The folder "empty" also stays collapsed after gaining children.
    EXPECT_EQ(tree.Dump(),
              "Tolvan Browser\n"
              "  Alpha\n"
              "  beta+\n"
              "    empty\n"
              "      New\n"
              "      run\n"
              "      Sub\n"
              "    q\n"
              "  missing\n"
              "  prog\n");
    // Four successful adds give four invalidations; the four cancelled commands before them added
    // none.
    EXPECT_EQ(tree.Invalidations(), 4);
    EXPECT_FALSE(Command(*emptyFolder, Cmd::kDefaultAction)) << "the tree expands a folder itself";
}

TEST_F(WorkspaceItems, QueryTitleIsTheFileDescription) {
    tolvan_testing::TempFolder folder;
    CQueryFile file;
    // The description takes the place of the file name, which would have given "tall". The file
    // has to be written before ForFile, which reads the title and last document from it.
    file.GetBag().SetString(CQueryFile::kDescription, "Poles taller than 12 m");
    file.GetBag().SetString(CQueryFile::kLastDocument, "/maps/last.grf");
    ASSERT_TRUE(file.Write((folder / "tall.qry").c_str()));
    auto item = CWorkspaceQuery::ForFile(folder / "tall.qry");
    EXPECT_EQ(item->GetTitle(), "Poles taller than 12 m");
    EXPECT_EQ(item->GetLastDocument(), "/maps/last.grf");
    EXPECT_EQ(item->Clone()->GetTitle(), "Poles taller than 12 m");
}

TEST_F(WorkspaceItems, AddingACachedDrawingAdoptsItsHiddenCache) {
    // Child 2 is the hidden drawing. The command below takes this entry out of the root, so the
    // reference is not used after it.
    CWorkspaceDrawing& hidden = *root.GetChild(2).AsDrawing();
    // Set only on the hidden entry, so finding 99 and "Sample" on the added drawing proves that
    // they came from there.
    hidden.SetValue(99);
    hidden.SetConfiguration("Sample");
    host.nextFile = "/maps/hidden.grf";
    ASSERT_TRUE(Command(*emptyFolder, Cmd::kAddDrawing));
    // Four children become three: beta, Alpha and prog.
    EXPECT_EQ(root.GetChildCount(), 3u) << "the hidden entry is gone";
    CWorkspaceDrawing* added = emptyFolder->GetChild(0).AsDrawing();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsShown());
    EXPECT_EQ(added->GetValue(), 99);
    EXPECT_EQ(added->GetConfiguration(), "Sample");

    // A drawing already shown elsewhere is copied: both keep their own cache.
    host.nextFile = "/maps/hidden.grf";
    ASSERT_TRUE(Command(root, Cmd::kAddDrawing));
    // The copy is appended, so three children become four and it sits at index 3. The folder keeps
    // its own drawing, now shown, and therefore it is not taken away as the hidden one was.
    EXPECT_EQ(root.GetChildCount(), 4u);
    EXPECT_EQ(emptyFolder->GetChildCount(), 1u);
    EXPECT_EQ(root.GetChild(3).AsDrawing()->GetValue(), 99);
}

TEST_F(WorkspaceItems, DefaultActionsReachTheHost) {
    host.activeView = true;
    host.activeDocument = "/maps/open.grf";
    // The default action of a query is to run it, and that of a drawing is to open it.
    EXPECT_TRUE(Command(*query, Cmd::kDefaultAction));
    EXPECT_TRUE(Command(*query, Cmd::kQueryWizard));
    EXPECT_TRUE(Command(*drawing, Cmd::kDefaultAction));
    EXPECT_TRUE(Command(*program, Cmd::kRunProgram));
    // The drawing opens with the configuration "<Auto>", as none was set, and the program's
    // arguments arrive with their quotes intact.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"run /q/q.qry", "wizard /q/q.qry", "open /maps/Alpha.grf, <Auto>",
                                        "start /usr/bin/prog|-v \"a b\""}));
    EXPECT_EQ(query->GetLastDocument(), "/maps/open.grf")
        << "the view's document becomes the query's last one";
}

TEST_F(WorkspaceItems, RunQueryWithoutAViewOpensTheLastDocumentFirst) {
    CWorkspaceQuery& item = *query;
    EXPECT_TRUE(Command(item, Cmd::kRunQuery));
    EXPECT_TRUE(host.calls.empty()) << "no view and no last document: nothing happens";

    // The host's list of openable files is still empty, so the open fails and the query is not
    // run.
    item.SetLastDocument("/maps/gone.grf");
    EXPECT_TRUE(Command(item, Cmd::kRunQuery));
    EXPECT_EQ(host.calls, std::vector<std::string>{"open /maps/gone.grf"});

    // Cleared because the calls accumulate, and the next check compares the whole list.
    host.calls.clear();
    host.openable = {"/maps/last.grf"};
    item.SetLastDocument("/maps/last.grf");
    EXPECT_TRUE(Command(item, Cmd::kRunQuery));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open /maps/last.grf", "run /q/q.qry"}));
}

TEST_F(WorkspaceItems, DeleteRemovesTheItemAndSelectsANeighbour) {
    // True although nothing is deleted: the root handles the command by refusing it.
    EXPECT_TRUE(Command(root, Cmd::kDelete));
    EXPECT_EQ(root.GetChildCount(), 4u) << "the root refuses";

    // The selection falls back in a fixed order: next sibling, previous sibling, parent. With
    // Alpha gone, beta is the line that follows.
    EXPECT_TRUE(Command(*drawing, Cmd::kDelete));
    EXPECT_EQ(root.GetChildCount(), 3u);
    EXPECT_EQ(tree.GetItemText(tree.Selected()), "beta") << "the next sibling";
    // prog is the last line, so there is no next sibling to select.
    EXPECT_TRUE(Command(*program, Cmd::kDelete));
    EXPECT_EQ(tree.GetItemText(tree.Selected()), "beta") << "the previous sibling";
    // beta takes its query and its empty folder with it, which leaves the root's line alone in the
    // tree.
    EXPECT_TRUE(Command(root.GetChild(0), Cmd::kDelete));
    EXPECT_EQ(tree.GetItemText(tree.Selected()), "Tolvan Browser") << "the parent";
    EXPECT_EQ(tree.Dump(), "Tolvan Browser\n");
    EXPECT_EQ(root.GetChildCount(), 1u) << "the hidden drawing stays";
}

}  // namespace
