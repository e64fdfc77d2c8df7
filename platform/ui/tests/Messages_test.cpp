// Window messages: re-entrant sends, refusal off the target's thread, a worker's posts in order, posts
// to a destroyed target, and one number meaning different things to different targets.
#include "ui/Messages.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include <atomic>
#include <thread>
#include <vector>

#include "ui_testing/QtTestEnvironment.h"

namespace {

using ui::CMessageReceiver;

// Records every message it handles; message 1 answers wParam + 1, 2 sends 1 to `peer` and adds 10.
class RecordingTarget : public CMessageReceiver<QObject> {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        handled.push_back({message, wParam, lParam});
        if (message == 1) return static_cast<intptr_t>(wParam) + 1;
        if (message == 2) return ui::SendMessage(peer, 1, wParam) + 10;
        if (message == 3) return ui::SendMessage(this, 2, wParam) * 2;  // through peer and back
        return 0;
    }
    struct Handled {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Handled> handled;
    QObject* peer = nullptr;
};

TEST(Messages, SendIsSynchronousAndReentrant) {
    RecordingTarget a, b;
    a.peer = &b;
    EXPECT_EQ(ui::SendMessage(&a, 1, 41), 42);
    // 3 on a sends 2 to a, which sends 1 to b; each answer comes back up the chain.
    EXPECT_EQ(ui::SendMessage(&a, 3, 5), (6 + 10) * 2);
    ASSERT_EQ(a.handled.size(), 3u);
    EXPECT_EQ(a.handled[1].message, 3u);
    EXPECT_EQ(a.handled[2].message, 2u);
    ASSERT_EQ(b.handled.size(), 1u);
    EXPECT_EQ(b.handled[0].wParam, 5u);
    // A receiver that is no target, and no receiver, answer 0.
    QObject plain;
    EXPECT_EQ(ui::SendMessage(&plain, 1, 41), 0);
    EXPECT_EQ(ui::SendMessage(nullptr, 1, 41), 0);
}

TEST(Messages, SendIsRefusedOffTheTargetsThread) {
    RecordingTarget target;
    intptr_t answer = -1;
    std::thread worker([&] { answer = ui::SendMessage(&target, 1, 41); });
    worker.join();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(target.handled.empty());
}

TEST(Messages, AWorkersPostsArriveInOrder) {
    RecordingTarget target;
    const ui::CMessagePort port = ui::CMessagePort::Of(&target);
    constexpr uintptr_t kCount = 2000;
    std::atomic<bool> allPosted = false;
    std::thread worker([&] {
        for (uintptr_t i = 0; i < kCount; ++i)
            EXPECT_TRUE(port.Post(7, i, -static_cast<intptr_t>(i)));
        allPosted = true;
    });
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return allPosted && target.handled.size() == kCount; }));
    worker.join();
    for (uintptr_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(target.handled[i].wParam, i);
        ASSERT_EQ(target.handled[i].lParam, -static_cast<intptr_t>(i));
    }
}

TEST(Messages, PostsToADestroyedTargetAreDropped) {
    auto* target = new RecordingTarget;
    const ui::CMessagePort port = ui::CMessagePort::Of(target);
    EXPECT_TRUE(ui::PostMessage(target, 7, 1));
    EXPECT_TRUE(port.Post(7, 2));
    EXPECT_TRUE(port.IsAlive());
    delete target;  // with two messages still queued
    EXPECT_FALSE(port.IsAlive());
    EXPECT_FALSE(port.Post(7, 3));
    ui_testing::Pump(20);  // nothing reaches the freed object (ASan would report it)
    EXPECT_FALSE(ui::PostMessage(nullptr, 7));
    EXPECT_FALSE(ui::CMessagePort().Post(7));
}

TEST(Messages, AWorkerPostingWhileTheTargetGoesNeverReachesIt) {
    auto* target = new RecordingTarget;
    const ui::CMessagePort port = ui::CMessagePort::Of(target);
    std::atomic<bool> stop = false;
    std::atomic<int> refused = 0;
    std::thread worker([&] {
        while (!stop) {
            if (!port.Post(7)) ++refused;
        }
    });
    ui_testing::Pump(5);
    delete target;
    ui_testing::PumpUntil([&] { return refused > 0; });
    stop = true;
    worker.join();
    ui_testing::Pump(5);
    EXPECT_GT(refused, 0);
}

// Two kinds of window that both take 0x409, each with its own meaning.
constexpr uint32_t kMessage409 = 0x409;
class QueryRunDialog : public CMessageReceiver<QDialog> {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t) override {
        if (message == kMessage409) ++queriesStarted;  // WM_START_QUERY: no parameters
        return 0;
    }
    int queriesStarted = 0;
};
class MapView : public CMessageReceiver<QWidget> {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t) override {
        if (message != kMessage409) return 0;
        lastFind = *reinterpret_cast<const std::string*>(wParam);  // WM_FIND_REQUEST: the request
        return 1;
    }
    std::string lastFind;
};

TEST(Messages, EachTargetDecidesWhatANumberMeans) {
    QueryRunDialog dialog;
    MapView view;
    const std::string request = "POLE 17";
    EXPECT_TRUE(ui::PostMessage(&dialog, kMessage409));
    EXPECT_EQ(ui::SendMessage(&view, kMessage409, reinterpret_cast<uintptr_t>(&request)), 1);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return dialog.queriesStarted == 1; }));
    EXPECT_EQ(view.lastFind, "POLE 17");
}

}  // namespace
