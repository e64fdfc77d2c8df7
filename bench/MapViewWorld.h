// Shared by the map view benchmarks: a generated sample in a map view world whose main frame is sized so
// that a lone map view's device is 1920 x 1080, and the count of a picture's drawn pixels.
#pragma once

#include <QSize>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kernel/Profile.h"
#include "mapview/CKorvoView.h"
#include "mapview_testing/MapViewHarness.h"
#include "ui/CMDIFrameWnd.h"

namespace tolvan_bench {

inline constexpr int kMapWidth = 1920;
inline constexpr int kMapHeight = 1080;

// The pixels of a picture that are neither paper nor desk: the drawing is there.
inline int64_t DrawnPixels(const CDevGDI& device) {
    const gdi::Dib8& image = device.GetImage();
    const uint32_t greys = device.GetColorCount() - 2;
    int64_t drawn = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x)
            drawn += row[x] != 0 && row[x] < greys ? 1 : 0;
    }
    return drawn;
}

class MapViewWorld {
  public:
    explicit MapViewWorld(uint64_t elements) : m_world(elements) {
        // The benchmark's opens and closes must not move the drawing's stored view rectangle.
        m_world.Profile().WriteInt("Sample Network", "SaveZoom", 0);
        // The frame grows by what the view lacks, until a view opened anew has the size.
        for (int attempt = 0; attempt < 4; ++attempt) {
            CKorvoView* view = Open();
            m_world.WaitRendered(*view);
            const QSize lacking = QSize(kMapWidth, kMapHeight) - view->size();
            m_world.CloseAll();
            if (lacking.isNull()) return;
            m_world.Frame().resize(m_world.Frame().size() + lacking);
        }
        std::fprintf(stderr, "no frame size gives the view %dx%d\n", kMapWidth, kMapHeight);
        std::exit(1);
    }
    // plan.grf under "Sample Network" in a new map view.
    CKorvoView* Open() {
        CKorvoDoc* document = m_world.Open(m_world.Sample("plan.grf") + ", Sample Network");
        CKorvoView* view = mapview_testing::MapViewHarness::FirstView(document);
        if (view == nullptr) {
            std::fprintf(stderr, "the sample did not open in a map view\n");
            std::exit(1);
        }
        return view;
    }
    mapview_testing::MapViewHarness& World() { return m_world; }

  private:
    mapview_testing::MapViewHarness m_world;
};

}  // namespace tolvan_bench
