// The titleblock's settings in the profile, its date list and the expansion of its codes.
#include "shell/CTitleBlock.h"

#include <algorithm>

#include "kernel/NumberText.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

// Replaces the first occurrence of `code` in `text`, if any.
void ReplaceFirst(std::string& text, std::string_view code, const std::string& value) {
    // One call replaces one occurrence, so a code written twice keeps its second copy.
    const size_t at = text.find(code);
    if (at != std::string::npos) text.replace(at, code.size(), value);
}

std::string Number(int64_t value) {
    return kernel::FormatC("%ld", static_cast<long>(value));
}

}  // namespace

// Entries missing from the profile take the defaults given here. The date text is not read from
// the profile but looked up in `dates`, which must therefore be in the order that dateFormat was
// chosen from.
void CTitleBlockSettings::Load(const kernel::Profile& profile, const std::vector<QString>& dates) {
    placement = profile.GetProfileInt(kSection, kPlacementKey, 0);
    dateColumn = profile.GetProfileInt(kSection, kDateColumnKey, 0);
    titleColumn = profile.GetProfileInt(kSection, kTitleColumnKey, 1);
    pageColumn = profile.GetProfileInt(kSection, kPageColumnKey, 2);
    // Any value but 0 reads as true, and a missing entry counts as on.
    outlinePage = profile.GetProfileInt(kSection, kOutlinePageKey, 1) != 0;
    outlineTitleBlock = profile.GetProfileInt(kSection, kOutlineTitleBlockKey, 1) != 0;
    scaleColumn = profile.GetProfileInt(kSection, kScaleColumnKey, 2);
    dateFormat = profile.GetProfileInt(kSection, kDateFormatKey, 0);
    pageText = profile.GetProfileString(kSection, kPageTextKey, kernel::LoadResString(kDefaultPageText));
    titleText = profile.GetProfileString(kSection, kTitleTextKey, kernel::LoadResString(kDefaultTitleText));
    scaleText = profile.GetProfileString(kSection, kScaleTextKey, kernel::LoadResString(kDefaultScaleText));
    dateText.clear();
    // The index comes from the profile and may not fit the list. A negative one, or 4 with a list
    // of four, leaves dateText empty while dateFormat keeps its value.
    if (dateFormat >= 0 && static_cast<size_t>(dateFormat) < dates.size()) {
        dateText = ui::ToAnsi(dates[static_cast<size_t>(dateFormat)]);
    }
}

// dateText is left out because Load() derives it again from dateFormat, which lets the date follow
// the list passed in.
void CTitleBlockSettings::Save(kernel::Profile& profile) const {
    profile.WriteInt(kSection, kPlacementKey, placement);
    profile.WriteInt(kSection, kDateColumnKey, dateColumn);
    profile.WriteInt(kSection, kTitleColumnKey, titleColumn);
    profile.WriteInt(kSection, kScaleColumnKey, scaleColumn);
    profile.WriteInt(kSection, kPageColumnKey, pageColumn);
    profile.WriteInt(kSection, kOutlinePageKey, outlinePage ? 1 : 0);
    profile.WriteInt(kSection, kOutlineTitleBlockKey, outlineTitleBlock ? 1 : 0);
    profile.WriteInt(kSection, kDateFormatKey, dateFormat);
    profile.WriteString(kSection, kPageTextKey, pageText);
    profile.WriteString(kSection, kScaleTextKey, scaleText);
    profile.WriteString(kSection, kTitleTextKey, titleText);
}

// The order is short date, long date, short time, long time, and a position in this list is what
// dateFormat holds. Texts already present are skipped, so if both dates read the same, the short
// time moves from index 2 to 1.
std::vector<QString> TitleBlockDateList(const QLocale& locale, const QDateTime& now) {
    std::vector<QString> list;
    auto add = [&list](const QString& text) {
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    };
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
        add(locale.toString(now.date(), format));
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
        add(locale.toString(now.time(), format));
    return list;
}

TitleBlockTexts ExpandTitleBlockTexts(const CTitleBlockSettings& settings, const TitleBlockValues& values,
                                      const TitleBlockPlace& place) {
    // The codes are expanded in copies, so the settings keep them for the next page.
    TitleBlockTexts out{settings.pageText, settings.titleText, settings.scaleText};
    // Pages count from 1 along each row: with 3 across, row 2 and column 1 give (2 - 1) * 3 + 1 =
    // 4. The int64_t makes the product 64 bits wide, so it cannot overflow an int.
    const int64_t number = int64_t{place.row - 1} * place.across + place.column;
    // The inserted values are plain numbers, so they add no new code for a later call to match. On
    // a grid 3 across and 2 down, "%i of %j" becomes "4 of 6" for page 4.
    ReplaceFirst(out.page, "%i", Number(number));
    ReplaceFirst(out.page, "%j", Number(int64_t{place.across} * place.down));
    ReplaceFirst(out.page, "%x", Number(place.column));
    ReplaceFirst(out.page, "%y", Number(place.row));
    // "%cx" does not contain "%x", so the earlier replacement of "%x" leaves it whole.
    ReplaceFirst(out.page, "%cx", Number(place.across));
    ReplaceFirst(out.page, "%cy", Number(place.down));
    ReplaceFirst(out.title, "%f", values.title);
    ReplaceFirst(out.title, "%p", values.name);
    ReplaceFirst(out.scale, "%n", values.paper);
    ReplaceFirst(out.scale, "%d", values.ground);
    return out;
}
