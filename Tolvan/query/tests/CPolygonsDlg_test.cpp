// The Polygons chooser: its rows sorted by name in the ANSI order, names through the records' code
// page, the chosen polygon with its own Gr#, and the dialog that stays open without a selection.
#include "query/CPolygonsDlg.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ui/AnsiText.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

constexpr uint32_t kTextCode = 1;  // a text field

// Builds the fields in the order given, unsorted. The number of each pair is the polygon's Gr#,
// read back later with GetIndex.
std::vector<VN_Field> Polygons(std::initializer_list<std::pair<const char*, uint32_t>> named) {
    std::vector<VN_Field> polygons;
    for (const auto& [name, gr] : named)
        polygons.emplace_back(name, kTextCode, gr);
    return polygons;
}

// Gives the field's bytes as stored, with no conversion between code pages.
std::string Name(const VN_Field& field) {
    CZEB_String text;
    (void)field.Format(text, false);
    return text.GetString();
}

// Names that differ in case alone count as equal and stay in the order they came: "East" 10 before
// "east" 40, "north" 30 before "North" 20.
TEST(PolygonChoice, RowsSortByNameIgnoringCaseAndDuplicatesKeepTheirOrder) {
    CPolygonChoice choice{CRecordCodePage(true)};
    choice.SetPolygons(Polygons({{"north", 30}, {"East", 10}, {"_Zone", 5}, {"North", 20}, {"east", 40}}));
    std::vector<std::pair<std::string, uint32_t>> rows;
    for (const CPolygonChoice::Row& row : choice.GetRows())
        rows.emplace_back(row.name, row.gr);
    // '_' orders before the letters, as the runtime's case-blind order has it.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, uint32_t>>{
                        {"_Zone", 5}, {"East", 10}, {"east", 40}, {"north", 30}, {"North", 20}}));
    // Five rows make 5 the first index out of range. A refused choice leaves all the polygons in
    // place.
    EXPECT_FALSE(choice.Choose(5));
    EXPECT_EQ(choice.GetPolygons().size(), 5u);
    // The index counts the sorted rows, not the polygons as given: row 2 is "east" with Gr# 40,
    // which was passed in last.
    ASSERT_TRUE(choice.Choose(2));
    ASSERT_EQ(choice.GetPolygons().size(), 1u);
    EXPECT_EQ(Name(choice.GetPolygons()[0]), "east");
    EXPECT_EQ(choice.GetPolygons()[0].GetIndex(), 40u);
    EXPECT_EQ(choice.GetPolygons()[0].GetCode(), kTextCode);
}

// The flag tells whether the records are ANSI already. With true the byte 0xE9 passes unchanged;
// with false 0x82 is converted to 0xE9 for the row alone.
TEST(PolygonChoice, NamesShowThroughTheRecordsCodePage) {
    // OEM 0x82 is é; the chosen polygon keeps the record's own bytes.
    CPolygonChoice oem{CRecordCodePage(false)};
    oem.SetPolygons(Polygons({{"Pr\x82", 3}}));
    EXPECT_EQ(oem.GetRows()[0].name, "Pr\xE9");
    ASSERT_TRUE(oem.Choose(0));
    EXPECT_EQ(Name(oem.GetPolygons()[0]), "Pr\x82");
    CPolygonChoice ansi{CRecordCodePage(true)};
    ansi.SetPolygons(Polygons({{"Pr\xE9", 3}}));
    EXPECT_EQ(ansi.GetRows()[0].name, "Pr\xE9");
}

class PolygonsDlgTest : public ::testing::Test {
  protected:
    // After sorting, the rows are Alpha 11, Bravo 22, Bravo 44, Charlie 33. The controls are found
    // by their ids, which serve as object names.
    PolygonsDlgTest() : dialog(nullptr, CRecordCodePage(true)) {
        dialog.SetPolygons(Polygons({{"Alpha", 11}, {"Bravo", 22}, {"Charlie", 33}, {"Bravo", 44}}));
        list = dialog.findChild<QListWidget*>("1000");
        ok = dialog.findChild<QPushButton*>("1005");
    }
    // Returns all offered polygons until a choice is accepted, and then the chosen one alone.
    std::vector<VN_Field> Chosen() const {
        std::vector<VN_Field> polygons;
        dialog.GetChosenPolygons(polygons);
        return polygons;
    }

    CPolygonsDlg dialog;
    // Both controls are children of the dialog, which owns them; they are not deleted here.
    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
};

TEST_F(PolygonsDlgTest, TheControlsKeepTheirIds) {
    EXPECT_EQ(dialog.objectName(), "237");
    EXPECT_EQ(dialog.windowTitle(), "Polygons");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_NE(dialog.findChild<QPushButton*>("2"), nullptr);
    EXPECT_NE(dialog.findChild<QPushButton*>("57670"), nullptr);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), "Bravo");
    // Each item carries its Gr# as user data, which is how two rows with the same text are told
    // apart.
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toUInt(), 22u);
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toUInt(), 44u);
}

TEST_F(PolygonsDlgTest, OkWithoutASelectionStaysOpen) {
    dialog.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // QDialog::Rejected is 0 as well, so this value alone would not tell a refused OK from a
    // cancelled dialog. The visibility check does.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Chosen().size(), 4u);
}

TEST_F(PolygonsDlgTest, TheChosenRowReturnsItsOwnPolygon) {
    for (const int row : {1, 2}) {  // the second of the three names, and its namesake
        // Accepting closes the dialog and narrows its list to one polygon, so each row needs a
        // dialog of its own.
        CPolygonsDlg chooser(nullptr, CRecordCodePage(true));
        chooser.SetPolygons(Polygons({{"Alpha", 11}, {"Bravo", 22}, {"Charlie", 33}, {"Bravo", 44}}));
        auto* rows = chooser.findChild<QListWidget*>("1000");
        chooser.show();
        rows->setCurrentRow(row);
        QTest::mouseClick(chooser.findChild<QPushButton*>("1005"), Qt::LeftButton);
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
        std::vector<VN_Field> chosen;
        chooser.GetChosenPolygons(chosen);
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(Name(chosen[0]), "Bravo");
        EXPECT_EQ(chosen[0].GetIndex(), row == 1 ? 22u : 44u);
    }
}

TEST_F(PolygonsDlgTest, ADoubleClickChooses) {
    dialog.show();
    // Charlie was given third but is sorted to the last row, behind both Bravos.
    QListWidgetItem* charlie = list->item(3);
    const QPoint at = list->visualItemRect(charlie).center();
    // The item's rectangle is in viewport coordinates, so the events go to the viewport and not to
    // the list. The single click comes first, as it does with a real mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Chosen().size(), 1u);
    EXPECT_EQ(Chosen()[0].GetIndex(), 33u);
}

TEST_F(PolygonsDlgTest, CancelLeavesTheListUnchanged) {
    dialog.show();
    list->setCurrentRow(0);
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    const std::vector<VN_Field> offered = Chosen();
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(Name(offered[0]), "Alpha");
    // The polygons come back in the order they were given, with 44 last. In the sorted rows the
    // last would be Charlie with 33.
    EXPECT_EQ(offered[3].GetIndex(), 44u);
}

}  // namespace
