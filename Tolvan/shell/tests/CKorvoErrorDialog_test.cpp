// The error dialog's tree from snapshots of the error stack: empty, a chain, a context record, a
// context record on top, data with '%', unhandled ids and a warning on top; and the dialog over it.
#include "shell/CKorvoErrorDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include "kernel/StringTable.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

CZEB_ErrorRecord Record(uint32_t id, const char* data, uint32_t severity = kCZEB_SeverityError) {
    return CZEB_ErrorRecord(CZEB_ErrorId{id}, data, severity, 7, 0, 42, "KorvoDoc");
}

// The tree as lines, two blanks of indent per level, without the extended data below each record.
void Lines(const std::vector<std::unique_ptr<CErrorTreeItem>>& items, int depth,
           std::vector<std::string>& out) {
    for (const auto& item : items) {
        // Leaving the node out here also leaves out its children, because the recursion below is
        // not reached.
        if (item->text == "Extended error data") continue;
        // The parent is written before its children, so the root comes first and a record at depth
        // 2 starts with four blanks.
        out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + item->text.toStdString());
        Lines(item->children, depth + 1, out);
    }
}

class ErrorTreeTest : public ::testing::Test {
  protected:
    // The expected texts are the English ones, so the language is set before each test and not
    // taken over from an earlier one.
    void SetUp() override { kernel::SetResourceLanguage(kernel::ResourceLanguage::English); }
};

TEST_F(ErrorTreeTest, Table) {
    struct Case {
        const char* what;
        std::vector<CZEB_ErrorRecord> stack;  // oldest first
        std::vector<std::string> lines;
        // Both are empty for an empty stack and when the newest record has id 0; the icon is then
        // None.
        std::string headline, caption;
        CErrorDialogContent::Icon icon;
    };
    using Icon = CErrorDialogContent::Icon;
    // In the context row the walk runs from newest to oldest: "third" is the root, "second" goes
    // below it, and the record with id 0 adds no line but sends "first" back to the level under
    // "third". Without it "first" would stand four blanks deep, as a.grf does in the chain of
    // three. The '%' row holds that the data is inserted as it is and not read as a format.
    const Case cases[] = {
        {"empty", {}, {}, "", "", Icon::None},
        {"a chain of three",
         {Record(13, "a.grf"), Record(16, "a.idx"), Record(23, "/maps/a")},
         {"Failed to open document /maps/a", "  Failed to open database index file a.idx",
          "    Failed to open graphics file a.grf"},
         "Failed to open document /maps/a",
         "Tolvan Error",
         Icon::Error},
        {"a context record hangs the next one under the top",
         {Record(13, "first"), Record(0, "context"), Record(16, "second"), Record(23, "third")},
         {"Failed to open document third", "  Failed to open database index file second",
          "  Failed to open graphics file first"},
         "Failed to open document third",
         "Tolvan Error",
         Icon::Error},
        {"the newest with id 0: no headline, plain root items",
         {Record(13, "a"), Record(23, "b"), Record(0, "context")},
         {"Failed to open document b", "  Failed to open graphics file a"},
         "",
         "",
         Icon::None},
        {"23 with '%' in its data",
         {Record(23, "/maps/100%s %d %n.grf")},
         {"Failed to open document /maps/100%s %d %n.grf"},
         "Failed to open document /maps/100%s %d %n.grf",
         "Tolvan Error",
         Icon::Error},
        {"ids 17 and 99 are unhandled",
         {Record(99, "x"), Record(17, "y")},
         {"Unhandled error", "  Unhandled error"},
         "Unhandled error",
         "Tolvan Error",
         Icon::Error},
        {"a warning on top decides",
         {Record(13, "a"), Record(41, "b", kCZEB_SeverityWarning)},
         {"The timestamp on the file appears to be later than the current system time.  This file will be "
          "scanned each time it is opened until this is corrected.",
          "  Failed to open graphics file a"},
         "The timestamp on the file appears to be later than the current system time.  This file will be "
         "scanned each time it is opened until this is corrected.",
         "Tolvan Warning",
         Icon::Warning},
    };
    for (const Case& c : cases) {
        // Names the table row in a failure message, as the checks below are the same for each row.
        SCOPED_TRACE(c.what);
        const CErrorDialogContent content = BuildErrorTree(c.stack);
        std::vector<std::string> lines;
        Lines(content.roots, 0, lines);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(content.headline.toStdString(), c.headline);
        EXPECT_EQ(content.caption.toStdString(), c.caption);
        EXPECT_EQ(content.icon, c.icon);
    }
}

