// The titleblock of a printed map page: its settings as the profile keeps them, the date list, and the
// expansion of the page, title and scale codes. The layout and drawing are shell/TitleBlockLayout.h,
// the dialog that edits the settings shell/CTitleBlockDlg.h.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace kernel {
class Profile;
}

// Where an item of the titleblock row stands.
enum class TitleBlockColumn : int32_t { Left = 0, Centre = 1, Right = 2, None = 3 };

// The settings. Texts are ANSI.
struct CTitleBlockSettings {
    // The profile's section and key names: constants, whatever the resource language.
    static constexpr const char* kSection = "Tolvan";
    static constexpr const char* kPlacementKey = "TB_Placement";
    static constexpr const char* kDateColumnKey = "TB_JustDate";
    static constexpr const char* kTitleColumnKey = "TB_JustFileName";
    static constexpr const char* kPageColumnKey = "TB_JustPage";
    static constexpr const char* kOutlinePageKey = "TB_OutlinePage";
    static constexpr const char* kOutlineTitleBlockKey = "TB_OutlineTB";
    static constexpr const char* kPageTextKey = "TB_Page";
    static constexpr const char* kScaleColumnKey = "TB_JustScale";
    static constexpr const char* kScaleTextKey = "TB_Scale";
    static constexpr const char* kTitleTextKey = "TB_Title";
    static constexpr const char* kDateFormatKey = "TB_Date";
    // The string ids of the default texts.
    static constexpr uint32_t kDefaultPageText = 33594;   // "Page: %i of %j"
    static constexpr uint32_t kDefaultScaleText = 33619;  // "Scale: %n : %d, "
    static constexpr uint32_t kDefaultTitleText = 33620;  // "%f %p"

    int32_t placement = 0;  // 0 header, 1 footer
    int32_t dateColumn = 0;
    int32_t titleColumn = 1;
    int32_t pageColumn = 2;
    int32_t scaleColumn = 2;
    std::string notes;  // not stored: lasts as long as the print dialog
    bool outlinePage = true;
    bool outlineTitleBlock = true;  // only carried: the row and the notes are always framed
    std::string pageText;
    std::string scaleText;
    std::string titleText;
    int32_t dateFormat = 0;  // index into the date list
    std::string dateText;    // the date list's entry at the index, or empty

    bool IsFooter() const { return placement == 1; }

    // Every value from the profile, the default texts from the string table; the date text is the
    // entry at the date format index of `dates` (empty past its end).
    void Load(const kernel::Profile& profile, const std::vector<QString>& dates);
    // The integers, then the three texts.
    void Save(kernel::Profile& profile) const;
};

// The date list: `now` in each of the locale's date formats (short, then long), then its time in each
// of the time formats; a text already listed is not added again.
std::vector<QString> TitleBlockDateList(const QLocale& locale, const QDateTime& now);

// What the print fills in per page (ANSI).
struct TitleBlockValues {
    std::string title;   // %f
    std::string name;    // %p
    std::string paper;   // %n
    std::string ground;  // %d
};

// Where the page is: column and row from the top (from 1) in a grid of pages across and down.
struct TitleBlockPlace {
    int32_t column = 1;
    int32_t row = 1;
    int32_t across = 1;
    int32_t down = 1;
};

struct TitleBlockTexts {
    std::string page;
    std::string title;
    std::string scale;
};

// Replaces the first occurrence (case counts) of each code, in order: in the page text %i (the page's
// number in its region), %j (the region's pages), %x (column), %y (row), %cx (across), %cy (down); in
// the title text %f, %p; in the scale text %n, %d.
TitleBlockTexts ExpandTitleBlockTexts(const CTitleBlockSettings& settings, const TitleBlockValues& values,
                                      const TitleBlockPlace& place);
