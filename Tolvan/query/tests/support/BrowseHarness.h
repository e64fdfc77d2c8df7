// The Browse bar over a real drawing for the widget tests: the query sample set with a few linked
// records, a document opened on it, a map view of that document that records what it is asked, and the
// bar in a dock of its own.
#pragma once

#include <QDockWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel_testing/TempFolder.h"
#include "query/browse/CBrowseBar.h"
#include "shell/CKorvoDoc.h"
#include "support/QuerySampleSet.h"
#include "ui/CView.h"
#include "ui/Messages.h"
#include "vn_draw/CKorvoViewInterface.h"
#include "vn_draw_testing/RenderThreadFakes.h"

// A map view of the tests: named "CKorvoView <n>", it answers every message with 1 and records it; its
// device records too. Like a closing map view, it empties the browse panes of its document as it goes.
class RecordingMapView : public ui::CMessageReceiver<QWidget>, public ui::CView, public CKorvoViewInterface {
  public:
    struct Message {
        uint32_t message = 0;
        int32_t number = 0;  // wParam as the map view reads it (negative: off)
        intptr_t lParam = 0;
        friend bool operator==(const Message&, const Message&) = default;
    };

    explicit RecordingMapView(CKorvoDoc& document);
    ~RecordingMapView() override;

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void PostViewMessage(uint32_t, uintptr_t, intptr_t) override {}
    void InvalidateDeviceRect(const CRect*) override {}
    CRenderDevice& GetRenderDevice() override { return device; }
    QWidget* GetViewWidget() override { return this; }
    std::string GetDocumentTitle() const override { return "plan"; }
    void ApplyConfiguration(const CConfiguration&) override {}
    const CConfiguration& GetConfiguration() const override;
    std::string GetViewName() const override { return m_name; }

    std::vector<Message> received;
    tolvan_testing::FakeRenderDevice device;

  private:
    static inline long s_count = 0;
    const std::string m_name;
};

class BrowseHarness {
  public:
    // The records: "parent" (a pole), "pole" (a pole with a three-entry TAGS list, mode 2, the parent as
    // parent, the cable as child, linked to the first symbol) and "cable".
    enum Record { kParent, kPole, kCable };

    BrowseHarness();
    ~BrowseHarness();

    CKorvoDoc& Doc() { return *m_document; }
    intptr_t Core() { return reinterpret_cast<intptr_t>(&m_document->GetCoreDocument()); }
    uint32_t Ngr(Record record) const { return m_set->Ngr(static_cast<size_t>(record)); }
    // The first symbol of the network, which "pole" links to; a fence element, which no record draws.
    uint32_t SymbolGr() const { return m_set->Symbols().front().gr; }
    uint32_t FenceGr() const { return m_set->Fences().front().gr; }

    RecordingMapView& View() { return *m_view; }
    // The map view closes (it empties the panes as it goes).
    void CloseView() { m_view.reset(); }
    CBrowseBar& Bar() { return *m_bar; }
    QDockWidget& Dock() { return m_dock; }

    // The list's rows as "number|label|value" lines.
    std::string Rows() const;
    // The tree's items as "text (image, number)" lines.
    std::string TreeItems() const;

  private:
    tolvan_testing::TempFolder m_folder;
    std::unique_ptr<QuerySampleSet> m_set;
    CKorvoDoc::Hooks m_previousHooks;
    std::unique_ptr<CKorvoDoc> m_document;
    std::unique_ptr<RecordingMapView> m_view;
    QDockWidget m_dock;
    CBrowseBar* m_bar;  // the dock's
};
