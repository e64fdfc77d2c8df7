// The map view's side of the digitising tools' events: rubber bands drawn onto and erased from the
// window (never into the image), the prompts and measure totals, a finished zoom window (the target
// view only) and a finished select area (every view of the document). Committed shapes go to the
// redline commit (KorvoViewRedline.cpp).
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "mapview/CTrackerEvent.h"
#include "shell/CTrackerTool.h"
#include "vn_device/CDeviceLock.h"

namespace {

constexpr uint32_t kNoElement = 0xFFFFFFFF;  // no highlight applies to a rubber band

// The attributes a band is drawn with, by the mode of the tool that sent it.
CTrackerSettings BandSettings(TrackerMode mode) {
    const bool navigation = mode == TrackerMode::ZoomWindow || mode == TrackerMode::SelectArea;
    CTrackerTool* tool = navigation ? g_navTracker : g_drawTracker;
    CTrackerSettings settings;
    if (tool != nullptr) tool->GetSettings(&settings);
    switch (mode) {
        case TrackerMode::MeasureDistance:
        case TrackerMode::MeasureArea:
            settings.color = 1;
            settings.font = 1;
            settings.style = 0;
            settings.weight = 0;
            break;
        case TrackerMode::ZoomWindow:
            settings.color = 2;
            settings.style = 0;
            break;
        case TrackerMode::SelectArea:
            settings.color = 5;
            settings.style = 7;
            break;
        default:
            break;
    }
    return settings;
}

// The world rectangle of a finished window: from the first corner to the third, in frame order.
CFrameRect WindowOf(const CTrackerEvent& event) {
    const CPoint& first = event.points[0];
    const CPoint& third = event.points[2];
    return CFrameRect{first.x, third.y, third.x, first.y};
}

ui::CView* ToolTarget(const CTrackerTool* tool) {
    CTrackerSettings settings;
    if (tool != nullptr) tool->GetSettings(&settings);
    return settings.targetView;
}

}  // namespace

void CKorvoView::HandleTrackerEvent(CTrackerEvent& event) {
    const int count = static_cast<int>(event.points.size());
    switch (event.type) {
        case TrackerEventType::ZoomWindowDone:
            // Only the view the window was drawn in zooms; the lock is not held for the zoom.
            if (count < 3 || ToolTarget(g_navTracker) != this) return;
            if (g_navTracker != nullptr) g_navTracker->Command(TrackerCommand::Reset);
            ZoomToExtent(WindowOf(event));
            return;
        case TrackerEventType::SelectAreaDone: {
            if (count < 3) return;
            const CFrameRect area = WindowOf(event);
            const CRect mark(area.left, area.top, area.right, area.bottom);
            {
                const CDeviceLock lock(*this);
                if (!lock) return;
                SetMarkRect(&mark, true);
            }
            update();
            return;
        }
        case TrackerEventType::ShowPrompt:
            FrameLink().ShowPrompt(kernel::LoadResString(event.promptId));
            return;
        case TrackerEventType::CommitLine:
        case TrackerEventType::CommitSymbol:
        case TrackerEventType::CommitText:
            CommitRedline(event);
            return;
        default:
            break;
    }

    const bool metric = m_configuration.Unit != 0;
    if (event.type == TrackerEventType::ShowPolyline && event.mode == TrackerMode::MeasureDistance) {
        FrameLink().ShowPrompt(
            kernel::FormatC(m_totalLengthFormat.c_str(), event.length, metric ? "m" : "ft"));
    } else if (event.type == TrackerEventType::ShowPolyline && event.mode == TrackerMode::MeasureArea) {
        FrameLink().ShowPrompt(kernel::FormatC(m_totalAreaFormat.c_str(), event.area,
                                               metric ? "sq. m" : "sq. ft", event.length,
                                               metric ? "m" : "ft"));
    }

    const CTrackerSettings settings = BandSettings(event.mode);
    const CDeviceLock lock(*this);
    if (!lock) return;
    CBox clip;
    GetClipRect(&clip);
    ResetClipRect();
    // What a render left in the batches goes into the image first: the band's own batches follow.
    Flush(nullptr, false, false);
    const TargetMode previous =
        SetTargetMode(event.erase ? TargetMode::EraseRubberBand : TargetMode::RubberBand);
    SetColor(settings.color);
    SetLineStyle(settings.style);
    SetLineWidth(settings.weight);
    SetElementNumber(kNoElement);
    const CPoint* points = event.points.data();
    switch (event.type) {
        case TrackerEventType::ShowPolyline:
        case TrackerEventType::ErasePolyline:
            if (count > 0) Polyline(count, points);
            break;
        case TrackerEventType::ShowArc:
        case TrackerEventType::EraseArc:
            if (count >= 3) event.arcDirection == 0 ? Arc(points) : ArcReverse(points);
            break;
        case TrackerEventType::Circle:
            if (count >= 2) Circle(points);
            break;
        case TrackerEventType::ShowSymbol:
        case TrackerEventType::EraseSymbol:
            SetSymbolNumber(static_cast<int32_t>(settings.symbol));
            (void)SetSymbolScale(CDoublePoint{settings.symbolSize, settings.symbolSize});
            SetSymbolAngle(settings.symbolAngle);
            if (count > 0) Symbol(points[0]);
            break;
        case TrackerEventType::ShowText:
        case TrackerEventType::EraseText:
        case TrackerEventType::MeasureText:
            SetFont(settings.font);
            (void)SetTextSize(CDoublePoint{settings.textSize[0], settings.textSize[1]});
            SetTextAngle(event.angle);
            if (event.type == TrackerEventType::MeasureText) {
                CTrackerSettings width;
                width.mask = CTrackerSettings::kTextWidth;
                width.textWidth = MeasureString(event.text != nullptr ? event.text : "");
                if (g_drawTracker != nullptr) g_drawTracker->SetSettings(width);
            } else if (count > 0 && event.text != nullptr) {
                String(event.text, points[0]);
            }
            break;
        case TrackerEventType::ShowCaret:
        case TrackerEventType::HideCaret:
            SetLineWidth(settings.weight + 2);
            if (count > 0) Polyline(count, points);
            break;
        default:
            break;
    }
    // The band's batches go onto the window (or come off it) now.
    Flush(nullptr, false, false);
    SetTargetMode(previous);
    (void)SetClipRect(clip);
}
