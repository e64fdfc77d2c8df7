// The application's wiring end to end in-process, offscreen, with private XDG folders: the generated
// sample opens with its profile under "Sample Network" in a map view, titled "plan, Sample Network",
// and its first picture (indices and colour table) is the picture tolvan-render draws of the same
// window, size and scale under that configuration.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "app/CKorvoApp.h"
#include "gdi_qt/Dib8Image.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "support/SampleProfile.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

class MapViewFirstPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sample.Install(folder.Path("sample"), 2000));
        app = std::make_unique<CKorvoApp>(*sample.profile);
        app->SetUseSessionBus(false);
        ASSERT_TRUE(app->InitInstance({"tolvan"}));
    }
    void TearDown() override { app.reset(); }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    SampleProfile sample;
    std::unique_ptr<CKorvoApp> app;
};

TEST_F(MapViewFirstPicture, TheViewShowsWhatTolvanRenderDraws) {
    const std::string plan = folder.Path("sample/plan.grf");
    auto* document =
        dynamic_cast<CKorvoDoc*>(app->OpenDocumentText(QString::fromStdString(plan + ", Sample Network")));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), "plan, Sample Network");
    auto* view = dynamic_cast<CKorvoView*>(app->GetFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), document);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return !view->IsRenderPending(); }, 60000));
    view->FlushDevice();

    CBox window;
    ASSERT_EQ(document->GetCoreDocument().GetViewExtents(window), vn_ret::Success);
    const QImage shown = gdi_qt::CopyDib8(view->GetImage(), view->GetImage().Bounds());
    const int32_t scale = view->GetCurrentScale();
    ASSERT_GT(shown.width(), 100);
    ASSERT_GT(shown.height(), 100);

    const QString picture = QString::fromStdString(folder.Path("render.png"));
    QProcess render;
    render.setProcessChannelMode(QProcess::ForwardedChannels);
    render.start(TOLVAN_RENDER,
                 {QString::fromStdString(plan), "--out", picture, "--size",
                  QString("%1x%2").arg(shown.width()).arg(shown.height()), "--window",
                  QString("%1,%2,%3,%4").arg(window.x1).arg(window.y1).arg(window.x2).arg(window.y2),
                  "--profile", QString::fromStdString(sample.report.iniPath), "--config", "Sample Network",
                  "--scale", QString::number(scale)});
    ASSERT_TRUE(render.waitForFinished(120000));
    ASSERT_EQ(render.exitCode(), 0);
    const QImage expected(picture);
    ASSERT_EQ(expected.format(), QImage::Format_Indexed8);
    ASSERT_EQ(expected.size(), shown.size());
    // The table's entries past the device's colour count hold what earlier images left there.
    const qsizetype colours = static_cast<qsizetype>(view->GetColorCount());
    ASSERT_GE(expected.colorTable().size(), colours);
    EXPECT_EQ(expected.colorTable().mid(0, colours), shown.colorTable().mid(0, colours));
    int differing = 0, drawn = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const uchar* a = shown.constScanLine(y);
        const uchar* b = expected.constScanLine(y);
        for (int x = 0; x < shown.width(); ++x) {
            differing += a[x] != b[x] || a[x] >= colours ? 1 : 0;
            drawn += a[x] != 0 && a[x] < colours - 2 ? 1 : 0;  // neither paper nor desk
        }
    }
    EXPECT_EQ(differing, 0) << "of " << shown.width() * shown.height() << " pixels";
    EXPECT_GT(drawn, shown.width() * shown.height() / 200);  // the network is there
}

}  // namespace
