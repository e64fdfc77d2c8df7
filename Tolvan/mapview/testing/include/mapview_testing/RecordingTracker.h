// RecordingTracker: a digitising tool whose callbacks write one line each into a log, so tests can
// compare what the tool reported, in order, with a table. It measures texts as the map view does,
// synchronously, writing the width back into the tool, and lets a test call back into the tool from
// any callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapview/CTracker.h"

namespace mapview_testing {

class RecordingTracker : public CTracker {
  public:
    // A finished line as CommitLine handed it over.
    struct Line {
        std::vector<TrackPoint> points;
        std::vector<uint8_t> clockwise;  // without the terminating 0
        std::vector<uint8_t> counterClockwise;
    };

    void Press(int32_t x, int32_t y) { OnMouse(kMousePress, x, y); }
    void Move(int32_t x, int32_t y) { OnMouse(kMouseMove, x, y); }
    void Type(const std::string& text) {
        for (unsigned char c : text)
            OnChar(2, c);
    }
    // Switches to `mode`, starts the tool with option word 1 (as the application does) and clears the log.
    void Begin(TrackerMode mode);
    // Takes the fields of `values` that `mask` names.
    void Set(uint32_t mask, CTrackerSettings values);

    // The log lines since the last Take, and clears them. A line names the callback and its
    // arguments: "Prompt 3", "DrawPolyline (0,0) (200,0)", "ErasePolyline/1 ..." (the reset flag),
    // "DrawArc (a) (b) (c)", "DrawSymbol (x,y)", "DrawCircle (centre) (rim)", "DrawText \"ab\" (origin)",
    // "MeasureText \"ab\" 0.000" (the tool's textAngle), "ShowCaret (base) (top)",
    // "DrawLabel/0 500.00 (anchor) 0.927", "EraseLabel ...", "CommitLine (...) cw{2} ccw{}",
    // "ZoomWindowDone (...)", "SelectAreaDone (...)".
    std::vector<std::string> Take();
    // The lines since the last Take that start with `prefix`; clears all of them.
    std::vector<std::string> Take(const std::string& prefix);

    // Every line committed since construction.
    std::vector<Line> lines;
    // The width MeasureText writes back (mask 0x20000), per character of the text.
    int32_t charWidth = 100;
    // Runs after each log line is written, with that line: a test may call back into the tool here.
    std::function<void(const std::string&)> onCall;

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
    void Log(std::string line);

    std::vector<std::string> m_log;
};

// "(x,y) (x,y) ...": the points as the log shows them.
std::string Describe(const TrackPoint* points, int count);

}  // namespace mapview_testing
