// CViewTracker: the digitising tool the application uses. Its callbacks become CTrackerEvents sent, as
// WM_TRACKER_EVENT, to every map view of the target view's document, so every view of it shows the same
// rubber band while the user draws in one of them.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "mapview/CTracker.h"
#include "mapview/CTrackerEvent.h"

namespace ui {
class CView;
}

// User-interface thread. A receiver may call back into the tool while it handles an event (read its
// settings, write textWidth, run a command); every event copies the points it carries first.
class CViewTracker : public CTracker {
  public:
    // How an event reaches the views of `target`'s document: synchronously, before the callback returns.
    using Sender = std::function<void(ui::CView& target, CTrackerEvent& event)>;

    // Events go to every view of the target's document (CKorvoDoc::BroadcastToViews, sent).
    CViewTracker();
    explicit CViewTracker(Sender sender);

    // The target view is watched: once its window is destroyed it is no target (GetSettings reports
    // none and nothing is sent).
    void SetSettings(const CTrackerSettings& block) override;
    void GetSettings(CTrackerSettings* block) const override;

    // Sends the event, with the tool's mode, to the views of the target's document; nothing without a
    // target.
    void SendEvent(CTrackerEvent& event);

  protected:
    void ShowPrompt(int index) override;
    void DrawPolyline(int count, const TrackPoint* points) override;
    void ErasePolyline(int count, const TrackPoint* points, int reset) override;
    void DrawArc(const TrackPoint* points) override;
    void EraseArc(const TrackPoint* points) override;
    void DrawSymbol(const TrackPoint* point) override;
    void EraseSymbol(const TrackPoint* point) override;
    void DrawCircle(const TrackPoint* points) override;
    void EraseCircle(const TrackPoint* points) override;
    void CommitCircle(const TrackPoint* points) override;
    void DrawText(const TextPlacement& placement) override;
    void EraseText(const TextPlacement& placement) override;
    void CommitText(const TextPlacement& placement) override;
    void MeasureText(const TextPlacement& placement) override;
    void ShowCaret(const TextPlacement& placement) override;
    void HideCaret(const TextPlacement& placement) override;
    void DrawLabel(const MeasureRecord& record, int commit) override;
    void EraseLabel(const MeasureRecord& record) override;
    void CommitSymbol(const TrackPoint* point) override;
    void CommitLine(int count, const TrackPoint* points, const uint8_t* clockwiseArcs,
                    const uint8_t* counterClockwiseArcs) override;
    void ZoomWindowDone(int count, const TrackPoint* points) override;
    void SelectAreaDone(int count, const TrackPoint* points) override;

  private:
    // The target, or null once its window is gone.
    ui::CView* Target() const;
    void SendPoints(TrackerEventType type, int count, const TrackPoint* points, bool erase, bool resetErase);
    void SendText(TrackerEventType type, const char* text, double angle, const TrackPoint& at, bool erase);
    // A text event of the placement, at the tool's text angle.
    void SendPlacement(TrackerEventType type, const TextPlacement& placement, bool erase);
    // An arc's event, or the polyline of its three points when they are collinear.
    void SendArc(const TrackPoint* points, bool erase);

    const Sender m_send;
    ui::CView* m_target = nullptr;
    QPointer<QWidget> m_targetWindow;  // the target's window, which tells whether it still exists
    std::array<char, 32> m_label{};    // the measure label being shown or committed
};
