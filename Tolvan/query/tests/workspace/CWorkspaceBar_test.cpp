// The workspace bar offscreen: its browser file at start and at the end, drags with either button and
// the drop rule, the Delete key, the menus and the default action, and the messages of the Query Wizard
// and the documents.
#include "query/workspace/CWorkspaceBar.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>

#include "kernel/StringTable.h"
#include "kernel_testing/FileBytes.h"
#include "query/CQueryFile.h"
#include "query/workspace/BrowserFileLocation.h"
#include "query/workspace/CWorkspaceDrag.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/CWorkspaceTree.h"
#include "query/workspace/WorkspaceCommands.h"
#include "shell/ShellMessages.h"
#include "support/WorkspaceBarHarness.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

namespace Cmd = WorkspaceCommand;

// The harness layout as Dump() prints it, two spaces a level. Tests compare against it to tell
// whether an action changed the tree.
const char* const kLayout =
    "Tolvan Browser\n"
    "  A\n"
    "    A1\n"
    "      A2\n"
    "    qA\n"
    "  B\n"
    "    dB\n"
    "    pB\n"
    "  empty\n";

// The tests drive a real bar by commands, keys, mouse events and messages, and the harness stands
// between it and the user. Questions, menus and errors are collected in `asked`, calls to the host
// in `host.calls`, and the replies are set beforehand in fields such as `menuAnswer` and
// `answerOk`, so no dialog waits for input. Results are checked twice over: in the items through
// Root() and in the visible tree through Dump().
class WorkspaceBar : public ::testing::Test {
  protected:
    void SetUp() override {
        harness.WriteLayout();
        harness.Open();
    }
    // Asked from the bar at each call, because some tests close and reopen the bar; a reference
    // kept across that would refer to the earlier root.
    CWorkspaceRoot& Root() { return harness.Bar().GetRoot(); }

    WorkspaceBarHarness harness;
};

// The bar is built directly and not through harness.Open(), so nothing names a browser file for it
// and it has to fall back to the application data folder.
TEST(WorkspaceBarStart, AFreshDataFolderGetsTolvanBrsWithQueries) {
    WorkspaceBarHarness harness;
    const std::string expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/Tolvan.brs";
    {
        CWorkspaceBar bar;  // no "Browser Path", no data folder of the test's own
        EXPECT_EQ(bar.GetRoot().GetPath(), expected);
        ASSERT_EQ(bar.GetRoot().GetChildCount(), 1u);
        EXPECT_EQ(bar.GetRoot().GetChild(0).GetTitle(), "Queries");
        EXPECT_TRUE(tolvan_testing::FileExists(expected)) << "written at once";
        bar.SetTreeFont(QFont("Sans", 13));
    }
    // Checked outside the inner scope because the bar writes its path and font to the profile when
    // it is destroyed.
    EXPECT_EQ(harness.profile->GetProfileString("Tolvan", "Browser Path"), expected);
    EXPECT_NE(harness.profile->GetProfileString("Tolvan", "Browser Font"), "") << "kept at the end";
}

TEST(WorkspaceBarStart, AFileThatDoesNotLoadIsReportedAndSurvivesTheEnd) {
    WorkspaceBarHarness harness;
    harness.profile->WriteString("Tolvan", "Browser Path", harness.browserFile);
    // The length is given explicitly because the data begins with zero bytes; a view made from the
    // bare literal would end at the first one and the file would be empty.
    tolvan_testing::WriteFileBytes(harness.browserFile, std::string_view("\x00\x00\x00\x00\x07", 5));
    harness.Open();
    // Comparing the whole list also proves that the failure is reported once.
    EXPECT_EQ(harness.asked, std::vector<std::string>{"error " + kernel::LoadResString(33798)});
    harness.Close();
    // The tree is saved when the bar ends, so only after Close() does it show that the unreadable
    // bytes were kept, under the added suffix.
    EXPECT_EQ(tolvan_testing::ReadFileText(harness.browserFile + ".damaged"),
              std::string("\x00\x00\x00\x00\x07", 5));
}

