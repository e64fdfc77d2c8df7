// The redline attribute bar's model against a logging tool and a device with small libraries: the
// fields' edge cases as one table, then the lists, the labels and the two mends (filling writes nothing
// back; the source is listed under its lock and watched).
#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "shell/CAttributeBarModel.h"
#include "shell_testing/FakeTracker.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device/CSymbolDef.h"

namespace {

using shell_testing::FakeTracker;
using F = AttributeField;

// The tests set up a fake tool, fill the model with Update, act on it as a user would, and compare
// what the bar shows with the tool's settings and its call log. An empty log is the proof that the
// bar sent nothing. The table covers the edit fields one at a time; the later tests cover
// refilling, the lists and a device that goes away. Angles are compared exactly, so this factor,
// 3.141592654 / 180, must agree with the model's to the last bit; a more precise pi would not do.
constexpr double kDegree = 0.017453292522222223;

// A device that counts its lock and watches whether it is held, and may be watched as a QObject.
class LibraryDevice : public QObject, public CDrawDevice {
  public:
    // The symbols are added as 7, 3, 5, which is neither their order by number (3, 5, 7) nor by
    // name (5, 3, 7), so a list's order shows how it was sorted.
    LibraryDevice() {
        AddSymbol(CSymbolDef(7, "Valve", {}, {}, {}));
        AddSymbol(CSymbolDef(3, "Pole", {}, {}, {}));
        AddSymbol(CSymbolDef(5, "Anchor", {}, {}, {}));
        AddLineStyle(CSymbolDef(2, "Dash", {}, {}, {}));
        AddFont(1, "Stroke");
        // Colours hold red in the low byte.
        AddColor(1, "Red", 0x0000FF);
        AddColor(4, "Blue", 0xFF0000);
    }
    bool Lock() override {
        // Attempts are counted, whether or not the base class grants the lock.
        ++locks;
        return CDrawDevice::Lock();
    }
    int locks = 0;
};

// One row of the table: start runs before the model is filled, act after it, and the remaining
// members describe the result. An empty log claims that the act sent nothing to the tool.
struct FieldCase {
    const char* name;
    std::function<void(CTrackerSettings&)> start;  // the tool's settings before the bar is filled
    std::function<void(CAttributeBarModel&)> act;
    F field;
    const char* text;  // what the field shows afterwards
    int32_t position;  // its spin's position
    std::function<void(const CTrackerSettings&)> check;
    const char* log;  // the tool's calls after the fill
};

// A stored size is a hundred times the shown one, so 200.0 appears as "2". The weight is 3 so that
// a refilled field differs from an empty or zero one.
void Sized(CTrackerSettings& s) {
    s.symbolSize = s.textSize[0] = s.textSize[1] = 200.0;
    s.weight = 3;
}

// An accepted edit reaches the tool as one Set between Suspend and Resume; rejected text sends
// nothing and the field returns to its spin's position. The spin holds whole numbers, so "2.5"
// leaves it at 2 while the tool gets 250.0. Stepping size 2 by -2 falls to 0, which wraps to 10000
// and is stored as 1000000.0.
const FieldCase kFieldCases[] = {
    {"Typing45SetsTheThreeAngles", Sized, [](auto& m) { m.OnEditUpdate(F::Angle, "45"); }, F::Angle, "45", 45,
     [](const CTrackerSettings& s) {
         // One typed angle goes to all three angles of the tool in a single Set, whose mask 0x19
         // has three bits.
         EXPECT_EQ(s.lockAngle, 45 * kDegree);
         EXPECT_EQ(s.symbolAngle, 45 * kDegree);
         EXPECT_EQ(s.textAngle, 45 * kDegree);
     },
     "Suspend Set 0x19 Resume"},
    {"Typing400IsClampedTo359", Sized, [](auto& m) { m.OnEditUpdate(F::Angle, "400"); }, F::Angle, "359", 359,
     [](const CTrackerSettings& s) { EXPECT_EQ(s.symbolAngle, 359.0 * kDegree); }, "Suspend Set 0x19 Resume"},
    {"Typing12aShowsTheSpinsPosition", Sized, [](auto& m) { m.OnEditUpdate(F::Size, "12a"); }, F::Size, "2",
     2, [](const CTrackerSettings& s) { EXPECT_EQ(s.symbolSize, 200.0); }, ""},
    {"AMinusSignIsInvalid", Sized, [](auto& m) { m.OnEditUpdate(F::Weight, "-4"); }, F::Weight, "3", 3,
     [](const CTrackerSettings& s) { EXPECT_EQ(s.weight, 3); }, ""},
    {"Typing2.5Sets250WithTheSpinAt2", Sized, [](auto& m) { m.OnEditUpdate(F::Size, "2.5"); }, F::Size, "2.5",
     2,
     [](const CTrackerSettings& s) {
         // The size field drives the symbol size and both text sizes together: 2.5 * 100 = 250.0
         // in each.
         EXPECT_EQ(s.symbolSize, 250.0);
         EXPECT_EQ(s.textSize[0], 250.0);
         EXPECT_EQ(s.textSize[1], 250.0);
     },
     "Suspend Set 0x106 Resume"},
    {"AWholeWeightIsTakenWithoutDecimals", Sized, [](auto& m) { m.OnEditUpdate(F::Weight, "2.5"); },
     F::Weight, "3", 3, [](const CTrackerSettings& s) { EXPECT_EQ(s.weight, 3); }, ""},
    {"TheUpArrowAt359WrapsTo0",
     [](CTrackerSettings& s) {
         // The field shows the symbol angle, so this one alone puts the spin at 359; a step of 1
         // gives 360, which wraps to 0.
         Sized(s);
         s.symbolAngle = 359.0 * kDegree;
     },
     [](auto& m) { m.OnSpinStep(F::Angle, 1); }, F::Angle, "0", 0,
     [](const CTrackerSettings& s) { EXPECT_EQ(s.symbolAngle, 0.0); }, "Suspend Set 0x19 Resume"},
    {"TheDownArrowAt1WrapsTo10000", Sized, [](auto& m) { m.OnSpinStep(F::Size, -2); }, F::Size, "10000",
     10000, [](const CTrackerSettings& s) { EXPECT_EQ(s.symbolSize, 1000000.0); },
     "Suspend Set 0x106 Resume"},
    {"AnEmptiedWeightIsRefilledOnLeaving", Sized,
     [](auto& m) {
         // Emptying the field sends nothing, so the tool still has 3 when leaving the field brings
         // the number back.
         m.OnEditUpdate(F::Weight, "");
         m.OnEditLeft(F::Weight);
     },
     F::Weight, "3", 3, [](const CTrackerSettings& s) { EXPECT_EQ(s.weight, 3); }, ""},
    {"ANonEmptyFieldIsLeftAlone", Sized,
     [](auto& m) {
         // The field keeps its decimals on leaving, although the spin can only hold 12.
         m.OnEditUpdate(F::Angle, "12.5");
         m.OnEditLeft(F::Angle);
     },
     F::Angle, "12.5", 12, [](const CTrackerSettings& s) { EXPECT_EQ(s.symbolAngle, 12.5 * kDegree); },
     "Suspend Set 0x19 Resume"},
    {"AnUnchangedValueIsNotWritten", Sized, [](auto& m) { m.OnEditUpdate(F::Weight, "3"); }, F::Weight, "3",
     3, [](const CTrackerSettings& s) { EXPECT_EQ(s.weight, 3); }, ""},
};

class FieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, Case) {
    const FieldCase& c = GetParam();
    FakeTracker tool;
    c.start(tool.settings);
    // Set directly rather than by a Start command. The tool must be Active for Suspend to succeed,
    // or the expected logs would lack their Resume.
    tool.state = TrackerState::Active;
    CAttributeBarModel model(tool);
    // The fields are filled from the tool alone, so no device is needed.
    model.Update(nullptr, true, 0);
    tool.log.clear();
    c.act(model);
    EXPECT_EQ(model.Field(c.field).text, c.text);
    EXPECT_EQ(model.Field(c.field).position, c.position);
    c.check(tool.settings);
    EXPECT_EQ(tool.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(AttributeBarModel, FieldTest, testing::ValuesIn(kFieldCases),
                         [](const testing::TestParamInfo<FieldCase>& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Typing2.5Sets250..." becomes "Typing25Sets250...". Case names must
                             // still differ once their dots are gone.
                             std::string name = param.param.name;
                             std::erase(name, '.');
                             return name;
                         });

TEST(AttributeBarModel, FillingWritesNothingBackIntoTheTool) {
    FakeTracker tool;
    tool.settings.symbolAngle = 0.5;
    tool.settings.symbolSize = 250.0;
    tool.state = TrackerState::Active;
    LibraryDevice device;
    CAttributeBarModel model(tool);
    model.Update(&device, true, 0);
    // 0.5 radians is 28.6 degrees, cut to 28, and the 250.0 below is cut from 2.5 to 2. Writing
    // these rounded values back would alter the tool, which the checks that follow rule out.
    EXPECT_EQ(model.Field(F::Angle).text, "28");
    EXPECT_EQ(model.Field(F::Size).text, "2");
    EXPECT_EQ(tool.log, "");
    EXPECT_EQ(tool.settings.symbolAngle, 0.5);
    // A typed 2.5 survives the next refill.
    model.OnEditUpdate(F::Size, "2.5");
    // The mask differs from the first fill's because an Update with the same device and mask is
    // skipped.
    model.Update(&device, true, 0x2);
    EXPECT_EQ(tool.settings.symbolSize, 250.0);
    EXPECT_EQ(model.Field(F::Size).text, "2");
}

TEST(AttributeBarModel, AToolSuspendedByAModeCommandStaysSuspended) {
    FakeTracker tool;
    tool.state = TrackerState::Suspended;
    CAttributeBarModel model(tool);
    model.Update(nullptr, true, 0);
    model.OnEditUpdate(F::Weight, "5");
    EXPECT_EQ(tool.settings.weight, 5);
    // The tool refuses Suspend with 0 because it is already suspended, so the model sends its Set
    // but no Resume.
    EXPECT_EQ(tool.log, "Suspend Set 0x200");
    EXPECT_EQ(tool.state, TrackerState::Suspended);
}

TEST(AttributeBarModel, ListsShowTheLibrariesAndTheToolsSelection) {
    FakeTracker tool;
    tool.settings.symbol = 5;
    tool.settings.color = 4;
    LibraryDevice device;
    CAttributeBarModel model(tool);
    model.Update(&device, false, 0);
    // This reference is read again after later refills, so the model must refresh the same list
    // object rather than replace it.
    const AttributeListState& symbols = model.List(AttributeList::Symbol);
    ASSERT_EQ(symbols.items.size(), 3u);
    // Sorted by name at first.
    EXPECT_EQ(symbols.items[0].text, "[5] Anchor");
    EXPECT_EQ(symbols.items[1].text, "[3] Pole");
    EXPECT_EQ(symbols.items[2].text, "[7] Valve");
    // The selection is a position in the list, while data holds the library's number.
    EXPECT_EQ(symbols.items[static_cast<size_t>(symbols.selected)].data, 5);
    const AttributeListState& colors = model.List(AttributeList::Color);
    EXPECT_EQ(colors.items[static_cast<size_t>(colors.selected)].text, "[4] Blue");

    // "Sort by name" off: library order, the selection kept, the labels back to normal.
    model.Update(&device, false, 0x4F);
    EXPECT_TRUE(model.IsLabelRed(1147));
    EXPECT_FALSE(model.IsLabelRed(1149));
    model.OnSortByName(false);
    // Library order is by number, so symbol 5 moves from position 0 to 1 and the selection has to
    // follow it.
    EXPECT_EQ(symbols.items[0].data, 3);
    EXPECT_EQ(symbols.items[1].data, 5);
    EXPECT_EQ(symbols.items[static_cast<size_t>(symbols.selected)].data, 5);
    EXPECT_FALSE(model.IsLabelRed(1147));
    EXPECT_EQ(tool.log, "");

    // Picking an item sets the tool's field inside Suspend and Resume (an idle tool needs no Resume).
    model.OnListSelect(AttributeList::Symbol, 2);
    EXPECT_EQ(tool.settings.symbol, 7);
    EXPECT_EQ(tool.log, "Suspend Set 0x4000");
}

TEST(AttributeBarModel, TheSameDeviceAndMaskDoNothingAndAnotherMaskRefills) {
    FakeTracker tool;
    LibraryDevice device;
    CAttributeBarModel model(tool);
    int changes = 0;
    model.changed = [&] { ++changes; };
    model.Update(&device, false, 0x2);
    const int locks = device.locks;
    // The blank serves as a marker: it survives a skipped Update and vanishes in a real refill.
    model.OnEditUpdate(F::Weight, "");  // a shown value the next refill would put back
    // Cleared after the edit, so that only notifications from the following Updates count.
    changes = 0;
    model.Update(&device, false, 0x2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(device.locks, locks);
    EXPECT_EQ(model.Field(F::Weight).text, "");
    model.Update(&device, false, 0x40);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model.IsLabelRed(1113));
    EXPECT_FALSE(model.IsLabelRed(1112));
    // The refill replaces the blank with the tool's untouched weight.
    EXPECT_EQ(model.Field(F::Weight).text, "0");
}

TEST(AttributeBarModel, AMissingSymbolSelectsTheFirstAndTheToolKeepsItsNumber) {
    FakeTracker tool;
    tool.settings.symbol = 42;
    LibraryDevice device;
    CAttributeBarModel model(tool);
    model.Update(&device, false, 0);
    EXPECT_EQ(model.List(AttributeList::Symbol).selected, 0);
    EXPECT_EQ(tool.settings.symbol, 42);
    // Falling back to the first item while filling is display only and must not be sent as if the
    // user had picked it.
    EXPECT_EQ(tool.log, "");
}

TEST(AttributeBarModel, WithoutADeviceTheListsAreEmpty) {
    FakeTracker tool;
    LibraryDevice device;
    CAttributeBarModel model(tool);
    // Filled first, so that the empty lists below prove the old items were removed.
    model.Update(&device, false, 0);
    model.Update(nullptr, false, 0);
    for (AttributeList list :
         {AttributeList::Symbol, AttributeList::Style, AttributeList::Font, AttributeList::Color})
        EXPECT_TRUE(model.List(list).items.empty());
}

TEST(AttributeBarModel, SortByNameListsUnderTheLockAndForgetsADestroyedSource) {
    FakeTracker tool;
    auto device = std::make_unique<LibraryDevice>();
    CAttributeBarModel model(tool);
    model.Update(device.get(), false, 0);
    const int locks = device->locks;
    model.OnSortByName(false);
    // Relisting takes the lock exactly once.
    EXPECT_EQ(device->locks, locks + 1);
    // Held by a pointer so that the device can be destroyed while the model still lives; being a
    // QObject, it can be watched for this.
    device.reset();
    EXPECT_EQ(model.GetSource(), nullptr);
    model.OnSortByName(true);  // must not reach the destroyed device
    EXPECT_TRUE(model.List(AttributeList::Symbol).items.empty());
}

}  // namespace
