// The Find / Goto bar wired into the application, in-process and offscreen on the generated sample:
// Edit / Find and the Find dialog's controls find a street name in the graphics and a field text in the
// records, each hit highlighted and zoomed to, the end reported as "Find complete."; the Goto dialog
// goes to a Gr#, an Ngr# and a coordinate.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_Document.h"
#include "app/CKorvoApp.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "mapview/findgoto/CDlgFind.h"
#include "mapview/findgoto/CDlgGoto.h"
#include "mapview/findgoto/CFindGotoBar.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/FrameIds.h"
#include "support/SampleProfile.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

class MapViewFindGoto : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sample.Install(folder.Path("sample"), 2000));
        previousServices = SetMapViewServices(&services);
        app = std::make_unique<CKorvoApp>(*sample.profile);
        app->SetUseSessionBus(false);
        ASSERT_TRUE(app->InitInstance({"tolvan"}));
        // Every layer on, and the records database.
        const std::string plan = folder.Path("sample/plan.grf");
        document = dynamic_cast<CKorvoDoc*>(
            app->OpenDocumentText(QString::fromStdString(plan + ", Sample\\Records")));
        ASSERT_NE(document, nullptr);
        view = dynamic_cast<CKorvoView*>(app->GetFrame()->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ui_testing::PumpUntil([&] { return !view->IsRenderPending(); }, 60000));
        bar = dynamic_cast<CFindGotoBar*>(app->GetFrame()->GetDockBar(kFindGotoBarId)->widget());
        ASSERT_NE(bar, nullptr);
        services.messages.clear();
    }
    void TearDown() override {
        app.reset();
        SetMapViewServices(previousServices);
    }

    template <class Widget>
    Widget* Control(uint32_t id) {
        return bar->findChild<Widget*>(QString::number(id));
    }
    CBox Shown() {
        CBox box;
        const CDeviceLock lock(*view);
        view->GetClipRect(&box);
        return box;
    }
    static bool Inside(const CBox& inner, const CBox& outer) {
        return outer.x1 <= inner.x1 && inner.x2 <= outer.x2 &&
               std::min(outer.y1, outer.y2) <= std::min(inner.y1, inner.y2) &&
               std::max(inner.y1, inner.y2) <= std::max(outer.y1, outer.y2);
    }
    size_t Highlights() {
        const CDeviceLock lock(*view);
        return view->GetHighlightCount();
    }
    // Find Next until the search reports its end; each hit must be highlighted and in view.
    HighlightMap HighlightEntries() {
        const CDeviceLock lock(*view);
        return view->GetHighlights();
    }
    // Find Next until the search reports its end: each step ends in a hit, whose elements are
    // highlighted and in view, or in the end.
    void FindNextToTheEnd() {
        VN_Document& drawing = document->GetCoreDocument();
        for (int hit = 0; hit < 500; ++hit) {
            const HighlightMap before = HighlightEntries();
            Control<QPushButton>(CDlgFind::kFindNextId)->click();
            ASSERT_TRUE(ui_testing::PumpUntil(
                [&] { return HighlightEntries().size() > before.size() || !services.messages.empty(); },
                120000));
            if (!services.messages.empty()) break;
            ++hits;
            for (const auto& [key, entry] : HighlightEntries()) {
                if (before.count(key) != 0) continue;
                CBox where;
                ASSERT_EQ(drawing.GetGrExtents(entry.element, where), vn_ret::Success);
                // Zoomed to: the element's centre is in view (a fit to the element may round a pixel off).
                const CBox centre((where.x1 + where.x2) / 2, (where.y1 + where.y2) / 2,
                                  (where.x1 + where.x2) / 2, (where.y1 + where.y2) / 2);
                // The zoom is the search's second message, handled after the highlight: wait for it.
                EXPECT_TRUE(ui_testing::PumpUntil([&] { return Inside(centre, Shown()); }, 120000))
                    << "hit " << hit << ", Gr# " << entry.element;
                EXPECT_EQ(entry.paletteIndex, 16);
            }
        }
        ASSERT_EQ(services.messages, std::vector<uint32_t>{kFindCompleteText});
    }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    SampleProfile sample;
    mapview_testing::RecordingMapViewServices services;
    CMapViewServices* previousServices = nullptr;
    std::unique_ptr<CKorvoApp> app;
    CKorvoDoc* document = nullptr;
    CKorvoView* view = nullptr;
    CFindGotoBar* bar = nullptr;
    int hits = 0;
};