TEST_F(WorkspaceBar, TheTreeShowsTheFileInOrderWithItsImages) {
    EXPECT_EQ(harness.Dump(), kLayout);
    for (const char* name : {"a0", "B", "b"}) {  // ignoring case, equal names in the order they came
        harness.host.nextFolderName = name;
        // A new folder goes into the selected item, so the root is selected again before each one.
        harness.Select("root");
        EXPECT_TRUE(harness.Bar().DoCommand(Cmd::kNewFolder));
    }
    // a0 falls between A and B because case is ignored. The added B and then b both equal the
    // existing B, so they follow it in the order of creation.
    EXPECT_EQ(harness.Dump(),
              "Tolvan Browser\n"
              "  A\n"
              "    A1\n"
              "      A2\n"
              "    qA\n"
              "  a0\n"
              "  B\n"
              "    dB\n"
              "    pB\n"
              "  B\n"
              "  b\n"
              "  empty\n");
    // Closing saves the three added folders to the browser file, so the layout must be written
    // after Close() and before Open(). In the other order the extra folders would come back.
    harness.Close();
    harness.WriteLayout();
    harness.Open();
    CWorkspaceTree& tree = harness.Bar().GetTree();
    // QIcon has no equality operator, so icons are compared by cache key, which is shared by icons
    // with the same contents.
    const auto image = [&](const std::string& text) {
        return tree.Images().Icon(tree.GetItemData(harness.Item(text))->GetImage(tree.Images())).cacheKey();
    };
    EXPECT_EQ(image("root"), tree.Images().Icon(0).cacheKey());
    EXPECT_EQ(image("A"), tree.Images().Icon(2).cacheKey()) << "expanded";
    // A folder has two images: 1 here for the one without children and 2 above for the expanded
    // one.
    EXPECT_EQ(image("empty"), tree.Images().Icon(1).cacheKey());
    EXPECT_EQ(image("qA"), tree.Images().Icon(4).cacheKey());
    EXPECT_EQ(image("dB"), tree.Images().Icon(5).cacheKey());
    const int program = tree.GetItemData(harness.Item("pB"))->GetImage(tree.Images());
    EXPECT_GE(program, 6) << "the program's icon, after our own";
    EXPECT_EQ(tree.GetItemData(harness.Item("pB"))->GetImage(tree.Images()), program) << "looked up once";
    // The program's icon was appended as the last image. Had the second lookup added it again, the
    // count would be higher than program + 1.
    EXPECT_EQ(tree.Images().Count(), program + 1);
}

