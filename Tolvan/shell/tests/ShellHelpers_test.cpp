// The shared helpers: case-blind equality, fitting a path, finding windows by class, the last error,
// bitmap resources, and showing or enabling the controls of a page without touching composites' parts.
#include "shell/ShellHelpers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <map>

#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(ShellHelpers, StrEqualNoCaseTable) {
    const char* same = "abc";
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"abc", "ABC", true},
        {nullptr, nullptr, true},
        {nullptr, "", false},
        {"", nullptr, false},
        {same, same, true},
        {"", "", true},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"\xE9t\xE9", "\xC9T\xC9", true},  // ANSI letters fold too
        {"stra\xDF"
         "e",
         "STRA\xDF"
         "E",
         true},
        {"_a", "a_", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrEqualNoCase(c.a, c.b), c.equal) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
    }
}

TEST(ShellHelpers, TrimBlanksTable) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""}, {" \t\r\n\v\f", ""}, {"  North 2 ", "North 2"}, {"a", "a"}, {"\xA0x\xA0", "\xA0x\xA0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text;
}

TEST(ShellHelpers, FitTextToWidth) {
    const QFontMetrics metrics{QFont()};
    std::string out;
    // A short path that fits is kept unless forced; forced, it is abbreviated even so.
    EXPECT_FALSE(FitTextToWidth(metrics, 10000, out, "/maps/north/2001/a.grf", false));
    EXPECT_EQ(out, "/maps/north/2001/a.grf");
    EXPECT_TRUE(FitTextToWidth(metrics, 10000, out, "/maps/north/2001/a.grf", true));
    EXPECT_EQ(out, "/maps/.../a.grf");
    EXPECT_TRUE(FitTextToWidth(metrics, 10000, out, "a.grf", true));  // nothing to cut: whole
    EXPECT_EQ(out, "a.grf");
    // Too wide: abbreviated once, though it may still be too wide.
    EXPECT_TRUE(FitTextToWidth(metrics, 5, out, "D:\\maps\\north\\2001\\a.grf", false));
    EXPECT_EQ(out, "D:\\maps\\...\\a.grf");
}

class Marker : public QWidget {};
class OtherMarker : public Marker {};

TEST(ShellHelpers, FindWindowsByClassSeesEveryWindowAndChild) {
    EXPECT_EQ(FindWindowByClass<Marker>(), nullptr);
    QWidget top;
    auto* inner = new OtherMarker;
    inner->setParent(&top);
    Marker loose;  // a top-level window of its own
    EXPECT_NE(FindWindowByClass<Marker>(), nullptr);
    EXPECT_EQ(FindWindowByClass<OtherMarker>(), inner);
    const std::vector<Marker*> all = FindWindowsByClass<Marker>();
    EXPECT_EQ(all.size(), 2u);
}

TEST(ShellHelpers, LastErrorText) {
    EXPECT_FALSE(LastErrorText(0).has_value());
    EXPECT_FALSE(LastErrorText(99999).has_value());
    ASSERT_TRUE(LastErrorText(ENOENT).has_value());
    EXPECT_FALSE(LastErrorText(ENOENT)->empty());
}

TEST(ShellHelpers, DrawDibResourceCopiesUnscaledOrReportsMissing) {
    QImage bitmap(4, 4, QImage::Format_Indexed8);
    bitmap.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    bitmap.fill(0);
    bitmap.setPixel(1, 1, 1);
    const QString folder = ui_testing::PrivateHome() + "/bitmaps";
    QDir().mkpath(folder);
    ASSERT_TRUE(bitmap.save(folder + "/310.bmp"));
    QDir::setSearchPaths("bitmaps", {folder});

    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    EXPECT_FALSE(DrawDibResource(311, painter, QRect(2, 2, 6, 6)));
    EXPECT_TRUE(DrawDibResource(310, painter, QRect(2, 2, 6, 6)));
    painter.end();
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 3), qRgb(0, 0, 255));      // the bitmap's (1, 1), not stretched
    EXPECT_EQ(target.pixel(7, 7), qRgb(255, 255, 255));  // beyond the 4 x 4 bitmap nothing is drawn
}

// A page with a combo box, a group box holding an edit, and tabs whose second page is hidden.
struct Page {
    Page() {
        auto* layout = new QVBoxLayout(&page);
        combo = new QComboBox(&page);
        combo->addItems({"one", "two"});
        combo->setEditable(true);
        layout->addWidget(combo);
        group = new QGroupBox("Group", &page);
        edit = new QLineEdit(group);
        (new QVBoxLayout(group))->addWidget(edit);
        layout->addWidget(group);
        tabs = new QTabWidget(&page);
        tabs->addTab(new QLabel("first"), "1");
        tabs->addTab(new QLabel("second"), "2");
        layout->addWidget(tabs);
        page.show();
    }
    std::map<QWidget*, std::pair<bool, bool>> States() {
        std::map<QWidget*, std::pair<bool, bool>> states;
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            states[widget] = {widget->isVisibleTo(&page), widget->isEnabledTo(&page)};
        }
        return states;
    }
    QWidget page;
    QComboBox* combo;
    QGroupBox* group;
    QLineEdit* edit;
    QTabWidget* tabs;
};

TEST(ShellHelpers, HidingThenShowingAPageChangesNoWidget) {
    Page p;
    const auto before = p.States();
    ShowChildWindows(&p.page, false);
    EXPECT_FALSE(p.combo->isVisibleTo(&p.page));
    EXPECT_FALSE(p.edit->isVisibleTo(&p.page));
    EXPECT_FALSE(p.tabs->isVisibleTo(&p.page));
    ShowChildWindows(&p.page, true);
    EXPECT_EQ(p.States(), before);
    EXPECT_FALSE(p.tabs->widget(1)->isVisibleTo(&p.page));  // the hidden tab page stays hidden

    EnableChildWindows(&p.page, false);
    EXPECT_FALSE(p.edit->isEnabledTo(&p.page));
    EXPECT_FALSE(p.combo->isEnabledTo(&p.page));
    EnableChildWindows(&p.page, true);
    EXPECT_EQ(p.States(), before);
}

}  // namespace
