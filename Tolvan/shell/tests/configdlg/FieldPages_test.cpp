// The pages that edit single fields: Render, Save, Data Edit, Unit, Visibility, Select and Monitor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <climits>

#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "config/CConfiguration.h"
#include "kernel_testing/TempFolder.h"
#include "shell/configdlg/CDataEditPage.h"
#include "shell/configdlg/CMonitorPage.h"
#include "shell/configdlg/CRenderPage.h"
#include "shell/configdlg/CSavePage.h"
#include "shell/configdlg/CSelectPage.h"
#include "shell/configdlg/CUnitPage.h"
#include "shell/configdlg/CVisibilityPage.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::ConfigPageHost;

// Looks a control up by type and numeric id. It uses EXPECT because the ASSERT macros return
// without a value and so cannot stand in a function that returns one; the id in the message tells
// which control is missing.
template <class W>
W* Find(QWidget* page, int id) {
    W* found = page->findChild<W*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

TEST(RenderPage, EachBoxFlipsItsSwitch) {
    auto* page = new CRenderPage;
    ConfigPageHost host(page);
    host.show();
    CConfiguration configuration;
    page->SetConfig(&configuration);
    int changes = 0;
    // Walks the page's own table, so a switch added there is tested without a change here. Each
    // entry pairs a control id with a pointer to the configuration member it edits.
    for (const CRenderPage::Switch& s : CRenderPage::Switches()) {
        auto* box = Find<QCheckBox>(page, s.id);
        const int32_t was = configuration.*s.member;
        EXPECT_EQ(box->isChecked(), was != 0) << s.id;
        box->click();
        // The negation yields 0 or 1, so the stored value is exact even if the old one was some
        // other nonzero number.
        EXPECT_EQ(configuration.*s.member, !was) << s.id;
        EXPECT_EQ(host.changes, ++changes);
    }
    // The clicks have turned on the boxes that began off, so clearing the page has something to
    // undo.
    page->SetConfig(nullptr);
    for (const CRenderPage::Switch& s : CRenderPage::Switches())
        EXPECT_FALSE(Find<QCheckBox>(page, s.id)->isChecked());
}

TEST(SaveAndDataEditPages, ClicksFlipTheStoredSwitches) {
    auto* save = new CSavePage;
    ConfigPageHost saveHost(save);
    saveHost.show();
    CConfiguration configuration;
    configuration.SavePolygon = 1;
    save->SetConfig(&configuration);
    EXPECT_TRUE(Find<QCheckBox>(save, CSavePage::kSavePolygonId)->isChecked());  // loaded, never shown
    EXPECT_FALSE(Find<QCheckBox>(save, CSavePage::kSavePolygonId)->isVisibleTo(save));
    Find<QCheckBox>(save, CSavePage::kSaveZoomId)->click();
    EXPECT_EQ(configuration.SaveZoom, 0);
    EXPECT_EQ(saveHost.changes, 1);

    auto* edit = new CDataEditPage;
    // A second host keeps its own count of changes, although both pages edit the same
    // configuration.
    ConfigPageHost editHost(edit);
    editHost.show();
    edit->SetConfig(&configuration);
    Find<QCheckBox>(edit, CDataEditPage::kApplyId)->click();
    EXPECT_EQ(configuration.ApplyDataEdit, 0);
    EXPECT_EQ(editHost.changes, 1);
}

TEST(UnitPage, RadiosStoreTheUnit) {
    auto* page = new CUnitPage;
    ConfigPageHost host(page);
    host.show();
    CConfiguration configuration;
    page->SetConfig(&configuration);
    EXPECT_TRUE(Find<QRadioButton>(page, CUnitPage::kFeetId)->isChecked());
    Find<QRadioButton>(page, CUnitPage::kMetersId)->click();
    EXPECT_EQ(configuration.Unit, 1);
    EXPECT_EQ(host.changes, 1);
    // Qt does not let the checked radio of an exclusive group be unchecked by a plain
    // setChecked(false), so showing neither unit takes extra care in the page.
    page->SetConfig(nullptr);
    EXPECT_FALSE(Find<QRadioButton>(page, CUnitPage::kFeetId)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(page, CUnitPage::kMetersId)->isChecked());
}

TEST(VisibilityPage, ScaleTextTable) {
    // Empty text reads as 0. 2147483647 is the largest value that fits and is kept as it is; the
    // eleven digits of the last case go beyond it and are held at that limit instead of wrapping
    // round.
    const struct {
        const char* text;
        int32_t scale;
    } cases[] = {{"", 0}, {"0", 0}, {"600", 600}, {"2147483647", INT32_MAX}, {"99999999999", INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(CVisibilityPage::ScaleFromText(c.text), c.scale) << c.text;
    EXPECT_FALSE(CVisibilityPage::IsRangeName("a,b"));
    EXPECT_TRUE(CVisibilityPage::IsRangeName("Town"));
}

TEST(VisibilityPage, TypedDigitsSaturateAndAnEmptiedScaleShowsZeroWhenLeft) {
    auto* page = new CVisibilityPage;
    ConfigPageHost host(page);
    CConfiguration configuration;
    host.show();
    page->SetConfig(&configuration);
    auto* scale = Find<QLineEdit>(page, CVisibilityPage::kScaleIds[2]);
    scale->setFocus();
    scale->selectAll();
    // The scale is stored after each digit: nine nines still fit, the tenth gives 9999999999,
    // which is over the limit, and from there the value stays at INT32_MAX.
    QTest::keyClicks(scale, "99999999999");
    EXPECT_EQ(configuration.VisibilityRange[2], INT32_MAX);
    scale->selectAll();
    QTest::keyClick(scale, Qt::Key_Delete);
    // The stored scale drops to 0 as soon as the text is gone, while the field may stay empty
    // until the focus leaves it, so that a new number can be typed.
    EXPECT_EQ(configuration.VisibilityRange[2], 0);
    // Sent straight to the field, so the result does not depend on the test window being active.
    // sendEvent does not take ownership, which makes an event on the stack correct.
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(scale, &left);
    EXPECT_EQ(scale->text(), "0");

    auto* name = Find<QLineEdit>(page, CVisibilityPage::kNameIds[1]);
    const CZEB_String was = configuration.VisibilityName[1];
    name->setFocus();
    QTest::keyClicks(name, ",");  // refused as typed
    EXPECT_STREQ(configuration.VisibilityName[1].GetString(), was.GetString());
    // insert() puts text in without a key event, so this fails if commas are stopped only in the
    // key handling.
    name->insert(",x");  // and as pasted
    EXPECT_STREQ(configuration.VisibilityName[1].GetString(), was.GetString());
}

TEST(SelectPage, ListsRecordTypesAndThemesAndStoresTheSelections) {
    tolvan_testing::TempFolder folder;
    tolvan_testing::DbSchemaBuilder schema(9);
    schema.Table("Poles", 3).Field(1, 10, "Name").Table("Cables", 7).Field(1, 10, "Name");
    // Writes the schema under the base name "net"; the format is then read back from net.fmt, so
    // the table list comes through the real loading path.
    schema.WriteFiles(folder.Path("net"));
    CConfiguration configuration;
    configuration.DatabaseFormatFile = folder.Path("net.fmt").c_str();
    configuration.LoadDbFormat();
    ASSERT_EQ(configuration.DbFormat.GetTableCount(), 2u);
    // Record types are selected by number as text, not by name: "7" is Cables.
    configuration.SelRecords = {"7"};
    configuration.LevelLayers.AddTheme("Base");
    configuration.FcodeLayers.AddTheme("Power");
    auto* page = new CSelectPage;
    ConfigPageHost host(page);
    host.show();
    page->SetConfig(&configuration);
    auto* records = Find<QListWidget>(page, CSelectPage::kRecordsId);
    ASSERT_EQ(records->count(), 2);
    // Sorting by name puts Cables, number 7, ahead of Poles, number 3. A row index therefore says
    // nothing about the number, and the page has to keep the number with the row.
    EXPECT_EQ(records->item(0)->text(), "Cables");  // sorted
    EXPECT_TRUE(records->item(0)->isSelected());
    records->item(1)->setSelected(true);
    EXPECT_EQ(configuration.SelRecords, (std::vector<CZEB_String>{"7", "3"}));

    // The one list shows level or fcode themes depending on the radios. After the switch a
    // selection must go to the fcode themes and leave the level themes empty.
    Find<QRadioButton>(page, CSelectPage::kFcodesId)->click();
    auto* themes = Find<QListWidget>(page, CSelectPage::kLayersId);
    ASSERT_EQ(themes->count(), 1);
    themes->item(0)->setSelected(true);
    EXPECT_EQ(configuration.SelFcodeDefs, std::vector<CZEB_String>{"Power"});
    EXPECT_TRUE(configuration.SelLevelDefs.empty());

    Find<QCheckBox>(page, CSelectPage::kIntelligenceId)->click();
    EXPECT_FALSE(records->isEnabled());
    // The record list is disabled, but both selected types are kept for when it is enabled again.
    EXPECT_EQ(configuration.SelRecords.size(), 2u);
    auto* radius = Find<QLineEdit>(page, CSelectPage::kRadiusEditId);
    radius->setFocus();
    radius->selectAll();
    // The digits give 1, 10 and 100; the fourth would make 1000 and is refused, so 100 remains.
    QTest::keyClicks(radius, "1000");  // the last digit would leave the range
    EXPECT_EQ(configuration.SelectRadius, 100);
}

TEST(MonitorSizes, RowsAndTheMeasure) {
    EXPECT_EQ(CMonitorSizes::RowText(0), "9.5\"\tLaptop (190mm x 145mm)");
    EXPECT_EQ(CMonitorSizes::RowText(5), "15.0\"\tMonitor (280mm x 210mm)");
    EXPECT_EQ(CMonitorSizes::RowText(CMonitorSizes::kCustom), "Custom");
    int32_t width = 0, height = 0;
    // Pixels divided by dots per inch and multiplied by 25.4 give millimetres, with the fraction
    // cut off: 1024 / 96 * 25.4 is 270.9, so 270, and 768 / 96 * 25.4 is 203.2, so 203.
    CMonitorSizes::Measure({1024, 768, 96.0, 96.0}, width, height);
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 203);
}

TEST(MonitorPage, CustomWithoutASizeMeasuresTheScreen) {
    auto* page = new CMonitorPage;
    ConfigPageHost host(page);
    // Must come before SetConfig, which measures at once; the fixed screen makes the result the
    // same on every machine.
    page->SetScreenSource([] { return CScreenMetrics{1024, 768, 96.0, 96.0}; });
    CConfiguration configuration;
    configuration.MonitorSize = CMonitorSizes::kCustom;
    // A custom size of zero counts as not yet set and is filled from the screen.
    configuration.MonitorWidth = configuration.MonitorHeight = 0;
    page->SetConfig(&configuration);
    EXPECT_EQ(configuration.MonitorWidth, 270);
    EXPECT_EQ(configuration.MonitorHeight, 203);
    EXPECT_EQ(Find<QSpinBox>(page, CMonitorPage::kWidthSpinId)->value(), 270);
    EXPECT_TRUE(Find<QSpinBox>(page, CMonitorPage::kWidthSpinId)->isEnabled());
    EXPECT_EQ(host.changes, 1);  // showing the page applies its selection again

    // A listed monitor brings its own fixed size, which replaces the measured one, and locks the
    // spins that were open for Custom.
    Find<QListWidget>(page, CMonitorPage::kListId)->setCurrentRow(2);
    EXPECT_EQ(configuration.MonitorSize, 2);
    EXPECT_EQ(configuration.MonitorWidth, 230);
    EXPECT_EQ(configuration.MonitorHeight, 170);
    EXPECT_FALSE(Find<QSpinBox>(page, CMonitorPage::kWidthSpinId)->isEnabled());
}

}  // namespace