TEST_F(WorkspaceBar, DragsFollowTheDropRule) {
    struct Case {
        const char* dragged;
        const char* target;
        bool moves;
    };
    // A folder accepts an item unless it already holds it, as with A1 on A. The other refusals are
    // a folder dropped on itself or on something below it (A on A2), a target that is no folder
    // (qA, pB), and the root, which cannot be dragged at all.
    const Case cases[] = {
        {"A2", "B", true},  {"qA", "root", true}, {"A1", "empty", true},
        {"A", "A2", false}, {"A", "A", false},    {"A1", "A", false},
        {"A", "qA", false}, {"dB", "pB", false},  {"root", "B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " on " + c.target);
        // Every case starts from the same tree; the layout is written after Close(), whose save
        // would otherwise overwrite it with the previous case's result.
        harness.Close();
        harness.WriteLayout();
        harness.Open();
        harness.Drag(c.dragged, c.target, Qt::LeftButton);
        EXPECT_FALSE(harness.Bar().GetDrag().IsDragging());
        EXPECT_EQ(harness.Bar().GetDrag().DragItem(), nullptr) << "the drop state is cleared";
        harness.Bar().GetTree().expandAll();
        // One comparison serves both outcomes: a permitted drop must alter the dump and a refused
        // one must leave it equal to the layout.
        EXPECT_EQ(harness.Dump() != kLayout, c.moves) << harness.Dump();
    }
    // The last case was refused, so the layout is untouched and pB is still in B. The point lies
    // below the rows, and B keeps both dB and pB.
    harness.Drag("pB", QPoint(5, 390), Qt::LeftButton);
    EXPECT_EQ(Root().GetChild(1).GetChildCount(), 2u) << "over empty space nothing receives the drop";
}

TEST_F(WorkspaceBar, AMoveKeepsTheArgumentsAndTheCache) {
    harness.Drag("pB", "A", Qt::LeftButton);
    // The next drag aims at the rows of dB and empty, so both have to be showing.
    harness.Bar().GetTree().expandAll();
    harness.Drag("dB", "empty", Qt::LeftButton);
    ASSERT_EQ(Root().GetChild(0).GetChildCount(), 3u);
    // A held A1 and qA, so the moved program is appended as its third child.
    const auto* program = dynamic_cast<const CWorkspaceProgram*>(&Root().GetChild(0).GetChild(2));
    ASSERT_NE(program, nullptr);
    // Arguments, value and blob do not appear in the dump. A move that rebuilt the item from its
    // path would look right in the tree and still lose them, so they are read from the items.
    EXPECT_EQ(program->GetArguments(), "--x 'y z'");
    CWorkspaceDrawing* drawing = Root().GetChild(2).GetChild(0).AsDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetValue(), 12);
    EXPECT_EQ(std::vector<uint8_t>(drawing->GetBlob().begin(), drawing->GetBlob().end()),
              (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Root().GetChild(1).GetChildCount(), 0u);
}

TEST_F(WorkspaceBar, TheRightButtonAsksAndADismissedPopupCancels) {
    // The harness records a popup as "menu " and the item texts joined by bars, with "-" for a
    // separator.
    const std::string popup = "menu " + kernel::LoadResString(34503) + "|" + kernel::LoadResString(34504) +
                              "|-|" + kernel::LoadResString(34505);
    // The reply is set before the drag because the popup opens and is answered during the drop.
    harness.menuAnswer = Cmd::kCopyHere;
    harness.Drag("pB", "A", Qt::RightButton);
    EXPECT_EQ(harness.asked, std::vector<std::string>{popup});
    EXPECT_EQ(Root().GetChild(0).GetChildCount(), 3u) << "copied into A";
    EXPECT_EQ(Root().GetChild(1).GetChildCount(), 2u) << "and kept in B";

    harness.Bar().GetTree().expandAll();
    const std::string before = harness.Dump();
    harness.Drag("dB", "empty", Qt::RightButton);  // the popup goes without a choice
    EXPECT_EQ(harness.Dump(), before);
    // A cancelled drop has to clear the dragged item and the highlight just as a completed one
    // does, or the next drag would begin with leftovers.
    EXPECT_EQ(harness.Bar().GetDrag().DragItem(), nullptr);
    EXPECT_EQ(harness.Bar().GetTree().GetDropHighlight(), nullptr);
}

TEST_F(WorkspaceBar, DeleteAsksForItemsWithChildren) {
    const auto press = [&](const std::string& text) {
        harness.Select(text);
        QTest::keyClick(&harness.Bar().GetTree(), Qt::Key_Delete);
    };
    // The root has children, so the question is put like that for any filled folder, but the root
    // is not removed.
    press("root");
    EXPECT_EQ(harness.asked,
              std::vector<std::string>{"ask Remove folder titled 'Tolvan Browser' and all of its contents?"});
    EXPECT_EQ(harness.Dump(), kLayout) << "the root stays";

    // The list only grows, so it is emptied before checking that the next deletion asks nothing.
    harness.asked.clear();
    press("empty");
    EXPECT_TRUE(harness.asked.empty()) << "an empty folder goes without a question";
    EXPECT_EQ(Root().GetChildCount(), 2u);

    // A refused question must leave A and its contents in place; the same key press is then
    // repeated with consent.
    harness.answerOk = false;
    press("A");
    EXPECT_EQ(harness.asked.size(), 1u);
    EXPECT_EQ(Root().GetChildCount(), 2u) << "Cancel keeps it";
    harness.answerOk = true;
    press("A");
    EXPECT_EQ(Root().GetChildCount(), 1u);
    // Deleting A takes A1, A2 and qA with it, not just the folder itself.
    EXPECT_EQ(harness.Dump(),
              "Tolvan Browser\n"
              "  B\n"
              "    dB\n"
              "    pB\n");
}

TEST_F(WorkspaceBar, MenusAndTheDefaultAction) {
    harness.menuAnswer = Cmd::kRunQuery;
    const QPoint query = harness.CentreOf("qA");
    // Press and release at the same point: without movement the right button brings up the item's
    // menu instead of starting a drag.
    harness.Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, query);
    harness.Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, query);
    ASSERT_EQ(harness.asked.size(), 1u);
    EXPECT_EQ(harness.asked[0], "menu Run Query|Query Wizard...|-|Properties...");
    // Run Query was chosen, yet nothing is recorded, since there is no view to run it in.
    EXPECT_EQ(harness.host.calls, std::vector<std::string>{}) << "no view and no last document";

    harness.host.calls.clear();
    harness.Select("dB");
    // The signal is emitted directly, which tests the default action without depending on
    // double-click timing. For a drawing that action opens its path with its configuration, here
    // the default "<Auto>".
    emit harness.Bar().GetTree().itemDoubleClicked(CWorkspaceTree::ItemOf(harness.Item("dB")), 0);
    EXPECT_EQ(harness.host.calls, std::vector<std::string>{"open /maps/dB.grf, <Auto>"});

    harness.host.calls.clear();
    // The blanks around the name are deliberate: the folder created below is titled "New one",
    // trimmed at both ends but not inside.
    harness.host.nextFolderName = "  New one ";
    harness.Select("empty");
    EXPECT_TRUE(harness.Bar().DoCommand(Cmd::kNewFolder));
    EXPECT_EQ(harness.host.calls, std::vector<std::string>{"folder"});
    EXPECT_EQ(Root().GetChild(2).GetChild(0).GetTitle(), "New one");
}

