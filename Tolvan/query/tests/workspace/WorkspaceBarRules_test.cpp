// Tests of the workspace bar's rules that need no window: drag and drop, the query the wizard adds, the
// drawing cache exchange, the drawing finder, and where the browser file lives.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/MemoryProfile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryFile.h"
#include "query/workspace/BrowserFileLocation.h"
#include "query/workspace/CDrawingFinder.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/WorkspaceCommands.h"
#include "query/workspace/WorkspaceDropRule.h"
#include "query/workspace/WorkspaceMessages.h"
#include "query_testing/FakeWorkspaceTree.h"
#include "query_testing/FakeWorkspaceWindows.h"
#include "shell/DrawingInfo.h"
#include "shell/ShellMessages.h"
#include "support/WorkspaceLayout.h"

namespace {

using query_testing::FakeWorkspaceHost;
using query_testing::FakeWorkspaceTree;
using tolvan_testing::TempFolder;

// BuildWorkspaceLayout's tree.
class WorkspaceBarRules : public ::testing::Test {
  protected:
    // The items are built first and then shown with the root as the top entry. Both are needed, as
    // the drop rule asks the tree about parents and children while the commands change the items
    // and the tree together.
    void SetUp() override {
        BuildWorkspaceLayout(root);
        root.InsertIntoTree(tree, nullptr, false);
    }
    WorkspaceTreeItem Item(const std::string& text) const {
        // "root" is a name for the top entry, whose own text is "Tolvan Browser"; any other name
        // is searched for by its text.
        const WorkspaceTreeItem item = text == "root" ? tree.GetFirstChild(nullptr) : tree.FindText(text);
        EXPECT_NE(item, nullptr) << text;
        return item;
    }
    // The drop the bar makes: the target's item performs the command for the dragged item.
    void Drop(uint32_t command, const std::string& dragged, const std::string& target) {
        // The dragged item travels in the context while the target's object receives the command,
        // so exchanging the two would drop in the opposite direction.
        CWorkspaceCommandContext context{tree, host, root, Item(dragged)};
        tree.GetItemData(Item(target))->OnCommand(command, context, Item(target));
    }

