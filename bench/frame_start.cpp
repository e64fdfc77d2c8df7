// The start to a shown main frame: CKorvoApp's whole in-process start (without the session bus), then
// the frame shown, against the same shape built bare with Qt: a main window with seven menus, four
// toolbars of the same buttons, a bar of controls, four docks and a status bar with two panes. Both
// end with a shown window of the same bars, which the run checks. The QApplication is main's
// (QtBench.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/CKorvoApp.h"
#include "kernel/MemoryProfile.h"
#include "shell/CMainFrame.h"

namespace {

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_TolvanStart(benchmark::State& state) {
    for (auto _ : state) {
        kernel::MemoryProfile profile;
        profile.WriteString("Tolvan", "Configuration Names", "Network");
        profile.WriteInt("Tip", "StartUp", 1);
        auto app = std::make_unique<CKorvoApp>(profile);
        app->SetUseSessionBus(false);
        if (!app->InitInstance({"tolvan"})) state.SkipWithError("the start failed");
        Settle();
        if (!app->GetFrame()->isVisible()) state.SkipWithError("no frame shown");
        state.PauseTiming();
        app.reset();
        Settle();
        state.ResumeTiming();
    }
}

void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        for (int m = 0; m < 7; ++m) {
            QMenu* menu = window->menuBar()->addMenu(QString("Menu %1").arg(m));
            for (int i = 0; i < 12; ++i)
                menu->addAction(QString("Item %1").arg(i));
        }
        const int buttons[] = {12, 10, 2, 12};
        for (int count : buttons) {
            QToolBar* bar = window->addToolBar("bar");
            for (int i = 0; i < count; ++i)
                bar->addAction(QIcon(), QString("b%1").arg(i));
        }
        window->addToolBarBreak();
        QToolBar* attributes = window->addToolBar("attributes");
        for (int i = 0; i < 4; ++i)
            attributes->addWidget(new QComboBox);
        attributes->hide();
        for (int d = 0; d < 4; ++d) {
            auto* dock = new QDockWidget(QString("dock %1").arg(d), window.get());
            dock->setWidget(new QWidget);
            window->addDockWidget(d == 3 ? Qt::BottomDockWidgetArea : Qt::LeftDockWidgetArea, dock);
            if (d > 0) dock->hide();
        }
        window->statusBar()->addPermanentWidget(new QLabel("x , y"));
        window->statusBar()->addPermanentWidget(new QLabel("1:n"));
        window->resize(1100, 760);
        window->show();
        window->repaint();
        Settle();
        if (!window->isVisible()) state.SkipWithError("no window shown");
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TolvanStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