TEST_F(WorkspaceBar, AddingADrawingAdoptsItsHiddenCache) {
    DrawingInfo info;
    // The path bit is left out, yet the path still serves as the key under which the entry is
    // stored.
    info.mask = DrawingInfo::kValue | DrawingInfo::kConfiguration;
    info.path = "/maps/cached.grf";
    info.value = 77;
    info.configuration = "Sample";
    // The message carries the address of the structure as a number, and an answer of 1 means the
    // information was taken.
    EXPECT_EQ(ui::SendMessage(&harness.Bar(), WM_SET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&info), 0), 1);
    EXPECT_EQ(harness.Dump(), kLayout) << "a cache entry is hidden";
    // Three visible items plus the hidden entry; the tree shows only the three.
    ASSERT_EQ(Root().GetChildCount(), 4u);

    harness.host.nextFile = "/maps/cached.grf";
    harness.Select("empty");
    EXPECT_TRUE(harness.Bar().DoCommand(Cmd::kAddDrawing));
    // The hidden entry left the root as the drawing was added to the folder, so the count falls
    // from four to three and the cached value and configuration now belong to the visible item.
    ASSERT_EQ(Root().GetChildCount(), 3u) << "the hidden entry is gone";
    CWorkspaceDrawing* added = Root().GetChild(2).GetChild(0).AsDrawing();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsShown());
    EXPECT_EQ(added->GetValue(), 77);
    EXPECT_EQ(added->GetConfiguration(), "Sample");
}