TEST_F(MapViewFindGoto, FindAStreetNameInTheGraphicsAndAFieldTextInTheRecords) {
    VN_Document& drawing = document->GetCoreDocument();
    // Street names show below 1:9600: close in first, as a search finds what the view shows.
    CBox extent;
    ASSERT_EQ(drawing.GetExtents(extent), vn_ret::Success);
    const int32_t side = std::max(1, (extent.x2 - extent.x1) / 40);
    view->ZoomToExtent(CFrameRect{extent.x1, extent.y1 + side, extent.x1 + side, extent.y1});
    ASSERT_TRUE(app->GetFrame()->ExecuteCommand(ID_EDIT_FIND));
    EXPECT_EQ(bar->SelectedTab(), CFindGotoBar::kFindTab);
    bar->Find().OnTimer();
    auto* text = Control<QComboBox>(CDlgFind::kTextId);
    text->setEditText("Birch Street");
    FindNextToTheEnd();
    EXPECT_GT(hits, 0);

    services.messages.clear();
    hits = 0;
    Control<QCheckBox>(CDlgFind::kSearchGraphicsId)->click();
    Control<QCheckBox>(CDlgFind::kSearchDatabaseId)->click();
    text->setEditText("Anna");
    FindNextToTheEnd();
    EXPECT_GT(hits, 0);
}

TEST_F(MapViewFindGoto, GotoAGrAnNgrAndACoordinate) {
    VN_Document& drawing = document->GetCoreDocument();
    CScanProgress all;
    uint32_t gr = 0, ngr = 0;
    ASSERT_EQ(drawing.FindText(gr, VN_FindFlags::Graphics | VN_FindFlags::Restart, "Cedar Road", all, nullptr,
                               nullptr),
              vn_ret::FoundInGraphics);
    ASSERT_EQ(
        drawing.FindText(ngr, VN_FindFlags::Records | VN_FindFlags::Restart, "Anna", all, nullptr, nullptr),
        vn_ret::FoundInRecords);
    ASSERT_TRUE(app->GetFrame()->ExecuteCommand(ID_EDIT_GOTO));
    EXPECT_EQ(bar->SelectedTab(), CFindGotoBar::kGotoTab);
    auto* kinds = Control<QListWidget>(CDlgGoto::kKindsId);
    auto* first = Control<QLineEdit>(CDlgGoto::kFirstEditId);
    auto* second = Control<QLineEdit>(CDlgGoto::kSecondEditId);
    auto* go = Control<QPushButton>(CDlgGoto::kGoToId);
    const auto kindRow = [&](GotoKind kind) {
        for (int row = 0; row < kinds->count(); ++row)
            if (kinds->item(row)->data(Qt::UserRole).toUInt() == static_cast<uint32_t>(kind)) return row;
        return -1;
    };

    kinds->setCurrentRow(kindRow(GotoKind::GraphicRecord));
    first->setText(QString::number(gr));
    QTest::mouseClick(go, Qt::LeftButton);
    CBox where;
    ASSERT_EQ(drawing.GetGrExtents(gr, where), vn_ret::Success);
    EXPECT_TRUE(Inside(where, Shown()));

    kinds->setCurrentRow(kindRow(GotoKind::NonGraphicRecord));
    first->setText(QString::number(ngr));
    QTest::mouseClick(go, Qt::LeftButton);
    ASSERT_EQ(drawing.GetNgrExtents(ngr, where), vn_ret::Success);
    EXPECT_TRUE(Inside(where, Shown()));

    kinds->setCurrentRow(kindRow(GotoKind::Coordinate));
    CBox extent;
    ASSERT_EQ(drawing.GetExtents(extent), vn_ret::Success);
    const int32_t x = extent.x1 + (extent.x2 - extent.x1) / 4, y = std::min(extent.y1, extent.y2) + 100;
    first->setText(QString::number(x));
    second->setText(QString::number(y));
    QTest::mouseClick(go, Qt::LeftButton);
    const CBox shown = Shown();
    EXPECT_NEAR((shown.x1 + shown.x2) / 2.0, x, (shown.x2 - shown.x1) / 20.0 + 2);
    EXPECT_NEAR((shown.y1 + shown.y2) / 2.0, y, std::abs(shown.y2 - shown.y1) / 20.0 + 2);
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
