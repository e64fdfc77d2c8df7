// The main frame: its first-start layout and modes, the starting mode from the profile, the coordinate
// pane with and without a map view's progress, the recent queries, the layout across a restart, the
// hooks of Options and the Query Wizard, and the pieces around it (the first child maximised, the print
// choice, the About box's disk space).
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>

#include <memory>

#include <QLineEdit>
#include <QTest>
#include "kernel/MemoryProfile.h"

#include "shell/CAttributeBar.h"
#include "shell/CChildFrame.h"
#include "shell/CCustomStatusBar.h"
#include "shell/CFrameDialogs.h"
#include "shell/CMainFrame.h"
#include "shell_testing/FakeMapView.h"
#include "shell_testing/FakeTracker.h"
#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDrawDevice.h"

namespace {

using shell_testing::FakeMapView;
using shell_testing::FakeTracker;

class FrameFixture : public ::testing::Test {
  protected:
    // Calling this twice in a test acts as a restart, because both frames use the fixture's
    // profile. The update timer is stopped so that panes and commands change only when a test asks
    // for it. Create() is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>(&app, profile, draw, nav);
        EXPECT_TRUE(frame->Create());
        frame->SetUpdateTimerActive(false);
        return frame;
    }
    // Must stay above app, which is constructed from it: members are built in the order of their
    // declaration.
    kernel::MemoryProfile profile;
    ui::CWinApp app{profile};
    FakeTracker draw, nav;
};

TEST_F(FrameFixture, AttributeBarControlsShowTheModelAndHandItTheEdits) {
    // The tracker's settings are the model behind the bar, so they are set before the update that
    // fills the controls.
    draw.settings.symbolSize = 250.0;
    draw.settings.color = 4;
    auto frame = MakeFrame();
    CAttributeBar* bar = frame->GetAttributeBar();
    CDrawDevice device;
    // The colour values hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
    device.AddColor(1, "Red", 0x0000FF);
    device.AddColor(4, "Blue", 0xFF0000);
    EXPECT_TRUE(frame->UpdateAttributeBar(&device, false, 0x8));
    EXPECT_EQ(bar->Edit(CAttributeBar::kSizeEdit)->text(), "2");
    EXPECT_EQ(bar->List(CAttributeBar::kColorList)->currentText(), "[4] Blue");
    // With 0x8 as the last argument of the update, label 1114 is drawn in red while label 1112
    // keeps its default look.
    EXPECT_EQ(bar->Label(1114)->styleSheet(), "color: #ff0000;");
    EXPECT_TRUE(bar->Label(1112)->styleSheet().isEmpty());
    EXPECT_EQ(draw.log, "");  // filling wrote nothing back

    // The attribute bar is hidden at first start, so it is shown before keys are typed into it.
    frame->GetToolBar(kAttributeBarId)->show();
    QLineEdit* weight = bar->Edit(CAttributeBar::kWeightEdit);
    // Selecting the old text makes the typed digits replace it instead of adding to it.
    weight->selectAll();
    QTest::keyClicks(weight, "400");
    // 400 is above the limit, so the edit corrects itself to 127 and the tracker receives the
    // corrected value.
    EXPECT_EQ(weight->text(), "127");
    EXPECT_EQ(draw.settings.weight, 127);
    // The signal is emitted directly, as a user's choice would do; setting the index from code
    // does not emit it. Index 1 is "Red", whose colour number also happens to be 1, while "Blue"
    // has index 0 and number 4.
    bar->List(CAttributeBar::kColorList)->activated(1);  // sorted by name: Blue, Red
    EXPECT_EQ(draw.settings.color, 1);
    // Without a device there are no colours to offer, so the list is emptied.
    frame->UpdateAttributeBar(nullptr, false, 0);
    EXPECT_EQ(bar->List(CAttributeBar::kColorList)->count(), 0);
}

