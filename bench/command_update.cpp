// The command update pass: 150 commands whose handlers and update handlers lie on the view, the
// document, the child frame, the main frame and the application, with four child frames open, through
// the route (CMDIFrameWnd::UpdateCommands) against the same update handlers called directly. Both leave
// the actions in the same state, which the run checks.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "QtBench.h"
#include "kernel/MemoryProfile.h"
#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"

namespace {

constexpr uint32_t kFirstCommand = 33000;
constexpr uint32_t kCommandCount = 150;
constexpr int kChildCount = 4;

class BenchView : public QWidget, public ui::CView {
  public:
    BenchView(ui::CDocument&, QWidget* parent) : QWidget(parent), CView(this) {}
};
using BenchTemplate = ui::CMultiDocTemplate<ui::CDocument, ui::CMDIChildWnd, BenchView>;

// The main window with its children and the commands, made once for both benchmarks.
struct Scene {
    Scene() : app(profile), frame(&app) {
        app.AddDocTemplate(std::make_unique<BenchTemplate>("Bench"));
        frame.SetUpdateTimerActive(false);
        for (int i = 0; i < kChildCount; ++i)
            app.OpenDocumentFile("/maps/plan" + std::to_string(i) + ".grf");
        ui::CCmdTarget* owners[] = {frame.GetActiveView(), frame.GetActiveView()->GetDocument(),
                                    frame.GetActiveChild(), &frame, &app};
        for (uint32_t n = 0; n < kCommandCount; ++n) {
            const uint32_t id = kFirstCommand + n;
            ui::CCmdTarget* owner = owners[n % 5];
            owner->OnCommand(id, [](uint32_t) {});
            frame.Action(id);
            // Two of three commands have an update handler, like the frame's modes and bar toggles.
            if (n % 3 == 2) continue;
            ui::CCmdTarget::UpdateHandler update = [this, n](ui::CCmdUI& cmdUI) {
                cmdUI.Enable(n % 4 != 0);
                cmdUI.SetCheck(static_cast<int>(state + n) % 2);
            };
            owner->OnUpdate(id, update);
            direct.emplace(id, std::move(update));
        }
    }

    // The same handlers without the route; a command without an update handler is enabled, as the
    // route finds its handler.
    void UpdateDirectly() {
        for (const auto& [id, action] : frame.Actions()) {
            ui::CCmdUI cmdUI(id, action);
            const auto it = direct.find(id);
            if (it != direct.end()) {
                it->second(cmdUI);
            } else {
                cmdUI.Enable(true);
            }
        }
    }

    std::map<uint32_t, std::pair<bool, bool>> States() const {
        std::map<uint32_t, std::pair<bool, bool>> states;
        for (const auto& [id, action] : frame.Actions())
            states[id] = {action->isEnabled(), action->isChecked()};
        return states;
    }

    kernel::MemoryProfile profile;
    ui::CWinApp app;
    ui::CMDIFrameWnd frame;
    std::map<uint32_t, ui::CCmdTarget::UpdateHandler> direct;
    unsigned state = 0;  // flips the checks between passes, so each pass changes the actions
};

// Made at the first benchmark and deleted after the last, before main's QApplication (QtBench.h).
Scene& TheScene() {
    static Scene* const scene = [] {
        auto* made = new Scene;
        tolvan_bench::AtBenchmarksEnd([made] { delete made; });
        return made;
    }();
    return *scene;
}

// Both ways of updating must leave the same states.
void CheckAgreement(Scene& scene) {
    scene.state = 7;
    scene.frame.UpdateCommands();
    const auto routed = scene.States();
    scene.state = 8;
    scene.UpdateDirectly();
    scene.state = 7;
    scene.UpdateDirectly();
    if (scene.States() != routed) {
        std::fprintf(stderr, "command_update: the route and the direct calls disagree\n");
        std::abort();
    }
}

void BM_UpdatePassThroughTheRoute(benchmark::State& state) {
    Scene& scene = TheScene();
    CheckAgreement(scene);
    for (auto _ : state) {
        ++scene.state;
        scene.frame.UpdateCommands();
    }
    state.SetItemsProcessed(state.iterations() * kCommandCount);
}
BENCHMARK(BM_UpdatePassThroughTheRoute)->Unit(benchmark::kMicrosecond);

void BM_UpdateHandlersCalledDirectly(benchmark::State& state) {
    Scene& scene = TheScene();
    CheckAgreement(scene);
    for (auto _ : state) {
        ++scene.state;
        scene.UpdateDirectly();
    }
    state.SetItemsProcessed(state.iterations() * kCommandCount);
}
BENCHMARK(BM_UpdateHandlersCalledDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace
