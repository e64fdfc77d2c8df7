// The Find dialog's rules on a fake view: the request's flags, the history, the options in the profile,
// the timer's enable and progress, and the Filter Records dialog's moves over the run's store.
#include "mapview/findgoto/CFindModel.h"

#include <gtest/gtest.h>

#include "VN_Doc_testing/NgfTestFiles.h"
#include "kernel/MemoryProfile.h"
#include "mapview/findgoto/CFilterRecordsModel.h"
#include "mapview_testing/FindGotoFakes.h"
#include "shell/ShellMessages.h"

namespace {

using mapview_testing::FakeFindGotoHost;
using mapview_testing::FakeFindGotoView;

// Turns the flags into a plain number, so the tests can compare and mask single bits.
uint32_t Bits(const CFindRequest& request) {
    return ToNumber(request.flags);
}

class FindModelTest : public ::testing::Test {
  protected:
    // Every test starts with an active view; those that need none set the host's pointer to null
    // themselves.
    FindModelTest() { host.active = &view; }

    FakeFindGotoView view;
    FakeFindGotoHost host;
    CFindStores stores;
    CFindModel model{host, stores};
};

TEST_F(FindModelTest, RequestFlagsFollowTheOptionsTheNewSearchFlagAndTheDirection) {
    struct Case {
        const char* name;
        CFindOptions options;
        bool backward;
        uint32_t bits;
    };
    // The options stand in the order match case, regular expression, database, graphics, whole
    // word, filter. 0x04 and 0x40 are in every row, 0x10 is graphics, 0x20 database, 0x80
    // backward, 0x100 whole word, 0x200 match case and 0x400 regular expression. All of them add
    // up to 0x7F4, so the filter has no bit in the sum.
    const Case cases[] = {
        {"defaults: graphics only", {}, false, 0x04 | 0x10 | 0x40},
        {"previous", {}, true, 0x04 | 0x10 | 0x40 | 0x80},
        {"database only", {0, 0, 1, 0, 0, 0}, false, 0x04 | 0x20 | 0x40},
        {"match case", {1, 0, 0, 1, 0, 0}, false, 0x04 | 0x10 | 0x40 | 0x200},
        {"whole word", {0, 0, 0, 1, 1, 0}, false, 0x04 | 0x10 | 0x40 | 0x100},
        {"regular expression", {0, 1, 0, 1, 0, 0}, false, 0x04 | 0x10 | 0x40 | 0x400},
        {"everything", {1, 1, 1, 1, 1, 1}, true, 0x7F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.Options() = c.options;
        // Each case asks for a new search, so 0x40 belongs in every expected value although the
        // text is the same each time.
        model.MarkNewSearch();  // as an option's click does
        model.SetText("Main St");
        const CFindRequest request = model.Search(c.backward);
        EXPECT_EQ(Bits(request), c.bits);
        EXPECT_STREQ(request.text.GetString(), "Main St");
        EXPECT_EQ(request.recordNumber, 0u);
    }
}

TEST_F(FindModelTest, RestartOnlyOnTheFirstSearchAfterAChangeOrAReEnable) {
    model.SetText("abc");
    // A search uses up the restart mark: the first request carries 0x40, and the next continues
    // from the last hit unless something marks a new search.
    EXPECT_NE(Bits(model.Search(false)) & 0x40, 0u);
    EXPECT_EQ(Bits(model.Search(false)) & 0x40, 0u);  // goes on after the last hit
    model.MarkNewSearch();                            // an option clicked
    EXPECT_NE(Bits(model.Search(true)) & 0x40, 0u);
    EXPECT_EQ(Bits(model.Search(true)) & 0x40, 0u);
    // Losing the view and getting it back counts as a change too. Both ticks are needed, because
    // the model notices the view only when it ticks.
    host.active = nullptr;
    EXPECT_EQ(model.Tick().change, CFindTick::Change::Disabled);
    host.active = &view;
    EXPECT_EQ(model.Tick().change, CFindTick::Change::Enabled);
    EXPECT_NE(Bits(model.Search(false)) & 0x40, 0u);
}

TEST_F(FindModelTest, ASearchStopsTheViewsSearchAndHighlightFirst) {
    model.SetText("x");
    model.Search(false);
    // The order matters: the running search is reset, then the highlight is cleared, and only then
    // does the new request go out. Sent later, the reset would hit the new search.
    ASSERT_EQ(view.messages.size(), 3u);
    EXPECT_EQ(view.messages[0].message, WM_FIND_RESET);
    EXPECT_EQ(view.messages[1].message, WM_HIGHLIGHT_GR);
    // The parameter is unsigned, so it is cast to a signed type of the same width before it is
    // compared with -1.
    EXPECT_EQ(static_cast<intptr_t>(view.messages[1].wParam), -1);
    EXPECT_EQ(view.messages[2].message, WM_FIND_REQUEST);
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_STREQ(view.requests[0].text.GetString(), "x");
}

TEST_F(FindModelTest, ApplyFilterCopiesTheStoreIntoTheRequest) {
    stores.ignoredTypes = {12, 20};
    model.SetText("x");
    // With the filter off, the request carries no types even though the store has two.
    EXPECT_TRUE(model.Search(false).recordTypes.empty());
    model.Options().applyFilter = 1;
    EXPECT_EQ(model.Search(false).recordTypes, (std::vector<int32_t>{12, 20}));
}

TEST_F(FindModelTest, HistoryMovesAnExactRepeatAndAddsACaseVariant) {
    for (const char* text : {"abc", "abc"}) {
        model.SetText(text);
        model.Search(false);
    }
    // The repeat is moved to the front and not added again, so the dialog's list keeps one entry.
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"abc"}));
    model.SetText("ABC");
    model.Search(false);
    // The comparison is case-sensitive: "ABC" is a new entry and goes in front of "abc".
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"ABC", "abc"}));
    model.SetText("");
    model.Search(false);  // an empty text is not added
    EXPECT_EQ(model.Entries().size(), 2u);
    // The store works differently from the dialog's list: each non-empty search is appended,
    // repeats included, with the oldest first. The two "abc" searches therefore both appear.
    EXPECT_EQ(stores.history, (std::vector<std::string>{"abc", "abc", "ABC"}));

    // A later dialog of the run lists the store newest first.
    CFindModel later(host, stores);
    later.LoadHistory();
    // Loading reverses the store and keeps its repeats, so a new dialog can list "abc" twice where
    // the first one showed it once.
    EXPECT_EQ(later.Entries(), (std::vector<std::string>{"ABC", "abc", "abc"}));
}

