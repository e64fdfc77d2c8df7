// The texts of the query run's status codes.
#include "query/QueryStatus.h"

#include <string>

#include "kernel/StringTable.h"
#include "query/QueryStrings.h"

// Chooses a resource string by status code and loads it, with the unknown-status text for codes
// that have no case. The two completion codes share one format text and return from inside the
// switch, because they alone fill in current and count. For the other codes both numbers are
// ignored.
CZEB_String QueryStatusText(std::int32_t status, std::int32_t current, std::int32_t count) {
    std::uint32_t id = QueryStrings::kUnknownStatus;
    switch (status) {
        case kQueryInvalidExpression:
            id = QueryStrings::kInvalidExpression;
            break;
        case kQueryFailedToLoad:
            id = QueryStrings::kFailedToLoad;
            break;
        case kQueryFailedIndexBuild:
            id = QueryStrings::kFailedIndexBuild;
            break;
        case kQueryFailedIndexRetrieve:
            id = QueryStrings::kFailedIndexRetrieve;
            break;
        case kQueryBuildingIndex:
            id = QueryStrings::kBuildingIndex;
            break;
        case kQueryProcessingPolygons:
            id = QueryStrings::kProcessingPolygons;
            break;
        case kQueryProcessing:
            id = QueryStrings::kProcessing;
            break;
        case kQueryComplete:
        case kQueryCompleteFailed: {
            CZEB_String text;
            const std::string format = kernel::LoadResString(QueryStrings::kComplete);
            // current counts from zero and is shown from one: current 0 with count 3 gives 1 and
            // 3. The placeholders of the resource text must fit two long values in this order.
            text.Format(format.c_str(), static_cast<long>(current) + 1, static_cast<long>(count));
            return text;
        }
        default:
            break;
    }
    return CZEB_String(kernel::LoadResString(id).c_str());
}
