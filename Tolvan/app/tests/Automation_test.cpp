// The automation objects in-process, on a private session bus, over the generated sample opened by an
// automation start: the pick of a Select prompt and its Cancel reach every object of the document and
// always close the prompt, a new Select closes the old prompt silently, Close sends nothing, the record
// walk by type, the main window that only hides while a client holds an object, and the view of a
// window that never showed, sized so that it zooms; ViewActivated on the application object; the view's
// ZoomToPolygon without a name, answered over the bus once its question is answered, Busy meanwhile.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDockWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "SampleBundle.h"
#include "VN_Doc/VN_Document.h"
#include "app/CKorvoApp.h"
#include "app/automation/CAutomationServer.h"
#include "app/automation/CTolvanAuto.h"
#include "app/automation/CTolvanAutoDoc.h"
#include "app/automation/CViewAuto.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "mapview/findgoto/CFindGotoBar.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CSelectExternalDialog.h"
#include "shell/FrameIds.h"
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

constexpr int kBusTimeoutMs = 120000;  // a bound for failures only: every wait is for a reply

// A client of its own on the private bus: its calls reach the application's connection through the bus
// daemon, as another process's do, and come back while the test's event loop runs.
class BusClient {
  public:
    explicit BusClient(QString service)
        : m_service(std::move(service)),
          m_bus(QDBusConnection::connectToBus(theBus->address, QStringLiteral("automation-test-client"))) {}
    ~BusClient() { QDBusConnection::disconnectFromBus(m_bus.name()); }
    bool IsConnected() const { return m_bus.isConnected(); }
    QDBusPendingCall Call(const QString& path, const QString& interface, const QString& method,
                          const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, path, interface, method);
        call.setArguments(arguments);
        return m_bus.asyncCall(call, kBusTimeoutMs);
    }

  private:
    QString m_service;
    QDBusConnection m_bus;
};

// Answers the view's questions as recorded services do, running `whileAsked` while one is open.
class AskingServices : public mapview_testing::RecordingMapViewServices {
  public:
    bool AskYesNo(QWidget* parent, uint32_t stringId) override {
        if (whileAsked) whileAsked();
        return RecordingMapViewServices::AskYesNo(parent, stringId);
    }
    std::function<void()> whileAsked;
};

bool Answered(QDBusPendingCall& call) {
    return ui_testing::PumpUntil([&] { return call.isFinished(); }, kBusTimeoutMs);
}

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

TEST_F(AutomationTest, ZoomToPolygonWithoutANameAnswersOnceItsQuestionIsAnsweredAndIsBusyMeanwhile) {
    CAutomationServer& server = *app->GetAutomation();
    // A drawing without its index file has no polygon list: the choice asks to build one first.
    tolvan_sample::SampleOptions options;
    options.outDir = folder.Path("bare");
    options.elements = 400;
    ASSERT_EQ(tolvan_sample::WriteSampleBundle(options), vn_ret::Success);
    ASSERT_EQ(std::remove(folder.Path("bare/plan.idx").c_str()), 0);
    auto* bare = dynamic_cast<CKorvoDoc*>(
        app->OpenDocumentText(QString::fromStdString(folder.Path("bare/plan.grf") + ", Sample Network")));
    ASSERT_NE(bare, nullptr);
    auto* view = dynamic_cast<CKorvoView*>(bare->MapViews().front());
    ASSERT_NE(view, nullptr);
    CViewAuto* object = CViewAuto::Of(server, *view);
    ASSERT_NE(object, nullptr);
    std::vector<VN_Field> polygons;
    ASSERT_NE(view->GetCoreDocument()->GetPolygons(polygons), vn_ret::Success);
    BusClient client(server.Bus().baseService());
    ASSERT_TRUE(client.IsConnected());
    const QString viewInterface = QStringLiteral("Tolvan.View");
    const QString choose = QStringLiteral("ZoomToPolygon");

    // Nobody controls the process: the question is not put, it counts as No.
    QDBusPendingCall unattended = client.Call(object->Path(), viewInterface, choose, {QString()});
    ASSERT_TRUE(Answered(unattended));
    ASSERT_FALSE(unattended.isError()) << unattended.error().message().toStdString();
    EXPECT_EQ(QDBusPendingReply<int>(unattended).value(), 0);
    EXPECT_NE(view->GetCoreDocument()->GetPolygons(polygons), vn_ret::Success);

    app->Activate(QString());
    ASSERT_TRUE(server.HasUserControl());
    AskingServices services;
    CMapViewServices* previousServices = SetMapViewServices(&services);
    // While the question is open the bus serves other calls, and a second choice is Busy.
    std::optional<QDBusPendingCall> first;
    QString secondError;
    int documentsMeanwhile = 0;
    services.whileAsked = [&] {
        QDBusPendingCall second = client.Call(object->Path(), viewInterface, choose, {QString()});
        QDBusPendingCall count =
            client.Call(QString::fromLatin1(CAutomationServer::kApplicationPath),
                        QStringLiteral("Tolvan.Application"), QStringLiteral("DocumentCt"));
        ASSERT_TRUE(Answered(second));
        ASSERT_TRUE(Answered(count));
        EXPECT_FALSE(first->isFinished());
        secondError = second.error().name();
        documentsMeanwhile = QDBusPendingReply<int>(count).value();
    };

    // Cancel: No to building the index.
    services.yes = false;
    first = client.Call(object->Path(), viewInterface, choose, {QString()});
    ASSERT_TRUE(Answered(*first));
    EXPECT_EQ(QDBusPendingReply<int>(*first).value(), 0);
    EXPECT_EQ(secondError, QString::fromLatin1(CAutomationServer::kBusyError));
    EXPECT_EQ(documentsMeanwhile, 2);
    EXPECT_EQ(services.questions, (std::vector<uint32_t>{33587}));  // "Build polygon index?"

    // The pick: Yes builds the index and the Goto tab offers the polygons; one of them is zoomed to.
    services.yes = true;
    secondError.clear();
    first = client.Call(object->Path(), viewInterface, choose, {QString()});
    ASSERT_TRUE(Answered(*first));
    EXPECT_EQ(QDBusPendingReply<int>(*first).value(), 1);
    EXPECT_EQ(secondError, QString::fromLatin1(CAutomationServer::kBusyError));
    auto* dock = Frame().findChild<QDockWidget*>(QString::number(kFindGotoBarId));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisibleTo(&Frame()));
    auto* bar = dynamic_cast<CFindGotoBar*>(dock->widget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SelectedTab(), CFindGotoBar::kGotoTab);
    std::vector<std::string> names;
    ASSERT_TRUE(view->GetPolygonNames(names));
    ASSERT_FALSE(names.empty());
    QDBusPendingCall named =
        client.Call(object->Path(), viewInterface, choose, {QString::fromStdString(names.front())});
    ASSERT_TRUE(Answered(named));
    EXPECT_EQ(QDBusPendingReply<int>(named).value(), 1);
    SetMapViewServices(previousServices);
}

}  // namespace