// The second record is the newer one, so it becomes the root and 28 hangs below it.
TEST_F(ErrorTreeTest, EachRecordEndsWithItsExtendedData) {
    const CErrorDialogContent content = BuildErrorTree({Record(28, "fmt.dbf"), Record(0xFFFFFFFF, "")});
    ASSERT_EQ(content.roots.size(), 1u);
    EXPECT_EQ(content.roots[0]->text, "Unhandled error");  // a negative id
    // Index 0 is the root's own extended data, so the older error is found at index 1.
    const CErrorTreeItem& older = *content.roots[0]->children.at(1);
    // 28's message ends with a blank, as the string table has it.
    EXPECT_EQ(older.text,
              "Non-graphic functionality is unavailable.  Failed to open database format file fmt.dbf. ");
    const CErrorTreeItem& data = *older.children.at(0);
    EXPECT_EQ(data.text, "Extended error data");
    std::vector<std::string> lines;
    for (const auto& line : data.children)
        lines.push_back(line->text.toStdString());
    // The order of the six lines is part of the check. The severity is printed as its number, 2
    // for the default kCZEB_SeverityError.
    EXPECT_EQ(lines, (std::vector<std::string>{"Error ID: 28", "Module: KorvoDoc", "Line #: 42", "RC: 7",
                                               "Severity: 2", "Data: fmt.dbf"}));
    // The id is stored unsigned but printed signed, so 0xFFFFFFFF reads -1.
    EXPECT_EQ(content.roots[0]->children.at(0)->children.at(0)->text, "Error ID: -1");
}

TEST_F(ErrorTreeTest, TheDialogShowsTheTreeWithOnlyTheRootExpanded) {
    // The stack is shared by the process; a record left by another test would change the root or
    // the count of 3.
    theErrorStack.ClearErrors();
    theErrorStack.Push(CZEB_ErrorId{13}, "a.grf", kCZEB_SeverityError);
    theErrorStack.Push(CZEB_ErrorId{16}, "a.idx", kCZEB_SeverityError);
    theErrorStack.Push(CZEB_ErrorId{23}, "/maps/a", kCZEB_SeverityError);
    CKorvoErrorDialog dialog;
    EXPECT_EQ(theErrorStack.GetSize(), 3u);  // shown, not cleared
    // Emptying the stack before the widgets are read shows that the dialog keeps its own copy of
    // the texts.
    theErrorStack.ClearErrors();
    EXPECT_EQ(dialog.objectName(), "192");
    EXPECT_EQ(dialog.windowTitle(), "Tolvan Error");
    EXPECT_EQ(dialog.findChild<QLabel*>("1090")->text(), "Failed to open document /maps/a");
    EXPECT_FALSE(dialog.findChild<QLabel*>("1089")->pixmap().isNull());
    QTreeWidget* tree = dialog.findChild<QTreeWidget*>("1088");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    // The root's two children are its extended data and the next older error; a.grf is not among
    // them, as it hangs one level deeper, under a.idx.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "Extended error data");
    EXPECT_EQ(root->child(1)->text(0), "Failed to open database index file a.idx");
    EXPECT_FALSE(root->child(1)->isExpanded());

    // With nothing to show the caption has no text of its own, so the window falls back to a fixed
    // title, with no icon and an empty tree.
    CKorvoErrorDialog empty({}, nullptr);
    EXPECT_EQ(empty.windowTitle(), "Korvo Error");
    EXPECT_TRUE(empty.findChild<QLabel*>("1089")->pixmap().isNull());
    EXPECT_EQ(empty.findChild<QTreeWidget*>("1088")->topLevelItemCount(), 0);
}

}  // namespace
