// The single instance on a private bus daemon of this test: a running instance that never answers
// gives the "appears to be running" message and the start ends; an automation start finding the name
// taken ends quietly; a first start serves Activate and Open and refuses every action.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>

#include "app/CKorvoApp.h"
#include "app/CSingleInstance.h"
#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "support/PrivateBus.h"
#include "ui/AnsiText.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// The bus environment is registered during static initialisation, before the tests run, and
// googletest takes ownership of it, so theBus must not be deleted here. Both tests connect extra
// named peers through its address: one plays an instance already holding the name, the other a
// client calling the instance under test. They share the bus and the service name, so each must
// give up what it claimed.
PrivateBus* theBus = static_cast<PrivateBus*>(::testing::AddGlobalTestEnvironment(new PrivateBus));

// Holds the name and takes every call without ever answering it.
class SilentInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
  public slots:
    // A delayed reply stops Qt from answering when the slot returns. None is sent later, so the
    // caller can only run into its timeout.
    void Activate(const QVariantMap&) { setDelayedReply(true); }
    void Open(const QStringList&, const QVariantMap&) { setDelayedReply(true); }
};

TEST(CSingleInstance, SilentInstanceGivesTheMessageAndAutomationEndsQuietly) {
    QDBusConnection holder = QDBusConnection::connectToBus(theBus->address, "holder");
    ASSERT_TRUE(holder.isConnected());
    SilentInstance silent;
    // The object is registered before the name, so whoever sees the name owned also finds the
    // object. ExportAllSlots is needed because the slots are not marked scriptable.
    ASSERT_TRUE(holder.registerObject(kInstancePath, kApplicationInterface, &silent,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(holder.interface()->registerService(kInstanceService).isValid());

    kernel::MemoryProfile profile;
    QStringList messages;
    CKorvoApp::Prompts prompts;
    prompts.warn = [&messages](QWidget*, const QString& text) { messages << text; };
    {
        CKorvoApp app(profile);
        app.SetPrompts(prompts);
        // With no answer coming, the start ends only by giving up, so a low limit keeps the test
        // short.
        app.SetHandOverTimeout(300);
        EXPECT_FALSE(app.InitInstance({"tolvan", "plan.grf"}));
        EXPECT_EQ(app.ExitCode(), 1);
        EXPECT_EQ(app.GetFrame(), nullptr);  // no window
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], ui::FromAnsi(kernel::LoadResString(34900)));
    {
        CKorvoApp app(profile);
        app.SetPrompts(prompts);
        EXPECT_FALSE(app.InitInstance({"tolvan", "--automation"}));
        EXPECT_EQ(app.ExitCode(), 0);
    }
    // Still the one message from the first start: the automation start added none.
    EXPECT_EQ(messages.size(), 1);
    // The failed starts left the holder's registration as it was.
    EXPECT_EQ(QDBusConnection::sessionBus().interface()->serviceOwner(kInstanceService).value(),
              holder.baseService());
    // The name is released explicitly because disconnectFromBus does not close the connection
    // while the holder variable still refers to it. The next test needs the name free to become
    // Primary.
    holder.interface()->unregisterService(kInstanceService);
    holder.unregisterObject(kInstancePath);
    QDBusConnection::disconnectFromBus("holder");
}

TEST(CSingleInstance, FirstInstanceServesActivateAndOpenAndRefusesActions) {
    QStringList opened;
    int activations = 0;
    CSingleInstance first;
    CSingleInstance::Handlers handlers;
    handlers.activate = [&activations](const QString&) { ++activations; };
    handlers.open = [&opened](const QStringList& paths, const QString&) { opened << paths; };
    ASSERT_EQ(first.ClaimName(handlers), CSingleInstance::Claim::Primary);

    QDBusConnection client = QDBusConnection::connectToBus(theBus->address, "client");
    // Caller and service share this thread, so a blocking call would keep the service from
    // answering. The call is sent asynchronously and events are pumped until a reply, or the error
    // after 5000 ms, finishes it.
    auto call = [&client](const char* method, const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kInstanceService, kInstancePath, kApplicationInterface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message, 5000);
        ui_testing::PumpUntil([&pending] { return pending.isFinished(); });
        return pending.reply();
    };
    EXPECT_EQ(call("Activate", {QVariantMap()}).type(), QDBusMessage::ReplyMessage);
    // The comma and space in the text must survive the round trip through the URI, as the last
    // check compares the whole string.
    const QString uri = CSingleInstance::UriOfDocument("/maps/plan.grf, Sample Network");
    EXPECT_EQ(call("Open", {QStringList{uri}, QVariantMap()}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call("ActivateAction", {QString("quit"), QVariantList(), QVariantMap()}).type(),
              QDBusMessage::ErrorMessage);
    // A reply does not prove that its handler has run, so both effects are awaited before they are
    // checked.
    ui_testing::PumpUntil([&] { return activations == 1 && !opened.isEmpty(); });
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(opened, QStringList{"/maps/plan.grf, Sample Network"});
    QDBusConnection::disconnectFromBus("client");
}

}  // namespace

#include "CSingleInstance_test.moc"
