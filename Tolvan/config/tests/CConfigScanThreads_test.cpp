// Two scans on two threads filter through one shared snapshot with different switches (a render at one
// scale, a hit test at another): each sees only its own switches, and neither writes into the snapshot.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "config/CConfigScan.h"
#include "config_testing/ElementHeaders.h"

namespace {

using tolvan_testing::Encode;
using tolvan_testing::HeaderOf;
using tolvan_testing::StoredHeader;

std::vector<StoredHeader> MixedElements() {
    std::vector<StoredHeader> out;
    for (int i = 0; i < 256; ++i) {
        HeaderOf h;
        h.Visibility(static_cast<uint8_t>(i))
            .Type(static_cast<uint8_t>(1 + i % 5))
            .Level(static_cast<int16_t>(i % 3 + 10));
        if (i % 2) h.Ngr(static_cast<uint32_t>(i));
        out.push_back(Encode(h));
    }
    return out;
}

std::vector<bool> FilterAll(CConfigScan& scan, const std::vector<StoredHeader>& elements) {
    std::vector<bool> out;
    out.reserve(elements.size());
    for (const StoredHeader& e : elements)
        out.push_back(scan.FilterElement(e.data()));
    return out;
}

TEST(CConfigScanThreads, RenderAndHitTestShareOneSnapshot) {
    auto config = std::make_shared<CConfiguration>();
    config->LevelLayers.AddTheme("poles");
    config->LevelLayers.AddThemeLayer("poles", 11);
    config->SelLevelDefs = {"poles"};
    config->SelectPureGraphic = 0;
    config->SelRecords = {"4"};
    const std::shared_ptr<const CConfiguration> snapshot = config;
    config.reset();

    const std::vector<StoredHeader> elements = MixedElements();
    const CConfigScanSwitches renderSwitches = CConfigScanSwitches::Find(0, {5});
    const CConfigScanSwitches hitSwitches = CConfigScanSwitches::HitTest(4800);
    std::vector<bool> renderExpected;
    std::vector<bool> hitExpected;
    {
        CConfigScan render(snapshot, renderSwitches);
        CConfigScan hit(snapshot, hitSwitches);
        renderExpected = FilterAll(render, elements);
        hitExpected = FilterAll(hit, elements);
        ASSERT_NE(renderExpected, hitExpected);  // the switches matter for this batch
    }

    constexpr int kRounds = 200;
    bool renderSame = true;
    bool hitSame = true;
    std::thread renderThread([&] {
        CConfigScan scan(snapshot, renderSwitches);
        for (int r = 0; r < kRounds; ++r) {
            renderSame = renderSame && FilterAll(scan, elements) == renderExpected && !scan.FilterRecord(5) &&
                         scan.FilterRecord(4);
            scan.SetPhaseFraction(r / double(kRounds));
        }
    });
    std::thread hitThread([&] {
        for (int r = 0; r < kRounds; ++r) {
            CConfigScan scan(snapshot, hitSwitches);  // one scan per hit test
            hitSame = hitSame && FilterAll(scan, elements) == hitExpected && !scan.FilterRecord(4) &&
                      scan.FilterRecord(5);
        }
    });
    // Meanwhile the user-interface thread copies the snapshot to edit it, as the dialog does.
    for (int r = 0; r < 20; ++r) {
        CConfiguration edited(*snapshot);
        edited.CurrentScale = r;
        edited.ApplySelection = 1;
        EXPECT_EQ(edited, *snapshot);
    }
    renderThread.join();
    hitThread.join();
    EXPECT_TRUE(renderSame);
    EXPECT_TRUE(hitSame);
    EXPECT_EQ(snapshot->ApplySelection, 0);
    EXPECT_EQ(snapshot->CurrentScale, 0);
    EXPECT_TRUE(snapshot->RecordFilter.empty());
}

}  // namespace