TEST_F(FindModelTest, BlanksOnlyDisableTheSearchButtons) {
    // Spaces and tabs alone count as blank, while one other character among them is enough to
    // enable the buttons.
    for (const auto& [text, enabled] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"   ", false}, {" \t ", false}, {" a ", true}, {"a", true}}) {
        model.SetText(text);
        EXPECT_EQ(model.CanSearch(), enabled) << '"' << text << '"';
    }
    model.SetText("  a ");
    EXPECT_STREQ(model.Search(false).text.GetString(), "  a ");  // sent as typed
}

TEST_F(FindModelTest, OptionsComeFromTheProfileAndGoBackUnchanged) {
    kernel::MemoryProfile profile;
    // Without stored values the defaults apply, which means searching the graphics only.
    model.LoadOptions(profile);  // a first start: no section
    EXPECT_EQ(Bits(model.BuildRequest(false)), 0x04u | 0x10 | 0x40);
    profile.WriteInt("Find Settings", "Reg Expr", 1);
    // "Search Graphics" is still not in the profile, so its default stays on and 0x10 appears next
    // to the new 0x20 and 0x400.
    profile.WriteInt("Find Settings", "Search Database", 1);
    model.LoadOptions(profile);
    EXPECT_EQ(Bits(model.BuildRequest(false)), 0x04u | 0x10 | 0x20 | 0x40 | 0x400);
    model.Options().matchCase = 1;
    // Saving into a second, empty profile makes sure that the values read below were written by
    // SaveOptions and are not left over from the first one.
    kernel::MemoryProfile written;
    model.SaveOptions(written);
    for (const auto& [key, value] : std::vector<std::pair<const char*, int32_t>>{{"Match Case", 1},
                                                                                 {"Reg Expr", 1},
                                                                                 {"Search Database", 1},
                                                                                 {"Search Graphics", 1},
                                                                                 {"Whole Word", 0},
                                                                                 {"Apply Filter", 0}})
        EXPECT_EQ(written.ReadInt("Find Settings", key), value) << key;
}

