// The configuration dialog's rules over a memory profile with fake views: an empty profile, a name in use,
// a declined validation after Delete, the view dialog on the default configuration, Apply and Cancel over
// two views, a layer names file shared by two configurations, refused writes, and new layer file paths.
#include "shell/configdlg/CConfigurationDialogModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_testing/ConfigTestFiles.h"
#include "kernel/MemoryProfile.h"
#include "kernel_testing/FlushFailingProfile.h"
#include "kernel_testing/TempFolder.h"
#include "shell_testing/ConfigDialogFakes.h"

namespace {

using shell_testing::FakeConfigPrompts;
using shell_testing::FakeConfigView;
using shell_testing::FakeDocumentViews;
using tolvan_testing::FlushFailingProfile;
using tolvan_testing::MessageRecorder;
using tolvan_testing::TempFolder;

// The model takes and returns tab numbers as plain ints, so the enum values are converted once
// here.
constexpr int kLevelsTab = static_cast<int>(CConfigTab::Levels);
constexpr int kFilesTab = static_cast<int>(CConfigTab::Files);

// Stores configurations as the dialog would have: each section, then the names list.
void Store(kernel::Profile& profile, std::vector<CConfiguration> configurations) {
    std::vector<std::string> names;
    // The vector is taken by value, so the loop writes from its own copies and the caller's
    // configurations stay as they were.
    for (CConfiguration& configuration : configurations) {
        // A failed write leaves this helper before the names list is stored; the calling test
        // itself goes on, since ASSERT_TRUE returns from the function it stands in.
        ASSERT_TRUE(configuration.WriteProfile(profile));
        names.emplace_back(configuration.ConfigurationName.GetString());
    }
    // The list is one comma-separated entry, so configurations "AAA" and "ABC" are stored as
    // "AAA,ABC". The dialog lists what stands here, which lets a test name a configuration that
    // has no section.
    kernel::WriteProfileList(profile, "Tolvan", "Configuration Names", names);
}

CConfiguration Named(const char* name) {
    // Everything but the name keeps its default, so two calls with one name give equal
    // configurations; the Cancel test compares a restored view with a fresh Named("A").
    CConfiguration configuration;
    configuration.ConfigurationName = name;
    return configuration;
}

// The pages' loads: the configuration's name per load, "-" for none.
struct PageLoads {
    std::vector<std::string> names;
    void Attach(CConfigurationDialogModel& model) {
        // The callback keeps a pointer to this object, so the object must stay in place for as
        // long as the model may load pages. The tab number is ignored: the tests look at which
        // configuration was loaded, and how often.
        model.SetPageLoader([this](int, CConfiguration* configuration) {
            names.emplace_back(configuration ? configuration->ConfigurationName.GetString() : "-");
        });
    }
};

std::string NamesList(const kernel::Profile& profile) {
    // The default text tells a list that is not stored from one that is; deleting the last
    // configuration is checked through it.
    return profile.GetProfileString("Tolvan", "Configuration Names", "<none>");
}

class AllConfigurations : public ::testing::Test {
  protected:
    // Each test creates its model itself, after filling this profile, because Start works from
    // what is stored by then.
    kernel::MemoryProfile profile;
    FakeConfigPrompts prompts;
    PageLoads loads;
    MessageRecorder messages;
    TempFolder folder;
};

TEST_F(AllConfigurations, AnEmptyProfileListsNothingAndPagesShowNoConfiguration) {
    CConfigurationDialogModel model(profile, prompts);
    loads.Attach(model);
    model.Start();
    EXPECT_TRUE(model.GetListNames().empty());
    EXPECT_EQ(model.GetListSelection(), -1);
    EXPECT_FALSE(model.IsDeleteEnabled());
    EXPECT_EQ(model.GetPageConfiguration(), nullptr);
    // The whole vector is compared, so Start must load pages exactly twice here, both times with
    // no configuration.
    EXPECT_EQ(loads.names, (std::vector<std::string>{"-", "-"}));
    model.SelectTab(kLevelsTab);
    EXPECT_EQ(loads.names.back(), "-");
    EXPECT_TRUE(model.Cancel());
    EXPECT_TRUE(prompts.log.empty());
    // Opening and cancelling must leave the profile without a single section, not even the one for
    // the names list.
    EXPECT_EQ(profile.Sections(), std::vector<std::string>{});
}

TEST_F(AllConfigurations, AddedConfigurationIsStoredByOk) {
    CConfigurationDialogModel model(profile, prompts);
    loads.Attach(model);
    model.Start();
    // The blanks around the name must be gone everywhere afterwards: in the list, in the names
    // entry and as the section's name.
    prompts.values.push_back("  Water ");
    model.Add();
    ASSERT_EQ(model.GetListNames(), std::vector<std::string>{"Water"});
    EXPECT_EQ(model.GetListSelection(), 0);
    EXPECT_TRUE(model.IsDeleteEnabled());
    EXPECT_EQ(loads.names.back(), "Water");
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(NamesList(profile), "Water");
    EXPECT_EQ(profile.GetProfileString("Water", "ConfigurationName"), "Water");
}

// The answers are used up in order. First Add: "abc" collides with "ABC", the message is
// confirmed, the name is asked again and that question is cancelled. Second Add: "abc" collides
// again and the message is cancelled, so no further question follows.
TEST_F(AllConfigurations, ANameInUseIgnoringCaseIsRefusedAlsoWhenNeverSelected) {
    Store(profile, {Named("AAA"), Named("ABC")});
    CConfigurationDialogModel model(profile, prompts);
    loads.Attach(model);
    model.Start();
    ASSERT_EQ(model.GetListNames(), (std::vector<std::string>{"AAA", "ABC"}));
    EXPECT_EQ(model.GetListSelection(), 0);  // "ABC" is listed, never selected

    // OK in the message asks again; Cancel in the name dialog ends the Add.
    prompts.values = {"abc", std::nullopt};
    prompts.confirms = {true};
    model.Add();
    EXPECT_EQ(prompts.Count("value: "), 2u);
    ASSERT_EQ(prompts.Count("confirm: Error.\n\nConfiguration \" abc\" is already in use.\n"), 1u);
    // Cancel in the message ends it at once.
    prompts.values = {"abc"};
    prompts.confirms = {false};
    model.Add();
    // The log runs on over both Adds: two questions from the first and one from the second.
    EXPECT_EQ(prompts.Count("value: "), 3u);
    EXPECT_EQ(model.GetListNames(), (std::vector<std::string>{"AAA", "ABC"}));
    EXPECT_EQ(model.GetListSelection(), 0);
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(NamesList(profile), "AAA,ABC");
    // Counting the sections shows that the refused "abc" left none behind after OK.
    EXPECT_EQ(profile.Sections().size(), 3u);  // Tolvan, AAA, ABC
}

// Deleting only takes A off the dialog's list. The profile is changed by OK, and OK must validate
// the working copy before it removes anything; otherwise a declined validation would leave A's
// section already gone.
TEST_F(AllConfigurations, DeleteThenOkWithValidationDeclinedRemovesNothing) {
    CConfiguration broken = Named("B");
    // No file of this name is created, so validating B has an error to report.
    broken.SymbolFile = folder.Path("missing.grf").c_str();
    Store(profile, {Named("A"), broken});
    CConfigurationDialogModel model(profile, prompts);
    loads.Attach(model);
    model.Start();
    prompts.confirms = {true};
    model.Delete();
    ASSERT_EQ(model.GetListNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(loads.names.back(), "B");
    ASSERT_EQ(prompts.Count("errors: "), 0u);  // a fresh read of B is validated at the next change

    // The answer to the error list that OK shows: false declines, and OK must then return false
    // with the dialog still usable.
    prompts.errorStacks = {false};
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(prompts.Count("errors: "), 1u);
    EXPECT_EQ(NamesList(profile), "A,B");
    EXPECT_EQ(profile.GetProfileString("A", "ConfigurationName"), "A");
    EXPECT_EQ(model.GetListSelection(), 0);

    EXPECT_TRUE(model.Cancel());  // B is as read: nothing to ask
    EXPECT_EQ(NamesList(profile), "A,B");
    EXPECT_EQ(profile.GetProfileString("A", "ConfigurationName"), "A");
}

TEST_F(AllConfigurations, DeletingTheLastLeavesNoConfigurationAndCancelAsks) {
    Store(profile, {Named("Only")});
    CConfigurationDialogModel model(profile, prompts);
    loads.Attach(model);
    model.Start();
    // The first answer confirms the Delete, the second refuses to close without saving, so Cancel
    // returns false and the test can go on to OK.
    prompts.confirms = {true, false};
    model.Delete();
    EXPECT_TRUE(model.GetListNames().empty());
    EXPECT_FALSE(model.IsDeleteEnabled());
    EXPECT_EQ(loads.names.back(), "-");
    EXPECT_FALSE(model.Cancel());
    EXPECT_EQ(prompts.log.back(), "confirm: Close Configuration dialog without saving?");
    ASSERT_TRUE(model.Ok());
    // With no configuration left the names entry itself reads as absent, and the deleted section
    // goes in the same OK.
    EXPECT_EQ(NamesList(profile), "<none>");
    EXPECT_EQ(profile.GetProfileString("Only", "ConfigurationName", "<gone>"), "<gone>");
}

TEST_F(AllConfigurations, AnUnreadableListedNameKeepsTheSelectionOnTheWorkingCopy) {
    Store(profile, {Named("A")});
    // This replaces the list written by Store: "Ghost" is now listed but has no section, so
    // selecting it cannot read a configuration.
    profile.WriteString("Tolvan", "Configuration Names", "A,Ghost");
    CConfigurationDialogModel model(profile, prompts);
    loads.Attach(model);
    model.Start();
    // Start has already loaded pages, so the later check compares with this count instead of with
    // zero.
    const size_t before = loads.names.size();
    model.SelectListEntry(1);
    EXPECT_EQ(model.GetListSelection(), 0);
    EXPECT_EQ(loads.names.size(), before);  // the pages keep what they show
    EXPECT_EQ(model.GetWorkingCopy().ConfigurationName, "A");
}

TEST_F(AllConfigurations, PageEditsMarkModifiedAndCancelAsks) {
    Store(profile, {Named("A")});
    CConfigurationDialogModel model(profile, prompts);
    model.Start();
    // The pages edit the working copy in place and then report it. Both steps are needed: the
    // model learns of the edit through OnConfigChanged.
    model.GetWorkingCopy().RenderText = 0;
    model.OnConfigChanged();
    prompts.confirms = {false};
    EXPECT_FALSE(model.Cancel());
    ASSERT_TRUE(model.Ok());
    // The default of 1 differs from the expected 0, so a missing entry would fail here too.
    EXPECT_EQ(profile.GetProfileInt("A", "RenderText", 1), 0);
}

// Configurations A and B name one layer names file; B is read first, so it holds the sets as they were.
struct SharedFileCase {
    // Becomes the end of the generated test's name, so it has to be made of characters that
    // GoogleTest accepts there.
    const char* name;
    bool leaveLevelsTab;  // the edit reaches the file when the tab is left, or only at OK
};

// AllConfigurations already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SharedLayerFile : public AllConfigurations, public ::testing::WithParamInterface<SharedFileCase> {};

// The danger is B's older copy of the sets. If OK wrote the shared file from B as well, A's new
// name "Main" for layer 5 would be overwritten by sets that never had it.
TEST_P(SharedLayerFile, KeepsTheEditsOfTheConfigurationThatChangedIt) {
    const std::string shared = folder.Path("shared.lyr");
    CConfiguration a = Named("A"), b = Named("B");
    a.LayerNamesFile = b.LayerNamesFile = shared.c_str();
    // The file has to exist before the configurations are read, so that both start from the same
    // stored sets.
    ASSERT_TRUE(a.SaveLayerFile());
    Store(profile, {a, b});

    CConfigurationDialogModel model(profile, prompts);
    model.Start();
    model.SelectListEntry(1);  // B, read with the file as it is
    model.SelectListEntry(0);  // A
    model.SelectTab(kLevelsTab);
    model.GetWorkingCopy().LevelLayers.SetName(5, "Main");
    model.OnConfigChanged();
    // In the first case the tab change saves the file ahead of OK; in the second the edit is still
    // in the working copy alone when OK starts.
    if (GetParam().leaveLevelsTab) model.SelectTab(kFilesTab);
    ASSERT_TRUE(model.Ok());

    // A new configuration that knows just the path shows what is in the file, independent of
    // anything the model still holds.
    CConfiguration reread;
    reread.LayerNamesFile = shared.c_str();
    ASSERT_TRUE(reread.LoadLayerFile());
    ASSERT_NE(reread.LevelLayers.GetName(5), nullptr);
    EXPECT_STREQ(reread.LevelLayers.GetName(5), "Main");
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedLayerFile,
                         ::testing::Values(SharedFileCase{"LeavingTheTab", true},
                                           SharedFileCase{"AtOk", false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct RefusalCase {
    // The four cases combine two ways for a write to fail with the two forms of the dialog.
    const char* name;
    bool readOnly;  // else the flush fails
    bool viewDialog;
};

class RefusedWrite : public ::testing::TestWithParam<RefusalCase> {
  protected:
    FlushFailingProfile profile;
    FakeConfigPrompts prompts;
    MessageRecorder messages;
};

TEST_P(RefusedWrite, ShowsTheReadOnlyMessageAndKeepsTheDialogOpen) {
    const RefusalCase& c = GetParam();
    Store(profile, {Named("A")});
    // The view is set up in all four cases, so the check that nothing was applied can stand
    // without a condition.
    FakeConfigView view;
    view.configuration = Named("A");
    FakeDocumentViews views;
    views.views = {&view};
    // The two forms use different constructors, so the model is made on the heap, where both
    // branches have one type. It is declared after the views it refers to and so is destroyed
    // before them.
    std::unique_ptr<CConfigurationDialogModel> model =
        c.viewDialog ? std::make_unique<CConfigurationDialogModel>(profile, prompts, view, views, 0)
                     : std::make_unique<CConfigurationDialogModel>(profile, prompts);
    model->Start();
    model->GetWorkingCopy().Unit = 1;
    model->OnConfigChanged();
    // With this set, the view dialog's OK writes the section too, so each of the four cases
    // reaches a write that can be refused.
    model->saveChanges = true;
    const size_t shownBefore = messages.Count(CConfigMessage::ProfileReadOnly);
    // The refusal is switched on this late because Store above needs a profile that accepts
    // writes.
    if (c.readOnly) {
        profile.inner.SetReadOnly(true);
    } else {
        profile.failFlush = true;
    }
    EXPECT_FALSE(model->Ok());
    EXPECT_EQ(messages.Count(CConfigMessage::ProfileReadOnly), shownBefore + 1);
    EXPECT_EQ(view.applied, 0);  // a refused OK applies nothing either
    // Both switches are reset whichever was used. The second OK must then store Unit = 1 without a
    // new edit, which shows that the refused one lost nothing.
    profile.inner.SetReadOnly(false);
    profile.failFlush = false;
    EXPECT_TRUE(model->Ok());
    EXPECT_EQ(profile.GetProfileInt("A", "Unit", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedWrite,
                         ::testing::Values(RefusalCase{"ReadOnlyAll", true, false},
                                           RefusalCase{"FlushAll", false, false},
                                           RefusalCase{"ReadOnlyView", true, true},
                                           RefusalCase{"FlushView", false, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Leaving the Files tab after the layer names file's path changed.
struct NewPathCase {
    const char* name;
    // Whether new.lyr is there when the tab is left: if so its sets are loaded, if not it is
    // written from the sets in memory.
    bool exists;
};

class NewLayerPath : public AllConfigurations, public ::testing::WithParamInterface<NewPathCase> {};

TEST_P(NewLayerPath, LoadsTheNewFileOrWritesItFromTheCurrentSets) {
    CConfiguration a = Named("A");
    a.LayerNamesFile = folder.Path("old.lyr").c_str();
    a.LevelLayers.SetName(1, "Old");
    ASSERT_TRUE(a.SaveLayerFile());
    Store(profile, {a});
    // Just a path at this point; the file is created below in one of the two cases.
    const std::string fresh = folder.Path("new.lyr");
    if (GetParam().exists) {
        CConfiguration other;
        other.LayerNamesFile = fresh.c_str();
        // The new file names layer 2 while the old one names layer 1. After the load, layer 1 must
        // have no name, which tells replacing the sets from merging them.
        other.LevelLayers.SetName(2, "New");
        ASSERT_TRUE(other.SaveLayerFile());
    }

    CConfigurationDialogModel model(profile, prompts);
    model.Start();
    // The reference is used again after the tab change, so the model must load into this same
    // object and not exchange it for another.
    CConfiguration& working = model.GetWorkingCopy();
    ASSERT_STREQ(working.LevelLayers.GetName(1), "Old");
    working.LayerNamesFile = fresh.c_str();  // as the Files page stores an edit
    // Zero says that the sets in memory do not come from the file now named. The model has to
    // settle this when the tab is left, before the layer page shows them.
    working.LayerFileLoaded = 0;
    model.OnConfigChanged();
    model.SelectTab(kLevelsTab);

    EXPECT_EQ(working.LayerFileLoaded, 1);
    CConfiguration reread;
    reread.LayerNamesFile = fresh.c_str();
    // The file must be readable in both cases: it was there before, or the tab change has just
    // written it.
    ASSERT_TRUE(reread.LoadLayerFile());
    if (GetParam().exists) {
        EXPECT_STREQ(working.LevelLayers.GetName(2), "New");
        EXPECT_EQ(working.LevelLayers.GetName(1), nullptr);
    } else {
        EXPECT_STREQ(working.LevelLayers.GetName(1), "Old");  // the sets the user saw
        EXPECT_STREQ(reread.LevelLayers.GetName(1), "Old");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewLayerPath,
                         ::testing::Values(NewPathCase{"Exists", true}, NewPathCase{"Missing", false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// ---- Template 190 ---------------------------------------------------------------------------------------

class ViewConfiguration : public ::testing::Test {
  protected:
    // None of these tests stores anything beforehand. The configurations come from the views, so
    // whatever the profile holds at the end was written by the dialog.
    kernel::MemoryProfile profile;
    FakeConfigPrompts prompts;
    MessageRecorder messages;
    TempFolder folder;
};

TEST_F(ViewConfiguration, TheDefaultConfigurationWritesOnlyItsLayerFile) {
    FakeConfigView view;
    view.configuration.ConfigurationName = "<Default Configuration>";
    view.configuration.LayerNamesFile = folder.Path("default.lyr").c_str();
    FakeDocumentViews views;
    views.views = {&view};
    CConfigurationDialogModel model(profile, prompts, view, views, kLevelsTab);
    PageLoads loads;
    loads.Attach(model);
    model.Start();
    EXPECT_EQ(model.GetCurrentTab(), kLevelsTab);
    EXPECT_FALSE(model.IsSaveChangesEnabled());
    EXPECT_FALSE(model.IsApplyEnabled());
    EXPECT_FALSE(model.IsDeleteEnabled());
    EXPECT_EQ(loads.names.back(), "<Default Configuration>");
    // Layer names have their own file, so this edit can be kept although the default configuration
    // gets no section in the profile.
    model.GetWorkingCopy().LevelLayers.SetName(3, "Poles");
    model.OnConfigChanged();
    model.saveChanges = true;  // even were the box ticked
    ASSERT_TRUE(model.Ok());
    EXPECT_TRUE(profile.Sections().empty());
    CConfiguration reread;
    reread.LayerNamesFile = view.configuration.LayerNamesFile;
    ASSERT_TRUE(reread.LoadLayerFile());
    EXPECT_STREQ(reread.LevelLayers.GetName(3), "Poles");
    EXPECT_EQ(view.applied, 1);  // the edit was not applied yet: OK applies it
}

// What a view gets back is its state before the first Apply that reached it. The owner is applied
// to twice and the other view once, so a copy taken anew at each Apply would give the owner back a
// configuration with color 3 already "Edited".
TEST_F(ViewConfiguration, CancelGivesEachAppliedViewWhatItHadBeforeItsFirstApply) {
    FakeConfigView owner, other, untouched;
    owner.configuration = Named("A");
    other.configuration = Named("B");
    // A value set just for this view, so that the check after Cancel can tell B's own
    // configuration from a default one or from the owner's.
    other.configuration.BlinkRate = 300;
    untouched.configuration = Named("C");
    FakeDocumentViews views;
    // The third view is left out of the document's list, so neither Apply nor Cancel may touch it.
    views.views = {&owner, &other};
    CConfigurationDialogModel model(profile, prompts, owner, views, 0);
    model.Start();

    model.GetWorkingCopy().ColorName[3] = "Edited";
    model.OnConfigChanged();
    model.Apply();  // the owner only
    EXPECT_EQ(owner.configuration.ColorName[3], "Edited");
    model.GetWorkingCopy().ColorName[4] = "Again";
    model.applyToAll = true;
    model.Apply();
    EXPECT_EQ(views.broadcasts, 1);
    EXPECT_EQ(other.configuration.ColorName[4], "Again");
    // Cancel has to go by the views that were applied to, not by the box as it stands now;
    // otherwise the other view would keep "Again".
    model.applyToAll = false;  // unticked before Cancel
    ASSERT_TRUE(model.Cancel());

    EXPECT_EQ(owner.configuration, Named("A"));
    EXPECT_EQ(other.configuration.ConfigurationName, "B");
    EXPECT_EQ(other.configuration.BlinkRate, 300);
    EXPECT_NE(other.configuration.ColorName[4], "Again");
    EXPECT_EQ(untouched.applied, 0);
}

TEST_F(ViewConfiguration, CancelWithoutApplyLeavesTheViewsAlone) {
    FakeConfigView owner;
    owner.configuration = Named("A");
    FakeDocumentViews views;
    views.views = {&owner};
    CConfigurationDialogModel model(profile, prompts, owner, views, 0);
    model.Start();
    model.GetWorkingCopy().Unit = 1;
    model.OnConfigChanged();
    EXPECT_TRUE(model.IsApplyEnabled());
    ASSERT_TRUE(model.Cancel());
    EXPECT_EQ(owner.applied, 0);
    // The view dialog closes without a question even with an edit pending, unlike the dialog over
    // all configurations.
    EXPECT_TRUE(prompts.log.empty());
}

TEST_F(ViewConfiguration, OkWithSaveChangesWritesTheSectionAndAppliesPendingEdits) {
    FakeConfigView owner;
    owner.configuration = Named("A");
    FakeDocumentViews views;
    views.views = {&owner};
    CConfigurationDialogModel model(profile, prompts, owner, views, 0);
    model.Start();
    EXPECT_TRUE(model.IsSaveChangesEnabled());
    model.GetWorkingCopy().Unit = 1;
    model.OnConfigChanged();
    model.saveChanges = true;
    ASSERT_TRUE(model.Ok());
    // The profile was empty, so the 1 can come only from the section that OK wrote.
    EXPECT_EQ(profile.GetProfileInt("A", "Unit", 0), 1);
    // Apply was not called here: OK itself hands the pending edit to the view.
    EXPECT_EQ(owner.configuration.Unit, 1);
}

}  // namespace
