// The tip of the day over real tips files (a table of files: comments, blank lines, CRLF blanks, the
// wrap at the end, a changed file, no tip at all), start-up off still moving on, a failing rewind, and
// the show-me-again box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <utime.h>
#include <fstream>

#include "kernel/MemoryProfile.h"
#include "shell/CTipDlg.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

std::string WriteTips(const std::string& name, const std::string& bytes) {
    const std::string path = ui_testing::PrivateHome().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The tips the dialog shows over `showings` showings, one dialog each (as one per start).
std::vector<std::string> Showings(kernel::MemoryProfile& profile, const std::string& path, int showings,
                                  int* warnings = nullptr) {
    std::vector<std::string> tips;
    for (int i = 0; i < showings; ++i) {
        CTipDlg dialog(nullptr, profile, path, [warnings] {
            if (warnings) ++*warnings;
        });
        tips.push_back(dialog.TipText());
    }
    return tips;
}

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> tips;  // over as many showings
};

const FileCase kFiles[] = {
    {"CommentAndBlankFirst", "; tips\n\nFirst\nSecond\n", {"First\n", "Second\n", "First\n"}},
    {"CrLfBlankAndIndented", "\r\n  indented\r\nOne\r\n\tTab\r\nTwo\r\n", {"One\n", "Two\n", "One\n"}},
    {"LastLineWithoutLineEnd", "A\nB", {"A\n", "B", "A\n"}},
    {"NoTipAtAll", "; only\n\n  a comment\n", {"", ""}},
    {"LongLineContinues",
     std::string(999, 'x') + "yz\n",
     {std::string(999, 'x'), "yz\n", std::string(999, 'x')}},
};

class TipFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(TipFiles, ShowOneTipPerShowingAndWrap) {
    kernel::MemoryProfile profile;
    const FileCase& c = GetParam();
    const std::string path = WriteTips(std::string(c.name) + ".tip", c.bytes);
    EXPECT_EQ(Showings(profile, path, static_cast<int>(c.tips.size())), c.tips);
}

INSTANTIATE_TEST_SUITE_P(Table, TipFiles, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(CTipDlg, AChangedFileStartsAgainAtItsFirstTip) {
    kernel::MemoryProfile profile;
    const std::string path = WriteTips("changed.tip", "A\nB\nC\n");
    EXPECT_EQ(Showings(profile, path, 2), (std::vector<std::string>{"A\n", "B\n"}));
    const std::string stamp = profile.GetProfileString("Tip", "TimeStamp");
    EXPECT_EQ(stamp.size(), 24u);  // "Wed Jun 30 21:49:08 1993"
    struct utimbuf times {
        1000000000, 1000000000
    };  // another modification time
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    EXPECT_EQ(Showings(profile, path, 1), std::vector<std::string>{"A\n"});
    EXPECT_NE(profile.GetProfileString("Tip", "TimeStamp"), stamp);
}

TEST(CTipDlg, StartupOffStillMovesOnAndCloseStoresTheBox) {
    kernel::MemoryProfile profile;
    const std::string path = WriteTips("startup.tip", "A\nB\n");
    {
        CTipDlg dialog(nullptr, profile, path);
        EXPECT_TRUE(dialog.ShowAtStartup());
        dialog.StartupBox()->setChecked(false);
        dialog.accept();
    }
    EXPECT_EQ(profile.GetProfileInt("Tip", "StartUp", -1), 1);
    CTipDlg next(nullptr, profile, path);  // built, not shown, as at a start with tips off
    EXPECT_FALSE(next.ShowAtStartup());
    EXPECT_EQ(next.TipText(), "B\n");
}

TEST(CTipDlg, MissingFileSaysSoAndStoresNothing) {
    kernel::MemoryProfile profile;
    {
        CTipDlg dialog(nullptr, profile, "/nonexistent/tolvan.tip");
        EXPECT_EQ(dialog.TipText(), "Tips file does not exist in the prescribed directory");
        EXPECT_FALSE(dialog.NextButton()->isEnabled());
    }
    EXPECT_FALSE(profile.ReadInt("Tip", "FilePos"));
}

// A source whose rewind fails: after its last line the search must end with one warning.
class NoRewindSource : public CTipSource {
  public:
    bool Seek(int64_t position) override { return position != 0; }
    int64_t Position() const override { return 0; }
    std::optional<std::string> ReadLine(size_t) override {
        if (m_lines == 0) return std::nullopt;
        --m_lines;
        return std::string("; comment\n");
    }

  private:
    int m_lines = 3;
};

TEST(CTipReader, FailedRewindWarnsOnceAndEnds) {
    NoRewindSource source;
    int warnings = 0;
    CTipReader reader(source, [&warnings] { ++warnings; });
    EXPECT_EQ(reader.NextTip(), std::nullopt);
    EXPECT_EQ(warnings, 1);
}

TEST(CShowMeAgainDlg, StoredZeroIsOkAndUntickingWritesZero) {
    kernel::MemoryProfile profile;
    profile.WriteInt("ShowMeAgain", "33591", 0);
    CShowMeAgainDlg hidden(nullptr, profile, 33640, 33591);
    EXPECT_EQ(hidden.exec(), QDialog::Accepted);  // not shown

    kernel::MemoryProfile fresh;
    CShowMeAgainDlg box(nullptr, fresh, 33640, 33591);
    box.reject();  // Esc stores nothing
    EXPECT_FALSE(fresh.ReadInt("ShowMeAgain", "33591"));
    box.AgainBox()->setChecked(false);
    box.accept();
    EXPECT_EQ(fresh.GetProfileInt("ShowMeAgain", "33591", 1), 0);
}

}  // namespace
