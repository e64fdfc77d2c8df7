// The automation objects in-process, on a private session bus, over the generated sample opened by an
// automation start: the pick of a Select prompt and its Cancel reach every object of the document and
// always close the prompt, a new Select closes the old prompt silently, Close sends nothing, the record
// walk by type, the main window that only hides while a client holds an object, and the view of a
// window that never showed, sized so that it zooms; ViewActivated on the application object.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "app/CKorvoApp.h"
#include "app/automation/CAutomationServer.h"
#include "app/automation/CTolvanAuto.h"
#include "app/automation/CTolvanAutoDoc.h"
#include "app/automation/CViewAuto.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CSelectExternalDialog.h"
#include "support/PrivateBus.h"
#include "support/SampleProfile.h"
#include "ui/CMDIChildWnd.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

PrivateBus* theBus = static_cast<PrivateBus*>(::testing::AddGlobalTestEnvironment(new PrivateBus));

class AutomationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sample.Install(folder.Path("sample"), 400));
        app = std::make_unique<CKorvoApp>(*sample.profile);
        ASSERT_TRUE(app->InitInstance({"tolvan", "--automation"}));
        ASSERT_NE(app->GetAutomation(), nullptr);
        document = dynamic_cast<CKorvoDoc*>(app->OpenDocumentText(
            QString::fromStdString(folder.Path("sample/plan.grf") + ", Sample Network")));
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        app.reset();
        ui_testing::PumpOnce();
    }
    CMainFrame& Frame() { return *app->GetFrame(); }
    static QPushButton* CancelOf(CSelectExternalDialog* prompt) {
        return prompt != nullptr
                   ? prompt->findChild<QPushButton*>(QString::number(CSelectExternalDialog::kCancelId))
                   : nullptr;
    }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    SampleProfile sample;
    std::unique_ptr<CKorvoApp> app;
    CKorvoDoc* document = nullptr;
};

using Selected = QList<QVariant>;

TEST_F(AutomationTest, ThePickAndCancelReachEveryObjectOfTheDocumentAndEndThePrompt) {
    CTolvanAutoDoc first(*app->GetAutomation(), *document);
    CTolvanAutoDoc second(*app->GetAutomation(), *document);
    QSignalSpy firstHeard(&first, &CTolvanAutoDoc::ItemSelected);
    QSignalSpy secondHeard(&second, &CTolvanAutoDoc::ItemSelected);
    const InteractionMode before = Frame().GetMode();

    ASSERT_EQ(first.Select("Pick a pole"), 1);
    ASSERT_NE(CSelectExternalDialog::Current(), nullptr);
    EXPECT_EQ(Frame().GetMode(), InteractionMode::ExternalSelect);
    // The view's pick in the external-select mode: record 25 and one of its elements.
    document->NotifyExternalSelection(25, 1234);
    EXPECT_EQ(CSelectExternalDialog::Current(), nullptr);
    EXPECT_EQ(Frame().GetMode(), before);
    ASSERT_EQ(firstHeard.size(), 1);
    ASSERT_EQ(secondHeard.size(), 1);
    EXPECT_EQ(firstHeard.takeFirst(), (Selected{25, 1234}));
    EXPECT_EQ(secondHeard.takeFirst(), (Selected{25, 1234}));

    // The view's "none" (record 0, element 1) arrives as -1.
    ASSERT_EQ(second.Select("Pick again"), 1);
    document->NotifyExternalSelection(0, 1);
    EXPECT_EQ(firstHeard.takeFirst(), (Selected{-1, -1}));

    ASSERT_EQ(first.Select("Pick or cancel"), 1);
    QPushButton* cancel = CancelOf(CSelectExternalDialog::Current());
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(CSelectExternalDialog::Current(), nullptr);
    EXPECT_EQ(Frame().GetMode(), before);
    EXPECT_EQ(firstHeard.takeFirst(), (Selected{-1, -1}));
    EXPECT_EQ(secondHeard.size(), 2);
}

TEST_F(AutomationTest, CancelClosesThePromptWhenNoObjectIsLeft) {
    const InteractionMode before = Frame().GetMode();
    {
        CTolvanAutoDoc client(*app->GetAutomation(), *document);
        ASSERT_EQ(client.Select("Pick a pole"), 1);
    }  // the client released its object
    QPushButton* cancel = CancelOf(CSelectExternalDialog::Current());
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(CSelectExternalDialog::Current(), nullptr);
    EXPECT_EQ(Frame().GetMode(), before);
}

TEST_F(AutomationTest, ANewSelectClosesTheOldPromptSilentlyAndCloseSendsNothing) {
    CTolvanAutoDoc client(*app->GetAutomation(), *document);
    QSignalSpy heard(&client, &CTolvanAutoDoc::ItemSelected);
    ASSERT_EQ(client.Select("one"), 1);
    QPointer<CSelectExternalDialog> old = CSelectExternalDialog::Current();
    ASSERT_EQ(client.Select("two"), 1);
    EXPECT_NE(CSelectExternalDialog::Current(), old.data());
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return old.isNull(); }));
    EXPECT_EQ(heard.size(), 0);

    client.Close();  // the prompt open
    EXPECT_EQ(CSelectExternalDialog::Current(), nullptr);
    EXPECT_EQ(heard.size(), 0);
    EXPECT_EQ(client.GetDocument(), nullptr);
    EXPECT_EQ(client.ViewCt(), 0);
    EXPECT_EQ(client.Select("three"), 0);
    document = nullptr;
}

