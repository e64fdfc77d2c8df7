// Redlining end to end in-process, offscreen, with the application's wiring on the generated sample: the
// active map view fills the Attribute bar from its device, a colour picked in the bar reaches the drawing
// tool, a polyline drawn with the mouse and finished with F2 asks for an overlay in the real "Save
// Overlay" dialog, and the new overlay's files hold the line in that colour at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <memory>
#include <string>

#include "SampleBundle.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_GrRecord.h"
#include "app/CKorvoApp.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "mapview/COverlayFileDialog.h"
#include "shell/CAttributeBar.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CSplashWnd.h"
#include "shell/CTrackerTool.h"
#include "shell/FrameIds.h"
#include "ui/QSettingsProfile.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

class RedlineSession : public ::testing::Test {
  protected:
    void SetUp() override {
        tolvan_sample::SampleOptions options;
        options.outDir = folder.Path("sample");
        options.elements = 2000;
        tolvan_sample::SampleBundleReport report;
        ASSERT_EQ(tolvan_sample::WriteSampleBundle(options, &report), vn_ret::Success);
        profile = std::make_shared<ui::QSettingsProfile>(report.iniPath);
        profile->WriteInt("Tip", "StartUp", 1);  // no tip of the day
        previous = kernel::ApplicationProfile();
        kernel::SetApplicationProfile(profile);
        app = std::make_unique<CKorvoApp>(*profile);
        app->SetUseSessionBus(false);
        ASSERT_TRUE(app->InitInstance({"tolvan"}));
    }
    void TearDown() override {
        app.reset();
        kernel::SetApplicationProfile(previous);
    }
    static void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    static void Click(QWidget* view, QPoint at) {
        Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    std::shared_ptr<ui::QSettingsProfile> profile;
    std::shared_ptr<kernel::Profile> previous;
    std::unique_ptr<CKorvoApp> app;
};

TEST_F(RedlineSession, ALineDrawnWithTheMouseIsInTheNewOverlaysFilesInTheBarsColour) {
    const std::string plan = folder.Path("sample/plan.grf");
    // The main window is the active window, as on a desktop, so the new view becomes the active one.
    app->GetFrame()->show();
    QApplication::setActiveWindow(app->GetFrame());
    ASSERT_NE(app->OpenDocumentText(QString::fromStdString(plan + ", Sample Network")), nullptr);
    auto* view = dynamic_cast<CKorvoView*>(app->GetFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return !view->IsRenderPending(); }, 60000));
    CTrackerSettings target;
    g_drawTracker->GetSettings(&target);
    ASSERT_EQ(target.targetView, view) << "the active view is the drawing tool's target";

    // The active view's libraries fill the bar; the last colour of the list is picked.
    CMainFrame& frame = *app->GetFrame();
    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_ATTRIBUTES));
    QComboBox* colours = frame.GetAttributeBar()->List(CAttributeBar::kColorList);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return colours->count() > 1; }, 10000));
    const int picked = colours->count() - 1;
    const auto colour = static_cast<uint8_t>(colours->itemData(picked).toInt());
    colours->setCurrentIndex(picked);
    emit colours->activated(picked);
    CTrackerSettings settings;
    g_drawTracker->GetSettings(&settings);
    EXPECT_EQ(settings.color, colour);

    // The real "Save Overlay" dialog answers with a new file once it is up.
    const std::string overlay = folder.Path("sample/session.grf");
    QTimer answer;
    int dialogs = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<COverlayFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        ++dialogs;
        dialog->selectFile(QString::fromStdString(overlay));
        dialog->accept();
    });
    answer.start(10);

    // The splash screen takes the first click to go away; it is gone by the time a user draws.
    CSplashWnd::HideSplashScreen();
    ASSERT_TRUE(frame.ExecuteCommand(ID_REDLINE_POLYLINE));
    Click(view, QPoint(100, 100));
    Mouse(view, QEvent::MouseMove, QPoint(200, 120), Qt::NoButton);
    Mouse(view, QEvent::MouseMove, QPoint(300, 150), Qt::NoButton);
    Click(view, QPoint(300, 150));
    Mouse(view, QEvent::MouseMove, QPoint(350, 300), Qt::NoButton);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(view, &f2);
    answer.stop();
    EXPECT_EQ(dialogs, 1);
    ASSERT_NE(view->GetRedlineDocument(), nullptr);
    EXPECT_FALSE(view->GetRedlineDocument()->IsModified()) << "saved at once";

    VN_Document reread;
    ASSERT_EQ(reread.OpenFileSet(overlay.c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
    uint32_t offset = 0;
    ASSERT_EQ(reread.NextGr(offset), vn_ret::Success);
    VN_GrRecord line;
    ASSERT_EQ(reread.GetGraphicsFile().ReadElement(offset, line, VN_GraphicsFile::kPartAll), vn_ret::Success);
    EXPECT_EQ(line.GetType(), VN_GrFormat::kTypeLine);
    EXPECT_EQ(line.GetElement().header.colour, colour);
    EXPECT_EQ(line.GetElement().vertices.size(), 3u);
    uint32_t next = offset;
    EXPECT_NE(reread.NextGr(next), vn_ret::Success) << "one element";
}

}  // namespace
