// Map views for tests: one for the frame's tests, a window that answers WM_GET_PROGRESS with a set
// percentage and counts the messages it receives, installed as the active map view while it lives; and
// one that is a view of a document, named as map views are, that records every message it receives.
#pragma once

#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/CConfiguration.h"
#include "shell/ShellMessages.h"
#include "ui/CView.h"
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

// A map view of a document (a document template's view class) for the tests of the windows that reach
// it by name through CKorvoDoc::SendToView: "CKorvoView <n>", numbered from 1 by a counter of its own.
// It records each message with its parameters and answers 1; WM_APPLY_CONFIG also adopts the
// configuration it carries.
class FakeDocumentMapView : public ui::CMessageReceiver<QWidget>,
                            public ui::CView,
                            public CKorvoViewInterface {
  public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        friend bool operator==(const Message&, const Message&) = default;
    };

    template <class Document>
    FakeDocumentMapView(Document& /*document*/, QWidget* parent)
        : CMessageReceiver<QWidget>(parent), CView(this), m_name("CKorvoView " + std::to_string(++s_count)) {}

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        received.push_back({message, wParam, lParam});
        if (message == WM_APPLY_CONFIG && wParam != 0)
            ApplyConfiguration(*reinterpret_cast<const CConfiguration*>(wParam));
        return 1;
    }
    // The numbers of the messages received, in order.
    std::vector<uint32_t> MessageNumbers() const {
        std::vector<uint32_t> numbers;
        for (const Message& m : received)
            numbers.push_back(m.message);
        return numbers;
    }
    void PostViewMessage(uint32_t, uintptr_t, intptr_t) override {}
    void InvalidateDeviceRect(const CRect*) override {}
    CRenderDevice& GetRenderDevice() override { std::abort(); }  // nothing renders here
    QWidget* GetViewWidget() override { return this; }
    std::string GetDocumentTitle() const override { return {}; }
    void ApplyConfiguration(const CConfiguration& edited) override { configuration = edited; }
    const CConfiguration& GetConfiguration() const override { return configuration; }
    std::string GetViewName() const override { return m_name; }

    std::vector<Message> received;
    CConfiguration configuration;

  private:
    static inline long s_count = 0;
    const std::string m_name;
};

}  // namespace shell_testing
