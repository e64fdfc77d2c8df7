// The layer page: the row tables against the layer set's own walk, 65536 rows for a stored
// configuration, an unnamed row "12" beside a layer named "12", which actions count as changes, and the
// Default Themes page.
#include "shell/configdlg/CLayersPage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <initializer_list>

#include "config/CConfiguration.h"
#include "kernel_testing/TempFolder.h"
#include "shell/configdlg/CDefaultThemesPage.h"
#include "shell/configdlg/CLayerRows.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::ConfigPageHost;
using tolvan_testing::TempFolder;

// The rows as the layer set's n-th walk gives them, one call per row.
std::vector<int16_t> WalkRows(VN_LayerHandler& layers, bool on, bool usedOnly, bool byNames) {
    // A mask of 0 sets no restriction. The walk asks for the first, second and further layer until
    // the call reports that there is none, which is simple enough to serve as the reference for
    // the faster table.
    const uint32_t scope = usedOnly ? uint32_t{VN_MaskUsed} : 0u;
    std::vector<int16_t> rows;
    const auto walk = [&](uint32_t mask) {
        int16_t number = 0;
        for (uint32_t n = 1; on ? layers.GetNthOn(n, number, mask) : layers.GetNthOff(n, number, mask); ++n)
            rows.push_back(number);
    };
    // By names means two walks, named layers first and then the unnamed ones, so the named rows
    // form one block at the top.
    if (byNames) {
        walk(scope | VN_MaskNamed);
        walk(scope | VN_MaskUnnamed);
    } else {
        walk(scope);
    }
    return rows;
}

TEST(CLayerRows, AgreeWithTheLayerSetsOwnWalk) {
    VN_LayerHandler layers;
    // Both ends of the int16_t range are included, where a loop over the numbers could overflow or
    // stop one short.
    for (const int16_t n : std::initializer_list<int16_t>{-32768, -7, 0, 12, 400, 32767})
        layers.SetOff(n);
    layers.SetAllUnused();
    // Together with the numbers switched off above, this fills every combination: 3 and 100 are on
    // and used, 12 and 400 off and used, -32768 and 0 off and unused.
    for (const int16_t n : std::initializer_list<int16_t>{-7, 3, 12, 100, 400, 32767})
        layers.SetUsed(n);
    layers.SetName(12, "Poles");
    layers.SetName(3, "Cables");
    layers.SetName(-32768, "Bottom");
    // Three flags give eight tables, each compared with the walk in content and order. On a
    // mismatch the flags are printed as digits, "101" for on, not used only, by names.
    for (const bool on : {true, false}) {
        for (const bool usedOnly : {false, true}) {
            for (const bool byNames : {false, true}) {
                CLayerRows rows;
                rows.Build(layers, on, usedOnly, byNames);
                std::vector<int16_t> built;
                for (size_t row = 0; row < rows.Count(); ++row)
                    built.push_back(rows.NumberAt(row));
                EXPECT_EQ(built, WalkRows(layers, on, usedOnly, byNames)) << on << usedOnly << byNames;
            }
        }
    }
    CLayerRows named;
    named.Build(layers, true, true, true);
    ASSERT_EQ(named.NamedCount(), 1u);  // "Cables" (3) is on and used; "Poles" (12) is off
    EXPECT_EQ(named.TextAt(layers, 0), "Cables");
    // Row 1 is the first after the named block; an unnamed layer shows its number as text.
    EXPECT_EQ(named.TextAt(layers, 1), "100");
}

class LayersPage : public ::testing::Test {
  public:
    // These members are public because the functions in the action table work on the fixture from
    // outside the class. The argument says whether used layer numbers are known, which a stored
    // configuration does not have.
    explicit LayersPage(bool used = false) : host(page = new CLayersPage(true)) {
        page->SetUsedLayersAvailable(used);
        // Only the path is set. The file does not exist until a test writes it, and adding a theme
        // depends on that.
        configuration.LayerNamesFile = folder.Path("net.lyr").c_str();
        host.show();
    }
    template <class W>
    W* Find(int id) const {
        return page->findChild<W*>(QString::number(id));
    }
    QListView* Visible() const { return Find<QListView>(CLayersPage::kVisibleListId); }
    QListView* Hidden() const { return Find<QListView>(CLayersPage::kHiddenListId); }
    // Selects the row showing `number` in `list` as a click would.
    void SelectNumber(QListView* list, int16_t number) const {
        // The search goes by the row's number and not by its text, since a layer's name may look
        // like another layer's number.
        const auto* model = static_cast<const CLayerListModel*>(list->model());
        for (size_t row = 0; row < model->Rows().Count(); ++row) {
            if (model->Rows().NumberAt(row) != number) continue;
            const QModelIndex index = model->index(static_cast<int>(row));
            // The click needs the row's place on screen, and with up to 65536 rows the wanted one
            // is usually out of view.
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return;
        }
        FAIL() << "no row for " << number;
    }
    void Click(int id) const { QTest::mouseClick(Find<QPushButton>(id), Qt::LeftButton); }

    TempFolder folder;
    CLayersPage* page;
    ConfigPageHost host;
    CConfiguration configuration;
};

