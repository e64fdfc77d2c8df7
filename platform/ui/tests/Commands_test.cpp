// Commands: the route from the active view to the application, what an update pass makes of handlers
// and update handlers, updates of one menu as it opens, the timer, and commands sent and posted.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>

#include <string>

#include "kernel/MemoryProfile.h"
#include "support/FakeDocView.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CWinApp.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// Checks how commands find their handlers in a main frame with one open document. The fixture
// opens the document, and the tests hang handlers on the view, document, frames or application,
// then start a command through ExecuteCommand, an action, SendCommand or PostCommand and look at
// what ran. The values of this enum are single bits, so a table row can name several targets at
// once: kDoc | kMain is 2 | 8 = 10.
enum Where : unsigned { kNone = 0, kView = 1, kDoc = 2, kChild = 4, kMain = 8, kApp = 16 };
const char* NameOf(unsigned where) {
    switch (where) {
        case kView:
            return "view";
        case kDoc:
            return "document";
        case kChild:
            return "child frame";
        case kMain:
            return "main frame";
        case kApp:
            return "application";
        default:
            return "";
    }
}

enum class Update { Disable, EnableAndCheck, CheckOnly };

// The member order matters: app is built on profile and frame on app, and destruction runs the
// other way round. The template has to be registered before a document can be opened.
class CommandsTest : public ::testing::Test {
  protected:
    CommandsTest() : app(profile), frame(&app) {
        app.AddDocTemplate(std::make_unique<ui_fakes::FakeTemplate>("Fake"));
        // Stops the timer, so that an update happens when a test asks for it and counted updates
        // stay exact.
        frame.SetUpdateTimerActive(false);
        frame.show();
        document = app.OpenDocumentFile("/maps/a.grf");
    }
    // The view and child are looked up at each call, so the result follows the active one. kNone
    // falls to the default and would give the application, so callers test for it first.
    ui::CCmdTarget& Target(unsigned where) {
        switch (where) {
            case kView:
                return *frame.GetActiveView();
            case kDoc:
                return *document;
            case kChild:
                return *frame.GetActiveChild();
            case kMain:
                return frame;
            default:
                return app;
        }
    }

    kernel::MemoryProfile profile;
    ui::CWinApp app;
    ui::CMDIFrameWnd frame;
    ui::CDocument* document = nullptr;
};

TEST_F(CommandsTest, TheRouteRunsFromTheActiveViewToTheApplication) {
    const std::vector<ui::CCmdTarget*> expected = {
        frame.GetActiveView(), document, document->GetDocTemplate(), frame.GetActiveChild(), &frame, &app};
    EXPECT_EQ(ui::CCommandRoute(frame).Targets(), expected);
}

TEST_F(CommandsTest, UpdatePassTable) {
    struct Case {
        const char* what;
        unsigned handlers;  // targets with a handler
        unsigned updater;   // the target with an update handler, or kNone
        Update update;
        bool enabled, checked;
        unsigned ran;  // the handler that runs
    } cases[] = {
        {"a view handler alone enables", kView, kNone, Update::Disable, true, false, kView},
        {"an application handler alone enables", kApp, kNone, Update::Disable, true, false, kApp},
        {"no handler disables", kNone, kNone, Update::Disable, false, false, kNone},
        {"the document runs before the main frame", kDoc | kMain, kNone, Update::Disable, true, false, kDoc},
        {"the child frame runs before the application", kChild | kApp, kNone, Update::Disable, true, false,
         kChild},
        {"a view update disables the main frame's command", kMain, kView, Update::Disable, false, false,
         kMain},
        {"a check alone leaves enabling to the handlers", kApp, kDoc, Update::CheckOnly, true, true, kApp},
        {"a check without any handler stays disabled", kNone, kMain, Update::CheckOnly, false, true, kNone},
        {"an update enables a command nobody handles", kNone, kApp, Update::EnableAndCheck, true, true,
         kNone},
        {"the first update handler wins", kView | kChild, kView, Update::EnableAndCheck, true, true, kView},
    };
    // Handlers of earlier rows stay on the targets, so each row gets its own id: the ten rows use
    // 1001 to 1010, clear of the extra update handlers at 1501 to 1510.
    uint32_t id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        std::string ran, updated;
        for (unsigned where = kView; where <= kApp; where <<= 1) {
            if (c.handlers & where)
                Target(where).OnCommand(id, [&ran, where](uint32_t) { ran = NameOf(where); });
            // Every other target has an update handler of another id only.
            Target(where).OnUpdate(id + 500, [](ui::CCmdUI& cmdUI) { cmdUI.Enable(false); });
        }
        if (c.updater != kNone) {
            Target(c.updater).OnUpdate(id, [&updated, c](ui::CCmdUI& cmdUI) {
                updated = NameOf(c.updater);
                if (c.update == Update::Disable) cmdUI.Enable(false);
                if (c.update == Update::EnableAndCheck) cmdUI.Enable(true);
                if (c.update != Update::Disable) cmdUI.SetCheck(1);
            });
        }
        // The one with the update handler first, later ones must not be asked.
        if (c.updater != kNone && c.updater != kApp) {
            // If this ran as well, updated would read "view and the application" in a kView row
            // and fail the comparison below.
            Target(kApp).OnUpdate(id, [&updated](ui::CCmdUI&) { updated += " and the application"; });
        }
        QAction* action = frame.Action(id);
        // Starts in the wrong state, so that only the pass can make the check below succeed.
        action->setEnabled(!c.enabled);
        frame.UpdateCommands();
        EXPECT_EQ(action->isEnabled(), c.enabled);
        EXPECT_EQ(action->isChecked(), c.checked);
        EXPECT_EQ(updated, NameOf(c.updater));
        // ExecuteCommand looks for a handler and does not ask whether the action is enabled: the
        // row with a view update that disables still expects the main frame's handler to run.
        EXPECT_EQ(frame.ExecuteCommand(id), c.ran != kNone);
        EXPECT_EQ(ran, NameOf(c.ran));
    }
}