TEST_F(FrameFixture, FirstStartLayoutAndModes) {
    auto frame = MakeFrame();
    frame->show();
    // The layout has to be carried out before the positions of the bars mean anything.
    ui_testing::Pump();
    EXPECT_EQ(frame->GetMode(), InteractionMode::ZoomOut);
    EXPECT_EQ(frame->GetPreviousMode(), InteractionMode::ZoomOut);
    // The toolbar row reads Main, Navigate, Browse, Redline.
    int lastX = -1;
    for (uint32_t id : {kMainToolBarId, kNavigateToolBarId, kBrowseToolBarId, kRedlineToolBarId}) {
        QToolBar* bar = frame->GetToolBar(id);
        ASSERT_NE(bar, nullptr);
        // QMainWindow finds its bars by object name when it saves and restores a layout, so each
        // name must be unique and stay the same between runs.
        EXPECT_EQ(bar->objectName(), QString::number(id));
        EXPECT_TRUE(bar->isVisible()) << id;
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
        // Each bar must start further right than the one before. A bar wrapped onto a second row
        // would start at the left again and fail here.
        EXPECT_GT(bar->x(), lastX) << id;
        lastX = bar->x();
    }
    EXPECT_TRUE(frame->GetToolBar(kAttributeBarId)->isHidden());
    EXPECT_EQ(frame->dockWidgetArea(frame->GetDockBar(kWorkspaceBarId)), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(frame->GetDockBar(kWorkspaceBarId)->isVisible());
    for (uint32_t id : {kFindGotoBarId, kBrowseBarId, kReportBarId})
        EXPECT_TRUE(frame->GetDockBar(id)->isHidden()) << id;
    EXPECT_EQ(frame->dockWidgetArea(frame->GetDockBar(kReportBarId)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->menuBar()->objectName(), "59398");
    EXPECT_EQ(frame->GetStatusBar()->objectName(), "59393");
}

TEST_F(FrameFixture, StartingModeComesFromTheProfileAsStored) {
    for (int stored : {8, 99}) {
        // Written before the frame is made, because the frame takes its starting mode while it is
        // being set up. Current and previous mode both get the number unchanged.
        profile.WriteInt("Tolvan", "DefaultCommand", stored);
        auto frame = MakeFrame();
        EXPECT_EQ(static_cast<int>(frame->GetMode()), stored);
        EXPECT_EQ(static_cast<int>(frame->GetPreviousMode()), stored);
    }
}

TEST_F(FrameFixture, CoordinatePaneShowsProgressOnlyBetweenZeroAndHundred) {
    auto frame = MakeFrame();
    CCustomStatusBar* bar = frame->GetStatusBar();
    frame->CoordinateText() = "100 , 200";
    frame->UpdateStatusPanes();  // no map view: empty, no blocks
    EXPECT_EQ(bar->GetPaneText(1), "");
    EXPECT_TRUE(frame->CoordinateText().isEmpty());
    EXPECT_EQ(bar->GetPaneStyle(1) & CCustomStatusBar::kOwnerDraw, 0u);

    // The view is not handed to the frame: that it exists is enough for the frame to find it.
    FakeMapView view;
    // The update without a map view has emptied the text, so it is set again.
    frame->CoordinateText() = "100 , 200";
    frame->ScaleText() = "1:500";
    view.progress = 37;
    frame->UpdateStatusPanes();
    EXPECT_EQ(view.messages, 1);  // one sent WM_GET_PROGRESS per update
    // While progress runs, the coordinate pane is drawn by its owner, which shows the progress
    // blocks in place of the text.
    EXPECT_NE(bar->GetPaneStyle(1) & CCustomStatusBar::kOwnerDraw, 0u);
    EXPECT_EQ(frame->GetProgressPane()->GetPos(), 37);
    EXPECT_EQ(bar->GetPaneText(2), "1:500");
    // Both ends of the range count as no progress: the pane stops being owner-drawn and shows the
    // coordinates, which the update at 37 left in place.
    for (intptr_t done : {100, 0}) {
        view.progress = done;
        frame->UpdateStatusPanes();
        EXPECT_EQ(bar->GetPaneStyle(1) & CCustomStatusBar::kOwnerDraw, 0u) << done;
        EXPECT_EQ(bar->GetPaneText(1), "100 , 200");
    }
}

TEST_F(FrameFixture, MouseOverTheFrameOutsideAMapViewEmptiesBothTexts) {
    auto frame = MakeFrame();
    frame->CoordinateText() = "1 , 2";
    frame->ScaleText() = "1:10";
    QEvent enter(QEvent::Enter);
    // The event goes to the status bar and not to the frame, so this also checks that the frame
    // notices the mouse over its child widgets. sendEvent() delivers at once, so no pumping is
    // needed.
    QCoreApplication::sendEvent(frame->GetStatusBar(), &enter);
    EXPECT_TRUE(frame->CoordinateText().isEmpty());
    EXPECT_TRUE(frame->ScaleText().isEmpty());
}

TEST_F(FrameFixture, RecentQueriesFillTheMenuAndAreWrittenAtClose) {
    for (int n = 1; n <= 3; ++n)
        profile.WriteString("Query Wizard", std::to_string(n), "/q/query" + std::to_string(n) + ".qry");
    auto frame = MakeFrame();
    frame->UpdateCommands();
    // Three stored queries fill the first three entries; the remaining ones stay hidden.
    for (uint32_t id = ID_RECENT_QUERY_FIRST; id <= ID_RECENT_QUERY_LAST; ++id)
        EXPECT_EQ(frame->Action(id)->isVisible(), id < ID_RECENT_QUERY_FIRST + 3) << id;
    EXPECT_TRUE(frame->Action(ID_RECENT_QUERY_FIRST)->text().contains("query1.qry"));
    // A new query goes to the front and moves the others down by one, so query3 goes from entry 3
    // to entry 4. The profile is read after close(), which writes the list.
    frame->GetRecentQueries()->Add("/q/new.qry");
    frame->close();
    EXPECT_EQ(profile.GetProfileString("Query Wizard", "1"), "/q/new.qry");
    EXPECT_EQ(profile.GetProfileString("Query Wizard", "4"), "/q/query3.qry");
}

TEST_F(FrameFixture, AHiddenBarStaysHiddenAcrossARestart) {
    {
        // The block destroys the first frame before the second is made, so only the profile
        // carries the layout over.
        auto frame = MakeFrame();
        frame->show();
        // Both commands toggle: the workspace bar was visible and is now hidden, the report bar
        // was hidden and is now shown. The restart is thus checked in both directions.
        frame->ExecuteCommand(ID_VIEW_WORKSPACE);
        frame->ExecuteCommand(ID_VIEW_REPORT);
        EXPECT_TRUE(frame->GetDockBar(kWorkspaceBarId)->isHidden());
        frame->close();
    }
    auto frame = MakeFrame();
    frame->show();
    ui_testing::Pump();
    EXPECT_TRUE(frame->GetDockBar(kWorkspaceBarId)->isHidden());
    EXPECT_TRUE(frame->GetDockBar(kReportBarId)->isVisible());
}

TEST_F(FrameFixture, OptionsAndQueryWizardGoThroughTheirHooks) {
    auto frame = MakeFrame();
    int dialogs = 0;
    // A starting value other than the empty string shows that the hook was really called with an
    // empty path.
    std::string wizardPath = "unset";
    CFrameHooks hooks;
    // The hooks take the place of the modal dialogs, which would otherwise wait for a user.
    hooks.runConfigurationDialog = [&](QWidget*) { ++dialogs; };
    hooks.runQueryWizard = [&](QWidget*, CKorvoViewInterface*, const std::string& path) {
        wizardPath = path;
    };
    frame->SetHooks(hooks);
    frame->ExecuteCommand(ID_TOOLS_OPTIONS);  // no child: the dialog of all configurations
    EXPECT_EQ(dialogs, 1);
    // A zero parameter means no path and reaches the hook as an empty string.
    EXPECT_EQ(ui::SendMessage(frame.get(), WM_OPEN_QUERY_WIZARD, 0, 0), 1);
    EXPECT_EQ(wizardPath, "");
    const char* path = "/q/a.qry";
    // The path travels as a pointer in the message parameter, so it has to stay valid while the
    // message is handled. Sending, unlike posting, is finished when the call returns.
    ui::SendMessage(frame.get(), WM_OPEN_QUERY_WIZARD, reinterpret_cast<uintptr_t>(path), 0);
    EXPECT_EQ(wizardPath, path);
}

TEST_F(FrameFixture, ModeCommandsNeedAMapView) {
    auto frame = MakeFrame();
    frame->UpdateCommands();
    EXPECT_FALSE(frame->Action(ID_ZOOM_IN)->isEnabled());
    FakeMapView view;
    // The state of the actions is not refreshed by the new view alone, since the timer is stopped;
    // the update has to be asked for.
    frame->UpdateCommands();
    EXPECT_TRUE(frame->Action(ID_ZOOM_IN)->isEnabled());
    // Zoom out is the mode of a frame with nothing stored in the profile, so its action is the
    // checked one.
    EXPECT_TRUE(frame->Action(ID_ZOOM_OUT)->isChecked());
    frame->ExecuteCommand(ID_ZOOM_IN);
    EXPECT_EQ(frame->GetMode(), InteractionMode::ZoomIn);
}

class PlainView : public QWidget, public ui::CView {
  public:
    // Takes a document as the template's views do but makes no use of it, and gives itself to
    // CView as the widget.
    PlainView(ui::CDocument&, QWidget* parent) : QWidget(parent), CView(this) {}
};
using ChildTemplate = ui::CMultiDocTemplate<ui::CDocument, CChildFrame, PlainView>;

TEST_F(FrameFixture, TheFirstLoneChildOpensMaximised) {
    app.AddDocTemplate(std::make_unique<ChildTemplate>("Tolvan"));
    auto frame = MakeFrame();
    app.SetMainFrame(frame.get());
    frame->show();
    app.OpenDocumentFile("/maps/a.grf");
    ASSERT_EQ(frame->GetChildren().size(), 1u);
    EXPECT_TRUE(frame->GetChildren()[0]->isMaximized());
    // With the first child back at normal size, a maximised second child could only come from the
    // frame's rule for a lone child.
    frame->GetChildren()[0]->showNormal();
    app.OpenDocumentFile("/maps/b.grf");
    ASSERT_EQ(frame->GetChildren().size(), 2u);
    EXPECT_FALSE(frame->GetActiveChild()->isMaximized());
    // The application has only a plain pointer to the frame, so it is cleared before the
    // unique_ptr destroys the frame.
    app.SetMainFrame(nullptr);
}

// A report list that counts the commands posted to it.
class FakeList : public QObject, public ui::CCmdTarget {
  public:
    FakeList() {
        OnCommand(ID_FILE_PRINT, [this](uint32_t) { ++prints; });
    }
    int prints = 0;
};

class FakeReportBar : public CReportBarInterface {
  public:
    // The list stays a member of this fake; the caller gets a pointer it must not delete.
    QObject* GetReportView() override { return &list; }
    void SetReportFont(const QFont&) override {}
    FakeList list;
};

TEST_F(FrameFixture, PrintChoice) {
    auto frame = MakeFrame();
    {
        // exec() returns without waiting for a user, since only the map is left to print. Accepted
        // tells the caller to print the map itself.
        CPrintWhatDlg dialog(*frame, ID_FILE_PRINT);  // both lists hidden: the map, without asking
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
    FakeReportBar report;
    frame->SetReportBar(nullptr, &report);
    // The frame is not shown in this test, so isVisible() would still be false for the bar; show()
    // only clears its own hidden state.
    frame->GetDockBar(kReportBarId)->show();
    {
        CPrintWhatDlg dialog(*frame, ID_FILE_PRINT);
        ASSERT_EQ(dialog.List()->count(), 2);
        dialog.accept();  // nothing chosen: nothing prints
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        CPrintWhatDlg dialog(*frame, ID_FILE_PRINT);
        const auto items = dialog.List()->findItems("Report Data", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog.List()->setCurrentItem(items[0]);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);  // the list prints, the map does not
        // The print command is posted to the list, so it arrives only once events are processed.
        ui_testing::Pump();
        EXPECT_EQ(report.list.prints, 1);
    }
}

TEST(CAboutDlg, DiskSpaceAboveFourGigabytesInKilobytes) {
    // 5 GiB is 5368709120 bytes, more than 32 bits can hold, and divided by 1024 it gives 5242880.
    // The 5 is made 64 bits wide before the shift, which would overflow an int.
    const uint64_t fiveGiB = uint64_t{5} << 30;
    EXPECT_EQ(CAboutDlg::DiskText(fiveGiB), "5242880 KB free");
    EXPECT_EQ(CAboutDlg::DiskText(std::nullopt), "Unavailable");
    // The free space comes from the function passed in, so the result does not depend on the disk
    // of the machine.
    CAboutDlg about(nullptr, [fiveGiB] { return std::optional<uint64_t>(fiveGiB); });
    EXPECT_EQ(about.findChild<QLabel*>("1132")->text(), "5242880 KB free");
    EXPECT_EQ(about.findChild<QLabel*>("1139")->text(), "2004");
}

}  // namespace
