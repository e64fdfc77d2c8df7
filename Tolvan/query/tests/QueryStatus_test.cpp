// Tests of the status texts of a query run.
#include <gtest/gtest.h>

#include "kernel/StringTable.h"
#include "query/QueryStatus.h"

namespace {

// The texts follow the language set last, so the test picks English before it walks the table and
// French before its final check.
TEST(QueryStatusTest, TextsOfTheCodes) {
    kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
    struct Case {
        std::int32_t code;
        std::int32_t current;
        std::int32_t count;
        const char* text;
    };
    // The current index counts from 0 and is shown plus one: 0 with a count of 3 reads "1 of 3",
    // and -1 with no items reads "0 of 0". Codes outside the known set, here 4 and -1, give
    // "Unknown."
    const Case cases[] = {
        {kQueryInvalidExpression, 0, 0, "Invalid query expression.\n"},
        {kQueryFailedToLoad, 0, 0, "Failed to load query.\n"},
        {kQueryFailedIndexBuild, 0, 0, "Failed index build.\n"},
        {kQueryFailedIndexRetrieve, 0, 0, "Failed index retrieve.\n"},
        {kQueryBuildingIndex, 0, 0, "Building index.\n"},
        {kQueryProcessingPolygons, 0, 0, "Processing polygons.\n"},
        {kQueryProcessing, 0, 0, "Processing...\n"},
        {kQueryComplete, 0, 3, "Complete. \n1 of 3 items found."},
        {kQueryCompleteFailed, -1, 0, "Complete. \n0 of 0 items found."},
        {4, 0, 0, "Unknown.\n"},
        {-1, 0, 0, "Unknown.\n"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(QueryStatusText(c.code, c.current, c.count).GetString(), c.text) << c.code;
    kernel::SetResourceLanguage(kernel::ResourceLanguage::French);
    // Index 1 reads "2 sur 3"; \xE9 is "é" as a single byte.
    EXPECT_STREQ(QueryStatusText(kQueryComplete, 1, 3).GetString(),
                 "Termin\xE9. \n2 sur 3 \xE9l\xE9ments trouv\xE9s.");
}

}  // namespace