TEST_F(WorkspaceBar, DrawingInfoMessages) {
    const uint8_t blob[] = {9, 8, 7, 6};
    DrawingInfo set;
    set.mask = DrawingInfo::kAll;
    set.path = "/maps/dB.grf";
    set.configuration = "Water";
    set.value = 3;
    set.time = CFileTime::FromTicks(42);
    // The structure only refers to the bytes, so the array has to outlive the message.
    set.blob = blob;
    harness.Select("dB");
    // The title is changed first so that the reset caused by the path bit can be seen.
    Root().GetChild(1).GetChild(0).SetTitle("renamed");
    EXPECT_EQ(ui::SendMessage(&harness.Bar(), WM_SET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&set), 0), 1);
    EXPECT_EQ(Root().GetChild(1).GetChild(0).GetTitle(), "dB") << "the path bit resets the title";
    EXPECT_EQ(Root().GetChildCount(), 3u) << "the folder's drawing took it";

    // Each bit is requested alone with a fresh structure. Only the matching field may be filled;
    // the rest must keep their initial empty or zero values, and the path bit fills none of those
    // checked.
    for (const uint32_t bit : {DrawingInfo::kPath, DrawingInfo::kConfiguration, DrawingInfo::kValue,
                               DrawingInfo::kTime, DrawingInfo::kBlob}) {
        SCOPED_TRACE(bit);
        DrawingInfo get;
        get.mask = bit;
        get.path = "/maps/dB.grf";
        EXPECT_EQ(ui::SendMessage(&harness.Bar(), WM_GET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&get), 0),
                  1);
        EXPECT_EQ(get.configuration, bit == DrawingInfo::kConfiguration ? "Water" : "");
        EXPECT_EQ(get.value, bit == DrawingInfo::kValue ? 3 : 0);
        EXPECT_EQ(get.time.Ticks(), bit == DrawingInfo::kTime ? 42u : 0u);
        EXPECT_EQ(get.blob.size(), bit == DrawingInfo::kBlob ? 4u : 0u);
    }
    DrawingInfo unknown;
    unknown.mask = DrawingInfo::kAll;
    unknown.path = "/maps/none.grf";
    EXPECT_EQ(ui::SendMessage(&harness.Bar(), WM_GET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&unknown), 0),
              0);
}

TEST_F(WorkspaceBar, ADuplicateQueryIsRefused) {
    CQueryFile file;
    // Both files get the same description, which becomes the query's title. The second is
    // therefore a duplicate although its path differs.
    file.GetBag().SetString(CQueryFile::kDescription, "Tall poles");
    ASSERT_TRUE(file.Write((harness.folder / "one.qry").c_str()));
    ASSERT_TRUE(file.Write((harness.folder / "two.qry").c_str()));
    const auto add = [&](const std::string& path) {
        // The message passes a bare character pointer, so the string has to live until SendMessage
        // returns.
        return ui::SendMessage(&harness.Bar(), WM_ADD_QUERY, reinterpret_cast<uintptr_t>(path.c_str()), 0);
    };
    EXPECT_EQ(add(harness.folder / "one.qry"), 1);
    EXPECT_EQ(add(harness.folder / "two.qry"), 0);
    EXPECT_NE(harness.Dump().find("  Tall poles\n"), std::string::npos);
    // Three items of the layout plus one query; the refused file added nothing.
    EXPECT_EQ(Root().GetChildCount(), 4u);
}

TEST_F(WorkspaceBar, TheEndSavesTheTree) {
    harness.Select("empty");
    QTest::keyClick(&harness.Bar().GetTree(), Qt::Key_Delete);
    harness.Close();
    // Read into a root of its own, so the count comes from the file: three top-level items less
    // the deleted folder.
    CWorkspaceRoot reread;
    reread.SetPath(harness.browserFile);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetChildCount(), 2u);
}

}  // namespace
