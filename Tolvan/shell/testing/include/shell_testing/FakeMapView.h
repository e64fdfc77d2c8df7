// A map view for the frame's tests: a window that answers WM_GET_PROGRESS with a set percentage and
// counts the messages it receives, installed as the active map view while it lives.
#pragma once

#include <QWidget>

#include <cstdlib>
#include <string>

#include "config/CConfiguration.h"
#include "shell/ShellMessages.h"
#include "ui/Messages.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace shell_testing {

class FakeMapView : public ui::CMessageReceiver<QWidget>, public CKorvoViewInterface {
  public:
    FakeMapView() {
        m_previous = SetActiveKorvoViewHook([this] { return static_cast<CKorvoViewInterface*>(this); });
    }
    ~FakeMapView() override { SetActiveKorvoViewHook(m_previous); }

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) override {
        ++messages;
        if (message == WM_GET_PROGRESS) return progress;
        if (message == WM_RUN_QUERY) lastQuery = reinterpret_cast<const char*>(wParam);
        return 0;
    }
    void PostViewMessage(uint32_t, uintptr_t, intptr_t) override {}
    void InvalidateDeviceRect(const CRect*) override {}
    CRenderDevice& GetRenderDevice() override { std::abort(); }  // no render in these tests
    QWidget* GetViewWidget() override { return this; }
    std::string GetDocumentTitle() const override { return "fake"; }
    void ApplyConfiguration(const CConfiguration& edited) override {
        configuration = edited;
        ++applied;
    }
    const CConfiguration& GetConfiguration() const override { return configuration; }

    intptr_t progress = 0;
    int messages = 0;
    CConfiguration configuration;
    int applied = 0;  // ApplyConfiguration calls
    std::string lastQuery;

  private:
    CActiveViewHook m_previous;
};

}  // namespace shell_testing