TEST_F(FindModelTest, TimerEnablesWithAViewAndShowsItsProgress) {
    struct Step {
        bool viewActive;
        intptr_t progress;
        CFindTick::Change change;
        std::optional<int32_t> shown;
    };
    // The steps build on each other, since a change is reported only on the tick where the view
    // comes or goes: the fourth step says Disabled, and the fifth, still without a view, says
    // None. Progress is shown for 7 and 40 but not for 0 or 100, and not at all without a view.
    const Step steps[] = {
        {true, 0, CFindTick::Change::None, std::nullopt},
        {true, 40, CFindTick::Change::None, 40},
        {true, 100, CFindTick::Change::None, std::nullopt},
        {false, 40, CFindTick::Change::Disabled, std::nullopt},
        {false, 40, CFindTick::Change::None, std::nullopt},
        {true, 7, CFindTick::Change::Enabled, 7},
    };
    for (const Step& step : steps) {
        host.active = step.viewActive ? &view : nullptr;
        view.progress = step.progress;
        const CFindTick tick = model.Tick();
        EXPECT_EQ(tick.change, step.change);
        EXPECT_EQ(tick.progress, step.shown);
        EXPECT_EQ(model.IsEnabled(), step.viewActive);
    }
}

TEST_F(FindModelTest, WithoutAViewNothingReachesAView) {
    host.active = nullptr;
    model.SetText("abc");
    // The search still runs through the model with no view, but no message may leave it. The empty
    // message list also covers the reset and the highlight that normally go first.
    model.Search(false);
    model.Escape();
    EXPECT_FALSE(model.RebuildRecordTypes());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.undoPoints, 0);
    // With the view back, the same call adds its undo, so the zero above came from the missing
    // view.
    host.active = &view;
    model.Escape();
    EXPECT_EQ(view.undoPoints, 1);
}

TEST_F(FindModelTest, RecordTypesComeFromTheFormatsOwnIdsAndStayWithoutOne) {
    const VN_DbFormat format = tolvan_testing::NgfPoleFormat();
    view.format = &format;
    ASSERT_TRUE(model.RebuildRecordTypes());
    const std::map<int32_t, std::string> expected{{12, "Pole"}, {20, "Transformer"}};
    EXPECT_EQ(model.RecordTypes(), expected);
    // A view without a format still counts as success, and the types from the last format stay.
    // Only a missing view makes the rebuild return false.
    view.format = nullptr;
    ASSERT_TRUE(model.RebuildRecordTypes());
    EXPECT_EQ(model.RecordTypes(), expected);
}

TEST(FilterRecordsModel, MovesChangeTheStoreAtOnce) {
    const std::map<int32_t, std::string> types{{3, "pole"}, {7, "Cable"}, {9, "Duct"}};
    std::vector<int32_t> store;
    auto names = [](const std::vector<CFilterRecordsModel::Row>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(row.name);
        return out;
    };
    {
        CFilterRecordsModel model(types, store);
        // The rows are sorted by name and not by id; by id, "pole" with 3 would come first.
        EXPECT_EQ(names(model.Searched()), (std::vector<std::string>{"Cable", "Duct", "pole"}));
        model.Ignore({3, 9});
        EXPECT_EQ(names(model.Searched()), (std::vector<std::string>{"Cable"}));
        EXPECT_EQ(names(model.Ignored()), (std::vector<std::string>{"Duct", "pole"}));
        // Only 9 goes back to the searched types, which leaves 3 in the store. The store is read
        // directly after each move because the model has no separate step to apply changes.
        model.Search({9});
        EXPECT_EQ(store, (std::vector<int32_t>{3}));
        model.SearchAll();
        EXPECT_TRUE(store.empty());
        model.IgnoreAll();  // then the dialog's Cancel: nothing is undone
    }
    // The model is gone by now, and the store still holds what IgnoreAll wrote, in ascending order
    // of id.
    EXPECT_EQ(store, (std::vector<int32_t>{3, 7, 9}));
}

}  // namespace
