// Stand-ins for what the Find / Goto bar asks of the application: a map view that records every message
// and call and answers from fields, and a host whose active view a test sets (null: none).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_DbFormat.h"
#include "mapview/findgoto/CFindGotoView.h"
#include "vn_draw/CFindRequest.h"

namespace mapview_testing {

class FakeFindGotoView : public CFindGotoView {
  public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct Call {
        std::string name;
        int32_t first = 0, second = 0;
        std::string text;
        bool operator==(const Call&) const = default;
    };

    intptr_t SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        messages.push_back({message, wParam, lParam});
        if (message == 0x409 && wParam != 0)
            requests.push_back(*reinterpret_cast<const CFindRequest*>(wParam));
        return message == 0x40C ? progress : 1;
    }
    void OnUndoPoint() override { ++undoPoints; }
    const VN_DbFormat* GetDbFormat() const override { return format; }
    int32_t ZoomToPoint(int32_t x, int32_t y) override { return Record({"ZoomToPoint", x, y, {}}); }
    int32_t ZoomToPolygon(const std::string& name) override { return Record({"ZoomToPolygon", 0, 0, name}); }
    int32_t ZoomToNgr(int32_t ngr) override { return Record({"ZoomToNgr", ngr, 0, {}}); }
    int32_t ZoomToGr(int32_t gr) override { return Record({"ZoomToGr", gr, 0, {}}); }
    bool GetPolygonNames(std::vector<std::string>& names) override {
        names = polygons;
        return havePolygons;
    }

    // ---- Answers -------------------------------------------------------------------------------------
    intptr_t progress = 0;  // WM_GET_PROGRESS
    const VN_DbFormat* format = nullptr;
    std::vector<std::string> polygons;
    bool havePolygons = true;
    int32_t zoomResult = 1;

    // ---- What was asked ------------------------------------------------------------------------------
    std::vector<Message> messages;
    std::vector<CFindRequest> requests;  // copies of the WM_FIND_REQUEST requests
    std::vector<Call> calls;
    int undoPoints = 0;

  private:
    int32_t Record(Call call) {
        calls.push_back(std::move(call));
        return zoomResult;
    }
};

class FakeFindGotoHost : public CFindGotoHost {
  public:
    CFindGotoView* GetActiveView() override { return active; }
    CFindGotoView* active = nullptr;
};

}  // namespace mapview_testing
