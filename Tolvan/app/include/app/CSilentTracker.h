// CSilentTracker: the digitising tool the application installs as g_drawTracker and g_navTracker until
// the map view's tool takes their place. It holds every shape as the tool does, but its reports go
// nowhere: no view draws the bands, commits the shapes or measures the texts yet.
#pragma once

#include "mapview/CTracker.h"

class CSilentTracker : public CTracker {
  protected:
    void ShowPrompt(int) override {}
    void DrawPolyline(int, const TrackPoint*) override {}
    void ErasePolyline(int, const TrackPoint*, int) override {}
    void DrawArc(const TrackPoint*) override {}
    void EraseArc(const TrackPoint*) override {}
    void DrawSymbol(const TrackPoint*) override {}
    void EraseSymbol(const TrackPoint*) override {}
    void DrawCircle(const TrackPoint*) override {}
    void EraseCircle(const TrackPoint*) override {}
    void CommitCircle(const TrackPoint*) override {}
    void DrawText(const TextPlacement&) override {}
    void EraseText(const TextPlacement&) override {}
    void CommitText(const TextPlacement&) override {}
    // The width stays what it was: nothing measures it.
    void MeasureText(const TextPlacement&) override {}
    void ShowCaret(const TextPlacement&) override {}
    void HideCaret(const TextPlacement&) override {}
    void DrawLabel(const MeasureRecord&, int) override {}
    void EraseLabel(const MeasureRecord&) override {}
    void CommitSymbol(const TrackPoint*) override {}
    void CommitLine(int, const TrackPoint*, const uint8_t*, const uint8_t*) override {}
    void ZoomWindowDone(int, const TrackPoint*) override {}
    void SelectAreaDone(int, const TrackPoint*) override {}
};