    // Declared before the tree and so destroyed after it, since the tree's entries point at the
    // objects this root owns.
    CWorkspaceRoot root;
    FakeWorkspaceTree tree;
    FakeWorkspaceHost host;
};

TEST_F(WorkspaceBarRules, DropRule) {
    struct Case {
        const char* dragged;
        const char* target;
        bool allowed;
    };
    // An item may go to any folder other than its present parent, itself or one below it. A2 on A
    // is allowed because A is its grandparent, and A1 on the root because that lifts it one level.
    // A on the root and dB on B are refused, as they are already there, and qA, dB and pB are not
    // folders.
    const Case cases[] = {
        {"A", "B", true},     {"A1", "B", true},   {"A1", "root", true}, {"A2", "A", true},
        {"dB", "A2", true},   {"A", "A", false},   {"A", "A1", false},   {"A", "A2", false},
        {"A", "root", false}, {"A1", "A", false},  {"A", "qA", false},   {"A", "dB", false},
        {"A", "pB", false},   {"qA", "qA", false}, {"dB", "B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanDropWorkspaceItem(tree, Item(c.dragged), Item(c.target)), c.allowed)
            << c.dragged << " on " << c.target;
    EXPECT_FALSE(CanDropWorkspaceItem(tree, Item("A"), nullptr)) << "empty space";
    // The root is barred from being dragged in the first place, apart from any target.
    EXPECT_FALSE(CanDragWorkspaceItem(tree, Item("root")));
    EXPECT_TRUE(CanDragWorkspaceItem(tree, Item("qA")));
}

TEST_F(WorkspaceBarRules, MoveKeepsArgumentsAndTheCacheAndCopyKeepsBoth) {
    // The order matters: pB goes into A2 first so that the later copy of A1 has to carry it two
    // levels down. Once dB has left as well, B is empty and receives only the copy.
    Drop(WorkspaceCommand::kMoveHere, "pB", "A2");
    Drop(WorkspaceCommand::kMoveHere, "dB", "root");
    Drop(WorkspaceCommand::kCopyHere, "A1", "B");
    EXPECT_EQ(tree.Dump(),
              "Tolvan Browser\n"
              "  A\n"
              "    A1\n"
              "      A2\n"
              "        pB\n"
              "    qA\n"
              "  B\n"
              "    A1\n"
              "      A2\n"
              "        pB\n"
              "  dB\n");
    // The path runs root, A, A1, A2, pB.
    const CWorkspaceObject& moved = root.GetChild(0).GetChild(0).GetChild(0).GetChild(0);
    ASSERT_EQ(moved.GetType(), WorkspaceItemType::Program);
    // The moved drawing is appended to the root after A and B, which makes it the third child.
    CWorkspaceDrawing* drawing = root.GetChild(2).AsDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetValue(), 12);
    EXPECT_EQ(drawing->GetBlob().size(), 3u);
    EXPECT_EQ(root.GetChild(1).GetChildCount(), 1u) << "B holds only the copy";

    // A drop the rule refuses changes nothing.
    const std::string before = tree.Dump();
    // The first drop would put A inside its own descendant, and the second would put A2 where it
    // already is.
    Drop(WorkspaceCommand::kMoveHere, "A", "A2");
    Drop(WorkspaceCommand::kMoveHere, "A2", "A1");
    EXPECT_EQ(tree.Dump(), before);
}

TEST_F(WorkspaceBarRules, MovedProgramKeepsItsArguments) {
    Drop(WorkspaceCommand::kMoveHere, "pB", "A");
    // Looked up after the drop, since the entry found before a move need not be the one that shows
    // the item afterwards.
    WorkspaceTreeItem moved = Item("pB");
    CWorkspaceObject* item = tree.GetItemData(moved);
    host.activeView = true;
    CWorkspaceCommandContext context{tree, host, root};
    item->OnCommand(WorkspaceCommand::kRunProgram, context, moved);
    // Running the moved program is what reveals its arguments: the fake host records the path, a
    // bar and the argument string.
    EXPECT_EQ(host.calls, std::vector<std::string>{"start /bin/pB|--x 'y z'"});
}

TEST_F(WorkspaceBarRules, DuplicateQueryIsNotAdded) {
    TempFolder folder;
    CQueryFile file;
    // The description becomes the title of the added query, so two files with different names
    // still count as the same query.
    file.GetBag().SetString(CQueryFile::kDescription, "Tall poles");
    ASSERT_TRUE(file.Write((folder / "one.qry").c_str()));
    ASSERT_TRUE(file.Write((folder / "two.qry").c_str()));
    EXPECT_EQ(AddQueryToWorkspace(root, tree, folder / "one.qry"), 1);
    EXPECT_EQ(AddQueryToWorkspace(root, tree, folder / "two.qry"), 0) << "same title";
    // qA lies in folder A, so the search for an equal query covers the whole tree and not just the
    // root's children.
    EXPECT_EQ(AddQueryToWorkspace(root, tree, "/q/qA.qry"), 0) << "equal to an item in a folder";
    // The two folders of the layout plus the one accepted query.
    EXPECT_EQ(root.GetChildCount(), 3u);
    EXPECT_NE(tree.FindText("Tall poles"), nullptr);
    EXPECT_EQ(tree.GetParent(tree.FindText("Tall poles")), Item("root"));
}

TEST_F(WorkspaceBarRules, DrawingInfoEveryBit) {
    const uint8_t blob[] = {7, 8};
    DrawingInfo set;
    set.path = "/maps/new.grf";
    set.configuration = "Sample";
    set.value = 5;
    set.time = CFileTime::FromTicks(0x0102030405060708);
    set.blob = blob;
    for (const uint32_t bit : {DrawingInfo::kPath, DrawingInfo::kConfiguration, DrawingInfo::kValue,
                               DrawingInfo::kTime, DrawingInfo::kBlob}) {
        SCOPED_TRACE(bit);
        // A new root for each bit, so the first SetDrawingInfo always has to create the entry and
        // the fields outside the mask show their defaults.
        CWorkspaceRoot cache;
        set.mask = bit;
        ASSERT_EQ(SetDrawingInfo(cache, set), 1);
        ASSERT_EQ(cache.GetChildCount(), 1u);
        CWorkspaceDrawing& item = *cache.GetChild(0).AsDrawing();
        EXPECT_FALSE(item.IsShown()) << "a new entry is hidden under the root";
        EXPECT_EQ(item.GetPath(), set.path) << "a new entry is keyed by the path whatever the mask";
        EXPECT_EQ(item.GetTitle(), "new");
        // A configuration that was not supplied is "<Auto>" in the item, not empty.
        EXPECT_EQ(item.GetConfiguration(), bit == DrawingInfo::kConfiguration ? "Sample" : "<Auto>");
        EXPECT_EQ(item.GetValue(), bit == DrawingInfo::kValue ? 5 : 0);
        EXPECT_EQ(item.GetFileTime().Ticks(), bit == DrawingInfo::kTime ? 0x0102030405060708u : 0u);
        EXPECT_EQ(item.GetBlob().size(), bit == DrawingInfo::kBlob ? 2u : 0u);
        if (bit == DrawingInfo::kBlob) {
            EXPECT_NE(item.GetBlob().data(), blob) << "the blob is copied";
        }

        // 31 has the five lowest bits set, so this second call fills the fields that the first one
        // left at their defaults. The entry is found by its path and updated, not added again.
        set.mask = 31;
        ASSERT_EQ(SetDrawingInfo(cache, set), 1);
        EXPECT_EQ(cache.GetChildCount(), 1u) << "the same entry";
        DrawingInfo get;
        get.path = set.path;
        // Reading with a single bit from an entry that is now full shows that the mask, and not a
        // lack of data, keeps the other fields empty.
        get.mask = bit;
        ASSERT_EQ(GetDrawingInfo(cache, get), 1);
        EXPECT_EQ(get.configuration, bit == DrawingInfo::kConfiguration ? "Sample" : "");
        EXPECT_EQ(get.value, bit == DrawingInfo::kValue ? 5 : 0);
        EXPECT_EQ(get.time.Ticks(), bit == DrawingInfo::kTime ? 0x0102030405060708u : 0u);
        // The result points into the item's storage instead of holding a copy, so it can be used
        // only while the item keeps that blob.
        EXPECT_EQ(get.blob.data(), bit == DrawingInfo::kBlob ? item.GetBlob().data() : nullptr)
            << "the item's own bytes";
    }
    CWorkspaceRoot empty;
    DrawingInfo missing;
    missing.path = "/maps/none.grf";
    missing.mask = 31;
    // A path that is not cached answers 0 and leaves the caller's structure as it was.
    EXPECT_EQ(GetDrawingInfo(empty, missing), 0);
    EXPECT_EQ(missing.configuration, "");
    missing.path.clear();
    // Without a path there is no key to store under, so even a full mask creates nothing.
    EXPECT_EQ(SetDrawingInfo(empty, missing), 0);
    EXPECT_EQ(empty.GetChildCount(), 0u);
}

// The document's receiver interface over the workspace's item tree, as the bar answers the two
// messages: its members hide the free functions of the same names.
class WorkspaceReceiver : public CDrawingInfoReceiver {
  public:
    // Keeps only a reference, so the root must outlive the receiver.
    explicit WorkspaceReceiver(CWorkspaceRoot& root) : m_root(root) {}
    // The leading colons are needed: inside the class the plain name would find this member, which
    // takes one argument, instead of the free function.
    intptr_t GetDrawingInfo(DrawingInfo& info) override { return ::GetDrawingInfo(m_root, info); }
    intptr_t SetDrawingInfo(const DrawingInfo& info) override { return ::SetDrawingInfo(m_root, info); }

  private:
    CWorkspaceRoot& m_root;
};

TEST_F(WorkspaceBarRules, TheDocumentsMessagesReachTheItemTree) {
    WorkspaceReceiver receiver(root);
    const uint8_t blob[] = {1, 2, 3};
    DrawingInfo set;
    set.mask = DrawingInfo::kAll;
    set.path = "/maps/dB.grf";
    set.configuration = "Sample";
    set.value = 9;
    set.time = CFileTime::FromUnix(1, 0);
    set.blob = blob;
    intptr_t result = 0;
    // Two answers come back: the return value says whether the message was one of the two handled
    // here, and `result` holds what the receiver replied.
    ASSERT_TRUE(
        AnswerDrawingInfoMessage(receiver, WM_SET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&set), result));
    EXPECT_EQ(result, 1);
    DrawingInfo get;
    get.mask = DrawingInfo::kAll;
    get.path = set.path;
    ASSERT_TRUE(
        AnswerDrawingInfoMessage(receiver, WM_GET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&get), result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(get.configuration, "Sample");
    EXPECT_EQ(get.value, 9);
    EXPECT_EQ(get.time, set.time);
    EXPECT_EQ(std::vector<uint8_t>(get.blob.begin(), get.blob.end()), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(root.GetChild(1).GetChild(0).AsDrawing()->GetValue(), 9) << "the drawing in folder B";
    // A message that is neither of the two is turned down, which leaves it to other handling.
    EXPECT_FALSE(AnswerDrawingInfoMessage(receiver, WM_GET_DRAWING_INFO + 2, 0, result));
}

TEST_F(WorkspaceBarRules, SetOnADrawingInAFolderUpdatesItAndResetsItsTitle) {
    CWorkspaceDrawing& item = *root.GetChild(1).GetChild(0).AsDrawing();
    // A title of its own, different from the file name, so that a reset can be told from no
    // change.
    item.SetTitle("My plan");
    const std::string shown = tree.Dump();
    DrawingInfo set;
    set.path = "/maps/dB.grf";
    set.mask = DrawingInfo::kValue;
    // A value alone must leave the title as it is; only the path bit in the second call sets it
    // back to the file's name, dB.
    set.value = 77;
    ASSERT_EQ(SetDrawingInfo(root, set), 1);
    EXPECT_EQ(item.GetValue(), 77);
    EXPECT_EQ(item.GetTitle(), "My plan");
    set.mask = DrawingInfo::kPath;
    ASSERT_EQ(SetDrawingInfo(root, set), 1);
    EXPECT_EQ(item.GetTitle(), "dB");
    EXPECT_EQ(root.GetChildCount(), 2u) << "no new entry";
    EXPECT_EQ(tree.Dump(), shown) << "the tree is not touched";
    EXPECT_EQ(tree.Invalidations(), 0);
}

TEST(CDrawingFinder, ComparesCanonicalPathsWithCase) {
    TempFolder folder;
    folder.Write("maps/Plan.grf", "g");
    // Gives the same file a second path that differs as text, so a plain comparison of strings
    // would miss it.
    std::filesystem::create_symlink(folder / "maps", folder / "link");
    CWorkspaceRoot root;
    root.AddChild(CWorkspaceDrawing::ForFile(folder / "maps/Plan.grf"));
    // A folder with the drawing's name: the finder is offered items of other kinds as well and has
    // to pass over them.
    root.AddChild(std::make_unique<CWorkspaceFolder>("Plan"));
    // The link and the "." both disappear when the path is resolved, leaving the stored
    // maps/Plan.grf.
    EXPECT_NE(root.FindChild(CDrawingFinder(folder / "link/./Plan.grf")), nullptr);
    EXPECT_NE(root.FindChild(CDrawingFinder(folder / "maps/../maps/Plan.grf")), nullptr);
    EXPECT_EQ(root.FindChild(CDrawingFinder(folder / "maps/plan.grf")), nullptr)
        << "Linux names keep their case";
    // An empty path matches nothing, the folder without a file included.
    EXPECT_EQ(root.FindChild(CDrawingFinder("")), nullptr);
    EXPECT_FALSE(CDrawingFinder(folder / "maps/Plan.grf").Match(nullptr));
}

TEST(BrowserFileLocation, ProfileFirstElseTheDataFolder) {
    TempFolder folder;
    kernel::MemoryProfile profile;
    // Neither of the two levels exists yet, so the first call has to create both.
    const std::string data = folder / "xdg/Tolvan";
    EXPECT_EQ(BrowserFileLocation::BrowserFilePath(profile, data), data + "/Tolvan.brs");
    EXPECT_TRUE(std::filesystem::is_directory(data)) << "made when missing";
    // A closing slash on the folder must not lead to a doubled one in the result.
    EXPECT_EQ(BrowserFileLocation::BrowserFilePath(profile, data + "/"), data + "/Tolvan.brs");
    EXPECT_EQ(BrowserFileLocation::BrowserFilePath(profile, ""), "") << "no data folder: no place, no guess";

    // A fresh data folder gets a browser file with "Queries" at the first load.
    CWorkspaceRoot root;
    root.SetPath(BrowserFileLocation::BrowserFilePath(profile, data));
    // The file does not exist at this point: Load() makes the default tree, writes it and reports
    // success.
    ASSERT_TRUE(root.Load());
    EXPECT_EQ(root.GetChild(0).GetTitle(), "Queries");
    EXPECT_TRUE(tolvan_testing::FileExists(data + "/Tolvan.brs"));

    // Written in lower case on purpose: the entry is found although the bar's own spelling has
    // capitals. The path is returned as it stands and takes precedence over the data folder.
    profile.WriteString("tolvan", "browser path", "/home/u/mine.brs");
    EXPECT_EQ(BrowserFileLocation::BrowserFilePath(profile, data), "/home/u/mine.brs");
}

}  // namespace
