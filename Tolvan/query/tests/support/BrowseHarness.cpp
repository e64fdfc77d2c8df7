// The browse tests' drawing, document, map view and bar.
#include "support/BrowseHarness.h"

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include "config/CConfiguration.h"
#include "query/browse/CBrowseConnectivityView.h"
#include "query/browse/CBrowseView.h"
#include "shell/CListViewModel.h"
#include "shell_testing/HeadlessAnalysis.h"
#include "ui/AnsiText.h"

// The counter runs on for the whole process, so two views alive at once have different names and a
// browse can be aimed at one of them. Attaching makes the view one of the document's views.
RecordingMapView::RecordingMapView(CKorvoDoc& document)
    : CView(this), m_name("CKorvoView " + std::to_string(++s_count)) {
    AttachDocument(&document);
}

// A view that was already detached has no document and so no panes to empty.
RecordingMapView::~RecordingMapView() {
    if (GetDocument() != nullptr) EmptyBrowsePanes(*GetDocument());
}

intptr_t RecordingMapView::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The cast through the signed type brings back negative numbers: -5 sent as an unsigned wParam
    // is recorded as -5.
    received.push_back({message, static_cast<int32_t>(static_cast<intptr_t>(wParam)), lParam});
    return 1;
}

const CConfiguration& RecordingMapView::GetConfiguration() const {
    // One configuration serves all the views and lives until the program ends, so the returned
    // reference stays valid.
    static const CConfiguration configuration;
    return configuration;
}

BrowseHarness::BrowseHarness() : m_bar(new CBrowseBar(&m_dock)) {
    using namespace sample_values;
    m_set = std::make_unique<QuerySampleSet>(m_folder);
    // Records must be added in the order of the Record enum, parent, pole, cable, because Ngr()
    // uses the enum value as an index. The pole names the cable as its child before the cable is
    // added.
    m_set->AddPole({Text("PARENT"), Long(20)});
    tolvan_sample::NgfRecordInput pole;
    pole.type = QuerySampleSet::kPole;
    pole.values = {Text("H-12"), Long(14), Double(1.5),
                   tolvan_sample::NgfValue::Strings({"red", "tall", "old"})};
    pole.parents = {kParent};
    pole.children = {kCable};
    pole.links = {{130, m_set->Symbols().front().gr}};
    pole.shownNumber = 2;
    m_set->Add(std::move(pole));
    m_set->AddCable({Text("MV"), Long(3)});
    m_set->Open();

    // Installed before the document is created; an error shown while it opens fails the test
    // instead of waiting for a user.
    CKorvoDoc::Hooks hooks;
    hooks.findDrawingInfoReceiver = [] { return nullptr; };
    hooks.showErrors = [] { ADD_FAILURE() << "an error was shown"; };
    hooks.runAnalysis = shell_testing::RunAnalysisHeadless;
    m_previousHooks = CKorvoDoc::SetHooks(std::move(hooks));
    m_document = std::make_unique<CKorvoDoc>();
    EXPECT_TRUE(m_document->OnOpenDocument(m_set->GraphicsPath()));
    m_document->GetCoreDocument().SetDbFormat(&m_set->Format());  // as the map view gives it
    m_view = std::make_unique<RecordingMapView>(*m_document);
    m_dock.setWidget(m_bar);
    m_dock.resize(300, 500);
}

// The view goes first, since its destructor empties the panes and needs both bar and document. The
// bar follows while the document still exists; deleting it also takes it out of the dock, so the
// dock does not delete it again. The hooks are restored last.
BrowseHarness::~BrowseHarness() {
    m_view.reset();
    delete m_bar;
    m_document.reset();
    CKorvoDoc::SetHooks(m_previousHooks);
}

std::string BrowseHarness::Rows() const {
    const CListViewModel& model = m_bar->GetList().GetListModel();
    std::string out;
    for (size_t row = 0; row < model.GetRowCount(); ++row)
        out += std::string(model.GetCellText(row, 0)) + "|" + std::string(model.GetCellText(row, 1)) + "|" +
               std::string(model.GetCellText(row, 2)) + "\n";
    return out;
}

std::string BrowseHarness::TreeItems() const {
    const CBrowseConnectivityView& tree = m_bar->GetTree();
    std::string out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        out += ui::ToAnsi(item->text(0)) + " (" +
               std::to_string(item->data(0, CBrowseConnectivityView::kImageRole).toInt()) + ", " +
               std::to_string(item->data(0, CBrowseConnectivityView::kNumberRole).toUInt()) + ")\n";
    }
    return out;
}
