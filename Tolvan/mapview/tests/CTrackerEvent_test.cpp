// The texts of the tool's events: the prompt strings by index, and measure labels, whose decimal mark is
// a point under a French locale too.
#include "mapview/CTrackerEvent.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "kernel/StringTable.h"

namespace {

// Index 0 stands apart at 57345, while 1 to 15 run on without a gap from 33604, so 15 gives 33618.
// An index outside 0 to 15, negative ones included, gives 0.
TEST(TrackerEventTexts, PromptStrings) {
    EXPECT_EQ(TrackerPromptId(0), 57345u);
    EXPECT_EQ(TrackerPromptId(1), 33604u);
    EXPECT_EQ(TrackerPromptId(15), 33618u);
    for (const int none : {-1, 16, 17, 1000})
        EXPECT_EQ(TrackerPromptId(none), 0u) << none;
    EXPECT_EQ(kernel::LoadResString(TrackerPromptId(1)), "Left mouse button sets vertex.");
    EXPECT_EQ(kernel::LoadResString(TrackerPromptId(15)), "Left mouse button sets final corner.");
    EXPECT_EQ(kernel::LoadResString(TrackerPromptId(0)), "For Help, press F1");
}

class FrenchLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr &&
            std::setlocale(LC_ALL, "fr_FR.utf8") == nullptr)
            GTEST_SKIP() << "no French locale installed";
        // A locale that installs but keeps the point would let the label test pass without proving
        // anything.
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    // The locale belongs to the whole process, so it must go back to "C" or later tests would
    // format numbers the French way.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(FrenchLocale, MeasureLabelsKeepThePoint) {
    std::array<char, 32> buffer{};
    // The result counts the characters without the terminator: "12.50'" is 6.
    EXPECT_EQ(FormatMeasureLabel(12.5, false, buffer), 6u);
    EXPECT_STREQ(buffer.data(), "12.50'");
    FormatMeasureLabel(12.5, true, buffer);
    EXPECT_STREQ(buffer.data(), "12.50m");
    // 0.125 is exact in binary, so this is a true tie; rounding to even would give 0.12.
    FormatMeasureLabel(0.125, true, buffer);
    EXPECT_STREQ(buffer.data(), "0.13m");  // ties away from zero
}

TEST(TrackerEventTexts, ALabelTooLongForItsBufferIsCut) {
    std::array<char, 32> buffer;
    // Filling with 'x' ensures that a terminator found at index 31 was written by the call.
    buffer.fill('x');
    // 1e40 has 41 digits before its point, so 31 characters and the terminator fill the buffer.
    // The result is the length kept, not the length the full text would need.
    EXPECT_EQ(FormatMeasureLabel(1e40, false, buffer), 31u);
    EXPECT_EQ(buffer[31], '\0');
    EXPECT_EQ(std::string(buffer.data()).substr(0, 5), "10000");
}

}  // namespace