// The list covers the whole int16_t range: row 0 is -32768 and row 65535 is -32768 + 65535 =
// 32767.
TEST_F(LayersPage, AStoredConfigurationListsAll65536Numbers) {
    page->SetConfig(&configuration);
    EXPECT_EQ(page->VisibleModel().rowCount(), 65536);
    EXPECT_EQ(page->HiddenModel().rowCount(), 0);
    EXPECT_TRUE(Find<QCheckBox>(CLayersPage::kListAllId)->isChecked());
    // Without used numbers there is nothing to narrow the list to, so the box stays ticked and
    // cannot be changed.
    EXPECT_FALSE(Find<QCheckBox>(CLayersPage::kListAllId)->isEnabled());
    EXPECT_EQ(Find<QLabel>(CLayersPage::kVisibleLabelId)->text(), "Visible: (total 65536)");
    EXPECT_EQ(Visible()->model()->data(Visible()->model()->index(0, 0)).toString(), "-32768");
    EXPECT_EQ(Visible()->model()->data(Visible()->model()->index(65535, 0)).toString(), "32767");
}

// Two rows show the text "12": layer 7 by its name, in the named block at the top, and layer 12 by
// its number further down. Hiding must go by the number behind the row; a lookup by text could
// hide layer 7.
TEST_F(LayersPage, TheUnnamedRow12HidesNumber12NotTheLayerNamed12) {
    configuration.LevelLayers.SetName(7, "12");
    configuration.LevelNames = 0;  // by names
    page->SetConfig(&configuration);
    EXPECT_EQ(Visible()->model()->data(Visible()->model()->index(0, 0)).toString(), "12");  // number 7
    SelectNumber(Visible(), 12);
    Click(CLayersPage::kHideId);
    EXPECT_TRUE(configuration.LevelLayers.IsOff(12));
    EXPECT_TRUE(configuration.LevelLayers.IsOn(7));
    EXPECT_EQ(page->HiddenModel().rowCount(), 1);
    EXPECT_EQ(host.changes, 1);
}

// Each action and whether it counts as a change of the configuration.
struct ActionCase {
    const char* name;
    std::function<void(LayersPage&)> act;
    // True expects exactly one change signal, false none at all.
    bool changes;
};

class LayerActions : public LayersPage, public ::testing::WithParamInterface<ActionCase> {
  public:
    // Used numbers are declared available, because the "List All" box is disabled without them and
    // its click would do nothing.
    LayerActions() : LayersPage(true) {}
};

TEST_P(LayerActions, ChangeOrNot) {
    // The setup gives each action something to work on: the file for adding a theme, layer 5 off
    // to be shown, layer 9 named to be renamed or unnamed, and a theme to update, delete or apply.
    folder.Write("net.lyr", "");
    configuration.LevelLayers.SetOff(5);
    configuration.LevelLayers.SetName(9, "Nine");
    configuration.LevelLayers.AddTheme("Base");
    configuration.LevelLayers.AddThemeLayer("Base", 9);
    page->SetConfig(&configuration);
    host.prompts.values = {"Renamed"};
    GetParam().act(*this);
    // Hiding or showing all layers must also signal once, not once per layer.
    EXPECT_EQ(host.changes, GetParam().changes ? 1 : 0);
    EXPECT_TRUE(host.isVisible());
}