TEST_F(AutomationTest, TheRecordWalkByType) {
    CTolvanAutoDoc client(*app->GetAutomation(), *document);
    int type = -1;
    ASSERT_EQ(client.NextRecord(0, -1, type), 25);
    const int firstType = type;
    ASSERT_GE(firstType, 0);
    EXPECT_EQ(client.NextRecord(0, firstType, type), 25);
    EXPECT_EQ(type, firstType);
    EXPECT_EQ(client.PreviousRecord(25, -1, type), -1);
    EXPECT_EQ(client.PreviousRecord(10, firstType, type), -1);

    // Every record of the first type, walked from 0: each one after the last, never itself, all of it.
    std::vector<int> ofType;
    for (int n = client.NextRecord(0, firstType, type); n != -1 && ofType.size() < 10000;
         n = client.NextRecord(n, firstType, type)) {
        EXPECT_EQ(type, firstType);
        if (!ofType.empty()) {
            EXPECT_GT(n, ofType.back());
        }
        ofType.push_back(n);
    }
    ASSERT_GE(ofType.size(), 2u);
    // Any type, walked the same way, sees those and the others.
    std::vector<int> all;
    int anyType = -1;
    for (int n = client.NextRecord(0, -1, anyType); n != -1 && all.size() < 10000;) {
        all.push_back(n);
        anyType = -1;
        n = client.NextRecord(n, -1, anyType);
    }
    EXPECT_GT(all.size(), ofType.size() - 1);
    for (int n : ofType)
        EXPECT_NE(std::find(all.begin(), all.end(), n), all.end()) << n;
    // Backwards from the last of the type: the one before it of that type.
    EXPECT_EQ(client.PreviousRecord(ofType.back(), firstType, type), ofType[ofType.size() - 2]);
    // Past the last record: -1.
    anyType = -1;
    EXPECT_EQ(client.NextRecord(all.back(), -1, anyType), -1);

    // A detached object answers 0.
    document->RemoveAutoDoc(&client);
    EXPECT_EQ(client.NextRecord(0, -1, type), 0);
    EXPECT_EQ(client.PreviousRecord(100, -1, type), 0);
}

TEST_F(AutomationTest, WhileAClientHoldsAnObjectTheWindowsCloseOnlyHidesIt) {
    CAutomationServer& server = *app->GetAutomation();
    EXPECT_FALSE(server.HasUserControl());  // an automation start
    app->Activate(QString());
    EXPECT_TRUE(server.HasUserControl());
    ASSERT_TRUE(Frame().isVisible());

    auto* client = new CTolvanAutoDoc(server, *document);  // the server disposes of it once let go
    server.Hold(*client, QStringLiteral(":1.4242"));
    EXPECT_FALSE(Frame().close());
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(server.HasUserControl());
    EXPECT_EQ(app->GetAutomation(), &server);

    QPointer<CTolvanAutoDoc> released(client);
    server.Drop(*client, QStringLiteral(":1.4242"));
    EXPECT_FALSE(server.HasHolds());
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return released.isNull(); }));
    // The document stays open, so the process runs on.
    EXPECT_EQ(document->GetViewCount(), 1);
}

TEST_F(AutomationTest, ActivatingAMapViewFiresViewActivatedWithItsObject) {
    CTolvanAuto& application = app->GetAutomation()->Application();
    QSignalSpy activated(&application, &CTolvanAuto::ViewActivated);
    auto* second = dynamic_cast<CKorvoDoc*>(
        app->OpenDocumentText(QString::fromStdString(folder.Path("sample/plan.grf") + ", Sample/Plain")));
    ASSERT_NE(second, nullptr);
    auto* view = dynamic_cast<CKorvoView*>(second->MapViews().front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return !activated.isEmpty(); }));
    EXPECT_EQ(activated.last().at(0).value<QDBusObjectPath>().path(), CViewAuto::PathOf(*view));
    // Back to the first document's view.
    activated.clear();
    auto* first = dynamic_cast<CKorvoView*>(document->MapViews().front());
    first->GetParentFrame()->ActivateFrame();
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return !activated.isEmpty(); }));
    EXPECT_EQ(activated.last().at(0).value<QDBusObjectPath>().path(), CViewAuto::PathOf(*first));
}

TEST_F(AutomationTest, AViewThatNeverShowedIsSizedSoItsZoomsAreNotRefused) {
    auto* view = dynamic_cast<CKorvoView*>(document->MapViews().front());
    ASSERT_NE(view, nullptr);
    CViewAuto* object = CViewAuto::Of(*app->GetAutomation(), *view);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Path(),
              QStringLiteral("/View/%1").arg(QString::fromStdString(view->GetViewName()).section(' ', 1)));
    EXPECT_GT(view->width(), 200);  // the MDI area's client size, not the few pixels of an unshown frame
    QSignalSpy changed(object, &CViewAuto::ExtentsChanged);
    // The world square from (0, 0) to (1000, 1000), in frame order; the view keeps its aspect ratio.
    EXPECT_EQ(object->ZoomToRect(0, 1000, 1000, 0), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_LE(object->Left(), 0);
    EXPECT_GE(object->Right(), 1000);
    EXPECT_GE(object->Top(), 1000);
    EXPECT_LE(object->Bottom(), 0);
    EXPECT_GT(object->Top(), object->Bottom());  // Top is the larger y
    EXPECT_LT(object->Right() - object->Left(), 4000);
}

}  // namespace