TEST_F(CommandsTest, OneActionPerCommandRunsTheRoute) {
    QAction* action = frame.Action(32947);
    EXPECT_EQ(frame.Action(32947), action);
    EXPECT_EQ(action->objectName(), "32947");
    int runs = 0;
    // The range includes 32947; runs grows only if the handler is handed that very id, not just
    // any in the range.
    frame.GetActiveView()->OnCommandRange(32940, 32950, [&runs](uint32_t id) { runs += id == 32947; });
    action->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandsTest, AViewInADockingBarIsNeverTheTarget) {
    auto* dock = new QDockWidget(&frame);
    // It shows the same document as the active view, but its parent is the dock, so it has no
    // parent frame and focus does not bring it into the route.
    auto* barView = new ui_fakes::FakeView(*static_cast<ui_fakes::FakeDocument*>(document), dock);
    dock->setWidget(barView);
    frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
    bool ran = false;
    barView->OnCommand(2001, [&ran](uint32_t) { ran = true; });
    barView->setFocus();
    EXPECT_EQ(barView->GetParentFrame(), nullptr);
    EXPECT_FALSE(frame.ExecuteCommand(2001));
    EXPECT_FALSE(ran);
    // Sent to the bar's view itself, it runs there.
    EXPECT_TRUE(ui::SendCommand(*barView, 2001));
    EXPECT_TRUE(ran);
}

TEST_F(CommandsTest, AMenuUpdatesOnlyItsOwnActionsAsItOpens) {
    std::map<uint32_t, int> updates;
    for (uint32_t id : {10u, 11u, 20u}) {
        app.OnUpdate(id, [&updates, id](ui::CCmdUI& cmdUI) {
            ++updates[id];
            cmdUI.Enable(true);
        });
    }
    auto* file = new QMenu("&File", &frame);
    auto* view = new QMenu("&View", &frame);
    file->addAction(frame.Action(10));
    file->addSeparator();
    file->addAction(frame.Action(11));
    view->addAction(frame.Action(20));
    frame.SetMenus({file, view}, {file, view});
    // Sends the signal of an opening menu without showing one. With the timer off, the counts come
    // from this update alone.
    emit file->aboutToShow();
    EXPECT_EQ(updates[10], 1);
    EXPECT_EQ(updates[11], 1);
    EXPECT_EQ(updates[20], 0);
}

TEST_F(CommandsTest, TheTimerUpdatesEveryAction) {
    int updates = 0;
    app.OnUpdate(30, [&updates](ui::CCmdUI& cmdUI) {
        ++updates;
        cmdUI.Enable(true);
    });
    // Called for its effect: the command needs an action before a pass has something to update.
    frame.Action(30);
    frame.SetUpdateTimerActive(true);
    EXPECT_TRUE(ui_testing::PumpUntil([&] { return updates >= 2; }, 2000));
}

TEST_F(CommandsTest, CommandsSentAndPostedStartAtTheirTarget) {
    std::string ran;
    app.OnCommand(40, [&ran](uint32_t) { ran += "app "; });
    frame.GetActiveChild()->OnCommand(40, [&ran](uint32_t) { ran += "child "; });
    // A document's route ends at its template: the application's handler is not asked.
    EXPECT_FALSE(ui::SendCommand(*document, 40));
    // Sent to the frame, the command still goes through the active child first, so the
    // application's handler stays silent.
    EXPECT_TRUE(ui::SendCommand(frame, 40));
    EXPECT_TRUE(ui::PostCommand(frame.GetActiveChild(), 40));
    // The post has only been queued; its "child " arrives with the event loop.
    EXPECT_EQ(ran, "child ");
    ui_testing::Pump(10);
    EXPECT_EQ(ran, "child child ");
    // A post to a child that closes first is dropped.
    EXPECT_TRUE(ui::PostCommand(frame.GetActiveChild(), 40));
    // Qt drops the queued events of a destroyed object; the true above only meant that the post
    // was accepted.
    delete frame.GetActiveChild();
    ui_testing::Pump(10);
    EXPECT_EQ(ran, "child child ");
    QObject plain;
    EXPECT_FALSE(ui::PostCommand(&plain, 40));
}

}  // namespace