// The actions that switch layers on or off count as changes of the configuration. Those that alter
// the listing, the layer names or the stored themes do not.
const ActionCase kActions[] = {
    {"Hide",
     [](LayersPage& t) {
         t.SelectNumber(t.Visible(), 9);
         t.Click(CLayersPage::kHideId);
     },
     true},
    {"Show",
     [](LayersPage& t) {
         t.SelectNumber(t.Hidden(), 5);
         t.Click(CLayersPage::kShowId);
     },
     true},
    {"HideByDoubleClick",
     [](LayersPage& t) {
         t.SelectNumber(t.Visible(), 9);
         // The signal is emitted directly; SelectNumber's click has already made the row current,
         // so its index can be passed along.
         emit t.Visible()->doubleClicked(t.Visible()->currentIndex());
     },
     true},
    {"HideAll", [](LayersPage& t) { t.Click(CLayersPage::kHideAllId); }, true},
    {"ShowAll", [](LayersPage& t) { t.Click(CLayersPage::kShowAllId); }, true},
    {"ByNames", [](LayersPage& t) { t.Find<QRadioButton>(CLayersPage::kNamesId)->click(); }, false},
    {"ListAll", [](LayersPage& t) { t.Find<QCheckBox>(CLayersPage::kListAllId)->click(); }, false},
    {"Rename",
     [](LayersPage& t) {
         t.SelectNumber(t.Visible(), 9);
         t.Click(CLayersPage::kRenameId);
     },
     false},
    {"Unname",
     [](LayersPage& t) {
         t.SelectNumber(t.Visible(), 9);
         t.Click(CLayersPage::kUnnameId);
     },
     false},
    {"AddTheme", [](LayersPage& t) { t.Click(CLayersPage::kAddThemeId); }, false},
    {"UpdateTheme",
     [](LayersPage& t) {
         // Updating and deleting act on the current theme, so a row has to be chosen first.
         t.Find<QListWidget>(CLayersPage::kThemesId)->setCurrentRow(0);
         t.Click(CLayersPage::kUpdateThemeId);
     },
     false},
    {"DeleteTheme",
     [](LayersPage& t) {
         t.Find<QListWidget>(CLayersPage::kThemesId)->setCurrentRow(0);
         t.Click(CLayersPage::kDeleteThemeId);
     },
     false},
    {"ApplyTheme",
     [](LayersPage& t) {
         auto* themes = t.Find<QListWidget>(CLayersPage::kThemesId);
         QTest::mouseDClick(themes->viewport(), Qt::LeftButton, {},
                            themes->visualItemRect(themes->item(0)).center());
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Table, LayerActions, ::testing::ValuesIn(kActions),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(LayersPage, ADoubleClickedThemeWithCtrlAddsItsLayers) {
    // With other layers left on, adding and replacing would look alike, so just layer 1 is on at
    // the start.
    configuration.LevelLayers.SetAllOff();
    configuration.LevelLayers.SetOn(1);
    configuration.LevelLayers.AddTheme("Base");
    configuration.LevelLayers.AddThemeLayer("Base", 9);
    page->SetConfig(&configuration);
    auto* themes = Find<QListWidget>(CLayersPage::kThemesId);
    const QPoint at = themes->visualItemRect(themes->item(0)).center();
    // With Ctrl the theme's layer 9 joins layer 1.
    QTest::mouseDClick(themes->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_TRUE(configuration.LevelLayers.IsOn(1));
    EXPECT_TRUE(configuration.LevelLayers.IsOn(9));
    // Without Ctrl the theme replaces the state: layer 9 stays on and layer 1 goes off.
    QTest::mouseDClick(themes->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(configuration.LevelLayers.IsOff(1));
    EXPECT_TRUE(configuration.LevelLayers.IsOn(9));
}

// A name already taken ends the action with a message and does not ask again, so the second answer
// is used up by a second click. "  Three " is stored without its blanks.
TEST_F(LayersPage, RenameRefusesANameAnotherLayerCarries) {
    configuration.LevelLayers.SetName(2, "Two");
    page->SetConfig(&configuration);
    SelectNumber(Visible(), 3);
    host.prompts.values = {"Two", "  Three "};
    Click(CLayersPage::kRenameId);
    EXPECT_EQ(host.prompts.log.back(), "inform: This layer name already exists...");
    EXPECT_EQ(configuration.LevelLayers.GetName(3), nullptr);
    SelectNumber(Visible(), 3);
    Click(CLayersPage::kRenameId);
    EXPECT_STREQ(configuration.LevelLayers.GetName(3), "Three");
    // The question's title names the layer's number, and both attempts must have asked for layer
    // 3.
    EXPECT_EQ(host.prompts.Count("value: Rename Layer (3)"), 2u);
}

TEST_F(LayersPage, ANewThemeNeedsALayerFileAndANewName) {
    configuration.LevelLayers.AddTheme("Base");
    page->SetConfig(&configuration);
    // No answer is queued yet: the missing file has to be reported before a name is asked for.
    Click(CLayersPage::kAddThemeId);  // no file yet
    EXPECT_EQ(host.prompts.log.back(),
              "inform: Please use the Files dialog to define a Layer Definition File.");
    folder.Write("net.lyr", "");
    // "BASE" collides with "Base" because theme names are compared ignoring case; "Poles" is free
    // and serves the second click.
    host.prompts.values = {"BASE", "Poles"};
    Click(CLayersPage::kAddThemeId);
    EXPECT_EQ(host.prompts.log.back(), "inform: Layer theme is already in use.");
    Click(CLayersPage::kAddThemeId);
    EXPECT_TRUE(configuration.LevelLayers.HasTheme("Poles"));
    EXPECT_EQ(Find<QListWidget>(CLayersPage::kThemesId)->count(), 2);
}

TEST(DefaultThemesPage, ShowsThemesAddedMeanwhileAndSetsTheFlag) {
    CDefaultThemesPage* page = new CDefaultThemesPage;
    ConfigPageHost host(page);
    CConfiguration configuration;
    configuration.LevelLayers.AddTheme("Base");
    page->SetConfig(&configuration);
    host.show();
    auto* levels = page->findChild<QListWidget*>("1000");
    ASSERT_EQ(levels->count(), 1);
    // Added behind the page's back, as the layer page of the same dialog could do it.
    configuration.FcodeLayers.AddTheme("Power");
    // The page rebuilds its lists when it is shown again; without that the new theme would not
    // appear.
    page->hide();
    page->show();
    auto* fcodes = page->findChild<QListWidget*>("1002");
    ASSERT_EQ(fcodes->count(), 1);
    fcodes->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(configuration.FcodeLayers.IsDefaultTheme("Power"));
    // The tick goes straight into the layer set and, like other edits of themes, is not signalled
    // as a change of the configuration.
    EXPECT_EQ(host.changes, 0);
}

}  // namespace
