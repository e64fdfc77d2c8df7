// The string-table ids of the queries' texts (resources/strings/query.tsv).
#pragma once

#include <cstdint>

namespace QueryStrings {
inline constexpr std::uint32_t kFailedToLoad = 32842;      // "Failed to load query.\n"
inline constexpr std::uint32_t kGeneratingReport = 32858;  // "Generating report... (%ld%%)\n"
inline constexpr std::uint32_t kNoItemsFound = 32861;
inline constexpr std::uint32_t kNoPolygons = 33582;
inline constexpr std::uint32_t kPolygonsUnavailable = 33583;
inline constexpr std::uint32_t kPromptSentence = 33719;  // field, record type, record type, field, comparison
inline constexpr std::uint32_t kQueryFileFilter = 33741;
inline constexpr std::uint32_t kInvalidExpression = 34800;
inline constexpr std::uint32_t kFailedIndexBuild = 34801;
inline constexpr std::uint32_t kFailedIndexRetrieve = 34802;
inline constexpr std::uint32_t kBuildingIndex = 34803;
inline constexpr std::uint32_t kProcessingPolygons = 34804;
inline constexpr std::uint32_t kProcessing = 34805;
inline constexpr std::uint32_t kComplete = 34806;  // current, of count
inline constexpr std::uint32_t kUnknownStatus = 34807;
inline constexpr std::uint32_t kErrorRetrievingQuery = 34808;
inline constexpr std::uint32_t kRequiresFormat = 34809;
inline constexpr std::uint32_t kErrorInitializingTree = 34810;
inline constexpr std::uint32_t kFirstOperatorName = 34811;  // codes 1 to 8 in order
inline constexpr std::uint32_t kItemCount = 34819;          // "%ld item(s)."
inline constexpr std::uint32_t kNoData = 34820;             // "{No Data}"
inline constexpr std::uint32_t kPromptCaption = 34821;
// The query run dialog's caption and controls.
inline constexpr std::uint32_t kQueryTitle = 34860;  // "Query"
inline constexpr std::uint32_t kStatusLabel = 34861;
inline constexpr std::uint32_t kPreviousButton = 34862;
inline constexpr std::uint32_t kNextButton = 34863;
inline constexpr std::uint32_t kCancelButton = 34864;
inline constexpr std::uint32_t kHelpButton = 34865;
inline constexpr std::uint32_t kCloseButton = 34866;  // Cancel once the run is complete
}  // namespace QueryStrings
