// The map view's printing on the generated sample: the print dialog filled from the view (title up to
// the last comma, units, scale, view and drawing rectangles, polygons), a pending dialog printed without
// asking into a PDF, the direct print on the default printer without a dialog, the printing window's
// Cancel, a PDF that cannot be written, and the view's rectangle, palette and renders as they were
// before.
#include "mapview/CKorvoView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <tuple>

#include "VN_Doc/VN_Document.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CKorvoDoc.h"
#include "shell/CKorvoPrintDialog.h"
#include "shell/CPrinterChoice.h"
#include "shell/CPrintingDialog.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using mapview_testing::MapViewHarness;

class KorvoViewPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        document = world.Open(world.Sample("plan.grf") + ", Sample Network");
        view = MapViewHarness::FirstView(document);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(world.WaitRendered(*view));
    }
    void TearDown() override { world.CloseAll(); }

    MapViewHarness world;
    CKorvoDoc* document = nullptr;
    CKorvoView* view = nullptr;
};

TEST_F(KorvoViewPrintTest, TheDialogIsFilledFromTheView) {
    std::unique_ptr<CKorvoPrintDialog> dialog = view->PreparePrintDialog(true);
    ASSERT_NE(dialog, nullptr);
    const CKorvoPrintModel& model = dialog->GetModel();
    EXPECT_EQ(model.GetTitle(), "plan");  // "plan, Sample Network" up to its last comma
    EXPECT_TRUE(model.IsPreview());
    EXPECT_EQ(model.GetPages().GetUnits(), view->GetConfiguration().Unit != 0 ? 2 : 5);
    EXPECT_EQ(model.GetPages().GetScale(), document->GetCoreDocument().GetScale());
    CRect clip;
    view->GetClipBox(&clip, false);
    EXPECT_EQ(model.GetViewRect(), PrintExtent::FromRect(clip));
    EXPECT_FALSE(model.GetListedPolygons().empty());  // the sample's districts
}

TEST_F(KorvoViewPrintTest, APendingDialogPrintsWithoutAskingAndLeavesTheView) {
    const std::string pdf = ui_testing::PrivateHome().toStdString() + "/view.pdf";
    std::unique_ptr<CKorvoPrintDialog> dialog = view->PreparePrintDialog(false);
    ASSERT_NE(dialog, nullptr);
    dialog->SetPdfOutput(pdf);
    dialog->OnInitDialog();
    ASSERT_GT(dialog->GetPageCount(), 0);
    CRect before;
    view->GetClipBox(&before, false);
    const CPaletteEx palette = view->GetDevicePalette();
    view->SetPendingPrintDialog(std::move(dialog));
    view->OnFilePrint(ID_FILE_PRINT);
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 1000);
    EXPECT_TRUE(world.services.messages.empty());
    CRect after;
    view->GetClipBox(&after, false);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(view->GetDevicePalette(), palette);
    EXPECT_EQ(view->GetTargetMode(), TargetMode::Image);
}

// The direct print (as the print shell command sends it) takes the dialog's opening choices on the
// application's default printer: it shows no dialog, and the view shows what it showed before.
TEST_F(KorvoViewPrintTest, TheDirectPrintShowsNoDialog) {
    const QString pdf = ui_testing::PrivateHome() + "/direct.pdf";
    CPrinterChoice::SetDefaultPrinter(pdf);
    bool dialogShown = false;
    // A modal dialog would run its own loop, where this closes it and tells (the printing window is
    // no question).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&dialogShown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !dynamic_cast<CPrintingDialog*>(modal)) {
            dialogShown = true;
            modal->close();
        }
    });
    closer.start(0);
    CRect before;
    view->GetClipBox(&before, false);
    EXPECT_TRUE(view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    CPrinterChoice::ResetDefaults();
    EXPECT_FALSE(dialogShown);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    CRect after;
    view->GetClipBox(&after, false);
    EXPECT_EQ(std::tie(after.left, after.top, after.right, after.bottom),
              std::tie(before.left, before.top, before.right, before.bottom));
}

// The printing window shows the page while the print runs; its Cancel stops the print at the next
// batch of elements.
TEST_F(KorvoViewPrintTest, CancelInThePrintingWindowStopsThePrint) {
    const QString pdf = ui_testing::PrivateHome() + "/cancelled.pdf";
    CPrinterChoice::SetDefaultPrinter(pdf);
    QString shown;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&shown] {
        if (auto* status = dynamic_cast<CPrintingDialog*>(QApplication::activeModalWidget())) {
            shown = status->PageText();
            status->reject();
        }
    });
    canceller.start(0);
    EXPECT_FALSE(view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    CPrinterChoice::ResetDefaults();
    EXPECT_EQ(shown, "Printing page 1 of 1");
    EXPECT_TRUE(world.services.messages.empty());  // a cancel is no failure
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A print that cannot write its PDF (the file there has no write bit, so root is refused too) says so.
TEST_F(KorvoViewPrintTest, APdfThatCannotBeWrittenIsReported) {
    const QString pdf = ui_testing::PrivateHome() + "/read-only.pdf";
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(pdf, QFileDevice::ReadOwner);
    CPrinterChoice::SetDefaultPrinter(pdf);
    EXPECT_FALSE(view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    CPrinterChoice::ResetDefaults();
    EXPECT_EQ(world.services.messages, std::vector<uint32_t>{36554});  // "The pages could not be printed."
    QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
