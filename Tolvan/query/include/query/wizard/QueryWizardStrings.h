// The string-table ids of the Query Wizard's texts (resources/strings/query.tsv).
#pragma once

#include <cstdint>

namespace QueryWizardStrings {
// The summary's texts, in the order they are shown.
inline constexpr std::uint32_t kSummaryTitle = 33720;        // "Tolvan 4.x query:\r\n"
// The tab that indents the line is part of the text, and unlike the title the text has no line
// end, so a value can follow directly after its closing space.
inline constexpr std::uint32_t kSummaryDescription = 33721;  // "\tDescription: "
inline constexpr std::uint32_t kSummaryRecord = 33722;       // "\tUsing record "
inline constexpr std::uint32_t kSummaryFormat = 33723;       // "\tDefined in format file "
inline constexpr std::uint32_t kSummaryFiles = 33724;
inline constexpr std::uint32_t kSummaryQuery = 33725;  // "\tQuery: "
inline constexpr std::uint32_t kSummaryEntire = 33726;
inline constexpr std::uint32_t kSummaryPolygons = 33727;
// From here the order is report, hilite, locate, while QueryActions declares hilite, locate,
// report; match these ids to its fields by name, not by position.
inline constexpr std::uint32_t kSummaryReport = 33728;
inline constexpr std::uint32_t kSummaryHilite = 33729;
inline constexpr std::uint32_t kSummaryLocate = 33730;
inline constexpr std::uint32_t kSummaryViewScale = 33731;
inline constexpr std::uint32_t kSummarySpecifiedScale = 33732;
inline constexpr std::uint32_t kSummaryFeatures = 33733;
// Not part of the summary's run, which ends at 33733.
inline constexpr std::uint32_t kFormatFileFilter = 33742;
// Texts of the wizard without an id of their own.
inline constexpr std::uint32_t kTitle = 34870;
// The ids from 34870 to 34896 run without a gap. Each number must agree with its row in the string
// table, so renumbering one here means changing the table too.
inline constexpr std::uint32_t kPageCaption = 34871;
inline constexpr std::uint32_t kNoName = 34872;
inline constexpr std::uint32_t kErrorSaving = 34873;
inline constexpr std::uint32_t kUnknown = 34874;
inline constexpr std::uint32_t kNameLabel = 34875;
inline constexpr std::uint32_t kDescriptionLabel = 34876;
inline constexpr std::uint32_t kDirectoryLabel = 34877;
inline constexpr std::uint32_t kFormatLabel = 34878;
inline constexpr std::uint32_t kRecordTypesLabel = 34879;
inline constexpr std::uint32_t kIdHeading = 34880;    // "#"
inline constexpr std::uint32_t kNameHeading = 34881;  // "Name"
inline constexpr std::uint32_t kExpressionLabel = 34882;
inline constexpr std::uint32_t kOperandsLabel = 34883;
inline constexpr std::uint32_t kOperatorsLabel = 34884;
inline constexpr std::uint32_t kAdd = 34885;
// Separate from kSummaryHilite (33729): rewording one text leaves the other as it was. The same
// holds for locate, report, entire and polygons.
inline constexpr std::uint32_t kHilite = 34886;
inline constexpr std::uint32_t kLocate = 34887;
inline constexpr std::uint32_t kReport = 34888;
inline constexpr std::uint32_t kEntire = 34889;
inline constexpr std::uint32_t kPolygons = 34890;
// Two texts, this and the next, for the one flag QueryScope::findAll, which reads as set when its
// key is absent.
inline constexpr std::uint32_t kFindAll = 34891;
inline constexpr std::uint32_t kFindMatching = 34892;
inline constexpr std::uint32_t kReportableLabel = 34893;
inline constexpr std::uint32_t kColumnTextLabel = 34894;
inline constexpr std::uint32_t kHeaderLabel = 34895;
inline constexpr std::uint32_t kDelete = 34896;
}  // namespace QueryWizardStrings
